#!/bin/sh
# exports.sh LIBRARY - fails when LIBRARY (archive or shared) defines a
# global name other than those the runtime may export: the documented API
# (an archive also its own vski_ names, which a shared build hides), and
# never a C++ name.
set -eu
library=$1
internal='^$'
if [ "${library##*.}" = "a" ]; then
  names=$(nm -g --defined-only "$library" | awk 'NF == 3 { print $3 }')
  internal='^vski_[A-Za-z0-9_]+$'   # the runtime's own C names, between its files
else
  names=$(nm -D --defined-only "$library" | awk 'NF == 3 { print $3 }')
fi
# The documented API, name by name (the C++ header is header-only).
api="$(dirname "$0")/api_names.txt"
bad=$(printf '%s\n' "$names" | grep -v -x -F -f "$api" | grep -v -E "$internal" | grep -v -E '^($|__odr_asan|__asan|__ubsan|__sancov)' || true)  # sanitizer builds add their own
if [ -n "$bad" ]; then
  echo "exported beyond the API:"; printf '%s\n' "$bad"; exit 1
fi
printf '%s\n' "$names" | grep -q '^vsk_parse$' || { echo "vsk_parse is not exported"; exit 1; }
echo "exports ok"
