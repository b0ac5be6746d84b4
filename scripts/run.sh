#!/usr/bin/env bash
# Builds the client, creates the embedded database with the administrator ADMIN on first use,
# and starts kavro.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/build.sh"

if ! ./build/bin/semtravo --batch --exists; then
  # First run: the administrator's password is asked here, or made up and shown. It reaches the
  # installer through its environment, never its command line.
  admin_pw="${KAVRO_ADMIN_PASSWORD:-}"
  if [ -t 0 ] && [ -z "$admin_pw" ]; then
    while :; do
      read -r -s -p "Parola noua pentru administratorul ADMIN (Enter = generata): " p1; echo
      [ -z "$p1" ] && break
      read -r -s -p "Confirmare parola: " p2; echo
      [ "$p1" = "$p2" ] && { admin_pw="$p1"; break; }
      echo "Parolele difera, mai incercati o data."
    done
  fi
  generated=""
  if [ -z "$admin_pw" ]; then
    admin_pw="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
    admin_pw="${admin_pw:0:12}"
    generated=yes
  fi
  KAVRO_ADMIN_PASSWORD="$admin_pw" ./build/bin/semtravo --batch
  echo
  echo "  Administratorul aplicatiei:  utilizator ADMIN"
  if [ -n "$generated" ]; then
    echo "  Parola (generata, notati-o): $admin_pw"
    echo "  Schimbati-o din Utilitare > Administrare utilizatori."
  else
    echo "  Parola: cea aleasa la instalare."
  fi
  echo
  unset admin_pw p1 p2
fi

echo "Porniti cu: server gol sau (local), utilizator ADMIN."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nu exista ecran grafic: kavro porneste sub Xvfb."
  exec xvfb-run -a ./build/bin/kavro "$@"
fi
exec ./build/bin/kavro "$@"
