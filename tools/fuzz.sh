#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets and runs each for the given number of seconds
# (default 60), starting from its kept corpus in fuzz/corpus/<target>/ and
# seeded from the public picture suites when they are present. Afterwards the
# kept corpus is minimised again over everything found (64 KB at most per
# input); crashes land in fuzz-out/<target>/crashes/, the run's output in
# fuzz-out/<target>/last-run.log.
#   tools/fuzz.sh [--memory] [SECONDS] [TARGET...]
# With --memory the targets (by default the HEIF and WebP readers, whose
# libraries hold buffers of their own) keep the program's real picture limit
# and libFuzzer stops on any input that takes more than 2.5 GB: a blow-up
# beside the picture shows there, while the ordinary run's 16 MB limit hides it.
set -euo pipefail
cd "$(dirname "$0")/.."
memory=0
if [ "${1:-}" = "--memory" ]; then
  memory=1
  shift
fi
seconds="${1:-60}"
shift || true
tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLOR_FUZZ=ON -DVEXLOR_GUI=ON -DVEXLOR_TESTS=OFF -DVEXLOR_BENCH=OFF >/dev/null
# The fuzz targets alone: the text tool's target needs the Qt libraries, not
# the window's programs.
mapfile -t fuzz_targets < <(for f in fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
cmake --build build-fuzz -j"$(nproc)" --target "${fuzz_targets[@]}"

corpus_root="${VEXLOR_CORPUS_DIR:-../shared/corpus}"
max_len=65536
targets=("$@")
rss_limit=2048
if [ "$memory" = 1 ]; then
  export VEXLOR_FUZZ_REAL_LIMIT=1
  rss_limit=2560
  [ ${#targets[@]} -eq 0 ] && targets=(fuzz_heif fuzz_webp)
fi
if [ ${#targets[@]} -eq 0 ]; then
  for t in build-fuzz/bin/fuzz_*; do targets+=("$(basename "$t")"); done
fi
for t in "${targets[@]}"; do
  kept="fuzz/corpus/$t"
  work="fuzz-out/$t"
  mkdir -p "$kept" "$work/corpus" "$work/crashes"
  case "$t" in
    fuzz_bmp) seeds=("$corpus_root/bmp") ;;
    fuzz_jpeg) seeds=("$corpus_root/jpeg") ;;
    fuzz_png) seeds=("$corpus_root/png") ;;
    fuzz_gif) seeds=("res/decorations") ;;
    fuzz_cli | fuzz_text) seeds=() ;;
    # Real profiles as cameras, screens and printers embed them (Debian's
    # icc-profiles-free and colord-data), not pictures.
    fuzz_profile) seeds=(/usr/share/color/icc) ;;
    *) seeds=("$corpus_root/bmp" "$corpus_root/jpeg" "$corpus_root/png" "res/decorations") ;;
  esac
  existing=()
  for s in "${seeds[@]}"; do [ -d "$s" ] && existing+=("$s"); done
  echo "== $t for ${seconds}s"
  # A finding stops this target's run, not the others'.
  "build-fuzz/bin/$t" -max_total_time="$seconds" -rss_limit_mb="$rss_limit" -max_len="$max_len" \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/corpus" "$kept" "${existing[@]}" \
    >"$work/last-run.log" 2>&1 || echo "== $t stopped on a finding: $work/crashes/"
  grep -E '^(#[0-9]+ +(INITED|DONE)|stat::|Done )' "$work/last-run.log" || true
  # The kept corpus becomes the fewest inputs that reach every edge reached
  # by it and by this run's finds (edges only, so it stays a few hundred).
  fresh="$work/merged"
  rm -rf "$fresh"
  mkdir -p "$fresh"
  if "build-fuzz/bin/$t" -merge=1 -use_counters=0 -max_len="$max_len" "$fresh" "$kept" "$work/corpus" \
       >"$work/merge.log" 2>&1; then
    # Inputs kept under a name of their own (not libFuzzer's hash) are
    # regression cases for faults that were mended: they stay whatever the
    # merge thinks of their coverage.
    for f in "$kept"/*; do
      [ -e "$f" ] || continue
      [[ "$(basename "$f")" =~ ^[0-9a-f]{40}$ ]] || cp "$f" "$fresh/"
    done
    rm -rf "$kept"
    mv "$fresh" "$kept"
    grep MERGE-OUTER "$work/merge.log" | tail -n 1
  else
    echo "== $t: merge failed, kept corpus unchanged: $work/merge.log"
  fi
done
