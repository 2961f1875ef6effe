#!/usr/bin/env bash
# The desktop window's screenshots that the browser version is held to, for
# tests/browser/window-frames: each game listed in its states file drawn in the
# game's real window by desktop_frames, in a private Xvfb (24-bit) through
# Mesa's llvmpipe (the OpenGL a Debian machine without a GPU driver draws
# with), and made-with noting the packages that drew them. Run it again
# (make window-frames) when the view's picture changes on purpose.
#   window-frames.sh BUILD_DIR [OUT_DIR]    (OUT_DIR: tests/browser/window-frames)
set -eu
# shellcheck disable=SC2015 # a count out of range, either way, is the usage
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=${2:-$src/tests/browser/window-frames}
mkdir -p "$out"; out=$(cd "$out" && pwd)
tool=$build/tests/browser/desktop_frames
[ -x "$tool" ] || { echo "window-frames: $tool is not built (cmake --build $1 --target desktop_frames)" >&2; exit 1; }
mapfile -t states < <(grep -v '^#' "$src/tests/browser/window-frames/states" | grep .)
cd "$build/run"
GALLIUM_DRIVER=llvmpipe xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$tool" "$out" "${states[@]}" > /dev/null
{
  echo "Made by scripts/window-frames.sh on $(date -u +%F) in Xvfb at 24 bits, GALLIUM_DRIVER=llvmpipe, with:"
  . /etc/os-release; echo "  $PRETTY_NAME"
  dpkg-query -W -f '  ${Package} ${Version}\n' liballegro5.2 liballegro5.2t64 liballegro-ttf5.2 liballegro-ttf5.2t64 libgl1-mesa-dri xvfb libfreetype6 2>/dev/null || true
} > "$out/made-with"
echo "window-frames: ${#states[@]} frames in $out"
