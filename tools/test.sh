#!/usr/bin/env bash
# Builds Vexlor and runs every test: the whole project, then the picture
# library and the command line again under AddressSanitizer and
# UndefinedBehaviorSanitizer. GUI tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

tools/check-layers.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVEXLOR_GUI=OFF -DVEXLOR_BENCH=OFF \
      -DVEXLOR_SANITIZE=ON -DVEXLOR_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The kept fuzzing corpus, each input once through its target under the
# sanitizers.
tools/fuzz-replay.sh
