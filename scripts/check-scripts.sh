#!/usr/bin/env bash
# Lints the tree's shell, Python and page JavaScript as Debian 12 and Debian
# 13 both read them, and fails, naming each finding, when any has one; make
# test runs it. What each leaves off, and why, is in its configuration:
#   shell       shellcheck (0.9.0 on Debian 12, 0.10.0 on 13), .shellcheckrc
#   Python      pyflakes (2.5 and 3.2), the checks both make: check-python.py
#   the page    ESLint at the versions scripts/eslint/package-lock.json fixes,
#               installed with npm ci into BUILD_DIR/eslint/ once, and
#               scripts/eslint/eslint.config.mjs (which also holds page.js's
#               list of the names its parts share to the code)
#   check-scripts.sh [BUILD_DIR]    (BUILD_DIR: build)
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$src/build}" && cd "${1:-$src/build}" && pwd)
cd "$src"

# The tree's files: git's list in a checkout, else every file outside the
# build folders (an unpacked source release).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f -print | sed 's|^\./||' | sort)
fi
shell=() python=() page=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  case $f in
    *.sh) shell+=("$f") ;;
    *.py) python+=("$f") ;;
    src/browser/page/*.js) page+=("$f") ;;
    *) head -n 1 "$f" 2>/dev/null | grep -qE '^#!(/usr)?/bin/(env )?(ba)?sh( |$)' && shell+=("$f") ;;
  esac
done

failed=()
echo "check-scripts: shellcheck $(shellcheck --version | sed -n 's/^version: //p'), ${#shell[@]} shell scripts"
shellcheck -f gcc "${shell[@]}" || failed+=(shellcheck)

echo "check-scripts: ${#python[@]} Python files"
/usr/bin/python3 scripts/check-python.py "${python[@]}" || failed+=(pyflakes)

eslint=$build/eslint
if ! cmp -s scripts/eslint/package-lock.json "$eslint/package-lock.json" || [ ! -x "$eslint/node_modules/.bin/eslint" ]; then
  rm -rf "$eslint" && mkdir -p "$eslint"
  cp scripts/eslint/package.json scripts/eslint/package-lock.json "$eslint/"
  (cd "$eslint" && npm ci --no-audit --no-fund) >"$build/eslint-install.log" 2>&1 ||
    { cat "$build/eslint-install.log"; echo "check-scripts: npm ci could not install ESLint into $eslint" >&2; exit 1; }
fi
# The configuration beside its packages, which it imports.
cp scripts/eslint/eslint.config.mjs "$eslint/"
echo "check-scripts: ESLint $("$eslint/node_modules/.bin/eslint" --version) on Node.js $(node --version), ${#page[@]} page scripts"
"$eslint/node_modules/.bin/eslint" --config "$eslint/eslint.config.mjs" --max-warnings 0 --no-warn-ignored "${page[@]}" ||
  failed+=(eslint)

if [ ${#failed[@]} -gt 0 ]; then
  echo "check-scripts: findings from ${failed[*]} (above); mend them, or turn the check off with its reason in its configuration" >&2
  exit 1
fi
echo "check-scripts: no finding"
