#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop expects
# there: the programs, the launcher, the icons, the AppStream metadata, the
# translations and the manual pages; the launcher and the metadata pass
# their validators; the installed programs find their translation and write
# nothing into the prefix.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix with blank"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected="bin/kavolin
bin/kavolin-cli
share/applications/$id.desktop
share/bash-completion/completions/kavolin-cli
share/doc/kavolin/README.md
share/doc/kavolin/changelog.gz
share/doc/kavolin/copyright
share/file-manager/actions/$id.desktop
share/fish/vendor_completions.d/kavolin-cli.fish
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/22x22/apps/$id.png
share/icons/hicolor/24x24/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/kavolin/translations/kavolin_en.qm
share/kio/servicemenus/$id.desktop
share/man/man1/kavolin-cli.1.gz
share/man/man1/kavolin.1.gz
share/metainfo/$id.metainfo.xml
share/nemo/actions/$id.nemo_action
share/zsh/site-functions/_kavolin-cli"
actual="$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml")"
grep -qxF "Exec=\"$prefix/bin/kavolin\" %F" "$desktop" || fail "Exec line: $(grep ^Exec "$desktop")"
! grep -q "^MimeType=" "$desktop" || fail "the launcher names MIME types"
# The file managers' actions run kavolin on the selected files and folders.
for action in kio/servicemenus/$id.desktop nemo/actions/$id.nemo_action \
  file-manager/actions/$id.desktop; do
  grep -qxF "Exec=\"$prefix/bin/kavolin\" %F" "$prefix/share/$action" || fail "Exec line of $action"
done
grep -qxF "Icon=$id" "$desktop" || fail "Icon line"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "project licence"
# A desktop without a defaults list (openbox, LXDE, i3) opens a folder with
# the first entry for inode/directory in mimeinfo.cache: never Kavolin, which
# sorts before the file managers.
apps="$scratch/desktop/share/applications"
mkdir -p "$apps" "$scratch/home"
cp "$desktop" "$apps/"
for manager in org.gnome.Nautilus pcmanfm thunar; do
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%U\nMimeType=inode/directory;\n' \
    "$manager" "$manager" >"$apps/$manager.desktop"
done
update-desktop-database "$apps"
folder_app="$(env -i PATH="$PATH" HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
  XDG_CONFIG_HOME="$scratch/home/config" XDG_CONFIG_DIRS="$scratch/home/etc" \
  XDG_DATA_DIRS="$scratch/desktop/share" xdg-mime query default inode/directory)"
[ -n "$folder_app" ] && [ "$folder_app" != "$id.desktop" ] ||
  fail "folders open with: '$folder_app'"
# Shell completion: bash completes subcommands, options and paths.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kavolin_cli
    printf "%s\n" "${COMPREPLY[*]}"' - "$prefix/share/bash-completion/completions/kavolin-cli" "$@"
}
[ "$(complete_words kavolin-cli re)" = "recover rename replace" ] ||
  fail "bash completion of 're': $(complete_words kavolin-cli re)"
[ "$(complete_words kavolin-cli --lang en rollback --d)" = "--dry-run" ] ||
  fail "bash completion of 'rollback --d': $(complete_words kavolin-cli --lang en rollback --d)"
[ "$(complete_words kavolin-cli replace --sort t)" = "taken" ] ||
  fail "bash completion of 'replace --sort t': $(complete_words kavolin-cli replace --sort t)"
[ "$(complete_words kavolin-cli check --so)" = "" ] ||
  fail "bash completion of 'check --so': $(complete_words kavolin-cli check --so)"
[ "$(cd "$scratch" && complete_words kavolin-cli list pre)" = "prefix with blank" ] ||
  fail "bash completion of a path: $(cd "$scratch" && complete_words kavolin-cli list pre)"
for size in 16 48 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "$size x $size" ||
    fail "PNG icon of size $size"
done

# The installed kavolin-cli, without KAVOLIN_HOME: English found beside it,
# logs in the user's state folder, nothing written into the prefix.
mkdir -p "$scratch/items" "$scratch/config"
touch "$scratch/items/a.txt"
before="$(cd "$prefix" && find . | LC_ALL=C sort)"
run() {
  env -u KAVOLIN_HOME -u KAVOLIN_LANG XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" \
    "$prefix/bin/kavolin-cli" "$@"
}
out="$(run --lang en nosuch 2>&1 || true)"
grep -q "Unknown subcommand: nosuch" <<<"$out" || fail "no English from the installed program: $out"
[ "$(run list "$scratch/items")" = "a" ] || fail "list"
echo b | run rename --names - "$scratch/items/a.txt" >/dev/null || fail "rename"
[ -f "$scratch/items/b.txt" ] || fail "renamed file"
ls "$scratch/state/kavolin/log/"*.log >/dev/null || fail "no log in the user's state folder"
[ ! -e "$scratch/config/kavolin/log" ] || fail "a log folder among the settings"
version="$(run --version)"
# The window's --help and --version need no display.
window() {
  env -u KAVOLIN_HOME -u KAVOLIN_LANG -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" "$prefix/bin/kavolin" "$@"
}
help="$(window --help)" || fail "kavolin --help without a display"
grep -qF "kavolin [--lang" <<<"$help" || fail "kavolin --help: $help"
help="$(window --lang en -h)" || fail "kavolin --lang en -h"
grep -q "^Usage: kavolin" <<<"$help" || fail "kavolin --lang en -h: $help"
[ "$(window --version)" = "kavolin ${version#kavolin-cli }" ] || fail "kavolin --version: $(window --version)"
for page in kavolin kavolin-cli; do
  footer="$(zcat "$prefix/share/man/man1/$page.1.gz" | head -n 1)"
  grep -qF "\"Kavolin ${version#kavolin-cli }\"" <<<"$footer" || fail "$page.1 footer: $footer"
done
after="$(cd "$prefix" && find . | LC_ALL=C sort)"
[ "$before" = "$after" ] || fail "the programs wrote into the prefix"
echo "install test passed"
