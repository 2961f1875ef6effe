#!/usr/bin/env bash
# Installs the Debian packages GLIMMORA needs that are not installed yet.
#   install-deps.sh game     what building and playing need
#   install-deps.sh test     that, plus what the tests need (X server, key sender,
#                            screenshots, browser, sound server, packaging, clang,
#                            clang-format, and the linters: clang-tidy, shellcheck,
#                            pyflakes, Node.js and npm for the page's ESLint)
#   install-deps.sh deb      that of game, plus Debian's packaging tools and lintian
#   install-deps.sh web      that of game, plus emscripten for the browser version
#   install-deps.sh fuzz     clang and its sanitizer runtimes, for the rules' fuzz target,
#                            and llvm's coverage tools (make fuzz-coverage)
#   install-deps.sh lint     that of game, plus clang-tidy (make lint)
#   install-deps.sh node     Node.js and npm, for the web benchmark's Lighthouse
#   install-deps.sh sounds   that of game, plus sox to synthesize the sound files
#   install-deps.sh repro    that of test, plus faketime, for make repro's clock
#   install-deps.sh fresh    debootstrap, for make fresh-check
#   install-deps.sh archive  sbuild, mmdebstrap and autopkgtest, for make archive-check
#   install-deps.sh --list KIND   only print KIND's packages, one a line
#
# Each list has one home. What building needs is debian/control's
# Build-Depends, read from there; the lists below add only what the other jobs
# need on top.
set -euo pipefail

control="$(cd "$(dirname "$0")/.." && pwd)/debian/control"

# build_depends [all|play]: the packages of Build-Depends, without versions,
# architectures or alternatives; "play" leaves out debhelper-compat and what
# only the package's build-time tests need (marked <!nocheck>).
build_depends() {
  sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' "$control" |
    tr ',' '\n' | sed 's/|.*//; s/^ *//; s/ *$//' | grep -v '^$' |
    { if [ "$1" = play ]; then grep -v -e '<!nocheck>' -e '^debhelper-compat'; else cat; fi; } |
    sed 's/ *[([<].*//; s/^debhelper-compat$/debhelper/'
}

mapfile -t play_depends < <(build_depends play)
mapfile -t all_depends < <(build_depends all)
game=(g++ make "${play_depends[@]}")
deb=(build-essential dpkg-dev fakeroot lintian devscripts appstream "${all_depends[@]}")
web=(emscripten)
fuzz=(cmake make clang libclang-rt-dev llvm)
test=(git clang-format xvfb xdotool imagemagick x11-utils openbox man-db file pulseaudio pulseaudio-utils
      chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver python3-websockets python3-debian
      shellcheck python3-pyflakes nodejs npm clang-tidy
      "${deb[@]}" "${web[@]}" "${fuzz[@]}")
sounds=(sox libsox-fmt-base)
fresh=(debootstrap xvfb x11-utils imagemagick)
archive=(sbuild mmdebstrap autopkgtest uidmap git python3-debian "${deb[@]}")

list_only=no
if [ "${1:-}" = --list ]; then list_only=yes; shift; fi
case "${1:-game}" in
  game) wanted=("${game[@]}") ;;
  test) wanted=("${game[@]}" "${test[@]}") ;;
  deb) wanted=("${game[@]}" "${deb[@]}") ;;
  web) wanted=("${game[@]}" "${web[@]}") ;;
  fuzz) wanted=("${fuzz[@]}") ;;
  lint) wanted=("${game[@]}" cmake clang-tidy) ;;
  node) wanted=(nodejs npm) ;;
  sounds) wanted=("${game[@]}" "${sounds[@]}") ;;
  repro) wanted=("${game[@]}" "${test[@]}" faketime) ;;
  fresh) wanted=("${fresh[@]}") ;;
  archive) wanted=("${archive[@]}") ;;
  *) echo "usage: $0 [--list] [game|test|deb|web|fuzz|lint|node|sounds|repro|fresh|archive]" >&2; exit 2 ;;
esac
if [ "$list_only" = yes ]; then
  printf '%s\n' "${wanted[@]}" | sort -u
  exit 0
fi
# A Node.js from elsewhere (nvm, a tarball) serves the benchmark as well.
[ "$1" = node ] && command -v npm >/dev/null && exit 0
# One that comes with its own npm (another archive's nodejs package, which
# conflicts with Debian's npm) serves the tests' ESLint too.
if command -v npm >/dev/null; then
  for i in "${!wanted[@]}"; do [ "${wanted[$i]}" = npm ] && unset 'wanted[i]'; done
fi

missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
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
