#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, starting
# from its seed corpus and with its dictionary, and prints one line per
# target. Fails when any target found a crash, a leak, a hang or a broken
# invariant; what it found is kept under <build>/fuzz/<target>/findings/.
#   scripts/fuzz.sh <build dir> <seconds per target> [target ...]
set -uo pipefail
cd "$(dirname "$0")/.."

build=$1
seconds=$2
shift 2
src=tests/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$src"/*_fuzzer.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

status=0
printf '%-18s %12s %8s %9s\n' target executions seconds findings
for t in "${targets[@]}"; do
  bin=$build/tests/fuzz/$t
  out=$build/fuzz/$t
  name=${t%_fuzzer}
  mkdir -p "$out/corpus" "$out/findings"
  rm -f "$out/findings/"*
  dict=()
  [ -f "$src/$name.dict" ] && dict=(-dict="$src/$name.dict")
  # The first corpus folder takes what the run finds; the seeds in the
  # repository are only read.
  "$bin" "$out/corpus" "$src/corpus/$name" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/findings/" >"$out/log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n 1)
  found=$(find "$out/findings" -type f | wc -l)
  printf '%-18s %12s %8s %9s\n' "$name" "${execs:-?}" "$seconds" "$found"
  if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    echo "vell: $name failed (exit $rc); the log's end ($out/log):" >&2
    tail -n 40 "$out/log" >&2
  fi
done
exit $status
