#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Vexlor needs to build, test and run, when any
# of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  dpkg-dev file desktop-file-utils appstream lintian
  qt6-base-dev qt6-svg-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libexif-dev
  libheif-dev libwebp-dev liblcms2-dev
  libheif-examples webp libavif-bin libvips-tools
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
  dbus-daemon dbus-bin
  parallel
  libfontconfig-dev
  fonts-wqy-zenhei fonts-arphic-uming
  qt6-translations-l10n
  icc-profiles-free colord-data
  qt6-l10n-tools qt6-tools-dev
  at-spi2-core python3-pyatspi
  qt6-wayland weston
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
