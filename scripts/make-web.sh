#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into a static site.
#   make-web.sh [BUILD_DIR, default build-web]   the site lands in BUILD_DIR/site
# JOBS (default: the number of processors) is how many compile at once;
# PUBLIC_URL, the site's public address, makes the link previews' addresses
# absolute (unset: relative, as before).
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-web}
# emcc runs its JavaScript tools on node; Debian's node modules (acorn and
# the like) are found only through NODE_PATH when another node is first.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$build"
(cd "$src" && cmake --preset web -B "$build" -DGLIMMORA_PUBLIC_URL="${PUBLIC_URL:-}") >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "${JOBS:-$(nproc)}"
echo "the site: $build/site"
