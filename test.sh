#!/usr/bin/env bash
# Builds GLIMMORA and runs every test, the Debian package's included.
# Runs on a fresh Debian: it first installs what is missing (make and the
# compiler included) through apt-get, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
exec make test
