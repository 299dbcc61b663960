#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `vexlor apply` and `vexlor wallpaper` against vips and ImageMagick on one 12-megapixel JPEG
# with camera-like grain, JPEG in and out at quality 90, whole processes with
# hyperfine, and writes the table into docs/performance.md (between the
# compare-table markers). One core unless told otherwise:
#   bench/compare.sh [RUNS]          RUNS per job, 10 by default
#   CORES=0,1 bench/compare.sh       the same on two cores
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
cores="${CORES:-0}"

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v vips >/dev/null || need+=(libvips-tools)
[ -x /usr/bin/convert ] || need+=(imagemagick)
command -v djpeg >/dev/null || need+=(libjpeg-turbo-progs)
if [ "${#need[@]}" -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
fi
# The distribution's ImageMagick, by its full name: nothing earlier on PATH
# may answer for it.
magick=/usr/bin/convert

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXLOR_GUI=OFF "${launcher[@]}" >/dev/null
cmake --build build-bench -j2 --target vexlor >/dev/null
vexlor="$PWD/build-bench/bin/vexlor"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
in="$work/camera.jpg"
# A smooth scene with sensor-like grain: about 5 MB at quality 90, where a
# plain gradient would compress to a tenth of that and flatter every decoder.
"$magick" -seed 11 -size 4000x3000 gradient:'#d08040-#2060a0' -attenuate 0.3 +noise Gaussian \
  -quality 90 "$in"
# The editor's kernels, top row first as vips reads them.
printf '%s\n' '3 3 7 0' '-1 -1 -1' '-1 15 -1' '-1 -1 -1' >"$work/sharpen.mat"
printf '%s\n' '3 3 1 127' '1 0 0' '0 0 0' '0 0 -1' >"$work/emboss.mat"

export VIPS_CONCURRENCY="$(( $(tr -cd , <<<"$cores" | wc -c) + 1 ))"
export MAGICK_THREAD_LIMIT="$VIPS_CONCURRENCY" OMP_NUM_THREADS="$VIPS_CONCURRENCY"
pin=(taskset -c "$cores")
out="$work/out.jpg"
# The library's own programs at the same settings, as one job.
echo "${pin[*]} djpeg $in | ${pin[*]} cjpeg -quality 90 >$out" >"$work/djpeg-cjpeg.sh"
v() { echo "${pin[*]} $vexlor apply $in $out $*"; }
vi() { echo "${pin[*]} vips $1 $in $out[Q=90] ${*:2}"; }
im() { echo "${pin[*]} $magick $in $* -quality 90 $out"; }

# job | vexlor | vips | ImageMagick (empty: no counterpart)
jobs=(
  "plain conversion|$(v)|${pin[*]} vips copy $in $out[Q=90]|"
  "djpeg + cjpeg|sh $work/djpeg-cjpeg.sh||"
  "negative|$(v negative)|$(vi invert)|$(im -negate)"
  "flip|$(v flip)|$(vi flip vertical)|$(im -flip)"
  "mirror|$(v mirror)|$(vi flip horizontal)|$(im -flop)"
  "rotate-right|$(v rotate-right)|$(vi rot d90)|$(im -rotate 90)"
  "grayscale|$(v grayscale)|$(vi colourspace b-w)|$(im -colorspace Gray)"
  "brighten|$(v brighten)|$(vi linear 1 20)|$(im -evaluate add 7.8%)"
  "sharpen|$(v sharpen)|${pin[*]} vips conv $in $out[Q=90] $work/sharpen.mat --precision integer|$(im -define convolve:scale=1/7 -morphology Convolve '3x3:-1,-1,-1,-1,15,-1,-1,-1,-1')"
  "emboss|$(v emboss)|${pin[*]} vips conv $in $out[Q=90] $work/emboss.mat --precision integer|"
  "swirl|$(v swirl)||$(im -swirl 100)"
  "wallpaper 1080 x 2400, centred|${pin[*]} $vexlor wallpaper $in $work/w.jpg --size 1080x2400 --center|${pin[*]} vips thumbnail $in $out[Q=90] 1080 --height 2400 --crop centre|$(im -resize '1080x2400^' -gravity center -extent 1080x2400)"
)

# The median wall time and, as the steadier figure on a busy machine, the
# mean processor time (user + system) of the runs.
median() { hyperfine -N -w 1 -r "$runs" --export-json "$work/h.json" "$1" >/dev/null 2>&1 &&
  python3 -c "import json;r=json.load(open('$work/h.json'))['results'][0];print('%.3f s (cpu %.3f s)'%(r['median'],r['user']+r['system']))"; }
peak() { /usr/bin/time -f %M sh -c "$1" 2>&1 >/dev/null | tail -1; }
cell() { [ -z "$1" ] && { echo ""; return; }; echo "$(median "$1"), $(( $(peak "$1") / 1024 )) MB"; }

table="$work/table.md"
{
  echo "<!-- compare-table -->"
  echo "Taken $(date -u '+%Y-%m-%d %H:%M UTC') on cores $cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "before the run: median wall time of $runs whole runs (hyperfine), their mean processor"
  echo "time (user + system) and the peak resident memory of one run."
  echo
  echo "| job | vexlor | vips | ImageMagick |"
  echo "|---|---|---|---|"
  for j in "${jobs[@]}"; do
    IFS='|' read -r name a b c <<<"$j"
    echo "| $name | $(cell "$a") | $(cell "$b") | $(cell "$c") |"
  done
  echo "<!-- /compare-table -->"
} >"$table"
cat "$table"

doc=docs/performance.md
python3 - "$doc" "$table" <<'PY'
import re, sys
doc, table = sys.argv[1], open(sys.argv[2]).read().strip()
text = open(doc).read()
pattern = re.compile(r"<!-- compare-table -->.*?<!-- /compare-table -->", re.S)
text = pattern.sub(lambda m: table, text) if pattern.search(text) else text.rstrip() + "\n\n" + table + "\n"
open(doc, "w").write(text)
PY
