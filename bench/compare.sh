#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `vexlor apply` and `vexlor wallpaper` against vips and ImageMagick on one 12-megapixel JPEG
# with camera-like grain, JPEG in and out at quality 90, whole processes with
# hyperfine, and writes the table into docs/performance.md (between the
# compare-table markers). One core unless told otherwise:
#   bench/compare.sh [RUNS]          RUNS per job, 10 by default
#   CORES=0,1 bench/compare.sh       the same on two cores
# Then, on two cores, a batch: 40 such photos to 240 x 320 and 1080 x 2400
# with one and two workers against GNU parallel running vips thumbnail two at
# a time, with each batch's largest process (a worker) as its peak memory;
# that table goes between the batch-table markers.
#   BATCH=0 bench/compare.sh         leaves the batch out
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
cores="${CORES:-0}"

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v vips >/dev/null || need+=(libvips-tools)
[ -x /usr/bin/convert ] || need+=(imagemagick)
command -v djpeg >/dev/null || need+=(libjpeg-turbo-progs)
command -v parallel >/dev/null || need+=(parallel)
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

# Puts table file $2 between the markers named $1 in the performance page.
doc=docs/performance.md
replace_table() {
  python3 - "$doc" "$1" "$2" <<'PY'
import re, sys
doc, name, table = sys.argv[1], sys.argv[2], open(sys.argv[3]).read().strip()
text = open(doc).read()
pattern = re.compile(r"<!-- %s -->.*?<!-- /%s -->" % (name, name), re.S)
text = pattern.sub(lambda m: table, text) if pattern.search(text) else text.rstrip() + "\n\n" + table + "\n"
open(doc, "w").write(text)
PY
}
replace_table compare-table "$table"

[ "${BATCH:-1}" = 0 ] && exit 0
# The batch: copies of the camera picture (each decoded in full, as 40
# different photos would be), both sizes at quality 90 for every tool.
photos="$work/photos"
mkdir -p "$photos"
for i in $(seq -w 1 40); do cp "$in" "$photos/photo$i.jpg"; done
pin2=(taskset -c 0,1)
b() { echo "${pin2[*]} $vexlor wallpaper $photos --quiet --jobs $1 --out $work/b$1/{name}-{size}.jpg --size 240x320 --size 1080x2400"; }
thumbs="vips thumbnail {} $work/vt/{/.}-240x320.jpg[Q=90] 240 --height 320 --crop centre &&"
thumbs+=" vips thumbnail {} $work/vt/{/.}-1080x2400.jpg[Q=90] 1080 --height 2400 --crop centre"
mkdir -p "$work/vt"
echo "VIPS_CONCURRENCY=1 ${pin2[*]} parallel --will-cite -j2 '$thumbs' ::: $photos/*.jpg" >"$work/vips-batch.sh"
batch="$work/batch.md"
rate() { hyperfine -N -w 1 -r "$runs" --export-json "$work/h.json" "$1" >/dev/null 2>&1 &&
  python3 -c "import json;r=json.load(open('$work/h.json'))['results'][0];print('%.3f s, %.2f photos/s'%(r['median'],40/r['median']))"; }
{
  echo "<!-- batch-table -->"
  echo "Taken $(date -u '+%Y-%m-%d %H:%M UTC') on cores 0,1, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "before the run: 40 copies of the 12-megapixel camera JPEG to 240 x 320 and 1080 x 2400,"
  echo "median wall time of $runs runs, and the peak resident memory of the largest process."
  echo
  echo "| batch | time, photos per second | peak of one process |"
  echo "|---|---|---|"
  echo "| vexlor, --jobs 1 | $(rate "$(b 1)") | $(( $(peak "$(b 1)") / 1024 )) MB |"
  echo "| vexlor, --jobs 2 | $(rate "$(b 2)") | $(( $(peak "$(b 2)") / 1024 )) MB |"
  echo "| parallel -j2 vips thumbnail --crop centre | $(rate "sh $work/vips-batch.sh") | $(( $(peak "sh $work/vips-batch.sh") / 1024 )) MB |"
  echo "<!-- /batch-table -->"
} >"$batch"
cat "$batch"
replace_table batch-table "$batch"
