#!/bin/sh
# exports.sh LIBRARY - fails when LIBRARY (archive or shared) defines a
# global name other than those the runtime may export.
set -eu
library=$1
if [ "${library##*.}" = "a" ]; then
  names=$(nm -g --defined-only "$library" | awk 'NF == 3 { print $3 }')
else
  names=$(nm -D --defined-only "$library" | awk 'NF == 3 { print $3 }')
fi
bad=$(printf '%s\n' "$names" | grep -v -E '^(current_command|parse_command_line|load_function|vsk_[A-Za-z0-9_]+|_ZN6voskar.*|_ZNK6voskar.*)$' | grep -v -E '^($|__odr_asan|__asan|__ubsan|__sancov)' || true)  # sanitizer builds add their own
if [ -n "$bad" ]; then
  echo "exported beyond the API:"; printf '%s\n' "$bad"; exit 1
fi
printf '%s\n' "$names" | grep -q '^vsk_parse$' || { echo "vsk_parse is not exported"; exit 1; }
echo "exports ok"
