#!/usr/bin/env bash
# Builds GLIMMORA and starts it.
# Runs on a fresh Debian: it first installs what is missing (make and the
# compiler included) through apt-get, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh game
exec make run
