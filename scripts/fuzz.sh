#!/bin/sh
# Runs each fuzz target for SECONDS (default 60) from the seed inputs kept in
# fuzz/corpus and fuzz/regressions; new inputs a target finds go to
# build/fuzz/corpus, a crash, hang or leak stops the run with its input saved
# under build/fuzz/crashes (copy it into fuzz/regressions/<target>/ to keep it).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: script scene store)
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-script scene store}
BIN=build/fuzz/fuzz
WORK=build/fuzz/corpus
CRASHES=build/fuzz/crashes
mkdir -p "$CRASHES"

for target in $TARGETS; do
  mkdir -p "$WORK/$target"
  echo "fuzz: $target for $SECONDS_EACH s"
  if ! "$BIN/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 \
      -max_len=262144 -print_final_stats=1 -artifact_prefix="$CRASHES/$target-" \
      "$WORK/$target" "fuzz/corpus/$target" "fuzz/regressions/$target" \
      >"build/fuzz/$target.log" 2>&1; then
    tail -n 40 "build/fuzz/$target.log"
    echo "fuzz: $target failed; its input is in $CRASHES (log: build/fuzz/$target.log)"
    exit 1
  fi
  grep -E "^Done|stat::number_of_executed_units" "build/fuzz/$target.log" | head -n 2
done
