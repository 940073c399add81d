#!/usr/bin/env bash
# Packs the build with CPack and checks the Debian package: its dependencies
# (the linked libraries and what the programs load without a link), and
# kavolin-cli run from the package unpacked into a scratch root.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$scratch/out" >/dev/null) || fail "cpack"
deb="$(ls "$scratch"/out/kavolin_*_amd64.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6core6 libqt6widgets6 libqscintilla2-qt6-15 qt6-translations-l10n \
  libqt6svg6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
fonts="fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic"
grep -qE "(^|, )$fonts(,|$)" <<<"$depends" || fail "Depends lacks the Japanese fonts: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = kavolin ] || fail "package name"
# What a Debian maintainer checks first; lintian is optional for the test,
# the deps script installs it.
if command -v lintian >/dev/null; then
  report="$(lintian --fail-on error -E --pedantic "$deb" 2>/dev/null)" || fail "lintian:"$'\n'"$report"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
grep -qxF "Exec=/usr/bin/kavolin %F" "$root/usr/share/applications/"*.desktop || fail "Exec line"
cli="$root/usr/bin/kavolin-cli"
run() {
  env -u KAVOLIN_HOME -u KAVOLIN_LANG XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" \
    "$cli" "$@"
}
# The whole output first: grep -q would end the pipe before the program has
# written everything, and pipefail would count that as a failure.
help="$(run --help)" || fail "kavolin-cli --help"
grep -q "kavolin-cli rollback" <<<"$help" || fail "kavolin-cli --help lists rollback"
help="$(run --lang en --help)" || fail "kavolin-cli --help in English"
grep -q "^Exit status:" <<<"$help" || fail "kavolin-cli --help in English"
mkdir -p "$scratch/items/sub"
touch "$scratch/items/b.txt" "$scratch/items/a.txt"
[ "$(run list "$scratch/items")" = $'a\nb\nsub' ] || fail "kavolin-cli list: $(run list "$scratch/items")"
echo "package test passed"
