#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vexlor and opens the editor window. Arguments are passed to `vexlor`
# (for example: tools/run.sh apply in.jpg out.bmp grayscale).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/vexlor "$@"
