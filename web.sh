#!/usr/bin/env bash
# Builds GLIMMORA for the browser into build-web/site (a static site); with
# "serve", then serves it on this machine and prints the address. With
# --public-url URL first, the site's link previews name it by that address.
# Runs on a fresh Debian: it first installs what is missing (make and
# emscripten included) through apt-get, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh web
if [ "${1:-}" = --public-url ]; then
  export PUBLIC_URL=${2:?usage: $0 [--public-url URL] [serve]}
  shift 2
fi
case "${1:-}" in
  "") exec make web ;;
  serve) exec make web-serve ;;
  *) echo "usage: $0 [--public-url URL] [serve]" >&2; exit 2 ;;
esac
