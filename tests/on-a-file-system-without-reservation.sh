#!/usr/bin/env bash
# Runs a test command with its temporary folder on ramfs, a file system that cannot reserve room
# for a file (fallocate fails with EOPNOTSUPP), mounted in a user and mount namespace of its own.
# Where no such namespace may be made the test is skipped (77).
# Usage: on-a-file-system-without-reservation.sh COMMAND [ARGUMENT...]
set -uo pipefail
unshare --map-root-user --mount true 2>/dev/null || { echo "no user and mount namespace here: skipped"; exit 77; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/talu-ramfs-XXXXXX") || exit 1
trap 'rmdir "$folder"' EXIT
# Inside: the mount, a check that it really cannot reserve, then the command.
unshare --map-root-user --mount bash -c '
  mount -t ramfs none "$0" 2>/dev/null || { echo "ramfs cannot be mounted here: skipped"; exit 77; }
  if fallocate -l 1 "$0/probe" 2>/dev/null; then echo "ramfs reserves here: skipped"; exit 77; fi
  rm -f "$0/probe"
  TMPDIR="$0" "$@"' "$folder" "$@"
