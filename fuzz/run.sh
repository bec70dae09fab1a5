#!/usr/bin/env bash
# Runs libFuzzer targets for FUZZ_SECONDS each (default 600), starting from the
# committed seed corpus, and prints how many executions each one ran.
#   FUZZ_SECONDS=<seconds per target> fuzz/run.sh <fuzz build dir> [target ...]
# Without targets it runs all four, one after another; ctest runs one per test.
# New corpus entries go to fuzz-corpus-work/<build dir name>/ (ignored by git);
# a finding stops the run with the fuzzer's report and a non-zero status.
set -euo pipefail
build=${1:?fuzz build directory}
shift
seconds=${FUZZ_SECONDS:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/fuzz-corpus-work/$(basename "$(cd "$build" && pwd)")
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(field_reading decimal_reading conversions line_handling)
for target in "${targets[@]}"; do
    mkdir -p "$work/$target" "$work/findings"
    log=$work/$target.log
    if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$work/findings/$target-" "$work/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz_$target: FINDING (see $log and $work/findings/)" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: $runs executions in ${seconds} s, no finding"
done
