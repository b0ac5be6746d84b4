#!/usr/bin/env bash
# The installer's help and its usage errors in one language, as a user reads them on a terminal
# (no display needed).
set -u
program="$1"
fail() { echo "FAIL: $*"; exit 1; }

help="$("$program" --help)" || fail "--help exits with $?"
for romanian in "Utilizare: " "[optiuni]" "Optiuni:" "Afiseaza acest ajutor." "--batch"; do
  grep -qF -- "$romanian" <<<"$help" || fail "no \"$romanian\" in: $help"
done
for english in "Usage" "Options:" "options]" "Displays" "help on"; do
  grep -qF -- "$english" <<<"$help" && fail "\"$english\" in: $help"
done

error="$(QT_QPA_PLATFORM=offscreen "$program" --gresit 2>&1)"
[ $? -eq 2 ] || fail "an unknown option does not exit with 2"
grep -qF "semtravo: Optiune necunoscuta: 'gresit'. (vezi --help)" <<<"$error" || fail "unknown option: $error"
error="$(QT_QPA_PLATFORM=offscreen "$program" --batch --root 2>&1)"
grep -qF "semtravo: Lipseste valoarea dupa '--root'. (vezi --help)" <<<"$error" || fail "missing value: $error"
echo "semtravo: help and usage errors in Romanian"
