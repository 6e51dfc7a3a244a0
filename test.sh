#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless (under Xvfb), then the
# race checks under ThreadSanitizer, the CLAP plug-in under AddressSanitizer and a short benchmark
# run that prints the cost ratios.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dravolin_install_deps

jobs=$(nproc)

echo "== Build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDRAVOLIN_WERROR=ON
cmake --build build --parallel "$jobs"

echo "== Tests"
# Every test runs against a virtual display, so GUI tests are real and nothing needs a screen.
unset DISPLAY
xvfb-run -a -s "-noreset -screen 0 1600x1200x24" \
    ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

echo "== ThreadSanitizer"
scripts/tsan.sh

echo "== AddressSanitizer (CLAP plug-in)"
scripts/asan.sh

echo "== Benchmarks"
bench/run_bench.sh build

echo "All tests passed."
