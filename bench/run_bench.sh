#!/usr/bin/env bash
# Runs the processor benchmark with interleaved repetitions and prints the cost ratios.
# Usage: bench/run_bench.sh [build-dir] [extra benchmark flags...]
set -euo pipefail
build=${1:-build}
shift || true
exe="$build/bench/processor_bench"
cmake --build "$build" --target processor_bench
"$exe" --benchmark_repetitions=${BENCH_REPETITIONS:-7} \
       --benchmark_enable_random_interleaving=true \
       --benchmark_min_time=${BENCH_MIN_TIME:-0.05} \
       --benchmark_report_aggregates_only=true --benchmark_color=false "$@"
