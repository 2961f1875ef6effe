#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a private root, its
# metadata checked, and the game started through the packaged launcher (its two
# build-time paths pointed into that root) under a real X server.
#   package_e2e.sh DEB_DIR
# shellcheck disable=SC2010 # ls | grep on the package's own files, whose names hold no odd characters
deb_dir=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

deb=$(ls "$deb_dir"/glimmora_*_*.deb | grep -v dbgsym | head -n 1)
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
id=io.github.glimmora.glimmora

check "the launcher is in /usr/games" test -x "$root/usr/games/glimmora"
check "the program is under /usr/lib/games and stripped" \
  sh -c "file '$root/usr/lib/games/glimmora/glimmora' | grep -q 'stripped' && ! file '$root/usr/lib/games/glimmora/glimmora' | grep -q 'not stripped'"
sounds=$(ls "$(dirname "$0")/../../assets/audio" | grep -c '\.ogg$')
check "the font and the $sounds sounds are in /usr/share/games/glimmora" \
  test -s "$root/usr/share/games/glimmora/digital.ttf" -a "$(ls "$root/usr/share/games/glimmora/audio" | grep -c '\.ogg$')" -eq "$sounds"
for size in 16 32 48 64 128 256; do
  check "the ${size} px icon is ${size} px" \
    test "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")" = "${size}x${size}"
done
check "the scalable icon is there" test -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg"
check "the desktop entry names the icon" grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop"
check "the desktop entry starts the launcher by its path" \
  grep -qx "Exec=/usr/games/glimmora" "$root/usr/share/applications/$id.desktop"
check "the metainfo is valid, pedantically" \
  appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
check "the man page reads" sh -c "man -l '$root/usr/share/man/man6/glimmora.6.gz' 2>&1 | grep -q 'takes no options'"
check "the copyright file covers the font" grep -q "License: OFL-1.1" "$root/usr/share/doc/glimmora/copyright"

# One version, from debian/changelog: the package, the program, the AppStream
# release and the man page all state the changelog's newest entry.
changelog=$(dirname "$0")/../../debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
check "the package is version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "the program carries version $version" \
  sh -c "strings '$root/usr/lib/games/glimmora/glimmora' | grep -qx 'glimmora $version'"
check "the metainfo's release is $version of $date" \
  grep -q "<release version=\"$version\" date=\"$date\">" "$root/usr/share/metainfo/$id.metainfo.xml"
check "the man page is of $version, $date" \
  sh -c "zcat '$root/usr/share/man/man6/glimmora.6.gz' | head -n 1 | grep -qx '.TH GLIMMORA 6 $date \"glimmora $version\" \"Games\"'"

# The launcher, its paths pointed into the unpacked root, run through a link
# from another folder: a linked or copied launcher still finds the game.
sed -e "s|^data_dir='|data_dir='$root|" -e "s|^program='|program='$root|" \
  "$root/usr/games/glimmora" >"$tmp/launcher"
chmod +x "$tmp/launcher"
mkdir "$tmp/elsewhere"
ln -s "$tmp/launcher" "$tmp/elsewhere/glimmora"

start_x
(cd / && exec env HOME="$tmp" "$tmp/elsewhere/glimmora") >"$tmp/game.out" 2>"$tmp/game.err" &
game_pid=$!  # the launcher execs the program: one process
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
check "the packaged game opens its window" test -n "$wid"
if [ -n "$wid" ]; then
  xdotool windowfocus "$wid" 2>/dev/null
  check "the packaged game shows the title screen" shows_within 20 20 400 "112,146,190"
  cp "$tmp/shown.png" "$tmp/menu.png"
  check "the title is drawn with the packaged font" \
    test "$(count_colour "$tmp/menu.png" 200 50 400 90 0,0,0)" -gt 1000
  check "the window carries the game's icon" sh -c "xprop -id '$wid' _NET_WM_ICON | grep -q 'Icon (64 x 64)'"
  # Docks match a window to its launcher by class: one icon, not two.
  wm_class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
  check "the window's class ($wm_class) is the desktop entry's StartupWMClass" \
    grep -qx "StartupWMClass=$wm_class" "$root/usr/share/applications/$id.desktop"
  press Escape
  check "ESCAPE quits the packaged game with status 0" exits_with 0 5
fi

# Where the data folder is gone, the launcher says where it looked.
sed -i "s|^data_dir='.*'|data_dir='$tmp/gone'|" "$tmp/launcher"
"$tmp/launcher" >"$tmp/gone.out" 2>"$tmp/gone.err"
rc=$?
check "without its data folder the launcher exits with status 1" test "$rc" -eq 1
check "without its data folder the launcher says where it looked, in one line" \
  test "$(grep -c . "$tmp/gone.err")" -eq 1 -a "$(grep -c "$tmp/gone" "$tmp/gone.err")" -eq 1

finish
