#!/usr/bin/env bash
# Builds GLIMMORA's Debian package and checks it with lintian; the .deb's path is the last line.
# Runs on a fresh Debian: it first installs what is missing (make and the
# compiler included) through apt-get, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh deb
exec make deb
