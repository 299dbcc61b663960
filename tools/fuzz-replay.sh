#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every input of each target's kept corpus (fuzz/corpus/<target>/) once
# through that target, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: a quick check that nothing once found has come
# back. tools/test.sh runs it; tools/fuzz.sh grows the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLOR_FUZZ=ON -DVEXLOR_GUI=ON -DVEXLOR_TESTS=OFF -DVEXLOR_BENCH=OFF >/dev/null
# The fuzz targets alone: the text tool's target needs the Qt libraries, not
# the window's programs.
mapfile -t fuzz_targets < <(for f in fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
cmake --build build-fuzz -j"$(nproc)" --target "${fuzz_targets[@]}"
status=0
for dir in fuzz/corpus/*/; do
  t="$(basename "$dir")"
  if [ ! -x "build-fuzz/bin/$t" ]; then
    echo "fuzz-replay: no target $t for $dir" >&2
    status=1
    continue
  fi
  mapfile -t inputs < <(find "$dir" -type f | sort)
  [ ${#inputs[@]} -eq 0 ] && continue
  if "build-fuzz/bin/$t" -rss_limit_mb=2048 "${inputs[@]}" >"build-fuzz/replay-$t.log" 2>&1; then
    echo "fuzz-replay: $t: ${#inputs[@]} inputs"
  else
    echo "fuzz-replay: $t FAILED, see build-fuzz/replay-$t.log" >&2
    tail -n 30 "build-fuzz/replay-$t.log" >&2
    status=1
  fi
done
exit $status
