#!/usr/bin/env bash
# The client's first-run command, worked over stand-ins for the build and the two programs: the
# administrator's password is asked before anything is built, only the two programs are built,
# the installer gets the password through its environment, and a second run asks nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$here/scripts/run.sh" "$work/scripts/"
log="$work/log"

# The build makes the two programs: the installer says whether the database is there and makes it.
cat >"$work/scripts/build.sh" <<STUB
#!/usr/bin/env bash
echo "build \$*" >>"$log"
echo "[built \$*]"
mkdir -p build/bin
cat >build/bin/semtravo <<'PROG'
#!/usr/bin/env bash
if [ "\$*" = "--batch --exists" ]; then [ -f database ]; exit; fi
echo "install \${KAVRO_ADMIN_PASSWORD:+with a password}" >>"$log"
touch database
PROG
printf '#!/usr/bin/env bash\necho kavro >>"$log"\n' >build/bin/kavro
chmod +x build/bin/semtravo build/bin/kavro
STUB
chmod +x "$work/scripts/build.sh" "$work/scripts/run.sh"

fail() { echo "FAIL: $*"; echo "--- log"; cat "$log"; exit 1; }

# First run at a terminal: Enter has a password made up.
cd "$work"
out="$(printf '\n' | DISPLAY=:0 KAVRO_ADMIN_PASSWORD= script -qec "./scripts/run.sh" /dev/null | tr -d '\r')"
asked="$(grep -n "Parola noua pentru administratorul ADMIN" <<<"$out" | cut -d: -f1 | head -n1)"
built="$(grep -n "^\[built" <<<"$out" | cut -d: -f1 | head -n1)"
[ -n "$asked" ] || fail "the password was not asked: $out"
[ "$asked" -lt "$built" ] || fail "the password was asked after the build: $out"
grep -q "Parola (generata, notati-o): [A-Za-z0-9]\{12\}" <<<"$out" || fail "no made-up password shown: $out"
[ "$(cat "$log")" = "$(printf 'build kavro semtravo\ninstall with a password\nkavro')" ] || fail "first run"

# Second run: the database is there, nothing is asked or installed.
: >"$log"
out="$(printf '' | DISPLAY=:0 script -qec "./scripts/run.sh" /dev/null | tr -d '\r')"
! grep -q "Parola" <<<"$out" || fail "asked again: $out"
[ "$(cat "$log")" = "$(printf 'build kavro semtravo\nkavro')" ] || fail "second run"
echo "PASS"
