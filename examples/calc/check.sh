#!/bin/sh
# check.sh CALC - runs the calculator as the user's guide shows it: every
# command line there, its output and its exit status.
calc=$1 failed=0
# check STATUS OUTPUT [ARGUMENT ...]: calc with the arguments prints OUTPUT
# and ends with STATUS.
check() {
  want_status=$1 want=$2
  shift 2
  out=$("$calc" "$@" </dev/null)
  status=$?
  if [ "$out" != "$want" ] || [ "$status" != "$want_status" ]; then
    printf 'calc %s: status %s, printed:\n%s\n--- instead of status %s and:\n%s\n' \
      "$*" "$status" "$out" "$want_status" "$want"
    failed=1
  fi
}
check 0 5 ADD 2 3
check 0 0x5 a 2 3 /hex
check 0 0x90 sq/hex 12
check 0 5 SUBTRACT 9 4
check 0 -5 sh -5 /nosign
check 0 +7 show 7
check 1 "?VSK17: Ambiguous command, 'S'
Did you mean:
SU[BTRACT]
SQ[UARE]
SH[OW]" s 9
check 1 "?VSK18: Unknown command, 'sqare'
Did you mean:
SQ[UARE]" sqare 3
check 1 "?VSK08: Illegal switch, 'hexx'
Did you mean:
/H[EX]" add 1 2 /hexx
check 1 "calc: not a number, 'x'" add 1 x
check 0 "Commands:
A[DD]
SU[BTRACT]
SQ[UARE]
SH[OW]"
out=$(printf '4\n' | "$calc" square)
[ "$out" = "_Number: 16" ] || { echo "calc square, answered 4, printed: $out"; failed=1; }
exit $failed
