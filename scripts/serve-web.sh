#!/usr/bin/env bash
# Serves the browser version's site on this machine, with the headers a host
# should send, and says where.
#   serve-web.sh [SITE_DIR, default build-web/site]   PORT=8000 by default
set -euo pipefail

site=${1:-$(dirname "$0")/../build-web/site}
exec /usr/bin/python3 "$(dirname "$0")/serve_web.py" "$site" "${PORT:-8000}"
