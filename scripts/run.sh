#!/usr/bin/env bash
# Builds the client, creates the embedded database with the administrator ADMIN on first use,
# and starts kavro.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/build.sh"

if ! ./build/bin/semtravo --batch --exists; then
  # First run: the administrator's password is asked here, or made up and shown.
  if [ -t 0 ] && [ -z "${KAVRO_ADMIN_PASSWORD:-}" ]; then
    while :; do
      read -r -s -p "Parola noua pentru administratorul ADMIN (Enter = generata): " p1; echo
      [ -z "$p1" ] && break
      read -r -s -p "Confirmare parola: " p2; echo
      [ "$p1" = "$p2" ] && { export KAVRO_ADMIN_PASSWORD="$p1"; break; }
      echo "Parolele difera, mai incercati o data."
    done
  fi
  ./build/bin/semtravo --batch
fi

echo "Porniti cu: server gol sau (local), utilizator ADMIN."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nu exista ecran grafic: kavro porneste sub Xvfb."
  exec xvfb-run -a ./build/bin/kavro "$@"
fi
exec ./build/bin/kavro "$@"
