#!/usr/bin/env bash
# Rejects an include that points up the layers. Lowest first:
#   0 image, resources, posix   (plain C++, no Qt)
#   1 gallery                   (plain C++, no Qt)
#   2 platform                  (our layer over Qt)
#   3 ui
#   4 session                   (no widgets, no Qt)
#   5 editor, text
#   6 cli (no Qt), app
# A file may include from its own layer or below; cli and app may not include
# each other. Prints every offending line and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
  case "$1" in
    image/*|resources/*|posix/*) echo 0 ;;
    gallery/*) echo 1 ;;
    platform/*) echo 2 ;;
    ui/*) echo 3 ;;
    session/*) echo 4 ;;
    editor/*|text/*) echo 5 ;;
    cli/*|app/*) echo 6 ;;
    *) echo -1 ;;
  esac
}
no_qt() {
  case "$1" in
    image/*|resources/*|posix/*|gallery/*|session/*|cli/*) return 0 ;;
    *) return 1 ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=$(rank "$file")
  while IFS= read -r hit; do
    line=${hit%%:*}
    target=$(sed -E 's/^[^"<]*["<]([^">]+)[">].*/\1/' <<<"${hit#*:}")
    case "$target" in
      */*)
        to=$(rank "$target")
        [ "$to" -lt 0 ] && continue
        top_from=${file%%/*}; top_to=${target%%/*}
        if [ "$to" -gt "$from" ] || { [ "$to" -eq 6 ] && [ "$top_from" != "$top_to" ]; }; then
          echo "src/$file:$line: includes $target from a higher layer"
          bad=1
        fi
        ;;
      Q*)
        if no_qt "$file"; then
          echo "src/$file:$line: includes Qt header $target in a layer without Qt"
          bad=1
        fi
        ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

if [ "$bad" -ne 0 ]; then
  echo "check-layers: includes must point down the layers (see tools/check-layers.sh)" >&2
  exit 1
fi
echo "check-layers: every include points down the layers"
