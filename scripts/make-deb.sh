#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree (what git tracks,
# and new files it does not ignore), checks it with lintian, and prints the
# .deb's path as its last line.
#   make-deb.sh [OUT_DIR, default build/deb]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/lintian-opts.sh"
out=$(mkdir -p "${1:-$src/build/deb}" && cd "${1:-$src/build/deb}" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree="$out/glimmora-$version"

rm -rf "$tree" "$out"/glimmora_*
"$src/scripts/copy-tree.sh" "$tree"

# Reproducible: every staged file carries the release's time (the changelog's
# date, which dpkg-buildpackage also hands the build as SOURCE_DATE_EPOCH), not
# the checkout's; dpkg-deb clamps only what is newer than that.
epoch=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
find "$tree" -depth -exec touch -h -d "@$epoch" {} +

# The build's tests run side by side with ctest --verbose, which marks each
# line with its test's number ("12: ..."): a failure's own lines are shown
# first, since the log's last lines belong to whichever tests ended last.
failed_tests_first() {  # failed_tests_first LOG
  local number name
  sed -n '/The following tests FAILED:/,$p' "$1" | sed -nE 's/^[[:space:]]*([0-9]+) - ([^ ]+).*/\1 \2/p' |
    while read -r number name; do
      echo "make-deb: the build's test $name failed; what it said:"
      grep -E "^$number: " "$1" | tail -n 60
      echo
    done
}

# The package's own build folder would land in the copy; nothing of it is kept.
(cd "$tree" && dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1 || {
  failed_tests_first "$out/build.log" >&2
  tail -n 40 "$out/build.log" >&2
  echo "make-deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
rm -rf "$tree"

deb=$(ls "$out"/glimmora_"$version"_*.deb)
echo "lintian:"
# shellcheck disable=SC2046 # the options, one a word
lintian --pedantic --display-info --fail-on error,warning,info,pedantic $(lintian_release_neutral) "$deb"
# Every hardening feature Debian checks for, on the packaged program.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
echo "hardening-check:"
# "Branch Protection" is AArch64's BTI and PAC: Debian 13's hardening-check
# asks for it on every architecture, where no amd64 program can have it.
skip=()
if [ "$(dpkg --print-architecture)" != arm64 ] && grep -q nobranchprotection "$(command -v hardening-check)"; then
  skip=(--nobranchprotection)
fi
hardening-check "${skip[@]}" "$unpacked/usr/lib/games/glimmora/glimmora"
echo "$deb"
