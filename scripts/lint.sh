#!/usr/bin/env bash
# lint.sh [BUILD_DIR] — clang-tidy over the game's sources (.clang-tidy says
# which checks and why) on a build of the desktop and the headless platform
# that lists its compile commands, and fails on a finding: it prints each one
# and a count by check, and exits 1 when there is any (2 when it could not
# run). BUILD_DIR (build-lint unless told) is configured with the normal
# preset, without the tests when it is new, and built; make test hands it its
# own build, which is then only asked for its compile commands. make lint.
# JOBS (default: every core) is how many files it reads at once.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-lint}
jobs=${JOBS:-$(nproc)}
tidy=$(command -v run-clang-tidy || true)
[ -n "$tidy" ] || { echo "lint: run-clang-tidy is missing (apt-get install clang-tidy)" >&2; exit 2; }

mkdir -p "$build"
if [ -f "$build/CMakeCache.txt" ]; then
  configure=(cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
else
  configure=(cmake --preset normal -B "$build" -DGLIMMORA_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
fi
(cd "$src" && "${configure[@]}") >"$build/lint-configure.log" 2>&1 || { cat "$build/lint-configure.log"; exit 2; }
# The generated headers (the version, the assets) must exist before a file is read.
cmake --build "$build" -j "$jobs" >"$build/lint-build.log" 2>&1 || { tail -n 30 "$build/lint-build.log"; exit 2; }

log=$build/lint.log
clang-tidy --version | grep -i version | head -n 1
"$tidy" -quiet -p "$build" -j "$jobs" "$src/src/" >"$log" 2>&1 || true
# Colour codes off (run-clang-tidy 14 asks for colour whatever the output), paths from the top.
sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*(warning|error):' | sed -E "s|$src/||; s|src/[a-z]+/\.\./|src/|" |
  sort -u >"$build/findings.txt" || true
count=$(wc -l <"$build/findings.txt")
if [ "$count" -eq 0 ]; then
  echo "lint: no finding"
  exit 0
fi
cat "$build/findings.txt"
echo "lint: $count findings (the whole output: $log); by check:"
grep -oE '\[[a-z0-9.,-]+\]$' "$build/findings.txt" | sort | uniq -c | sort -rn || true
echo "lint: mend each finding, or turn its check off with the reason in .clang-tidy" >&2
exit 1
