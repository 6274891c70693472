#!/usr/bin/env bash
# Every folder of src/ includes only headers of its own floor or of the floors below it, so that the
# ground floor builds alone and a folder's place in the tree says what it stands on:
#   base <- model <- language <- expression <- geometry, elements, mesh, loads, analysis, results,
#   templates <- graphics <- app
# src/base (and its tests) include nothing but the standard library and src/base. The model holds
# the entities, elements, expressions and matrices it owns and reads its keywords through the
# dictionaries, so src/model reaches up to those headers alone, named below; any other include up
# the floors fails.
# Given a configured build folder, the ground floor's library also builds alone: from src/base,
# with no include folder but src.
# Usage: includes-point-down-the-floors.sh SOURCE_FOLDER [CONFIGURED_BUILD_FOLDER]
set -euo pipefail
source=$(cd "${1:?source folder}" && pwd)
build=${2:-}
cd "$source"

floor() {
  case $1 in
    base) echo 0 ;;
    model) echo 1 ;;
    language) echo 2 ;;
    expression) echo 3 ;;
    geometry | elements | mesh | loads | analysis | results | templates) echo 4 ;;
    graphics) echo 5 ;;
    app) echo 6 ;;
    *) echo -1 ;;
  esac
}

model_reaches_up_to=" analysis/MatrixCsr.h elements/Element.h elements/ElementKinds.h elements/Material.h
  elements/PropertySet.h expression/ControlStatements.h expression/ExpressionEvaluator.h
  expression/TokenClassification.h geometry/Area.h geometry/AreaCoupling.h geometry/AreaMapped.h
  geometry/GeometryGmsh.h geometry/Line.h geometry/LineCoupling.h geometry/LinePolynomial.h
  geometry/Node.h geometry/Point.h geometry/Volume.h geometry/VolumeCoupling.h language/Dictionaries.h "

standard_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  deque exception execution filesystem format forward_list fstream functional future initializer_list
  iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
  mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
  semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
  unordered_set utility valarray variant vector version "

# One blank between names, and one at either end, so that a name is found as " name ".
model_reaches_up_to=" $(echo $model_reaches_up_to) "
standard_headers=" $(echo $standard_headers) "

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

for folder in src/*/; do
  folder=${folder%/}
  name=${folder#src/}
  own=$(floor "$name")
  [ "$own" -ge 0 ] || { fail "$folder: a folder with no floor"; continue; }
  while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    [[ $header == */* ]] || continue  # a header beside the file
    above=$(floor "${header%%/*}")
    [ "$above" -gt "$own" ] || continue
    [ "$name" = model ] && [[ $model_reaches_up_to == *" $header "* ]] && continue
    fail "$file includes $header, of a floor above $name"
  done < <(grep -rHE '^\s*#\s*include\s*"' "$folder" || true)
done

# The ground floor and its tests: the standard library and the ground floor alone.
while IFS= read -r hit; do
  file=${hit%%:*}
  line=${hit#*:}
  if [[ $line =~ \#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
    header=${BASH_REMATCH[1]}
    [[ $standard_headers == *" $header "* ]] && continue
    [[ $file == tests/base/* && $header == gtest/* ]] && continue
    fail "$file includes <$header>, which is not of the standard library"
  elif [[ $line =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    header=${BASH_REMATCH[1]}
    [[ $header == base/* ]] && continue
    [[ $file == tests/base/* && $header != */* ]] && continue
    fail "$file includes \"$header\", which is not of src/base"
  fi
done < <(grep -rHE '^\s*#\s*include' src/base tests/base || true)

if [ -n "$build" ]; then
  commands=$(make -s -n -B -C "$build" talu_base | grep -E -- ' -c ' || true)
  [ -n "$commands" ] || fail "the ground floor's library compiles nothing"
  while read -r command; do
    compiled=$(grep -oE -- ' -c [^ ]+' <<<"$command" | sed 's/^ -c //')
    [[ $compiled == "$source/src/base/"* ]] || fail "the ground floor's library compiles $compiled"
    for folder in $(grep -oE -- '(-I|-isystem )[^ ]+' <<<"$command" | sed -E 's/^(-I|-isystem )//'); do
      [ "$folder" = "$source/src" ] || fail "the ground floor's library compiles with the include folder $folder"
    done
  done <<<"$commands"
fi

[ "$failures" -eq 0 ] || exit 1
echo "every include points down the floors"
