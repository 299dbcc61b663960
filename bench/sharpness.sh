#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much of a photo's fine detail a wallpaper keeps, beside vips: the
# variance of the luma Laplacian (the fine detail a softer resize loses
# first; PSNR would reward blur) of `vexlor wallpaper … --center` over that
# of `vips thumbnail … --crop centre` for the same photo and size, landscape
# and portrait, and zoomed in, over vips cropping the same photo region and
# resizing it with its default (Lanczos-3) kernel. Prints a Markdown table.
#   bench/sharpness.sh [PHOTO] [VEXLOR]
# PHOTO defaults to the test corpus's 4000 x 3000 camera photo; VEXLOR to
# build/bin/vexlor.
set -euo pipefail
cd "$(dirname "$0")/.."
photo="${1:-../shared/corpus/jpeg/photo-4000x3000.jpg}"
vexlor="${2:-$PWD/build/bin/vexlor}"
command -v vips >/dev/null || { echo "needs vips (libvips-tools)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '3 3 1 0\n0 1 0\n1 -4 1\n0 1 0\n' >"$work/laplacian.mat"

# The variance of the Laplacian of a picture's luma.
detail() {
  vips colourspace "$1" "$work/y.v" b-w
  vips cast "$work/y.v" "$work/yf.v" float
  vips conv "$work/yf.v" "$work/l.v" "$work/laplacian.mat" --precision float
  vips deviate "$work/l.v" | awk '{ printf "%.1f", $1 * $1 }'
}

vips copy "$photo" "$work/landscape.png"
vips rot "$photo" "$work/portrait.png" d90

echo "| photo | size | zoom | Vexlor | vips | ratio |"
echo "|---|---|---|---|---|---|"
for shape in landscape portrait; do
  in="$work/$shape.png"
  pw=$(vipsheader -f width "$in")
  ph=$(vipsheader -f height "$in")
  for size in 1080x2400 1290x2796 1440x3200; do
    w=${size%x*} h=${size#*x}
    "$vexlor" wallpaper "$in" "$work/v.png" --size "$size" --center >/dev/null
    vips thumbnail "$in" "$work/r.png" "$w" --height "$h" --crop centre
    a=$(detail "$work/v.png") b=$(detail "$work/r.png")
    echo "| $shape ${pw}×${ph} | $size | 100 | $a | $b | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') |"
  done
  # Zoomed in after centring: the zoom keeps the picture's top-left corner
  # where centring put it, so the region the frame shows is the centred
  # covering region (the largest of the screen's aspect the photo holds)
  # with its offset and size divided by the zoom.
  for zoom in 250; do
    size=1080x2400 w=1080 h=2400
    "$vexlor" wallpaper "$in" "$work/v.png" --size "$size" --center --zoom "$zoom" >/dev/null
    read -r rx ry rw rh < <(awk -v pw="$pw" -v ph="$ph" -v w="$w" -v h="$h" -v z="$zoom" 'BEGIN {
      sx = pw / w; sy = ph / h; s = (sx < sy) ? sx : sy; rw = w * s * 100 / z; rh = h * s * 100 / z
      printf "%d %d %d %d\n", (pw - w * s) / 2 * 100 / z, (ph - h * s) / 2 * 100 / z, rw, rh }')
    vips extract_area "$in" "$work/c.v" "$rx" "$ry" "$rw" "$rh"
    vips resize "$work/c.v" "$work/r.png" "$(awk -v a="$w" -v b="$rw" 'BEGIN { print a / b }')"
    a=$(detail "$work/v.png") b=$(detail "$work/r.png")
    echo "| $shape ${pw}×${ph} | $size | $zoom | $a | $b (region ${rw}×${rh}) | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') |"
  done
done
