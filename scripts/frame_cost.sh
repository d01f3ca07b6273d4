#!/bin/sh
# Instructions per steady frame (every frame after the first game second) of
# "Level 1" as shipped and with every coin pickup copied 100 times over, counted
# by callgrind on the release build's holster_framecost.
#   scripts/frame_cost.sh              the mean over the steady frames (about 40 s)
#   scripts/frame_cost.sh --per-frame  also the median, 99th percentile and worst frame
#                                      (a callgrind dump per frame; a few minutes)
# Build first: cmake --preset release && cmake --build --preset release --target holster_framecost
set -eu

TOOL=${FRAMECOST:-build/release/bench/holster_framecost}
SCRIPT=assets/scripts/level1.script
PER_FRAME=${1:-}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [ ! -x "$TOOL" ]; then
  echo "frame_cost: $TOOL is missing; build the release target holster_framecost" >&2
  exit 1
fi

# mean NAME ARGS...: total instructions of the steady frames over their number.
mean() {
  name=$1
  shift
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$WORK/total.out" \
    "$TOOL" "$@" "$SCRIPT" >"$WORK/frames.txt" 2>"$WORK/valgrind.txt" || {
    cat "$WORK/valgrind.txt" >&2
    exit 1
  }
  frames=$(sed -n 's/^steady frames: //p' "$WORK/frames.txt")
  collected=$(sed -n 's/.*Collected : //p' "$WORK/valgrind.txt")
  echo "$name: $((collected / frames)) instructions a steady frame (mean of $frames frames)"
}

# spread NAME ARGS...: median, 99th percentile and worst of the steady frames.
spread() {
  name=$1
  shift
  rm -f "$WORK"/frame.out*
  valgrind --tool=callgrind --dump-line=no --compress-strings=yes \
    --callgrind-out-file="$WORK/frame.out" "$TOOL" --per-frame "$@" "$SCRIPT" \
    >/dev/null 2>"$WORK/valgrind.txt" || {
    cat "$WORK/valgrind.txt" >&2
    exit 1
  }
  rm -f "$WORK/frame.out"
  cat "$WORK"/frame.out.* | sed -n 's/^summary: //p' | sort -n | awk -v name="$name" '
    { v[NR] = $1 }
    END { printf "%s: median %d, 99th percentile %d, worst %d instructions (%d frames)\n",
                 name, v[int((NR + 1) / 2)], v[int(NR * 0.99 + 0.5)], v[NR], NR }'
}

mean "Level 1" --coins-times 1
mean "Level 1, coins x100" --coins-times 100
if [ "$PER_FRAME" = "--per-frame" ]; then
  spread "Level 1" --coins-times 1
  spread "Level 1, coins x100" --coins-times 100
fi
