#!/usr/bin/env bash
# The rules' fuzz target (fuzz/rules_fuzzer.cpp), built with Debian's clang
# under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   fuzz.sh build BUILD_DIR           configure and build it
#   fuzz.sh replay BUILD_DIR          every input of fuzz/corpus once: no fuzzing,
#                                     fails on any broken rule or sanitizer report
#   fuzz.sh run BUILD_DIR [SECONDS]   fuzz for SECONDS (default 600) from fuzz/corpus,
#                                     then say how many inputs and ticks ran and
#                                     how much of the rules the inputs reached
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
what=${1:?usage: fuzz.sh build|replay|run BUILD_DIR [SECONDS]}
build=$(mkdir -p "${2:?usage: fuzz.sh build|replay|run BUILD_DIR [SECONDS]}" && cd "$2" && pwd)
fuzzer=$build/rules_fuzzer

case "$what" in
build)
  (cd "$src" && cmake --preset fuzz -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)"
  ;;
replay)
  "$fuzzer" -dict="$src/fuzz/keys.dict" "$src"/fuzz/corpus/*
  ;;
run)
  seconds=${3:-600}
  # Fuzzing grows a corpus of its own in the build folder; fuzz/corpus, the
  # seeds, stays as committed. Inputs that break a rule land in crashes/.
  mkdir -p "$build/corpus" "$build/crashes"
  cp -n "$src"/fuzz/corpus/* "$build/corpus/"
  log=$build/fuzz.log
  echo "Fuzzing the rules for $seconds s (the log: $log)"
  status=0
  "$fuzzer" -dict="$src/fuzz/keys.dict" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/" "$build/corpus" >"$log" 2>&1 || status=$?
  runs=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+' | head -n 1 || true)
  ticks=$(grep -oE 'rules_fuzzer: [0-9]+ ticks run' "$log" | grep -oE '[0-9]+' || true)
  edges=$(grep -oE '\(([0-9]+) inline 8-bit counters\)' "$log" | grep -oE '[0-9]+' | head -n 1 || true)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || true)
  features=$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || true)
  echo "inputs run: ${runs:-?} in $seconds s; ticks run: ${ticks:-?}"
  [ -n "$ticks" ] && echo "ticks a second: $((ticks / seconds))"
  echo "coverage: ${cov:-?} of ${edges:-?} instrumented edges, ${features:-?} features; corpus: $(ls "$build/corpus" | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    grep -E 'rules_fuzzer: broken|SUMMARY|ERROR' "$log" | head -n 5
    echo "A rule broke; the input is in $build/crashes/ (replay it: $fuzzer FILE)" >&2
    exit 1
  fi
  ;;
*)
  echo "usage: fuzz.sh build|replay|run BUILD_DIR [SECONDS]" >&2
  exit 2
  ;;
esac
