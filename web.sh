#!/usr/bin/env bash
# Builds GLIMMORA for the browser into build-web/site (a static site); with
# "serve", then serves it on this machine and prints the address.
# Runs on a fresh Debian: it first installs what is missing (make and
# emscripten included) through apt-get, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh web
case "${1:-}" in
  "") exec make web ;;
  serve) exec make web-serve ;;
  *) echo "usage: $0 [serve]" >&2; exit 2 ;;
esac
