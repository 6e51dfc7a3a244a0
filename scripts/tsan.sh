#!/usr/bin/env bash
# Builds the test programs that hold race tests with ThreadSanitizer and runs every test whose name
# contains "Race". Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVOLIN_TSAN=ON -DDRAVOLIN_BUILD_BENCH=OFF > /dev/null

programs=(engine_tests controls_tests frontside_tests)
cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}"

export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
status=0
for target in "${programs[@]}"; do
    exe="$build/tests/${target%_tests}/$target"
    echo "-- $target under ThreadSanitizer"
    if ! xvfb-run -a -s "-noreset -screen 0 1600x1200x24" "$exe" --gtest_filter='*Race*'; then
        status=1
    fi
done
exit $status
