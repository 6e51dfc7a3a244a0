#!/usr/bin/env bash
# The CLAP plug-in under AddressSanitizer, in a build folder of its own (build-asan) with only the
# targets these checks need, as a Debug build (quicker to compile, and JUCE's own assertions and
# leak detector are on). The plug-in and the test host are both built with -fsanitize=address:
#  - the headless checks without a display, among them loading and unloading the library three
#    times with instances, audio and a second instance each time;
#  - the rest of the CLAP host checks, GUI included, on a virtual display.
# Called by test.sh; run it alone once ./test.sh (or scripts/deps.sh) has installed the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}

mkdir -p "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DDRAVOLIN_ASAN=ON \
    -DDRAVOLIN_BUILD_BENCH=OFF -DDRAVOLIN_WERROR=ON > "$BUILD_DIR/configure.log" 2>&1 \
    || { cat "$BUILD_DIR/configure.log"; exit 1; }
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target clap_headless_tests clap_host_tests

# Leaks count as failures.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:strict_init_order=1:detect_stack_use_after_return=1}

echo "-- headless checks (no display)"
env -u DISPLAY "$BUILD_DIR/tests/clap/clap_headless_tests" --gtest_brief=1

echo "-- host checks (virtual display)"
env -u DISPLAY xvfb-run -a -s "-noreset -screen 0 1600x1200x24" "$BUILD_DIR/tests/clap/clap_host_tests" --gtest_brief=1
