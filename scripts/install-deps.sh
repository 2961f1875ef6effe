#!/usr/bin/env bash
# Installs the Debian packages GLIMMORA needs that are not installed yet.
#   install-deps.sh game    what building and playing need
#   install-deps.sh test    that, plus what the tests need (X server, key sender, screenshots)
#   install-deps.sh deb     that, plus Debian's packaging tools and lintian
#   install-deps.sh web     that of game, plus emscripten for the browser version
#   install-deps.sh fuzz    clang and its sanitizer runtimes, for the rules' fuzz target
#   install-deps.sh node    Node.js and npm, for the web benchmark's Lighthouse
#   install-deps.sh sounds  that of game, plus sox to synthesize the sound files
set -euo pipefail

game=(g++ make cmake pkg-config fonts-dseg python3 python3-fonttools librsvg2-bin
      liballegro5-dev liballegro-ttf5-dev liballegro-image5-dev
      liballegro-audio5-dev liballegro-acodec5-dev libx11-dev libpulse-dev)
deb=(build-essential debhelper dpkg-dev fakeroot lintian devscripts libgtest-dev appstream)
web=(emscripten)
test=(libgtest-dev xvfb xdotool imagemagick libx11-dev x11-utils man-db file pulseaudio pulseaudio-utils "${deb[@]}"
      "${web[@]}" "${fuzz[@]}" chromium chromium-driver python3-selenium)
fuzz=(cmake make clang libclang-rt-dev)
sounds=(sox libsox-fmt-base)

case "${1:-game}" in
  game) wanted=("${game[@]}") ;;
  test) wanted=("${game[@]}" "${test[@]}") ;;
  deb) wanted=("${game[@]}" "${deb[@]}") ;;
  web) wanted=("${game[@]}" "${web[@]}") ;;
  fuzz) wanted=("${fuzz[@]}") ;;
  node) command -v npm >/dev/null && exit 0; wanted=(nodejs npm) ;;
  sounds) wanted=("${game[@]}" "${sounds[@]}") ;;
  *) echo "usage: $0 [game|test|deb|web|fuzz|node|sounds]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "GLIMMORA needs these Debian packages, and neither root nor sudo is there to install them: ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
