#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Brings the translations up to date with the window's texts: lupdate reads
# every text marked in src/ (QCoreApplication::translate, QT_TRANSLATE_NOOP,
# and our VEXLOR_TR_NOOP in the layers without Qt) and writes the new ones,
# unfinished, into each catalogue, marking those no longer in the code as
# vanished. Then translate the unfinished ones (Qt Linguist, or by hand:
# fill <translation> and drop its type="unfinished"), delete the vanished
# ones, and commit. The build compiles the catalogues into the program.
#
#   tools/update-translations.sh              updates translations/*.ts
#   tools/update-translations.sh FILE.ts ...  updates those files instead
#                                             (the translations test runs
#                                             it on a copy)
#
# Exits 77 when lupdate is not installed (Debian: qt6-l10n-tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate lupdate-qt6 lupdate6; do
    if command -v "$candidate" >/dev/null 2>&1; then lupdate=$candidate; break; fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "update-translations: lupdate not found (apt-get install qt6-l10n-tools)" >&2
  exit 77
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  files=("$root"/translations/*.ts)
fi

# The command line (src/cli) keeps its English and is not read. No source
# locations: the catalogue changes only when a text does.
sources=()
for dir in image session platform ui text editor app; do sources+=("$root/src/$dir"); done
"$lupdate" -silent -extensions cpp,h -locations none -no-ui-lines \
  -tr-function-alias QT_TRANSLATE_NOOP+=VEXLOR_TR_NOOP \
  -source-language zh_CN \
  "${sources[@]}" -ts "${files[@]}"
