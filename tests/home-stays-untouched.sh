#!/usr/bin/env bash
# Runs a test command with an empty folder as the user's home and fails when anything is left in
# it: a test program keeps what it writes (the desktop's file association, the caches and
# preferences of Qt, the OpenGL driver and Gmsh's toolkit) in a home of its own (TestHome.cpp).
# Usage: home-stays-untouched.sh COMMAND [ARGUMENT...]
set -uo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/talu-user-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
env -u TALU_TEST_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" "$@"
status=$?
left=$(find "$home" -mindepth 1)
if [ -n "$left" ]; then
  echo "written into the user's home:"
  echo "$left"
  exit 1
fi
[ "$status" -eq 0 ] || echo "exit status $status"
exit $status
