# bash completion for kavolin-cli: subcommands, their options and paths.

_kavolin_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local subcommands="check convert info list logs recover rename replace rollback"
    local listing="--ext --full-path --no-separator --null --natural --legacy-encoding"

    # The subcommand is the first word that is no option and no language.
    local i sub=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --lang) ((i++)) ;;
        -*) ;;
        *)
            sub=${COMP_WORDS[i]}
            break
            ;;
        esac
    done

    case $prev in
    --lang)
        mapfile -t COMPREPLY < <(compgen -W "en ja" -- "$cur")
        return
        ;;
    --legacy-encoding)
        mapfile -t COMPREPLY < <(compgen -W "cp932 euc-jp" -- "$cur")
        return
        ;;
    --names)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -W "-" -- "$cur"; compgen -f -- "$cur")
        return
        ;;
    --sort)
        mapfile -t COMPREPLY < <(compgen -W "taken name mtime size" -- "$cur")
        return
        ;;
    --find | --replace | --time-format | --clip | --log)
        COMPREPLY=()
        return
        ;;
    esac

    local options paths=yes
    case $sub in
    "")
        mapfile -t COMPREPLY < <(compgen -W "$subcommands --lang --help --version" -- "$cur")
        return
        ;;
    list) options="$listing --sort" ;;
    info) options="--json --time-format --null" ;;
    check) options="$listing --chains --names --normalized-duplicates" ;;
    rename) options="$listing --chains --names --dry-run --normalized-duplicates" ;;
    convert)
        options="$listing --sort --chains --upper --lower --proper --full-width --half-width
            --half-width-ascii --full-width-kana --hiragana --katakana --nfc --nfd --commit
            --dry-run --normalized-duplicates"
        ;;
    replace)
        options="$listing --sort --chains --find --replace --regex --case --time-format --clip
            --commit --dry-run --normalized-duplicates"
        ;;
    logs) paths= ;;
    recover)
        options="--keep --move-back --discard"
        paths=
        ;;
    rollback)
        options="--log --hide-other --all --dry-run"
        paths=
        ;;
    *) return ;;
    esac
    if [[ $cur == -* || -z $paths ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options --help --quiet" -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _kavolin_cli kavolin-cli
