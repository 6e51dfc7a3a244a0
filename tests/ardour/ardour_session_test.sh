#!/usr/bin/env bash
# The VST3 plug-in in a real Ardour 7 session, headless: ProgramSession.lua runs twice, each run in
# a new process under a timeout, so a host that hangs fails the test instead of stalling the run.
# Ardour's home, configuration, cache and the session all live in the scratch folder.
#   ardour_session_test.sh <ardour7-lua> <ardour-vst3-scanner> <the VST3 module> <preset text> <scratch folder>
set -euo pipefail

lua_tool=$1 scanner=$2 module=$3 preset=$4 scratch=$5
# The module lives in <bundle>/Contents/<architecture>-linux/.
bundle=$(cd "$(dirname "$module")/../.." && pwd)
script="$(cd "$(dirname "$0")" && pwd)/ProgramSession.lua"
limit=60

rm -rf "$scratch"
mkdir -p "$scratch"/{home,config,cache,data,vst3}
scratch=$(cd "$scratch" && pwd)

export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
export VST3_PATH="$scratch/vst3"

# The session tool reads only Ardour's VST3 cache, and leaves out a bundle newer than its cache
# entry: the copy is dated back a minute, then scanned.
cp -r "$bundle" "$VST3_PATH/"
copy="$VST3_PATH/$(basename "$bundle")"
find "$copy" -exec touch -h -d '-1 minute' {} +
LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -q "$copy"

run() {
    echo "-- ardour7-lua ProgramSession.lua $1"
    local status=0
    timeout --kill-after=10 "$limit" "$lua_tool" "$script" "$1" "$scratch/session" "$preset" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "FAILED: Ardour did not finish within $limit s (hung)"
        exit 1
    elif [ "$status" -ne 0 ]; then
        echo "FAILED: ardour7-lua exited with $status"
        exit 1
    fi
}

run create
run reopen
