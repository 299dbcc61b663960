#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed catalogues are complete and current: lupdate, run by
# tools/update-translations.sh over the sources into a copy of each
# translations/*.ts, must leave no message unfinished, none vanished or
# obsolete, and the copy byte for byte as committed. Exits 77 (skipped)
# when lupdate is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copies=()
for ts in "$root"/translations/*.ts; do
  cp "$ts" "$scratch/"
  copies+=("$scratch/$(basename "$ts")")
done
[ ${#copies[@]} -gt 0 ] || { echo "no catalogue in translations/" >&2; exit 1; }

status=0
"$root/tools/update-translations.sh" "${copies[@]}" 2>"$scratch/lupdate.log" || status=$?
[ $status -eq 77 ] && { echo "lupdate not installed: skipped"; exit 77; }
[ $status -ne 0 ] && { cat "$scratch/lupdate.log" >&2; exit 1; }

bad=0
for copy in "${copies[@]}"; do
  name=$(basename "$copy")
  # Each finding names the message's source text, the line after <source>.
  while IFS= read -r line; do
    echo "$name: unfinished: $line"; bad=1
  done < <(grep -B1 'type="unfinished"' "$copy" | grep -o '<source>.*</source>' || true)
  while IFS= read -r line; do
    echo "$name: no longer in the code (vanished or obsolete): $line"; bad=1
  done < <(grep -B1 -E 'type="(vanished|obsolete)"' "$copy" | grep -o '<source>.*</source>' || true)
  if ! cmp -s "$copy" "$root/translations/$name"; then
    echo "$name: differs from what lupdate writes; run tools/update-translations.sh and commit:"
    diff -u "$root/translations/$name" "$copy" | head -40 || true
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "every catalogue complete and current (${#copies[@]})"
exit $bad
