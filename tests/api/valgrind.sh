#!/bin/sh
# valgrind.sh FLAGS DEFERRED_CLIENT ERRORS_CLIENT ERRORS_HPP VERBS_CLIENT VERBS_HPP -
# the C and C++ clients run under valgrind: no memory error, nothing left in use at exit.
# Skipped (77) without valgrind and for a sanitizer build.
set -eu
flags=$1 deferred=$2 errors_c=$3 errors_hpp=$4 verbs_c=$5 verbs_hpp=$6
command -v valgrind >/dev/null 2>&1 || { echo "valgrind is not installed"; exit 77; }
case $flags in *sanitize*) echo "a sanitizer build"; exit 77 ;; esac
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
# clean NAME INPUT PROGRAM [ARGUMENT ...]: runs it under valgrind with INPUT.
clean() {
  name=$1 input=$2
  shift 2
  status=0
  printf '%s' "$input" | VOSKAR_NO_MEMORY_LIMIT=1 valgrind -q --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all --error-exitcode=99 \
    --log-file="$log" "$@" >/dev/null || status=$?
  if [ "$status" = 99 ] || [ -s "$log" ]; then
    echo "$name: valgrind reports:"; cat "$log"; failed=1
  fi
}
clean "help" "" "$deferred" /help
clean "prompts" "a
b
" "$deferred"
clean "input ended" "" "$deferred" a
clean "suggestion" "" "$deferred" /hlep
clean "C client" "" "$errors_c"
clean "C++ client" "" "$errors_hpp"
clean "C verb client" "" "$verbs_c"
clean "C++ verb client" "" "$verbs_hpp"
[ "$failed" = 0 ] || exit 1
echo "valgrind clean"
