#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rejects an include that points up the layers. Lowest first:
#   0 image, resources, posix   (plain C++, no Qt)
#   1 gallery                   (plain C++, no Qt)
#   2 platform                  (our layer over Qt)
#   3 ui
#   4 session                   (no widgets, no Qt)
#   5 text
#   6 editor
#   7 cli (no Qt), app
# A file may include from its own layer or below; cli and app may not include
# each other. The layers without Qt may not include a Qt header, name a Qt
# type or function (QString, qDebug(...)), or link Qt or a Qt layer's library
# in their CMakeLists.txt. One exception, by design: cli links the text
# library for the text step of `vexlor wallpaper`; it reaches it only through
# text/'s plain C++ headers (TextOptions.h, TextColours.h, TextRendering.h,
# FontSystem.h), so cli's own code holds no Qt. Prints every offending line
# and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
  case "$1" in
    image/*|resources/*|posix/*) echo 0 ;;
    gallery/*) echo 1 ;;
    platform/*) echo 2 ;;
    ui/*) echo 3 ;;
    session/*) echo 4 ;;
    text/*) echo 5 ;;
    editor/*) echo 6 ;;
    cli/*|app/*) echo 7 ;;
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
        if [ "$to" -gt "$from" ] || { [ "$to" -eq 7 ] && [ "$top_from" != "$top_to" ]; }; then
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
  # Qt types and functions in code (comments and string literals aside).
  if no_qt "$file"; then
    while IFS= read -r hit; do
      echo "src/$file:${hit%%:*}: uses Qt (${hit#*:}) in a layer without Qt"
      bad=1
    done < <(sed -E 's#//.*$##; s#"([^"\\]|\\.)*"#""#g' "$file" |
      grep -noE '\bQ[A-Z][A-Za-z0-9_]*\b|\bq[A-Z][A-Za-z]*[[:space:]]*\(|\bQt::' || true)
  fi
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

# Link lines: a layer without Qt links neither Qt nor a library built on it.
qt_libraries='Qt[0-9]*::|find_package\([[:space:]]*Qt|vexlor_(platform|ui|text|editor)\b'
while IFS= read -r cmake; do
  dir=${cmake%/CMakeLists.txt}
  no_qt "$dir/x" || continue
  while IFS= read -r hit; do
    line=${hit%%:*}
    text=${hit#*:}
    # The one exception described at the top.
    if [ "$dir" = cli ] && ! grep -qE "${qt_libraries/text|/}" <<<"$text"; then
      continue
    fi
    echo "src/$cmake:$line: links Qt or a Qt layer in a layer without Qt"
    bad=1
  done < <(sed -E 's/#.*$//' "$cmake" | grep -nE "$qt_libraries" || true)
done < <(find . -name CMakeLists.txt | sed 's#^\./##' | sort)

if [ "$bad" -ne 0 ]; then
  echo "check-layers: includes must point down the layers, and the layers without Qt use none (see tools/check-layers.sh)" >&2
  exit 1
fi
echo "check-layers: every include points down the layers"
