# fish completion for kavolin-cli: subcommands, their options and paths.

set -l subcommands check convert info list logs recover rename replace rollback
set -l listing check convert list rename replace
set -l chains check convert rename replace
set -l no_paths logs recover rollback

complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -l lang -x -a "en ja" -d "Language of the messages"
complete -c kavolin-cli -s h -l help -d "Show the help"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -l version -d "Show the version"

complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -f
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a check -d "Print the status of each line for a names file"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a convert -d "Convert every line (case, width, kana)"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a info -d "Print the photo and audio metadata variables of each file"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a list -d "Print one line for each item"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a logs -d "Print the logs that can be rolled back"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a recover -d "Deal with the journal of an interrupted rename"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a rename -d "Rename to the names of a names file"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a replace -d "Find and replace over every line"
complete -c kavolin-cli -n "not __fish_seen_subcommand_from $subcommands" -a rollback -d "Roll the renames of a log back"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $no_paths" -f

complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing" -l ext -d "Show the extension in the lines"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing" -l full-path -d "Show every line as a full path"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing" -l no-separator -d "Do not take a separator in a line as a folder separator"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing" -l natural -d "Sort runs of digits by their value"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing" -l legacy-encoding -x -a "cp932 euc-jp" -d "Take in names in a legacy encoding to repair them"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $listing info" -s 0 -l null -d "Paths read from standard input by - as PATH are NUL-separated"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert list replace" -l sort -x -a "taken name mtime size" -d "The order of the lines"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $subcommands" -s q -l quiet -d "Show no progress and no notes"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $chains" -l chains -d "Run swaps and shifts of a series in one rename"
complete -c kavolin-cli -n "__fish_seen_subcommand_from check rename" -l names -r -F -d "The file of new names (- for standard input)"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert rename replace rollback" -s n -l dry-run -d "Rename nothing, only print"

complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l upper -d "Convert to upper case"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l lower -d "Convert to lower case"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l proper -d "Convert to lower case with the first letter in upper case"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l full-width -d "Convert to full width"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l half-width -d "Convert to half width"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l half-width-ascii -d "Convert full-width letters, digits and symbols to ASCII"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l full-width-kana -d "Convert half-width katakana to full width"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l nfc -d "Compose to Unicode NFC"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l nfd -d "Decompose to Unicode NFD"
complete -c kavolin-cli -n "__fish_seen_subcommand_from $chains" -l normalized-duplicates -d "Take names equal after NFC for one name"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l hiragana -d "Convert katakana to hiragana"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert" -l katakana -d "Convert hiragana to katakana"
complete -c kavolin-cli -n "__fish_seen_subcommand_from convert replace" -l commit -d "Rename to the new names"

complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l find -x -d "The text to find"
complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l replace -x -d "The replacement text"
complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l regex -d "Take the text to find as a regular expression"
complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l case -d "Match case"
complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l time-format -x -d "The date and time format"
complete -c kavolin-cli -n "__fish_seen_subcommand_from replace" -l clip -x -d "The text that <clip> stands for"

complete -c kavolin-cli -n "__fish_seen_subcommand_from recover" -l keep -d "Record the rows done in a log"
complete -c kavolin-cli -n "__fish_seen_subcommand_from recover" -l move-back -d "Move the rows done back to their old names"
complete -c kavolin-cli -n "__fish_seen_subcommand_from recover" -l discard -d "Move the journals that cannot be read aside into the folder discarded"
complete -c kavolin-cli -n "__fish_seen_subcommand_from info" -l json -d "Print one JSON object for each file"
complete -c kavolin-cli -n "__fish_seen_subcommand_from info" -l time-format -x -d "The date and time format of <taken>"
complete -c kavolin-cli -n "__fish_seen_subcommand_from rollback" -l log -x -d "The number of the log (0 is the newest)"
complete -c kavolin-cli -n "__fish_seen_subcommand_from rollback" -l hide-other -d "Hide the items of the other logs"
complete -c kavolin-cli -n "__fish_seen_subcommand_from rollback" -l all -d "Restore every line"
