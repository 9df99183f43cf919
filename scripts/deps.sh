#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages of the project that are missing.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6 libgl1-mesa-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  zlib1g-dev libjpeg62-turbo-dev libemf-dev libfreexl-dev fonts-liberation2
  libgtest-dev googletest libbenchmark-dev
  gdb qpdf poppler-utils xvfb openbox emf2svg libwmf-bin fonts-urw-base35 python3-xlwt
  qt6-translations-l10n
  qt6-tools-dev qt6-documentation-tools
  clang libfuzzer-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
