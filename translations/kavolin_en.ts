<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>Cli</name>
    <message>
        <source>UTF-8 でない名前をこのエンコーディング (cp932 か euc-jp) で読み、UTF-8 の名前に修復する行として取り込む</source>
        <translation>Read names that are not UTF-8 in this encoding (cp932 or euc-jp) and take them in as lines that repair them to UTF-8 names</translation>
    </message>
    <message>
        <source>--legacy-encoding には cp932 か euc-jp を指定してください</source>
        <translation>Give cp932 or euc-jp to --legacy-encoding</translation>
    </message>
    <message>
        <source>ログを書き込めません: %1</source>
        <translation>Cannot write the log: %1</translation>
    </message>
    <message>
        <source>標準出力に書き込めません: %1</source>
        <translation>Cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>リネームは完了しています。表示が欠けているだけです。</source>
        <translation>The renames were made; only their listing is incomplete.</translation>
    </message>
    <message>
        <source>書き込みに失敗しました</source>
        <translation>The write failed</translation>
    </message>
    <message>
        <source>パスを取り込み、一行ずつ表示します。</source>
        <translation>Takes in the paths and prints one line for each item.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダ (- は標準入力から読むパス)</source>
        <translation>A file or folder (-: paths read from standard input)</translation>
    </message>
    <message>
        <source>パスを取り込み、名前のファイルの内容を反映して各行の状態を表示します。</source>
        <translation>Takes in the paths, applies the names file and prints the status of each line.</translation>
    </message>
    <message>
        <source>行に拡張子を表示する</source>
        <translation>Show the extension in the lines</translation>
    </message>
    <message>
        <source>すべての行をフルパスで表示する</source>
        <translation>Show every line as a full path</translation>
    </message>
    <message>
        <source>行の区切り文字をフォルダの区切りとして扱わない</source>
        <translation>Do not take a separator in a line as a folder separator</translation>
    </message>
    <message>
        <source>このヘルプを表示する</source>
        <translation>Show this help</translation>
    </message>
    <message>
        <source>進行状況と注意書きを表示しない (エラーは表示する)</source>
        <translation>Show no progress and no notes (errors are still shown)</translation>
    </message>
    <message>
        <source>空の引数は指定できません</source>
        <translation>An empty argument is not allowed</translation>
    </message>
    <message>
        <source>新しい名前のファイル (- は標準入力)。n 行目が n 番目の行の名前になるので、--sort なしの kavolin-cli list の順に書く</source>
        <translation>The file of new names (- for standard input). Line n names the n-th line, so write them in the order of kavolin-cli list without --sort</translation>
    </message>
    <message>
        <source>PATH の - で標準入力から読むパスを NUL で区切る (find -print0)</source>
        <translation>Paths read from standard input by - as PATH are NUL-separated (find -print0)</translation>
    </message>
    <message>
        <source>PATH の - は一度だけ指定できます</source>
        <translation>- can be given only once as PATH</translation>
    </message>
    <message>
        <source>--names - と PATH の - は同時に指定できません (標準入力は一つです)</source>
        <translation>--names - and - as PATH cannot be given together (there is one standard input)</translation>
    </message>
    <message>
        <source>--names を指定してください</source>
        <translation>Give --names</translation>
    </message>
    <message>
        <source>リネームに失敗しました: %1 -&gt; %2: %3</source>
        <translation>Rename failed: %1 -&gt; %2: %3</translation>
    </message>
    <message>
        <source>元に戻せませんでした (Renamed の項目は新しい名前のままです): %1 -&gt; %2: %3</source>
        <translation>Could not move back (the Renamed items keep their new names): %1 -&gt; %2: %3</translation>
    </message>
    <message>
        <source>%1 を読み込めません: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 はテキストファイルではありません</source>
        <translation>%1 is not a text file</translation>
    </message>
    <message>
        <source>%1 は %2 MiB を超えるため使えません (そのログはログの読み込みの上限を超えます)</source>
        <translation>%1 is larger than %2 MiB and is not used (its log would exceed what the readers of logs read)</translation>
    </message>
    <message>
        <source>リネームせずに各行の状態だけを表示する</source>
        <translation>Only print the status of each line; rename nothing</translation>
    </message>
    <message>
        <source>--commit があってもリネームせずに各行の状態だけを表示する</source>
        <translation>Only print the status of each line, even with --commit; rename nothing</translation>
    </message>
    <message>
        <source>パスを取り込み、検索・置換の結果を各行に反映します。</source>
        <translation>Takes in the paths and applies a find and replace to each line.</translation>
    </message>
    <message>
        <source>検索文字列 (ワイルドカード、または --regex で正規表現)</source>
        <translation>The text to find (wildcards, or a regular expression with --regex)</translation>
    </message>
    <message>
        <source>検索文字列を正規表現として扱う</source>
        <translation>Take the text to find as a regular expression</translation>
    </message>
    <message>
        <source>大文字・小文字を区別する</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>日時の書式 (既定は設定の DefTimeFormat)</source>
        <translation>The date and time format (by default the setting DefTimeFormat)</translation>
    </message>
    <message>
        <source>&lt;clip&gt; に入れるテキスト</source>
        <translation>The text that &lt;clip&gt; stands for</translation>
    </message>
    <message>
        <source>置換した名前でリネームを実行する</source>
        <translation>Rename to the replaced names</translation>
    </message>
    <message>
        <source>--find と --replace を指定してください</source>
        <translation>Give --find and --replace</translation>
    </message>
    <message>
        <source>ログの番号 (logs の表示、0 が最新)</source>
        <translation>The number of the log (as logs prints it; 0 is the newest)</translation>
    </message>
    <message>
        <source>選択したログ以外のアイテムを隠す</source>
        <translation>Hide the items of the other logs</translation>
    </message>
    <message>
        <source>すべての行を復元する</source>
        <translation>Restore every line</translation>
    </message>
    <message>
        <source>復元せずに行だけを表示する</source>
        <translation>Only print the lines; restore nothing</translation>
    </message>
    <message>
        <source>ログ %1 はありません (ログの数: %2)</source>
        <translation>There is no log %1 (number of logs: %2)</translation>
    </message>
    <message>
        <source>使い方: kavolin-cli [--lang 言語] サブコマンド [オプション]</source>
        <translation>Usage: kavolin-cli [--lang LANGUAGE] SUBCOMMAND [options]</translation>
    </message>
    <message>
        <source>Kavolin のリネームエンジンをウィンドウなしで使います。設定 (kavolin.ini) とログはウィンドウと共有します。</source>
        <translation>Runs the renaming engine of Kavolin without a window. The settings (kavolin.ini) and the logs are those of the window.</translation>
    </message>
    <message>
        <source>共通のオプション:</source>
        <translation>Common options:</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>表示の言語 (en で英語、既定は日本語)。サブコマンドの前に置きます。</source>
        <translation>The language of the messages (en for English; Japanese by default). Goes before the subcommand.</translation>
    </message>
    <message>
        <source>版を表示する</source>
        <translation>Show the version</translation>
    </message>
    <message>
        <source>終了コード:</source>
        <translation>Exit status:</translation>
    </message>
    <message>
        <source>完了した</source>
        <translation>done</translation>
    </message>
    <message>
        <source>問題のある状態 (Double, Exists, Error, NotExists) の行がある、ファイルの状態が変わっていた (何も変更していない)、または標準出力に書き込めなかった (リネームしたあとは、その終了コードのまま)</source>
        <translation>a line has a problem status (Double, Exists, Error, NotExists) or the files changed meanwhile (nothing was changed), or standard output could not be written (after renames, their own status stands)</translation>
    </message>
    <message>
        <source>入力を受け付けなかった (引数の誤り、行数の不一致、読めない名前のファイル、ないログ、ほかのユーザーが書き込めるログフォルダ)。何も変更していない</source>
        <translation>the input was refused (wrong arguments, a line count that does not match, an unreadable names file, no such log, a log folder that other users may write in); nothing was changed</translation>
    </message>
    <message>
        <source>リネームに失敗し、それまでのリネームを元に戻した</source>
        <translation>a rename failed and the renames before it were moved back</translation>
    </message>
    <message>
        <source>リネームしたが、ログを書き込めなかった</source>
        <translation>renamed, but the log could not be written</translation>
    </message>
    <message>
        <source>環境変数:</source>
        <translation>Environment:</translation>
    </message>
    <message>
        <source>設定とログのフォルダ。ないときは、プログラムのフォルダに portable というファイルがあればそのフォルダ、なければ設定は $XDG_CONFIG_HOME/kavolin (既定は ~/.config/kavolin)、ログとジャーナルは $XDG_STATE_HOME/kavolin/log (既定は ~/.local/state/kavolin/log)</source>
        <translation>The folder of the settings and the logs. Without it: the program&apos;s folder when it holds a file named portable, else $XDG_CONFIG_HOME/kavolin (by default ~/.config/kavolin) for the settings and $XDG_STATE_HOME/kavolin/log (by default ~/.local/state/kavolin/log) for the logs and journals</translation>
    </message>
    <message>
        <source>表示の言語 (--lang がないとき)</source>
        <translation>The language of the messages (where --lang is not given)</translation>
    </message>
    <message>
        <source>各行の状態名 (None, Changing, Renamed, Double, Exists, Error, NotExists) は表示の言語によらず同じです。</source>
        <translation>The status names of the lines (None, Changing, Renamed, Double, Exists, Error, NotExists) are the same in every language.</translation>
    </message>
    <message>
        <source>不明なサブコマンドです: %1</source>
        <translation>Unknown subcommand: %1</translation>
    </message>
    <message>
        <source>詳しくは kavolin-cli --help を見てください。</source>
        <translation>See kavolin-cli --help for more.</translation>
    </message>
    <message>
        <source>大文字にする</source>
        <translation>Convert to upper case</translation>
    </message>
    <message>
        <source>小文字にする</source>
        <translation>Convert to lower case</translation>
    </message>
    <message>
        <source>先頭のみ大文字にする</source>
        <translation>Convert to lower case with the first letter in upper case</translation>
    </message>
    <message>
        <source>全角にする</source>
        <translation>Convert to full width</translation>
    </message>
    <message>
        <source>半角にする</source>
        <translation>Convert to half width</translation>
    </message>
    <message>
        <source>全角の英数字・記号・スペースだけを半角にする (／と＼はそのまま)</source>
        <translation>Convert only full-width letters, digits, symbols and spaces to ASCII (／ and ＼ stay)</translation>
    </message>
    <message>
        <source>半角カタカナだけを全角にする</source>
        <translation>Convert only half-width katakana to full width</translation>
    </message>
    <message>
        <source>ひらがなにする</source>
        <translation>Convert katakana to hiragana</translation>
    </message>
    <message>
        <source>カタカナにする</source>
        <translation>Convert hiragana to katakana</translation>
    </message>
    <message>
        <source>合成済みの文字にする (NFC。CJK 互換漢字はそのまま)</source>
        <translation>Compose into precomposed characters (NFC; CJK compatibility ideographs stay)</translation>
    </message>
    <message>
        <source>基底文字と結合文字に分解する (NFD。CJK 互換漢字はそのまま)</source>
        <translation>Decompose into base and combining characters (NFD; CJK compatibility ideographs stay)</translation>
    </message>
    <message>
        <source>パスを取り込み、各行を変換します (変換は指定した順に適用します)。</source>
        <translation>Takes the paths in and converts every line (the conversions apply in the order given).</translation>
    </message>
    <message>
        <source>変換した名前でリネームを実行する</source>
        <translation>Rename to the converted names</translation>
    </message>
    <message>
        <source>変換を一つ以上指定してください</source>
        <translation>Give at least one conversion</translation>
    </message>
    <message>
        <source>数字の並びを数の大きさで並べる (scan2 を scan10 の前に)</source>
        <translation>Sort runs of digits by their value (scan2 before scan10)</translation>
    </message>
    <message>
        <source>置換文字列 (&lt;1:upper&gt; &lt;ext:lower&gt; &lt;1:0000&gt; などの修飾子も使えます)</source>
        <translation>Replacement text (modifiers such as &lt;1:upper&gt; &lt;ext:lower&gt; &lt;1:0000&gt; may be used)</translation>
    </message>
    <message>
        <source>%1 は UTF-8 でも CP932 でも正しく読めないため使えません</source>
        <translation>%1 cannot be used: it reads cleanly neither as UTF-8 nor as CP932</translation>
    </message>
    <message>
        <source>復元できるログを新しい順に表示します (番号、ファイル名、行数)。
ログから読んだ名前は C の形式でエスケープされます (\\ \t \r \n、その他の制御文字は \xHH)。</source>
        <translation>Prints the logs that can be rolled back, newest first (number, file name, line count).
Names read from logs are escaped in C style (\\ \t \r \n, other control characters as \xHH).</translation>
    </message>
    <message>
        <source>パスを取り込み、名前のファイルの内容でリネームしてログを書きます。
リネームの前に予定をジャーナルに書きます。中断されたときは kavolin-cli recover で処理します。
上書きしないリネームも hard link も使えないファイルシステム (FUSE 経由の FAT など) では、ファイルのリネーム先の名前を先に排他的に作成して予約し、リネームの直前に予約がそのままであることを確かめます。その確認とリネームの間に別のプログラムが予約を置き換える競合は残ります。フォルダはリネームの直前にリネーム先がないことを確かめるだけです。</source>
        <translation>Takes the paths in, renames them to the names of the names file and writes a log.
Before the renames, the planned moves go to a journal; after an interruption, kavolin-cli recover deals with it.
On file systems that allow neither a no-replace rename nor a hard link (FAT through FUSE, for example), the target name of a file is first created exclusively as a reservation, which is checked to be unchanged just before the rename. A program that replaces the reservation between that check and the rename is not caught. For folders the target is only checked to be absent just before the rename.</translation>
    </message>
    <message>
        <source>ログの時点までのリネームを元に戻します。
各行: 選択 (x または -)、状態、現在のパス、復元するパス。すでに復元されている行 (None) は完了したものとして扱います。
ログから読んだパスは C の形式でエスケープされます (\\ \t \r \n、その他の制御文字は \xHH)。</source>
        <translation>Rolls the renames back to the state before a log.
Each row: chosen (x or -), status, current path, path to restore. Rows already restored (None) count as done.
Paths read from logs are escaped in C style (\\ \t \r \n, other control characters as \xHH).</translation>
    </message>
    <message>
        <source>ジャーナルを書き込めなかったため、リネームを始めなかった</source>
        <translation>The journal could not be written, so no rename was started</translation>
    </message>
    <message>
        <source>%1 個の項目を元に戻しました。</source>
        <translation>%1 items were moved back.</translation>
    </message>
    <message>
        <source>%1 個の項目をログに記録しました: %2</source>
        <translation>%1 items were recorded in a log: %2</translation>
    </message>
    <message>
        <source>どちらの名前にも記録した項目がありません (そのままにしました): %1 -&gt; %2</source>
        <translation>The recorded item is at neither name (left as it is): %1 -&gt; %2</translation>
    </message>
    <message>
        <source>ジャーナルを残しました: %1</source>
        <translation>The journal was kept: %1</translation>
    </message>
    <message>
        <source>%1 個の項目を元に戻せませんでした (新しい名前のままログに記録しました)。</source>
        <translation>%1 items could not be moved back (recorded in a log under their new names).</translation>
    </message>
    <message>
        <source>中断されたリネーム (プロセスの終了や停電) のジャーナルを処理します。
指定がなければ、残っているジャーナルを一行ずつ表示します: パス、種類 (commit または rollback)、完了した行、完了していない行、どちらでもない行の数。
--keep は完了した行を新しい名前のままログに記録し (あとで rollback で戻せます)、--move-back は元の名前に戻します。どちらの場合もジャーナルは削除されます。
--discard は読み込めないジャーナルをログフォルダの &quot;discarded&quot; フォルダに移します。
パスは C の形式でエスケープされます (\\ \t \r \n、その他の制御文字は \xHH)。</source>
        <translation>Deals with the journal of an interrupted rename (a killed process, a power loss).
Without an option, prints each journal left behind on one line: path, kind (commit or rollback), rows done, rows not done, rows in neither state.
--keep records the rows done in a log under their new names (rollback can undo them later); --move-back moves them back to their old names. Either way the journal is removed.
--discard moves the journals that cannot be read into the folder &quot;discarded&quot; of the log folder.
Paths are escaped in C style (\\ \t \r \n, other control characters as \xHH).</translation>
    </message>
    <message>
        <source>読み込めないジャーナルを discarded フォルダに移す</source>
        <translation>Move the journals that cannot be read into the folder discarded</translation>
    </message>
    <message>
        <source>完了した行をログに記録する</source>
        <translation>Record the rows done in a log</translation>
    </message>
    <message>
        <source>完了した行を元の名前に戻す</source>
        <translation>Move the rows done back to their old names</translation>
    </message>
    <message>
        <source>--keep と --move-back は同時に指定できません</source>
        <translation>--keep and --move-back cannot be given together</translation>
    </message>
    <message>
        <source>--keep か --move-back を指定してください</source>
        <translation>Give --keep or --move-back</translation>
    </message>
    <message>
        <source>入れ替えや連番のずらし (ほかの行が今持っている名前への変更) を一度に実行する (設定 ResolveChains)</source>
        <translation>Run swaps and shifts of a series (new names that another line has now) in one rename (the ResolveChains setting)</translation>
    </message>
    <message>
        <source>Unicode 正規化 (NFC) で同じになる名前を同じ名前とみなす (設定 NormalizedDuplicates)</source>
        <translation>Treat names that are equal after Unicode normalisation (NFC) as one name (setting NormalizedDuplicates)</translation>
    </message>
    <message>
        <source>ログフォルダ:</source>
        <translation>The log folder:</translation>
    </message>
    <message>
        <source>  ログとジャーナルのフォルダ (設定 LogPath、既定は設定のフォルダの log、インストールしたプログラムでは ~/.local/state/kavolin/log) は、自分か root のもので、ほかのユーザーが書き込めないものだけを使います。グループが書き込めてよいのは、そのグループが自分の主グループのときだけです。そうでないフォルダでは、フォルダとそのモードを示して終了コード 2 で終わり、何も変更しません。ほかのユーザーのログとジャーナルは、そう示して無視します。
  アクセス権のないファイルシステム (FAT、exFAT、NTFS など、所有者とモードをマウントが決めるもの) では、ポータブル版のプログラムのフォルダ (portable というファイルのあるフォルダ) の中のログフォルダだけを使えます。</source>
        <translation>  The folder of the logs and journals (the setting LogPath, by default log in the settings folder, for an installed program ~/.local/state/kavolin/log) is used only when it belongs to the user or to root and no other user may write in it; its group may write in it only when that group is the user's primary group. With any other folder the program names the folder and its mode, ends with exit status 2 and changes nothing. Logs and journals of another user are ignored with a note.
  On a file system without permissions (FAT, exFAT, NTFS and the like, where the mount decides owners and modes) only a log folder inside the portable program&apos;s folder (the folder holding a file named portable) is used.</translation>
    </message>
    <message>
        <source>パスを取り込み、各ファイルの写真・音声のメタデータの変数と値を表示します (ファイルごとにパスの行、変数名 TAB 値の行、空行)。</source>
        <translation>Takes the paths in and shows the photo and audio metadata variables of each file with their values (per file a line with its path, lines of variable TAB value, a blank line).</translation>
    </message>
    <message>
        <source>ファイルごとに JSON のオブジェクトを 1 行で表示する</source>
        <translation>Show one JSON object per file, one a line</translation>
    </message>
    <message>
        <source>&lt;taken&gt; の日時の書式 (既定は設定の DefTimeFormat)</source>
        <translation>Date-time format of &lt;taken&gt; (by default the setting DefTimeFormat)</translation>
    </message>
    <message>
        <source>%1 行目 (%2): %3 の値がないため、この行は変更しません</source>
        <translation>Line %1 (%2): the file has no value for %3; the line is left unchanged</translation>
    </message>
    <message>
        <source>行の並び: taken (撮影日時順、撮影日時のないファイルは後ろに名前順)、name (名前順)、mtime (更新日時順)、size (サイズ順)</source>
        <translation>The order of the lines: taken (by date taken, files without one after them by name), name (by name), mtime (by modification time), size (by size)</translation>
    </message>
    <message>
        <source>--sort には taken, name, mtime, size のいずれかを指定してください</source>
        <translation>--sort takes one of taken, name, mtime, size</translation>
    </message>
</context>
<context>
    <name>Commit</name>
    <message>
        <source>ジャーナルとログが読み込める大きさ (%1 MiB) を超えます。一度にリネームできるのは %2 個までです。</source>
        <translation>The journal and the log would exceed the size that can be read (%1 MiB). At most %2 items can be renamed at once.</translation>
    </message>
    <message>
        <source>ジャーナルを書き込めないため、リネームを実行しませんでした。
%1</source>
        <translation>The journal cannot be written, so nothing was renamed.
%1</translation>
    </message>
    <message>
        <source>%1 個の項目を元に戻せませんでした (新しい名前のままです)。</source>
        <translation>%1 items could not be moved back (they keep their new names).</translation>
    </message>
    <message>
        <source>実行中に移動されたフォルダの移動先が分からないため、%1 個の項目はログに記録していません。</source>
        <translation>%1 items are not logged: the folder that holds them was moved during the run, and where it went cannot be told.</translation>
    </message>
    <message>
        <source>ログ %1 に記録しました。</source>
        <translation>Recorded in the log %1.</translation>
    </message>
</context>
<context>
    <name>EConvertError</name>
    <message>
        <source>&apos;%1&apos; は有効な整数値ではありません</source>
        <translation>&apos;%1&apos; is not a valid integer</translation>
    </message>
</context>
<context>
    <name>EIllegalRegExpError</name>
    <message>
        <source>不正な正規表現です</source>
        <translation>Invalid regular expression</translation>
    </message>
    <message>
        <source>照合が正規表現ライブラリの上限を超えました</source>
        <translation>The match exceeded a limit of the regular-expression library</translation>
    </message>
    <message>
        <source>%1（%2 文字目）</source>
        <translation>%1 (at character %2)</translation>
    </message>
</context>
<context>
    <name>EShortcutError</name>
    <message>
        <source>ファイルを変換できません。</source>
        <translation>The file cannot be resolved.</translation>
    </message>
</context>
<context>
    <name>EStringAnalyzerError</name>
    <message>
        <source>手動で生成されたオブジェクトであるため TStringAnalyzer を取得できません。</source>
        <translation>TStringAnalyzer cannot be obtained from an object that was created by hand.</translation>
    </message>
</context>
<context>
    <name>EUserCancelException</name>
    <message>
        <source>操作を中止しました。</source>
        <translation>The operation was cancelled.</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>名前を修復するフォルダ %1 個の中身は、フォルダの修復後にもう一度取り込んでください。</source>
        <translation>The contents of %1 folders whose names are repaired were not added: take them in again once the folders are repaired.</translation>
    </message>
    <message>
        <source>名前に表示できない文字を含む %1 個の項目は追加しませんでした。</source>
        <translation>%1 items whose names hold characters that cannot be shown were not added.</translation>
    </message>
    <message>
        <source>フォルダ %1 の内容を読み込めません。</source>
        <translation>Cannot read the contents of the folder %1.</translation>
    </message>
    <message>
        <source>作業フォルダのパスを取得できないため、相対パス %1 は取り込めません。</source>
        <translation>The relative path %1 cannot be taken in: the working folder has no path that can be read.</translation>
    </message>
    <message>
        <source>作業フォルダのパスを取得できないため、相対パス %1 など %2 個は取り込めません。</source>
        <translation>%2 relative paths such as %1 cannot be taken in: the working folder has no path that can be read.</translation>
    </message>
    <message>
        <source>名前が UTF-8 として正しくない %1 個の項目は取り込みませんでした (置き換え文字にすると別のファイルを指すため)。</source>
        <translation>%1 items whose names are not valid UTF-8 were left out (with replacement characters they would name other files).</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>言語 %1 の翻訳がありません。日本語で表示します。</source>
        <translation>There is no translation into %1; the texts stay in Japanese.</translation>
    </message>
    <message>
        <source>--lang には言語を指定してください (例: --lang en)</source>
        <translation>Give a language after --lang (for example --lang en)</translation>
    </message>
    <message>
        <source>実行中のウィンドウに渡しました。--lang はそのウィンドウの言語を変えません。</source>
        <translation>Handed over to the running window; --lang does not change the language of that window.</translation>
    </message>
</context>
<context>
    <name>Log</name>
    <message>
        <source>ごみ箱に移動できません</source>
        <translation>Cannot move to the trash</translation>
    </message>
    <message>
        <source>ログ %1 は通常のファイルではないため読み込みません。</source>
        <translation>The log %1 is not a regular file and is not read.</translation>
    </message>
    <message>
        <source>ログ %1 は %2 MiB を超えるため読み込みません。</source>
        <translation>The log %1 is larger than %2 MiB and is not read.</translation>
    </message>
    <message>
        <source>ログ %1 は UTF-8 でも CP932 でも読めないため読み込みません。</source>
        <translation>The log %1 reads neither as UTF-8 nor as CP932 and is not read.</translation>
    </message>
    <message>
        <source>ログ %1 を読み込めません。</source>
        <translation>The log %1 cannot be read.</translation>
    </message>
    <message>
        <source>ログフォルダ %1 (モード %2) は別のユーザー (uid %3) のものです。</source>
        <translation>The log folder %1 (mode %2) belongs to another user (uid %3).</translation>
    </message>
    <message>
        <source>ログフォルダ %1 (モード %2) にはほかのユーザーも書き込めます。</source>
        <translation>Other users may write in the log folder %1 (mode %2).</translation>
    </message>
    <message>
        <source>ログフォルダ %1 (モード %2) にはグループ (gid %3) のほかのユーザーも書き込めます。</source>
        <translation>Other users of the group (gid %3) may write in the log folder %1 (mode %2).</translation>
    </message>
    <message>
        <source>ログフォルダ %1 を調べられません: %2</source>
        <translation>The log folder %1 cannot be examined: %2</translation>
    </message>
    <message>
        <source>アクセス権のないファイルシステム (%1) では、ポータブル版のプログラムのフォルダの中だけをログフォルダに使えます。</source>
        <translation>On a file system without permissions (%1) only a folder inside the portable program&apos;s folder can be the log folder.</translation>
    </message>
    <message>
        <source>ログとジャーナルには、自分か root のもので、ほかのユーザーが書き込めないフォルダだけを使います。所有者とアクセス権を直すか、設定 LogPath で別のフォルダを指定してください。</source>
        <translation>Logs and journals are kept only in a folder that belongs to you or to root and that no other user may write in. Correct its owner and permissions, or name another folder in the setting LogPath.</translation>
    </message>
    <message>
        <source>%1 はほかのユーザー (uid %2) のファイルなので使いません。</source>
        <translation>%1 belongs to another user (uid %2) and is not used.</translation>
    </message>
</context>
<context>
    <name>Metadata</name>
    <message>
        <source>形式を読めません</source>
        <translation>The format cannot be read</translation>
    </message>
    <message>
        <source>ファイルが空です</source>
        <translation>The file is empty</translation>
    </message>
</context>
<context>
    <name>MetadataVariables</name>
    <message>
        <source>撮影日時</source>
        <translation>Date taken</translation>
    </message>
    <message>
        <source>カメラのメーカー</source>
        <translation>Camera make</translation>
    </message>
    <message>
        <source>カメラの機種</source>
        <translation>Camera model</translation>
    </message>
    <message>
        <source>レンズ</source>
        <translation>Lens</translation>
    </message>
    <message>
        <source>画像の幅</source>
        <translation>Image width</translation>
    </message>
    <message>
        <source>画像の高さ</source>
        <translation>Image height</translation>
    </message>
    <message>
        <source>ISO感度</source>
        <translation>ISO speed</translation>
    </message>
    <message>
        <source>アーティスト</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>アルバムアーティスト</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>アルバム</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>トラック番号</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>ディスク番号</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>ジャンル</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>タグを読めません: %1</source>
        <translation>Cannot read the tags: %1</translation>
    </message>
    <message>
        <source>%1がありません</source>
        <translation>%1 is missing</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>大きすぎます</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>読み込めません</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>ジャーナルではありません</source>
        <translation>not a journal</translation>
    </message>
    <message>
        <source>%1 行が壊れています</source>
        <translation>line %1 is damaged</translation>
    </message>
    <message>
        <source>リネームした項目ではありません</source>
        <translation>not the item renamed</translation>
    </message>
    <message>
        <source>中断されたリネームのジャーナルが %1 個残っています。kavolin-cli recover --keep (ログに記録) か --move-back (元に戻す) で処理するか、kavolin を起動してください。</source>
        <translation>%1 journals of interrupted renames are left. Deal with them with kavolin-cli recover --keep (record in a log) or --move-back (move back), or start kavolin.</translation>
    </message>
    <message>
        <source>前回のリネームまたは復元が途中で中断されました (ジャーナル %1 件)。
新しい名前になっている項目: %2 個
元の名前のままの項目: %3 個
どちらの名前にも見つからない項目: %4 個

新しい名前のまま残してログに記録するか (あとで復元できます)、元の名前に戻すかを選んでください。</source>
        <translation>The last rename or restore was interrupted (%1 journals).
Items at their new names: %2
Items at their old names: %3
Items found at neither name: %4

Keep the new names and record them in a log (they can be restored later), or move them back to their old names?</translation>
    </message>
    <message>
        <source>ログに記録</source>
        <translation>Record in a log</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Move back</translation>
    </message>
    <message>
        <source>後で</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>%1 個の項目を元の名前に戻しました。</source>
        <translation>%1 items were moved back to their old names.</translation>
    </message>
    <message>
        <source>%1 個の項目は元に戻せなかったため、新しい名前のままです。</source>
        <translation>%1 items could not be moved back and keep their new names.</translation>
    </message>
    <message>
        <source>%1 個の項目をログに記録しました:</source>
        <translation>%1 items were recorded in a log:</translation>
    </message>
    <message>
        <source>ジャーナルを読み込めません: %1
kavolin-cli recover --discard で &quot;discarded&quot; フォルダに移せます。</source>
        <translation>A journal cannot be read: %1
kavolin-cli recover --discard moves it into the folder &quot;discarded&quot;.</translation>
    </message>
    <message>
        <source>discarded フォルダに移す</source>
        <translation>Move into the folder discarded</translation>
    </message>
    <message>
        <source>%1 個の項目はログか後のリネームが記録しているため、そのままにしました。</source>
        <translation>%1 items are recorded by a log or a later rename and were left as they are.</translation>
    </message>
    <message>
        <source>%1 個の項目はどちらの名前にもないため、そのままにしました。</source>
        <translation>%1 items are at neither name and were left as they are.</translation>
    </message>
    <message>
        <source>ログを書き込めなかったため、ジャーナル %1 件を残しました。</source>
        <translation>The log could not be written, so %1 journals were kept.</translation>
    </message>
    <message>
        <source>記録されたリネームはどれも実行されていませんでした。</source>
        <translation>None of the recorded renames had been made.</translation>
    </message>
    <message>
        <source>元の名前にも新しい名前にも戻せません</source>
        <translation>It can go back neither to its old name nor to its new one</translation>
    </message>
    <message>
        <source>入れ替えの途中で一時的な名前になっている項目が %1 個あります。どちらを選んでも元の名前か新しい名前に戻します。</source>
        <translation>%1 items stand at a temporary name in the middle of a swap. Either choice brings them to their old or their new name.</translation>
    </message>
    <message>
        <source>ほか %1 個</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>Rename</name>
    <message>
        <source>状態が変わりました: %1</source>
        <translation>The item has changed: %1</translation>
    </message>
    <message>
        <source>フォルダ %1 が実行中に移動されました。</source>
        <translation>The folder %1 was moved while the renames ran.</translation>
    </message>
    <message>
        <source>%1 は確認したときとは別の項目に置き換わっています。</source>
        <translation>%1 has been replaced by another item since it was checked.</translation>
    </message>
    <message>
        <source>%1 にあるのはリネームした項目ではありません。そのままにしました。</source>
        <translation>The item at %1 is not the one renamed; it was left as it is.</translation>
    </message>
    <message>
        <source>入れ替えの途中で一時的な名前のまま戻せなかった項目があります。「取り消し」で元の名前に戻してください。</source>
        <translation>An item of a swap stands at a temporary name and could not be brought back. Use “Undo” to give it its old name.</translation>
    </message>
</context>
<context>
    <name>ReplacePreview</name>
    <message>
        <source>置換後の文字列に改行が含まれています。
1行が1つのファイルに対応するため、行数の変わる置換はできません。</source>
        <translation>The replaced text contains a line break.
Each line stands for one file, so a replacement may not change the number of lines.</translation>
    </message>
</context>
<context>
    <name>ShellOpen</name>
    <message>
        <source>指定されたファイルが見つかりませんでした。</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>指定されたファイル拡張子に関連付けられたアプリケーションがありません。</source>
        <translation>No application is associated with this file type.</translation>
    </message>
    <message>
        <source>オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。</source>
        <translation>The operating system denied access to the specified file.</translation>
    </message>
    <message>
        <source>メモリまたはリソースが不足しています。</source>
        <translation>Not enough memory or resources.</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>差異がありません</source>
        <translation>Nothing has changed</translation>
    </message>
    <message>
        <source>二つ以上の異なるファイルに同じパスを指定しようとしています</source>
        <translation>Two or more different files are given the same path</translation>
    </message>
    <message>
        <source>リネーム先のファイル名が既に存在します</source>
        <translation>The new name already exists</translation>
    </message>
    <message>
        <source>パスに不正な文字が使われています</source>
        <translation>The path holds characters that are not allowed</translation>
    </message>
    <message>
        <source>リネーム元のファイルが存在しません</source>
        <translation>The file to rename does not exist</translation>
    </message>
    <message>
        <source>二つ以上のファイルに見た目が同じ名前（Unicode 正規化で一致する名前）を指定しようとしています</source>
        <translation>Two or more files are to get names that look the same (equal after Unicode normalisation)</translation>
    </message>
    <message>
        <source>リネーム先と見た目が同じ名前（Unicode 正規化で一致する名前）のファイルが既に存在します</source>
        <translation>A file whose name looks the same as the new name (equal after Unicode normalisation) already exists</translation>
    </message>
    <message>
        <source>リネーム対象にしているファイルと行数が異なっています。処理を実行できません</source>
        <translation>The number of lines differs from the number of files. Nothing can be done</translation>
    </message>
    <message>
        <source>テキストエリアにエラーが残っています。処理を実行できません。</source>
        <translation>The text area still holds errors. Nothing can be done.</translation>
    </message>
    <message>
        <source>ファイル構成が変更しています。<byte value="xd"/>
リネーム内容を再確認してください</source>
        <translation>The files have changed.<byte value="xd"/>
Check the renames again</translation>
    </message>
    <message>
        <source>親子関係にあるファイルは同時にリネームできません</source>
        <translation>An item and an item inside it cannot be renamed together</translation>
    </message>
    <message>
        <source>テキストエリアにファイルがありません</source>
        <translation>The text area holds no files</translation>
    </message>
    <message>
        <source>実行を完了しました</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>「.」と「..」は名前に使えません（フォルダ自身と親フォルダを指します）</source>
        <translation>&quot;.&quot; and &quot;..&quot; cannot be names (they stand for the folder itself and its parent)</translation>
    </message>
    <message>
        <source>行が空です。名前を入力してください</source>
        <translation>The line is empty: type a name</translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>%1 件の変更</source>
        <translation>%1 changed</translation>
    </message>
</context>
<context>
    <name>TFrmReplace</name>
    <message>
        <source>1桁連番(開始値&quot;0&quot;)</source>
        <translation>1-digit serial number (starting at &quot;0&quot;)</translation>
    </message>
    <message>
        <source>1桁連番(開始値&quot;1&quot;)</source>
        <translation>1-digit serial number (starting at &quot;1&quot;)</translation>
    </message>
    <message>
        <source>2桁連番(開始値&quot;0&quot;)</source>
        <translation>2-digit serial number (starting at &quot;0&quot;)</translation>
    </message>
    <message>
        <source>2桁連番(開始値&quot;1&quot;)</source>
        <translation>2-digit serial number (starting at &quot;1&quot;)</translation>
    </message>
    <message>
        <source>例：4桁連番(開始値&quot;12&quot;)</source>
        <translation>Example: 4-digit serial number (starting at &quot;12&quot;)</translation>
    </message>
    <message>
        <source>現在日時</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>作成日時</source>
        <translation>Creation time</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>アクセス日時</source>
        <translation>Last access time</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>フォルダ名</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>クリップボードテキスト（１行目のみ）</source>
        <translation>Clipboard text (first line only)</translation>
    </message>
    <message>
        <source>マッチに一致</source>
        <translation>The whole match</translation>
    </message>
    <message>
        <source>1つめのサブマッチに一致</source>
        <translation>The first sub-match</translation>
    </message>
    <message>
        <source>2つめのサブマッチに一致</source>
        <translation>The second sub-match</translation>
    </message>
    <message>
        <source>3つめのサブマッチに一致</source>
        <translation>The third sub-match</translation>
    </message>
    <message>
        <source>1つめのサブマッチを大文字に</source>
        <translation>The first sub-match in upper case</translation>
    </message>
    <message>
        <source>1つめのサブマッチを小文字に</source>
        <translation>The first sub-match in lower case</translation>
    </message>
    <message>
        <source>1つめのサブマッチを先頭のみ大文字に</source>
        <translation>The first sub-match with its first letter in upper case</translation>
    </message>
    <message>
        <source>1つめのサブマッチを4桁の数に(0で埋める)</source>
        <translation>The first sub-match as a 4-digit number (padded with 0)</translation>
    </message>
    <message>
        <source>拡張子を小文字に</source>
        <translation>The extension in lower case</translation>
    </message>
    <message>
        <source>任意の複数字</source>
        <translation>Any characters</translation>
    </message>
    <message>
        <source>任意の1字</source>
        <translation>Any one character</translation>
    </message>
    <message>
        <source>先頭</source>
        <translation>Start of the line</translation>
    </message>
    <message>
        <source>末尾</source>
        <translation>End of the line</translation>
    </message>
    <message>
        <source>メタデータ</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>例：Exif・IPTC・XMPのキー(絞り値)</source>
        <translation>e.g. any Exif, IPTC or XMP key (f-number)</translation>
    </message>
    <message>
        <source>例：任意のタグ(作曲者)</source>
        <translation>e.g. any tag (composer)</translation>
    </message>
    <message>
        <source>例：トラック番号を2桁に(0で埋める)</source>
        <translation>e.g. the track number in 2 digits (padded with 0)</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write %1</translation>
    </message>
</context>
<context>
    <name>TInstanceServer</name>
    <message>
        <source>%1 で待ち受けられません。ほかの起動は別のウィンドウで開きます。</source>
        <translation>Cannot listen on %1. Other starts open windows of their own.</translation>
    </message>
</context>
<context>
    <name>TMutexForm</name>
    <message>
        <source>パスが多すぎるため、実行中のウィンドウに渡せません。</source>
        <translation>Too many paths to hand over to the running window.</translation>
    </message>
</context>
<context>
    <name>TimeFormatItems</name>
    <message>
        <source>年(２桁で出力)</source>
        <translation>Year (two digits)</translation>
    </message>
    <message>
        <source>年(４桁で出力)</source>
        <translation>Year (four digits)</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>月(２桁で出力)</source>
        <translation>Month (two digits)</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>日付(２桁で出力)</source>
        <translation>Day (two digits)</translation>
    </message>
    <message>
        <source>時</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>時(２桁で出力)</source>
        <translation>Hour (two digits)</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>分(２桁で出力)</source>
        <translation>Minute (two digits)</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>秒(２桁で出力)</source>
        <translation>Second (two digits)</translation>
    </message>
</context>
<context>
    <name>WindowOptions</name>
    <message>
        <source>言語</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>使い方: kavolin [--lang 言語] [PATH...]</source>
        <translation>Usage: kavolin [--lang LANGUAGE] [PATH...]</translation>
    </message>
    <message>
        <source>ファイルとフォルダをテキストエリアに一行ずつ並べ、行をテキストとして編集して名前を一括変更します。単独のフォルダはその中身を表します。</source>
        <translation>Puts files and folders into a text area, one per line, and renames them by editing the lines as text. A single folder stands for its contents.</translation>
    </message>
    <message>
        <source>オプション:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>表示の言語 (en で英語、既定は日本語)。最初に置きます。</source>
        <translation>The language of the window (en for English; Japanese by default). It must come first.</translation>
    </message>
    <message>
        <source>このヘルプを表示する</source>
        <translation>Show this help</translation>
    </message>
    <message>
        <source>版を表示する</source>
        <translation>Show the version</translation>
    </message>
    <message>
        <source>コマンドラインで名前を変更するには kavolin-cli を使います。</source>
        <translation>To rename from the command line, use kavolin-cli.</translation>
    </message>
</context>
<context>
    <name>kvl::TDtmAction</name>
    <message>
        <source>文字化けしたファイル名を修復(&amp;R)...</source>
        <translation>&amp;Repair Garbled File Names...</translation>
    </message>
    <message>
        <source>文字化けしたファイル名を修復</source>
        <translation>Repair garbled file names</translation>
    </message>
    <message>
        <source>CP932 や EUC-JP で書かれた名前を読み、UTF-8 の名前に直す行として追加します。</source>
        <translation>Reads names written in CP932 or EUC-JP and adds them as lines that repair them to UTF-8 names.</translation>
    </message>
    <message>
        <source>名前のエンコーディング(&amp;G):</source>
        <translation>Name encodin&amp;g:</translation>
    </message>
    <message>
        <source>CP932 (Windows の Shift_JIS)</source>
        <translation>CP932 (Windows Shift_JIS)</translation>
    </message>
    <message>
        <source>サブフォルダ内のアイテムも追加する(&amp;U)</source>
        <translation>Add the items in s&amp;ubfolders too</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>実行(&amp;X)</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>テキストエリア(&amp;A)</source>
        <translation>Text &amp;Area</translation>
    </message>
    <message>
        <source>変換(&amp;C)</source>
        <translation>&amp;Convert</translation>
    </message>
    <message>
        <source>挿入(&amp;I)</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>クリア(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>リネーム対象にしているファイルをクリアします。</source>
        <translation>Clears the files to rename.</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>終了します。</source>
        <translation>Quits Kavolin.</translation>
    </message>
    <message>
        <source>実行(&amp;E)...</source>
        <translation>&amp;Rename...</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>リネーム処理を実行します。</source>
        <translation>Renames the files.</translation>
    </message>
    <message>
        <source>復元(&amp;R)...</source>
        <translation>Roll &amp;Back...</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Roll Back</translation>
    </message>
    <message>
        <source>指定したログファイルの状態を復元します。</source>
        <translation>Restores the names as they were before a log.</translation>
    </message>
    <message>
        <source>ステータスバー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>ステータスバー</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>ステータスバーの表示を切り替えます。</source>
        <translation>Shows or hides the status bar.</translation>
    </message>
    <message>
        <source>ヘッダー(&amp;H)</source>
        <translation>&amp;Header</translation>
    </message>
    <message>
        <source>ヘッダー</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>ソート用ヘッダーの表示を切り替えます。</source>
        <translation>Shows or hides the header used for sorting.</translation>
    </message>
    <message>
        <source>ツリービュー(&amp;V)</source>
        <translation>Folder Tr&amp;ee</translation>
    </message>
    <message>
        <source>ツリービュー</source>
        <translation>Folder tree</translation>
    </message>
    <message>
        <source>ツリービューの表示を切り替えます。</source>
        <translation>Shows or hides the folder tree.</translation>
    </message>
    <message>
        <source>詳細カラム(&amp;D)</source>
        <translation>&amp;Detail Columns</translation>
    </message>
    <message>
        <source>詳細カラム</source>
        <translation>Detail columns</translation>
    </message>
    <message>
        <source>詳細カラム表示を切り替えます。</source>
        <translation>Shows or hides the detail columns.</translation>
    </message>
    <message>
        <source>フルパス表示(&amp;F)</source>
        <translation>&amp;Full Paths</translation>
    </message>
    <message>
        <source>フルパス表示</source>
        <translation>Full paths</translation>
    </message>
    <message>
        <source>各ファイルおよび新しく追加するファイルの表示をフルパスに切り替えます。</source>
        <translation>Shows every file, and every file added later, as a full path.</translation>
    </message>
    <message>
        <source>拡張子表示(&amp;X)</source>
        <translation>E&amp;xtensions</translation>
    </message>
    <message>
        <source>拡張子表示</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>各ファイルの拡張子表示を切り替えます。</source>
        <translation>Shows or hides the extension of each file.</translation>
    </message>
    <message>
        <source>最新の情報に更新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>テキストエリアのコンテンツを最新の状態に更新します。</source>
        <translation>Reads the files of the text area afresh.</translation>
    </message>
    <message>
        <source>編集前の状態に戻す(&amp;R)</source>
        <translation>&amp;Revert Edits</translation>
    </message>
    <message>
        <source>編集前の状態に戻す(全体)</source>
        <translation>Revert edits (all)</translation>
    </message>
    <message>
        <source>テキストエリアを編集前の状態に戻します。</source>
        <translation>Undoes every edit of the text area.</translation>
    </message>
    <message>
        <source>存在しないファイルを削除(&amp;D)</source>
        <translation>Remove &amp;Missing Files</translation>
    </message>
    <message>
        <source>存在しないファイルを削除</source>
        <translation>Remove missing files</translation>
    </message>
    <message>
        <source>パスが有効でないファイルをテキストエリアから削除します。</source>
        <translation>Removes the files whose paths no longer exist from the text area.</translation>
    </message>
    <message>
        <source>重複したファイルに連番(&amp;E)</source>
        <translation>&amp;Number Duplicates</translation>
    </message>
    <message>
        <source>重複したファイルに連番</source>
        <translation>Number duplicates</translation>
    </message>
    <message>
        <source>重複状態(緑色表示)のファイルに連番をつけて重複状態を回避します。</source>
        <translation>Numbers the duplicate names (shown in green) so that they no longer collide.</translation>
    </message>
    <message>
        <source>ソート(&amp;S)</source>
        <translation>&amp;Sort</translation>
    </message>
    <message>
        <source>ソート</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>ソートを実行します。</source>
        <translation>Sorts the list.</translation>
    </message>
    <message>
        <source>矩形選択(&amp;B)</source>
        <translation>&amp;Block Selection</translation>
    </message>
    <message>
        <source>矩形選択</source>
        <translation>Block selection</translation>
    </message>
    <message>
        <source>選択範囲を矩形で行うかどうか切り替えます。</source>
        <translation>Switches between rectangular and normal selection.</translation>
    </message>
    <message>
        <source>括弧選択(&amp;L)</source>
        <translation>Se&amp;lect Brackets</translation>
    </message>
    <message>
        <source>括弧選択</source>
        <translation>Select brackets</translation>
    </message>
    <message>
        <source>カーソル位置の括弧を選択します。二度押しで外側を選択します。</source>
        <translation>Selects the brackets at the cursor; pressed again, the brackets around them.</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>関連付け実行(&amp;E)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>関連付け実行</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>選択範囲のファイルを関連付けに従って実行します。</source>
        <translation>Opens the selected files with their associated programs.</translation>
    </message>
    <message>
        <source>エリアから削除(&amp;D)</source>
        <translation>Remove from Li&amp;st</translation>
    </message>
    <message>
        <source>エリアから削除</source>
        <translation>Remove from list</translation>
    </message>
    <message>
        <source>選択範囲のファイルをテキストエリアから削除します。</source>
        <translation>Removes the selected files from the text area.</translation>
    </message>
    <message>
        <source>上へ移動(&amp;U)</source>
        <translation>Move &amp;Up</translation>
    </message>
    <message>
        <source>上へ移動</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>選択範囲のファイルを一つ上へ移動します。</source>
        <translation>Moves the selected files up by one line.</translation>
    </message>
    <message>
        <source>下へ移動(&amp;T)</source>
        <translation>Move &amp;Down</translation>
    </message>
    <message>
        <source>下へ移動</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>選択範囲のファイルを一つ下へ移動します。</source>
        <translation>Moves the selected files down by one line.</translation>
    </message>
    <message>
        <source>1階層上を表示(&amp;L)</source>
        <translation>Show One &amp;Level More</translation>
    </message>
    <message>
        <source>1階層上を表示</source>
        <translation>Show one level more</translation>
    </message>
    <message>
        <source>選択範囲のファイルを1階層上のフォルダ名まで表示するようにします。</source>
        <translation>Shows the selected files with one more folder level of their paths.</translation>
    </message>
    <message>
        <source>1階層下を表示(&amp;V)</source>
        <translation>Show One Le&amp;vel Less</translation>
    </message>
    <message>
        <source>1階層下を表示</source>
        <translation>Show one level less</translation>
    </message>
    <message>
        <source>選択範囲のファイルを1階層下のフォルダ名まで表示するようにします。</source>
        <translation>Shows the selected files with one folder level less of their paths.</translation>
    </message>
    <message>
        <source>フォルダを展開(&amp;O)</source>
        <translation>E&amp;xpand Folder</translation>
    </message>
    <message>
        <source>フォルダを展開</source>
        <translation>Expand folder</translation>
    </message>
    <message>
        <source>選択範囲のフォルダ内のアイテムを追加して選択中フォルダを取り除きます。</source>
        <translation>Adds the items inside the selected folders and removes the folders.</translation>
    </message>
    <message>
        <source>親フォルダにまとめる(&amp;N)</source>
        <translation>Collapse i&amp;nto Parent Folder</translation>
    </message>
    <message>
        <source>親フォルダにまとめる</source>
        <translation>Collapse into parent folder</translation>
    </message>
    <message>
        <source>選択範囲のファイルの親フォルダを追加して選択中ファイルを取り除きます。</source>
        <translation>Adds the parent folders of the selected files and removes the files.</translation>
    </message>
    <message>
        <source>編集前の状態に戻す(選択範囲)</source>
        <translation>Revert edits (selection)</translation>
    </message>
    <message>
        <source>選択範囲のファイルを編集前の状態に戻します。</source>
        <translation>Undoes the edits of the selected files.</translation>
    </message>
    <message>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>ツールバーの表示を切り替えます。</source>
        <translation>Shows or hides the toolbar.</translation>
    </message>
    <message>
        <source>⇒大文字(&amp;U)</source>
        <translation>⇒&amp;Upper Case</translation>
    </message>
    <message>
        <source>⇒大文字</source>
        <translation>⇒Upper case</translation>
    </message>
    <message>
        <source>選択文字列を大文字に変換します。</source>
        <translation>Converts the selected text to upper case.</translation>
    </message>
    <message>
        <source>⇒小文字(&amp;L)</source>
        <translation>⇒&amp;Lower Case</translation>
    </message>
    <message>
        <source>⇒小文字</source>
        <translation>⇒Lower case</translation>
    </message>
    <message>
        <source>選択文字列を小文字に変換します。</source>
        <translation>Converts the selected text to lower case.</translation>
    </message>
    <message>
        <source>⇒先頭のみ大文字(&amp;P)</source>
        <translation>⇒&amp;Proper Case</translation>
    </message>
    <message>
        <source>⇒先頭のみ大文字</source>
        <translation>⇒Proper case</translation>
    </message>
    <message>
        <source>選択文字列を先頭のみ大文字に変換します。</source>
        <translation>Converts the selected text to proper case (first letter upper case).</translation>
    </message>
    <message>
        <source>⇒全角(&amp;F)</source>
        <translation>⇒&amp;Full Width</translation>
    </message>
    <message>
        <source>⇒全角</source>
        <translation>⇒Full width</translation>
    </message>
    <message>
        <source>選択文字列を全角に変換します。</source>
        <translation>Converts the selected text to full-width characters.</translation>
    </message>
    <message>
        <source>⇒半角(&amp;H)</source>
        <translation>⇒&amp;Half Width</translation>
    </message>
    <message>
        <source>⇒半角</source>
        <translation>⇒Half width</translation>
    </message>
    <message>
        <source>選択文字列を半角に変換します。</source>
        <translation>Converts the selected text to half-width characters.</translation>
    </message>
    <message>
        <source>⇒半角英数記号(&amp;A)</source>
        <translation>⇒Half-Width &amp;ASCII</translation>
    </message>
    <message>
        <source>⇒半角英数記号</source>
        <translation>⇒Half-width ASCII</translation>
    </message>
    <message>
        <source>選択文字列の全角の英数字・記号・スペースを半角に変換します（／と＼はそのまま）。</source>
        <translation>Converts the full-width letters, digits, symbols and spaces of the selected text to ASCII (／ and ＼ stay).</translation>
    </message>
    <message>
        <source>⇒全角カナ(&amp;W)</source>
        <translation>⇒Full-&amp;Width Katakana</translation>
    </message>
    <message>
        <source>⇒全角カナ</source>
        <translation>⇒Full-width katakana</translation>
    </message>
    <message>
        <source>選択文字列の半角カタカナを全角に変換します。</source>
        <translation>Converts the half-width katakana of the selected text to full width.</translation>
    </message>
    <message>
        <source>現在日時(&amp;N)</source>
        <translation>&amp;Now</translation>
    </message>
    <message>
        <source>現在日時</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>現在日時を挿入します。</source>
        <translation>Inserts the current date and time.</translation>
    </message>
    <message>
        <source>作成日時(&amp;C)</source>
        <translation>&amp;Creation Time</translation>
    </message>
    <message>
        <source>作成日時</source>
        <translation>Creation time</translation>
    </message>
    <message>
        <source>作成日時を挿入します。</source>
        <translation>Inserts the creation time.</translation>
    </message>
    <message>
        <source>更新日時(&amp;W)</source>
        <translation>Last &amp;Write Time</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>更新日時を挿入します。</source>
        <translation>Inserts the last write time.</translation>
    </message>
    <message>
        <source>アクセス日時(&amp;A)</source>
        <translation>Last &amp;Access Time</translation>
    </message>
    <message>
        <source>アクセス日時</source>
        <translation>Last access time</translation>
    </message>
    <message>
        <source>アクセス日時を挿入します。</source>
        <translation>Inserts the last access time.</translation>
    </message>
    <message>
        <source>ファイル名(&amp;F)</source>
        <translation>&amp;File Name</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ファイル名を挿入します。</source>
        <translation>Inserts the file name.</translation>
    </message>
    <message>
        <source>フォルダ名(&amp;D)</source>
        <translation>Fol&amp;der Name</translation>
    </message>
    <message>
        <source>フォルダ名</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>フォルダ名を挿入します。</source>
        <translation>Inserts the folder name.</translation>
    </message>
    <message>
        <source>拡張子(&amp;E)</source>
        <translation>&amp;Extension</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>拡張子を挿入します。</source>
        <translation>Inserts the extension.</translation>
    </message>
    <message>
        <source>ツールバーを固定する(&amp;B)</source>
        <translation>&amp;Lock Toolbars</translation>
    </message>
    <message>
        <source>ツールバー固定表示</source>
        <translation>Lock the toolbars</translation>
    </message>
    <message>
        <source>ツールバーを固定し各バンドの長さを変更できないようにします。</source>
        <translation>Locks the toolbars so that their bands cannot be resized.</translation>
    </message>
    <message>
        <source>選択範囲内またはカーソル位置のブロックを%1に変換します。</source>
        <translation>Converts the block in the selection or at the cursor to %1.</translation>
    </message>
    <message>
        <source>設定(&amp;C)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>編集内容は反映されていません。
クリアしますか？</source>
        <translation>The edits have not been applied.
Clear anyway?</translation>
    </message>
    <message>
        <source>%1個のファイルは連番を付けても重複を回避できませんでした。
連番の書式を確認してください。</source>
        <translation>Numbering could not resolve the duplicates of %1 files.
Check the numbering format.</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;A)...</source>
        <translation>&amp;Add Files...</translation>
    </message>
    <message>
        <source>ファイルを追加</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>選択したファイルをテキストエリアに追加します。</source>
        <translation>Adds the chosen files to the text area.</translation>
    </message>
    <message>
        <source>フォルダを追加(&amp;D)...</source>
        <translation>Add Fol&amp;der...</translation>
    </message>
    <message>
        <source>フォルダを追加</source>
        <translation>Add a folder</translation>
    </message>
    <message>
        <source>選択したフォルダ、またはフォルダ内のアイテムをテキストエリアに追加します。</source>
        <translation>Adds the chosen folder, or the items in it, to the text area.</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>テキストエリアの直前の編集を取り消します。</source>
        <translation>Undoes the last edit of the text area.</translation>
    </message>
    <message>
        <source>やり直し(&amp;Y)</source>
        <translation>Re&amp;do</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>取り消した編集をやり直します。</source>
        <translation>Redoes the undone edit.</translation>
    </message>
    <message>
        <source>検索・置換(&amp;F)...</source>
        <translation>&amp;Find and Replace...</translation>
    </message>
    <message>
        <source>検索・置換</source>
        <translation>Find and replace</translation>
    </message>
    <message>
        <source>検索・置換ダイアログを開きます。</source>
        <translation>Opens the find and replace dialog.</translation>
    </message>
    <message>
        <source>外部エディタで編集(&amp;O)</source>
        <translation>Edit in an &amp;Outside Editor</translation>
    </message>
    <message>
        <source>外部エディタで編集</source>
        <translation>Edit in an outside editor</translation>
    </message>
    <message>
        <source>編集内容を外部エディタで開きます。</source>
        <translation>Opens the text in an outside editor.</translation>
    </message>
    <message>
        <source>⇒ひらがな(&amp;I)</source>
        <translation>⇒H&amp;iragana</translation>
    </message>
    <message>
        <source>⇒ひらがな</source>
        <translation>⇒Hiragana</translation>
    </message>
    <message>
        <source>選択文字列（選択がなければカーソル行）のカタカナをひらがなに変換します。</source>
        <translation>Converts the katakana of the selected text (or of the caret line) to hiragana.</translation>
    </message>
    <message>
        <source>⇒カタカナ(&amp;K)</source>
        <translation>⇒&amp;Katakana</translation>
    </message>
    <message>
        <source>⇒カタカナ</source>
        <translation>⇒Katakana</translation>
    </message>
    <message>
        <source>選択文字列（選択がなければカーソル行）のひらがなをカタカナに変換します。</source>
        <translation>Converts the hiragana of the selected text (or of the caret line) to katakana.</translation>
    </message>
    <message>
        <source>⇒NFC（合成）(&amp;C)</source>
        <translation>⇒NF&amp;C (Composed)</translation>
    </message>
    <message>
        <source>⇒NFC（合成）</source>
        <translation>⇒NFC (composed)</translation>
    </message>
    <message>
        <source>選択文字列（選択がなければカーソル行）を合成済みの文字 (NFC) にします。Mac で分解された濁点・半濁点などを一文字に戻します。</source>
        <translation>Composes the selected text (or the caret line) into precomposed characters (NFC), joining the voiced marks a Mac stores apart.</translation>
    </message>
    <message>
        <source>⇒NFD（分解）(&amp;D)</source>
        <translation>⇒NF&amp;D (Decomposed)</translation>
    </message>
    <message>
        <source>⇒NFD（分解）</source>
        <translation>⇒NFD (decomposed)</translation>
    </message>
    <message>
        <source>選択文字列（選択がなければカーソル行）を基底文字と結合文字 (NFD) に分解します。</source>
        <translation>Decomposes the selected text (or the caret line) into base and combining characters (NFD).</translation>
    </message>
    <message>
        <source>フォルダ内のアイテムを追加する(&amp;E)</source>
        <translation>Add the &amp;entries of the folder</translation>
    </message>
    <message>
        <source>編集用の一時ファイル %1 に書き込めません。
%2</source>
        <translation>Cannot write the editing file %1.
%2</translation>
    </message>
    <message>
        <source>編集用の一時ファイル %1 を読み込めません。
%2</source>
        <translation>Cannot read the editing file %1.
%2</translation>
    </message>
    <message>
        <source>編集用の一時ファイルが UTF-8 で保存されていないため、読み込みませんでした。
エディタで文字コードを UTF-8 にして保存し直してください。</source>
        <translation>The editing file was not saved in UTF-8, so it was not read back.
Save it again in UTF-8 from the editor.</translation>
    </message>
    <message>
        <source>設定(&amp;C)...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>設定ダイアログを開きます。</source>
        <translation>Opens the settings dialog.</translation>
    </message>
    <message>
        <source>ツールバーの変更(&amp;C)...</source>
        <translation>&amp;Customize Toolbar...</translation>
    </message>
    <message>
        <source>ツールバーの変更</source>
        <translation>Customize the toolbar</translation>
    </message>
    <message>
        <source>ツールバーをカスタマイズします。</source>
        <translation>Customizes the toolbar.</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>選択範囲移動(&amp;S)</source>
        <translation>Move &amp;Selection</translation>
    </message>
    <message>
        <source>次のペインへ(&amp;N)</source>
        <translation>&amp;Next Pane</translation>
    </message>
    <message>
        <source>次のペインへ</source>
        <translation>Next pane</translation>
    </message>
    <message>
        <source>パス欄、フォルダツリー、テキストエリアの順に次へ移動します。</source>
        <translation>Moves to the next of the path box, the folder tree and the text area.</translation>
    </message>
    <message>
        <source>前のペインへ(&amp;P)</source>
        <translation>&amp;Previous Pane</translation>
    </message>
    <message>
        <source>前のペインへ</source>
        <translation>Previous pane</translation>
    </message>
    <message>
        <source>パス欄、フォルダツリー、テキストエリアの逆順に前へ移動します。</source>
        <translation>Moves back to the previous of the path box, the folder tree and the text area.</translation>
    </message>
    <message>
        <source>%1 行目: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>標準のテキストエディタ</source>
        <translation>the default text editor</translation>
    </message>
    <message>
        <source>外部エディタ「%1」を起動できません。
%2</source>
        <translation>Cannot start the external editor “%1”.
%2</translation>
    </message>
    <message>
        <source>撮影日時順に並べ替え(&amp;O)</source>
        <translation>S&amp;ort by Date Taken</translation>
    </message>
    <message>
        <source>撮影日時順に並べ替え</source>
        <translation>Sort by date taken</translation>
    </message>
    <message>
        <source>写真を撮影日時順に並べ替えます。撮影日時のないファイルは後ろに名前順に並べます。</source>
        <translation>Sorts the photos by the date they were taken; files without one follow, by name.</translation>
    </message>
</context>
<context>
    <name>kvl::TFontChooser</name>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>AaBbYyZz 0123 ＡａあアＺｚ亜</source>
        <translation>AaBbYyZz 0123 ＡａあアＺｚ亜</translation>
    </message>
    <message>
        <source>フォント名(&amp;F):</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>サンプル</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmCommit</name>
    <message>
        <source>実行</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>リネーム対象のファイル</source>
        <translation>Files to rename</translation>
    </message>
    <message>
        <source>実行中...</source>
        <translation>Renaming...</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmKeyConfig</name>
    <message>
        <source>直接入力(&amp;T)</source>
        <translation>&amp;Type in</translation>
    </message>
    <message>
        <source>割り当て</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>割り当て(&amp;G)</source>
        <translation>Assi&amp;gn</translation>
    </message>
    <message>
        <source>解除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>アクション</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>ショートカットキー</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>現在の割り当て</source>
        <translation>Current shortcuts</translation>
    </message>
    <message>
        <source>割り当て済み：</source>
        <translation>Already assigned: </translation>
    </message>
    <message>
        <source>このショートカットキーは適切ではありません。</source>
        <translation>This shortcut is not valid.</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmMain</name>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ﾌﾙﾊﾟｽ</source>
        <translation>Full path</translation>
    </message>
    <message>
        <source>編集名</source>
        <translation>Edited name</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>ここにファイルやフォルダをドロップ</source>
        <translation>Drop files and folders here</translation>
    </message>
    <message>
        <source>%1個を超えるファイルを追加しようとしています。
長時間反応がない可能性があります。実行してよろしいですか？</source>
        <translation>You are adding more than %1 files.
Kavolin may not respond for a long time. Go on?</translation>
    </message>
    <message>
        <source>%1 ファイル</source>
        <translation>%1 files</translation>
    </message>
    <message>
        <source>%1 (%2)
%3</source>
        <translation>%1 (%2)
%3</translation>
    </message>
    <message>
        <source>%1 (%2)
%3
%4 Bytes</source>
        <translation>%1 (%2)
%3
%4 bytes</translation>
    </message>
    <message>
        <source>編集内容は反映されていません。
終了しますか？</source>
        <translation>The edits have not been applied.
Quit anyway?</translation>
    </message>
    <message>
        <source>編集内容は反映されていません。
フォルダの内容を読み込みますか？</source>
        <translation>The edits have not been committed.
Load the folder&apos;s contents anyway?</translation>
    </message>
    <message>
        <source>名前を変更した行がありません。</source>
        <translation>No line has a changed name.</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmMainConfig</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>キー設定</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>動作</source>
        <translation>Behaviour</translation>
    </message>
    <message>
        <source>二重起動を許可する(再起動後反映)(&amp;M)</source>
        <translation>Allow &amp;more than one window (after a restart)</translation>
    </message>
    <message>
        <source>編集中に終了しようとした場合確認する(&amp;Q)</source>
        <translation>Ask before &amp;quitting with edits</translation>
    </message>
    <message>
        <source>メニューやメッセージの言語を選びます</source>
        <translation>Chooses the language of menus and messages</translation>
    </message>
    <message>
        <source>表示言語(再起動後反映)</source>
        <translation>Language (after a restart)</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>実行前の確認を有効にする(&amp;F)</source>
        <translation>Con&amp;firm before renaming</translation>
    </message>
    <message>
        <source>実行時に確認ダイアログを表示します</source>
        <translation>Shows the confirmation dialog when renaming</translation>
    </message>
    <message>
        <source>各種メッセージをステータスバーに表示(&amp;S)</source>
        <translation>Show messages in the &amp;status bar</translation>
    </message>
    <message>
        <source>完了時メッセージやエラーメッセージをダイアログではなくステータスバーに表示します。表示が省略される場合があります</source>
        <translation>Shows completion and error messages in the status bar instead of a dialog. Long messages may be cut</translation>
    </message>
    <message>
        <source>実行後にテキストエリアをクリアする(&amp;T)</source>
        <translation>Clear the &amp;text area after renaming</translation>
    </message>
    <message>
        <source>リネーム実行後にテキストエリアをクリアします</source>
        <translation>Clears the text area after the renames</translation>
    </message>
    <message>
        <source>実行したファイルのみクリアする(&amp;N)</source>
        <translation>Clear o&amp;nly the renamed files</translation>
    </message>
    <message>
        <source>リネームを実行したファイルのみテキストエリアから取り除きます</source>
        <translation>Removes only the renamed files from the text area</translation>
    </message>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>復元時に過去のログを修正する(&amp;L)</source>
        <translation>Correct the older &amp;logs when restoring</translation>
    </message>
    <message>
        <source>オフだと復元時に新しくログを作成します</source>
        <translation>Off: a restore writes a log of its own</translation>
    </message>
    <message>
        <source>ログ保存ディレクトリ</source>
        <translation>Log folder</translation>
    </message>
    <message>
        <source>ログが保存されるディレクトリを指定します</source>
        <translation>The folder the logs are written to</translation>
    </message>
    <message>
        <source>外部エディタ</source>
        <translation>Outside editor</translation>
    </message>
    <message>
        <source>パス</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>※ドラッグアンドドロップで登録可。空の場合は標準のテキストエディタを使用</source>
        <translation>You may drop the program here. Empty: the desktop&apos;s text editor</translation>
    </message>
    <message>
        <source>引数</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>変数(&amp;V)...</source>
        <translation>&amp;Variables...</translation>
    </message>
    <message>
        <source>編集用一時ファイルのフルパス</source>
        <translation>Full path of the editing file</translation>
    </message>
    <message>
        <source>テキストエリアで&quot;%1&quot;を有効にする(&amp;E)</source>
        <translation>Allow &quot;%1&quot; in the t&amp;ext area</translation>
    </message>
    <message>
        <source>リネームと同時にファイル移動も行うようにします</source>
        <translation>Lets a rename also move the file to another folder</translation>
    </message>
    <message>
        <source>隠しファイルも読み込む(&amp;H)</source>
        <translation>Load &amp;hidden files too</translation>
    </message>
    <message>
        <source>フォルダの中身を読み込むとき、名前が「.」で始まるファイルやフォルダも読み込みます</source>
        <translation>When a folder&apos;s contents are loaded, names starting with &quot;.&quot; are loaded too</translation>
    </message>
    <message>
        <source>見た目が同じ名前（Unicode 正規化で一致）を同じ名前とみなす(&amp;U)</source>
        <translation>Treat names that look the same (equal after &amp;Unicode normalisation) as one name</translation>
    </message>
    <message>
        <source>Mac で分解された濁点 (ハ + ゚) と合成済みの文字 (パ) のように、NFC にすると同じになる名前を重複・既存として表示します</source>
        <translation>Names that are equal after NFC, such as a voiced mark a Mac stores apart and the precomposed letter, are shown as duplicates or existing names</translation>
    </message>
    <message>
        <source>ソート</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>自動的にソートする(&amp;S)</source>
        <translation>&amp;Sort automatically</translation>
    </message>
    <message>
        <source>読み込み時とリネーム実行時に自動的にソートを行います</source>
        <translation>Sorts after loading files and after renaming</translation>
    </message>
    <message>
        <source>ソート時にファイルとフォルダを混ぜる(&amp;M)</source>
        <translation>&amp;Mix files and folders when sorting</translation>
    </message>
    <message>
        <source>オフの場合はソートしてもファイルとフォルダは混ざりません</source>
        <translation>Off: folders and files stay apart when sorted</translation>
    </message>
    <message>
        <source>数字を数の大きさの順に並べる(&amp;N)</source>
        <translation>Sort &amp;numbers by their value</translation>
    </message>
    <message>
        <source>scan2 を scan10 の前に並べます。読み込みと自動ソートの順にも使います</source>
        <translation>Puts scan2 before scan10; also used for loading and the automatic sort</translation>
    </message>
    <message>
        <source>ソートルール</source>
        <translation>Sort rule</translation>
    </message>
    <message>
        <source>ファイル名でソート</source>
        <translation>By file name</translation>
    </message>
    <message>
        <source>パスでソート</source>
        <translation>By path</translation>
    </message>
    <message>
        <source>編集内容でソート</source>
        <translation>By edited text</translation>
    </message>
    <message>
        <source>ソート時の並び順を変更します</source>
        <translation>Changes the sort order</translation>
    </message>
    <message>
        <source>選択範囲</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>ダブルクリック時の選択範囲</source>
        <translation>Double-click selects</translation>
    </message>
    <message>
        <source>ブロックの外側を選択</source>
        <translation>The outer block</translation>
    </message>
    <message>
        <source>ブロックの内側を選択</source>
        <translation>The inner block</translation>
    </message>
    <message>
        <source>全文を選択</source>
        <translation>The whole line</translation>
    </message>
    <message>
        <source>エディタ標準</source>
        <translation>The editor&apos;s default</translation>
    </message>
    <message>
        <source>テキストエリアで左クリックによるダブルクリックをした場合に選択する範囲を設定します</source>
        <translation>What a left double-click in the text area selects</translation>
    </message>
    <message>
        <source>ブロック末尾の半角スペースを含める(&amp;I)</source>
        <translation>&amp;Include a trailing space in a block</translation>
    </message>
    <message>
        <source>ブロック末尾に半角スペースがある場合、選択範囲に含めます</source>
        <translation>Includes a space after a block&apos;s closing bracket in the selection</translation>
    </message>
    <message>
        <source>ユーザーインターフェイス</source>
        <translation>User interface</translation>
    </message>
    <message>
        <source>フォントの設定(&amp;F)</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>矩形選択モード</source>
        <translation>Rectangular selection</translation>
    </message>
    <message>
        <source>入力時に選択範囲を削除する(&amp;D)</source>
        <translation>&amp;Delete the selection when typing</translation>
    </message>
    <message>
        <source>通常入力時と同様に選択範囲を削除して文字入力を行います</source>
        <translation>Deletes the selected text before typing, as in normal mode</translation>
    </message>
    <message>
        <source>削除時にモードを解除する(&amp;L)</source>
        <translation>&amp;Leave the mode when deleting</translation>
    </message>
    <message>
        <source>文字列削除時に矩形選択モードを通常選択に切り替えます</source>
        <translation>Switches back to normal selection when text is deleted</translation>
    </message>
    <message>
        <source>終了時にモードを解除する(&amp;Q)</source>
        <translation>Leave the mode when &amp;quitting</translation>
    </message>
    <message>
        <source>Kavolin 終了時に通常選択モードに切り替えます</source>
        <translation>Starts the next time in normal selection</translation>
    </message>
    <message>
        <source>書式設定</source>
        <translation>Formats</translation>
    </message>
    <message>
        <source>重複回避連番</source>
        <translation>Duplicate numbering</translation>
    </message>
    <message>
        <source>「重複したファイルに連番」実行時にファイル末尾に追加する文字列の書式を設定します。&quot;*&quot;には連番が自動で入ります</source>
        <translation>The suffix that numbering duplicates adds; &quot;*&quot; stands for the number</translation>
    </message>
    <message>
        <source>連番</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <source>書式を毎回訊ねる(&amp;K)</source>
        <translation>As&amp;k for the format every time</translation>
    </message>
    <message>
        <source>日時を使用するたびに書式を尋ねるダイアログを表示します</source>
        <translation>Asks for the date format every time a date is used</translation>
    </message>
    <message>
        <source>日時の標準書式</source>
        <translation>Default date format</translation>
    </message>
    <message>
        <source>標準で使われる日時書式を設定します</source>
        <translation>The date format used by default</translation>
    </message>
    <message>
        <source>変数(&amp;A)...</source>
        <translation>V&amp;ariables...</translation>
    </message>
    <message>
        <source>Kavolin ver. </source>
        <translation>Kavolin ver. </translation>
    </message>
    <message>
        <source>このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書 (GPL) バージョン 3 またはそれ以降のバージョンの条件のもとで再配布・改変できます。無保証です。</source>
        <translation>This program is free software: you may redistribute and modify it under the terms of the GNU General Public License (GPL), version 3 or any later version. It comes with no warranty.</translation>
    </message>
    <message>
        <source>テキストを編集する感覚でファイルやフォルダの名前を一括して変更します。
変更の内容はログに残り、いつでも元の名前に戻せます。
大切なファイルの名前を変える前には、念のためバックアップを取ってください。</source>
        <translation>Renames files and folders in bulk by editing their names as text.
Every change is logged and can be rolled back at any time.
Back up important files before you rename them.</translation>
    </message>
    <message>
        <source>ログの保存サイズ(K Byte)</source>
        <translation>Log size (KB)</translation>
    </message>
    <message>
        <source>自動的な変更・エラーチェックを有効にする</source>
        <translation>Check for changes and errors automatically</translation>
    </message>
    <message>
        <source>連番書式設定</source>
        <translation>Numbering format</translation>
    </message>
    <message>
        <source>連番を“0”からはじめるようにする</source>
        <translation>Start numbering at &quot;0&quot;</translation>
    </message>
    <message>
        <source>%1に正しくないパスを指定しようとしました</source>
        <translation>An invalid path was given for %1</translation>
    </message>
    <message>
        <source>重複回避連番は必ず&quot;*&quot;を一つ含めて指定してください。</source>
        <translation>The duplicate numbering must hold exactly one &quot;*&quot;.</translation>
    </message>
    <message>
        <source>サンプル：</source>
        <translation>Sample: </translation>
    </message>
    <message>
        <source>連鎖・入れ替えを一度に実行する(&amp;W)</source>
        <translation>Run s&amp;waps and chains in one go</translation>
    </message>
    <message>
        <source>入れ替え (01.jpg と 02.jpg) や連番を一つずつずらすリネームを一度の実行で行います。循環する入れ替えは同じフォルダの一時的な名前を経由します</source>
        <translation>Renames that swap names (01.jpg and 02.jpg) or shift a numbered series by one run in one go. A swap goes through a temporary name in the same folder</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmRename</name>
    <message>
        <source>リネーム実行</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>ログ履歴</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>ログ名称</source>
        <translation>Log name</translation>
    </message>
    <message>
        <source>リネーム対象のファイル</source>
        <translation>Files to rename</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>新しいファイル名</source>
        <translation>New file name</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>全アイテムを選択 / 選択解除(&amp;A)</source>
        <translation>Select / deselect &amp;all items</translation>
    </message>
    <message>
        <source>選択したログ以外のアイテムを隠す(&amp;H)</source>
        <translation>&amp;Hide the items of the other logs</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>リネーム済みのファイルです</source>
        <translation>This file has been renamed</translation>
    </message>
    <message>
        <source>%1 を %2 にできませんでした: %3</source>
        <translation>Could not rename %1 to %2: %3</translation>
    </message>
    <message>
        <source>&lt;フォルダ&gt;</source>
        <translation>&lt;folder&gt;</translation>
    </message>
    <message>
        <source>中止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>エラーが発生しました</source>
        <translation>An error occurred</translation>
    </message>
    <message>
        <source>再実行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>取り消し(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>中止しますか？</source>
        <translation>Stop the renames?</translation>
    </message>
    <message>
        <source>リネーム処理を取り消します。よろしいですか？</source>
        <translation>The renames done so far will be undone. Go on?</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmReplace</name>
    <message>
        <source>検索・置換</source>
        <translation>Find and Replace</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>Search for</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>変数(&amp;V)...</source>
        <translation>&amp;Variables...</translation>
    </message>
    <message>
        <source>変数(&amp;T)...</source>
        <translation>Varia&amp;bles...</translation>
    </message>
    <message>
        <source>プレビュー(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>置換(&amp;R)</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>大文字・小文字を区別する(&amp;U)</source>
        <translation>Match &amp;upper and lower case</translation>
    </message>
    <message>
        <source>正規表現(&amp;E)</source>
        <translation>R&amp;egular expression</translation>
    </message>
    <message>
        <source>範囲</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>選択範囲</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>Whole text</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>全て選択/全て非選択(&amp;A)</source>
        <translation>Select &amp;all / none</translation>
    </message>
    <message>
        <source>検索結果を選択(&amp;J)</source>
        <translation>&amp;Jump to the result</translation>
    </message>
    <message>
        <source>プレビューの後に検索条件かテキストエリアが変わったため、この結果は置換できません。
新しくプレビューしますか？</source>
        <translation>The search or the text area changed after the preview, so these results cannot be applied.
Make a new preview?</translation>
    </message>
    <message>
        <source>プレビューを中止(&amp;P)</source>
        <translation>Stop the &amp;Preview</translation>
    </message>
</context>
<context>
    <name>kvl::TFrmRollback</name>
    <message>
        <source>復元</source>
        <translation>Roll Back</translation>
    </message>
    <message>
        <source>実行(&amp;E)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>選択したログファイルの時点までの変更</source>
        <translation>The changes back to the selected log</translation>
    </message>
    <message>
        <source>復元中...</source>
        <translation>Rolling back...</translation>
    </message>
</context>
<context>
    <name>kvl::TReplaceResultModel</name>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>置換前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>置換後</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>kvl::TTimeFormatConfirmDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>日時の書式設定</source>
        <translation>Date and Time Format</translation>
    </message>
    <message>
        <source>書式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>変数(&amp;V)...</source>
        <translation>&amp;Variables...</translation>
    </message>
    <message>
        <source>サンプル：</source>
        <translation>Sample: </translation>
    </message>
</context>
<context>
    <name>kvl::TToolbarConfigForm</name>
    <message>
        <source>追加(&amp;A) -&gt;</source>
        <translation>&amp;Add -&gt;</translation>
    </message>
    <message>
        <source>&lt;- 削除(&amp;R)</source>
        <translation>&lt;- &amp;Remove</translation>
    </message>
    <message>
        <source>上へ(&amp;U)</source>
        <translation>Move &amp;Up</translation>
    </message>
    <message>
        <source>下へ(&amp;D)</source>
        <translation>Move &amp;Down</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ツールバーの変更</source>
        <translation>Customize Toolbar</translation>
    </message>
    <message>
        <source>小さいアイコン</source>
        <translation>Small icons</translation>
    </message>
    <message>
        <source>大きいアイコン</source>
        <translation>Large icons</translation>
    </message>
    <message>
        <source>利用できるツール バー ボタン(&amp;V):</source>
        <translation>A&amp;vailable toolbar buttons:</translation>
    </message>
    <message>
        <source>現在のツール バー ボタン(&amp;T):</source>
        <translation>Curren&amp;t toolbar buttons:</translation>
    </message>
    <message>
        <source>アイコンのオプション(&amp;N):</source>
        <translation>Ico&amp;n options:</translation>
    </message>
    <message>
        <source>区切り</source>
        <translation>Separator</translation>
    </message>
</context>
<context>
    <name>kvl::TTreeFrame</name>
    <message>
        <source>アドレス バー</source>
        <translation>Address bar</translation>
    </message>
    <message>
        <source>&apos;%1&apos;はディレクトリではありません。</source>
        <translation>&apos;%1&apos; is not a folder.</translation>
    </message>
</context>
</TS>
