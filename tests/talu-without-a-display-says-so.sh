#!/usr/bin/env bash
# Started where there is no graphical display, TALU says that it needs one, rather than Qt's advice
# to reinstall it, and ends with a failure.
# Usage: talu-without-a-display-says-so.sh PROGRAM
set -uo pipefail
program=${1:?program}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  "$program" >"$home/out" 2>"$home/err" </dev/null
status=$?
[ "$status" -ne 0 ] || { echo "ended with success"; exit 1; }
grep -q "^TALU needs a graphical display" "$home/err" || { echo "no word of the display:"; cat "$home/err"; exit 1; }
grep -q "^TALU necesita una pantalla gráfica" "$home/err" || { echo "no Spanish word of the display"; exit 1; }
if grep -qi "reinstall" "$home/err"; then echo "Qt's advice shown:"; cat "$home/err"; exit 1; fi
echo "without a display: $(head -1 "$home/err")"
