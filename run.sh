#!/usr/bin/env bash
# Installs what is missing, builds the three deliverables and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dravolin_install_deps

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target Dravolin_Standalone Dravolin_VST3 Dravolin_CLAP

artefacts="$BUILD_DIR/Dravolin_artefacts/Release"
echo
echo "Built:"
echo "  standalone  $artefacts/Standalone/Tz-Dravolin"
echo "  VST3        $artefacts/VST3/Tz-Dravolin.vst3"
echo "  CLAP        $artefacts/CLAP/Tz-Dravolin.clap"

if [ -z "${DISPLAY:-}" ]; then
    echo
    echo "No display (DISPLAY is not set): the deliverables are built, the standalone program is not started."
    exit 0
fi

exec "$artefacts/Standalone/Tz-Dravolin"
