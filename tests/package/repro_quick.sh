#!/usr/bin/env bash
# The short form of make repro (which builds everything twice): what made
# builds differ before, checked on one build. Every member of the package
# carries the release's time; the generated font and icon come out the same
# bytes at another time, umask and time zone; the source release is the same
# bytes twice.
#   repro_quick.sh DEB_DIR
deb_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
. "$here/../support/e2e_lib.sh"

epoch=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
release_time=$(date -u -d "@$epoch" '+%F %T')
only_release_time() {  # only_release_time --fsys-tarfile|--ctrl-tarfile DEB
  local other
  other=$(dpkg-deb "$1" "$2" | tar -tvf - --full-time --utc | awk '{ print $4 " " $5 }' | sort -u |
    grep -vx "$release_time")
  [ -z "$other" ] || { echo "  times other than $release_time: $other" | head -n 3; return 1; }
}
for deb in "$deb_dir"/glimmora*_*.deb; do
  check "every file of $(basename "$deb") carries the release's time" only_release_time --fsys-tarfile "$deb"
  check "every control file of $(basename "$deb") carries the release's time" only_release_time --ctrl-tarfile "$deb"
done

make_assets() {  # make_assets DIR: the font and the icons, by the build's own recipe
  (cd "$src" && cmake --preset normal -B "$1" -DGLIMMORA_TESTS=OFF >"$1.log" 2>&1 &&
     cmake --build "$1" --target glimmora_assets glimmora_icons >>"$1.log" 2>&1) ||
    { cat "$1.log"; return 1; }
}
make_assets "$tmp/a"
sleep 1.1
(umask 002; TZ=Pacific/Auckland LC_ALL=C make_assets "$tmp/b")
id=io.github.glimmora.glimmora
for file in run/digital.ttf icons/scalable/apps/$id.svg icons/256x256/apps/$id.png icons/16x16/apps/$id.png; do
  check "${file#*/} is the same bytes at another time, umask and time zone" cmp "$tmp/a/$file" "$tmp/b/$file"
done

if git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  "$src/scripts/make-dist.sh" "$tmp/dist-a" >/dev/null 2>&1
  sleep 1.1
  (umask 002; TZ=Pacific/Auckland "$src/scripts/make-dist.sh" "$tmp/dist-b" >/dev/null 2>&1)
  check "the source release is the same bytes twice" cmp "$tmp"/dist-a/*.tar.gz "$tmp"/dist-b/*.tar.gz
else
  echo "skipped: the source release (this tree is not a git checkout)"
fi
finish
