#!/usr/bin/env bash
# The source package as the Debian archive sees it, the quick part of make
# archive-check (and package.source in make test):
#   source-package.sh OUT_DIR [committed]
# makes the native source package with dpkg-source, of the working tree (what
# git tracks, and new files it does not ignore) or with "committed" of HEAD;
# parses debian/copyright as machine-readable DEP-5; and runs lintian
# --pedantic on it, which must have nothing to say. The .dsc's path is the
# last line.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/lintian-opts.sh"
out=$(mkdir -p "${1:?usage: source-package.sh OUT_DIR [committed]}" && cd "$1" && pwd)
mode=${2:-worktree}
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)

echo "== the source package of $( [ "$mode" = committed ] && echo "the committed tree (HEAD)" || echo "the working tree")"
# A native source package: the game and its packaging are one tree, whose
# version has its home in debian/changelog.
tree=$out/glimmora-$version
rm -rf "$tree" "$out"/glimmora_"$version"*
"$src/scripts/copy-tree.sh" "$tree" "$([ "$mode" = committed ] && echo committed)"
(cd "$out" && dpkg-source -b "glimmora-$version" >"$out/dpkg-source.log" 2>&1) ||
  { cat "$out/dpkg-source.log"; echo "source-package: dpkg-source failed"; exit 1; }
dsc=$out/glimmora_$version.dsc

echo "== debian/copyright parses as machine-readable DEP-5"
/usr/bin/python3 - "$tree/debian/copyright" <<'EOF'
import sys
from debian import copyright
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        c = copyright.Copyright(f, strict=True)
except (ValueError, copyright.Error) as error:
    sys.exit(f"debian/copyright is not machine-readable DEP-5: {error}")
paragraphs = list(c.all_files_paragraphs())
licences = {p.license.synopsis for p in paragraphs}
texts = {p.license.synopsis for p in c.all_license_paragraphs()}
print(f"{len(paragraphs)} Files paragraphs; licences {', '.join(sorted(licences))}")
if licences - texts:
    sys.exit(f"debian/copyright: no License paragraph gives the text of {', '.join(sorted(licences - texts))}")
EOF

echo "== lintian --pedantic on the source package"
# shellcheck disable=SC2046 # the options, one a word
lintian --pedantic --display-info --fail-on error,warning,info,pedantic $(lintian_release_neutral) "$dsc"
rm -rf "$tree"

echo "$dsc"
