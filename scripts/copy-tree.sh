#!/usr/bin/env bash
# Copies the source tree into DEST as a package build sees it: in a git
# checkout, what git tracks and the new files it does not ignore; elsewhere
# (an unpacked release), everything but the build folders. With "committed",
# the committed tree (HEAD) alone.
#   copy-tree.sh DEST [committed]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: copy-tree.sh DEST [committed]}
mkdir -p "$dest"
if [ "${2:-}" = committed ]; then
  git -C "$src" archive --format=tar HEAD | tar -xf - -C "$dest"
elif [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$src" && pwd -P)" ]; then
  # (A tree that is only inside another checkout, an unpacked release in a
  # build folder say, is copied whole below: that checkout ignores it.)
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -xf - -C "$dest"
else
  tar -C "$src" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$dest"
fi
