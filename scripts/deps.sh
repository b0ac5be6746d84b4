#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, when any is missing.
# The reports are laid out in Arial; Liberation Sans has its metrics.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
  libsodium-dev libpq-dev libquazip1-qt6-dev
  postgresql
  xvfb xauth
  xdg-utils
  fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Se instaleaza: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
