#!/usr/bin/env bash
# `make run` builds the program alone: a fresh machine builds the tests and benchmarks only for
# `make test` and `make bench`, which would otherwise keep a new user waiting a quarter of an hour.
# Usage: make-run-builds-the-program-only.sh SOURCE_FOLDER CONFIGURED_BUILD_FOLDER
set -euo pipefail
source=${1:?source folder}
build=${2:?configured build folder}

builds=$(make -s -n -C "$source" run | grep -E '^cmake --build' || true)
[ -n "$builds" ] || { echo "make run builds nothing"; exit 1; }
while read -r line; do
  target=$(sed -n 's/.*--target \([^ ]*\).*/\1/p' <<<"$line")
  [ "$target" = talu ] || { echo "make run builds more than the program: $line"; exit 1; }
done <<<"$builds"

# The program's own closure compiles no source of the tests or benchmarks.
sources=$(make -s -n -B -C "$build" talu | grep -oE -- ' -c [^ ]+' | sed 's/^ -c //' || true)
[ -n "$sources" ] || { echo "the program's build compiles nothing"; exit 1; }
if grep -E "^$source/(tests|bench)/" <<<"$sources"; then
  echo "the program's build compiles the sources above of the tests or benchmarks"
  exit 1
fi
echo "make run builds the program alone ($(wc -l <<<"$sources") sources)"
