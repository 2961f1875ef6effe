#!/usr/bin/env bash
# Serves the browser version's site on this machine and says where.
#   serve-web.sh [SITE_DIR, default build-web/site]   PORT=8000 by default
set -euo pipefail

site=${1:-$(dirname "$0")/../build-web/site}
port=${PORT:-8000}
[ -f "$site/index.html" ] || { echo "serve-web: no site in $site; build it first (make web)" >&2; exit 1; }
echo "GLIMMORA is served at http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
