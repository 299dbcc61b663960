#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file names its licence in its first lines:
#   // SPDX-License-Identifier: MIT     C++ files (.cpp, .h)
#   # SPDX-License-Identifier: MIT      CMake files and shell scripts
# The line comes first, or second after a "#!" line or an Emacs mode line
# ("-*- ... -*-"), which must stay first.
#
#   tools/spdx-headers.sh           adds the line where it is missing; a file
#                                   that has it is left as it is, so running
#                                   it again changes nothing
#   tools/spdx-headers.sh --check   changes nothing; prints every file that
#                                   lacks the line and exits 1 if there is one
#
# The files are those git knows or would add (tracked, or new and not
# ignored), outside dot-folders; fuzzing corpora and pictures are data.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=stamp
case "${1-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: tools/spdx-headers.sh [--check]" >&2; exit 2 ;;
esac

identifier="SPDX-License-Identifier: MIT"

# The comment form of a file, or nothing for a file that is not source.
comment_of() {
  case "$1" in
    .*/*) ;;
    *.cpp | *.h) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.bash-completion) echo "#" ;;
    *)
      # A script without an ending is known by its "#!" line.
      if head -c 2 "$1" 2>/dev/null | grep -q '^#!'; then echo "#"; fi
      ;;
  esac
}

# 1-based line the identifier belongs on.
line_of() {
  local first
  IFS= read -r first <"$1" || true
  case "$first" in
    '#!'* | *'-*-'*'-*-'*) echo 2 ;;
    *) echo 1 ;;
  esac
}

has_identifier() {
  local line
  line=$(line_of "$1")
  sed -n "${line}p" "$1" | grep -qxF "$2 $identifier"
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  comment=$(comment_of "$file")
  [ -n "$comment" ] || continue
  has_identifier "$file" "$comment" && continue
  if [ "$mode" = check ]; then
    echo "$file: lacks \"$comment $identifier\" in its first lines"
    missing=1
    continue
  fi
  line=$(line_of "$file")
  if [ "$line" -eq 1 ]; then
    { printf '%s %s\n' "$comment" "$identifier"; cat "$file"; } >"$file.spdx-new"
  else
    { head -n 1 "$file"; printf '%s %s\n' "$comment" "$identifier"; tail -n +2 "$file"; } >"$file.spdx-new"
  fi
  chmod --reference="$file" "$file.spdx-new"
  mv "$file.spdx-new" "$file"
  echo "spdx-headers: $file"
done < <(git ls-files -z --cached --others --exclude-standard -- . ':!fuzz/corpus' ':!res' | sort -zu)

if [ "$mode" = check ]; then
  if [ "$missing" -ne 0 ]; then
    echo "spdx-headers: every source file starts with its licence (tools/spdx-headers.sh adds it)" >&2
    exit 1
  fi
  echo "spdx-headers: every source file names its licence"
fi
