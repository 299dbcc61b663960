#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/monkey.sh [SEED] [ACTIONS]: seeded random actions on the editor
# window (default 10,000), offscreen with the scripted shell, under
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer. Builds in
# the sanitizer build of tools/test.sh. A failure prints the seed and the
# number of actions that replay it: tools/monkey.sh SEED ACTIONS.
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-20261215}"
actions="${2:-10000}"
tools/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVEXLOR_GUI=ON -DVEXLOR_BENCH=OFF \
      -DVEXLOR_SANITIZE=ON -DVEXLOR_WERROR=ON -DVEXLOR_MONKEY=ON "${launcher[@]}" >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target vexlor_monkey
QT_QPA_PLATFORM=offscreen \
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan-qt.supp:print_suppressions=0" \
  build-sanitize/bin/vexlor_monkey --seed "$seed" --actions "$actions"
