#!/usr/bin/env bash
# Builds the client, creates the embedded database with the administrator ADMIN on first use,
# and starts kavro.
set -euo pipefail
cd "$(dirname "$0")/.."

# The administrator's password is asked before the build, so nobody waits for the question: a
# database already there (seen by an installer built before) needs none.
first_run=yes
if [ -x ./build/bin/semtravo ] && ./build/bin/semtravo --batch --exists; then first_run=""; fi
admin_pw="${KAVRO_ADMIN_PASSWORD:-}"
generated=""
if [ -n "$first_run" ]; then
  # It reaches the installer through its environment, never its command line.
  if [ -t 0 ] && [ -z "$admin_pw" ]; then
    while :; do
      read -r -s -p "Parola noua pentru administratorul ADMIN (Enter = generata): " p1; echo
      [ -z "$p1" ] && break
      read -r -s -p "Confirmare parola: " p2; echo
      [ "$p1" = "$p2" ] && { admin_pw="$p1"; break; }
      echo "Parolele difera, mai incercati o data."
    done
  fi
  if [ -z "$admin_pw" ]; then
    admin_pw="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
    admin_pw="${admin_pw:0:12}"
    generated=yes
  fi
fi

# Only the two programs: the tests and benchmarks are the test command's.
"./scripts/build.sh" kavro semtravo

if [ -n "$first_run" ] && ! ./build/bin/semtravo --batch --exists; then
  KAVRO_ADMIN_PASSWORD="$admin_pw" ./build/bin/semtravo --batch
  echo
  echo "  Administratorul aplicatiei:  utilizator ADMIN"
  if [ -n "$generated" ]; then
    echo "  Parola (generata, notati-o): $admin_pw"
    echo "  Schimbati-o din Utilitare > Administrare utilizatori."
  else
    echo "  Parola: cea aleasa mai sus."
  fi
  echo "  Baza de date este goala: incepeti cu CRM > Date generale (societatea), apoi Setari."
  echo
fi
unset admin_pw p1 p2

echo "Porniti cu: server gol sau (local), utilizator ADMIN."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nu exista ecran grafic: kavro porneste sub Xvfb."
  exec xvfb-run -a ./build/bin/kavro "$@"
fi
exec ./build/bin/kavro "$@"
