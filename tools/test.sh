#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vexlor and runs every test: the whole project, then all of it again
# under AddressSanitizer and UndefinedBehaviorSanitizer. GUI tests use Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

tools/check-layers.sh
tools/spdx-headers.sh --check

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The sanitizer pass covers the window code too: the dialogs, the session,
# the platform layer and the text tool run offscreen with the scripted shell.
# Leak reports from Qt's own once-per-process allocations are suppressed
# (tools/lsan-qt.supp says which and why); ours are not. The monkey run is
# left to tools/monkey.sh.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVEXLOR_GUI=ON -DVEXLOR_BENCH=OFF \
      -DVEXLOR_SANITIZE=ON -DVEXLOR_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan-qt.supp:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE monkey

# The kept fuzzing corpus, each input once through its target under the
# sanitizers.
tools/fuzz-replay.sh
