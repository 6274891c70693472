#!/usr/bin/env bash
# Runs a test command on a virtual X display of its own and ends the display with it. The X server
# takes a free display number itself and writes it to a pipe once it accepts clients (-displayfd):
# window tests started together never pick the same number, as `xvfb-run -a` can, where the second
# server fails and its test meets the first one's display with the wrong key.
# Usage: on-virtual-display.sh [-s SERVER_ARGUMENTS] COMMAND [ARGUMENT...]
set -uo pipefail
arguments="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  arguments=$2
  shift 2
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/talu-display-XXXXXX") || exit 1
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server"; rm -rf "$folder"' EXIT
export XAUTHORITY="$folder/authority"
cookie=$(mcookie)
# The server takes every key of its file, whatever display the entry names; clients look for the
# entry of their display, added once the number is known.
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" || exit 1
mkfifo "$folder/display" || exit 1
# shellcheck disable=SC2086  # the server's arguments are words
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp $arguments 3>"$folder/display" 2>"$folder/server.log" &
server=$!
number=
read -r number <"$folder/display"
if [ -z "$number" ]; then
  echo "the virtual display did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie" || exit 1
DISPLAY=":$number" "$@"
