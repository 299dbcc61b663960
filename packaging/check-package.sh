#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a finished build into a DESTDIR and checks the tree, then builds
# the Debian package, unpacks it into a scratch root and checks what it
# installs: the programs run, are hardened and stripped, the desktop entry
# and the AppStream data pass the standard validators, the licence and the
# changelog are in place, the dependencies came from dpkg-shlibdeps, and
# lintian (when installed) finds no error and no warning.
#
#   check-package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

expected=(
  usr/bin/vexlor
  usr/bin/vexlor-editor
  "usr/share/applications/$app_id.desktop"
  "usr/share/dbus-1/services/$app_id.service"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man1/vexlor.1.gz
  usr/share/man/man1/vexlor-editor.1.gz
  usr/share/bash-completion/completions/vexlor
  usr/share/doc/vexlor/copyright
  usr/share/doc/vexlor/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
expected+=("usr/share/icons/hicolor/scalable/apps/$app_id.svg")

# The tree both ways of installing must give: exactly the expected files.
check_tree() {
  local root=$1 what=$2
  local want got
  want=$(printf '%s\n' "${expected[@]}" | sort)
  got=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
  [ "$want" = "$got" ] || fail "$what installs other files than expected:
$(diff <(echo "$want") <(echo "$got"))"
  for size in 16 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
      grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "$what: the ${size}px icon is not a $size x $size RGBA PNG"
  done
  file "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q "SVG" ||
    fail "$what: the scalable icon is not an SVG"
  # The bus starts the installed editor under the name the window holds.
  [ "$(cat "$root/usr/share/dbus-1/services/$app_id.service")" = "[D-BUS Service]
Name=$app_id
Exec=/usr/bin/vexlor-editor" ] || fail "$what: the bus's service file does not start /usr/bin/vexlor-editor as $app_id"
}

# 1. cmake --install into a DESTDIR.
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/destdir" "cmake --install"

# 2. The Debian package.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null) ||
  fail "cpack -G DEB failed"
debs=("$scratch"/deb/vexlor_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single vexlor_${version}_*.deb was made"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libjpeg62-turbo libpng16-16 libqt6widgets6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for recommended in fonts-arphic-uming fonts-wqy-zenhei qt6-translations-l10n; do
  grep -q "$recommended" <<<"$recommends" || fail "Recommends lacks $recommended: $recommends"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$maintainer" || fail "the Maintainer is not \"Name <address>\": $maintainer"
dpkg-deb -f "$deb" Homepage | grep -q '^https://' || fail "the Homepage is not an https address"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
check_tree "$root" "the package"

# The programs are built with Debian's hardening flags and stripped as
# dh_strip strips, what hardening-check and lintian look for.
check_hardened() {
  local program=$1 name
  name=$(basename "$program")
  readelf -hW "$program" | grep -Eq 'Type:[[:space:]]+DYN' || fail "$name is not a position-independent executable"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "$name has no read-only relocations (relro)"
  readelf -dW "$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "$name is not bound at load time (bindnow)"
  local symbols
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols" || fail "$name calls no fortified libc function (_FORTIFY_SOURCE)"
  readelf -SW "$program" | grep -Eq ' \.(symtab|debug_[a-z]+|comment|note) ' && fail "$name is not stripped as dh_strip strips"
  return 0
}
check_hardened "$root/usr/bin/vexlor"
check_hardened "$root/usr/bin/vexlor-editor"

# The licence and the changelog where Debian's policy puts them.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/vexlor/copyright" || fail "the copyright file is not in the machine-readable form"
zcat "$root/usr/share/doc/vexlor/changelog.gz" | head -1 | grep -q "^vexlor ($version) " ||
  fail "the changelog's first entry is not version $version"

# The installed programs run from where they were installed.
"$root/usr/bin/vexlor" --version | grep -qx "vexlor $version" || fail "the installed vexlor --version says otherwise"
# Without a command vexlor starts the editor beside it, which without a
# display says so.
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vexlor" 2>&1 || true)
grep -q "vexlor-editor needs a desktop" <<<"$message" || fail "vexlor did not start the installed editor: $message"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
gzip -t "$root/usr/share/man/man1/vexlor.1.gz"
bash -n "$root/usr/share/bash-completion/completions/vexlor"

# Debian's own package checker, every tag it knows (pedantic and
# experimental ones too); an error or a warning fails, the rest is shown.
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic --fail-on error,warning "$deb" || fail "lintian finds errors or warnings in $(basename "$deb")"
else
  echo "check-package: lintian is not installed; the package is not linted"
fi
echo "check-package: $(basename "$deb") installs and validates"
