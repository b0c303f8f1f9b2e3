#!/usr/bin/env bash
# Depth runs: each fuzz target of the build without sanitizers, in
# several processes sharing one corpus, for a bounded time or number of
# executions; then that corpus, and every finding, replayed once under
# the sanitizers (the sanitizer build's targets). Prints one line per
# target: the executions of the depth run (all processes), and the
# findings of each stage. Fails when either stage found anything; the
# findings are kept under <deep build>/fuzz/<target>/findings/ and
# <sanitize build>/fuzz/<target>/replay-findings/.
#   scripts/fuzz_deep.sh <deep build> <sanitize build> <seconds> <processes> [target ...]
# FUZZ_RUNS, when set, also ends each process after that many executions;
# FUZZ_FLAGS are more libFuzzer flags for the depth run (-entropic=0: the
# plain schedule, which keeps the keys target's thousands of features
# from costing more than its executions).
set -uo pipefail
cd "$(dirname "$0")/.."

deep=$1
san=$2
seconds=$3
procs=$4
shift 4
src=tests/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$src"/*_fuzzer.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
runs=()
[ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")
# shellcheck disable=SC2206
flags=(${FUZZ_FLAGS:-})

status=0
printf '%-10s %12s %8s %6s %14s %15s\n' target executions seconds procs deep-findings replay-findings
for t in "${targets[@]}"; do
  name=${t%_fuzzer}
  out=$deep/fuzz/$t
  mkdir -p "$out/corpus" "$out/findings"
  rm -f "$out/findings/"* "$out"/log.*
  dict=()
  [ -f "$src/$name.dict" ] && dict=(-dict="$src/$name.dict")
  start=$(date +%s)
  pids=()
  for ((i = 0; i < procs; i++)); do
    # One corpus folder for all: each process takes in what the others
    # add (libFuzzer reloads it); the seeds in the repository are only read.
    "$deep/tests/fuzz/$t" "$out/corpus" "$src/corpus/$name" "${dict[@]}" "${runs[@]}" "${flags[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -seed=$((i + 1)) \
      -print_final_stats=1 -artifact_prefix="$out/findings/" >"$out/log.$i" 2>&1 &
    pids+=($!)
  done
  rc=0
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  took=$(($(date +%s) - start))
  execs=0
  for ((i = 0; i < procs; i++)); do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log.$i" | tail -n 1)
    execs=$((execs + ${n:-0}))
  done
  found=$(find "$out/findings" -type f | wc -l)

  # The replay: every input once, under the sanitizers.
  rout=$san/fuzz/$t
  mkdir -p "$rout/replay-findings"
  rm -f "$rout/replay-findings/"*
  ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
    "$san/tests/fuzz/$t" "$out/corpus" "$out/findings" -runs=0 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$rout/replay-findings/" >"$rout/replay.log" 2>&1
  rrc=$?
  rfound=$(find "$rout/replay-findings" -type f | wc -l)
  printf '%-10s %12s %8s %6s %14s %15s\n' "$name" "$execs" "$took" "$procs" "$found" "$rfound"
  if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    echo "vell: $name found something in the depth run (logs $out/log.*):" >&2
    grep -h -A5 "ERROR\|broken\|==[0-9]*==" "$out"/log.* | head -n 40 >&2
  fi
  if [ $rrc -ne 0 ] || [ "$rfound" -ne 0 ]; then
    status=1
    echo "vell: $name failed its replay under the sanitizers ($rout/replay.log):" >&2
    tail -n 40 "$rout/replay.log" >&2
  fi
done
exit $status
