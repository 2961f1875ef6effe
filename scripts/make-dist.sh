#!/usr/bin/env bash
# Writes the source release glimmora-<version>.tar.gz of the committed tree
# (HEAD) and prints its path. The same commit gives the same bytes: git
# archive stamps every member with the commit's time, and gzip records no
# name or time of its own.
#   make-dist.sh [OUT_DIR, default build/dist]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$src/build/dist}" && cd "${1:-$src/build/dist}" && pwd)
git -C "$src" rev-parse --verify -q HEAD >/dev/null ||
  { echo "make-dist: $src is not a git checkout with a commit; a release is made from one" >&2; exit 1; }
version=$(sed -n '1s/^glimmora (\([^)]*\)).*/\1/p' "$src/debian/changelog")
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no)" ]; then
  echo "make-dist: note: uncommitted changes are not in the release (it is HEAD's tree)" >&2
fi
tarball=$out/glimmora-$version.tar.gz
git -C "$src" archive --format=tar --prefix="glimmora-$version/" HEAD | gzip -n -9 >"$tarball"
echo "$tarball"
