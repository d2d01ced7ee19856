#!/bin/sh
# Installs the build tree into a temporary prefix, then builds client
# projects against it: with find_package (compiled and embedded definitions,
# the example client project, a project of C++ alone, definitions that fail
# the build), and with cc and pkg-config.
#   run.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER "C/CXX FLAGS"
set -eu
build=$1 source=$2 cc=$3 cxx=$4 flags=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vsdc bin/vsltry bin/vsldump include/voskar/params.h include/voskar/voskar.hpp \
         include/voskar/library_file.h \
         share/man/man1/vsdc.1 share/man/man1/vsltry.1 share/man/man1/vsldump.1 share/man/man3/voskar.3; do
  test -f "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
for f in voskarConfig.cmake voskarCompile.cmake voskarRunVsdc.cmake voskarEmbedLibrary.cmake; do
  ls "$prefix"/lib*/cmake/voskar/$f >/dev/null 2>&1 || { echo "not installed: $f"; exit 1; }
done

# configure SOURCE BINARY [CMAKE ARGUMENT ...]: a client project against the prefix.
configure() {
  src=$1 bin=$2
  shift 2
  cmake --no-warn-unused-cli -S "$src" -B "$bin" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >/dev/null
}
# build BINARY: builds, and shows the log when that fails; a clean build's
# log holds no sign-on of vsdc.
build() {
  log=$(cmake --build "$1" 2>&1) || { echo "building $1 failed:"; echo "$log"; exit 1; }
  case $log in
    *"definition compiler"*) echo "the build log of $1 shows vsdc's sign-on:"; echo "$log"; exit 1 ;;
  esac
}

configure "$source/tests/install/consumer" "$work/consumer"
build "$work/consumer"
out=$("$work/consumer/app" hello /c=3 /noq)
expected="P1=2:hello
COUNT=4:3
QUIET=5:(null)"
[ "$out" = "$expected" ] || { echo "find_package client printed:"; echo "$out"; exit 1; }

out=$("$work/consumer/app_hpp" hello /c=3 /noq)
expected="P1=1:hello
COUNT=1:3
QUIET=0:(none)"
[ "$out" = "$expected" ] || { echo "C++ header client printed:"; echo "$out"; exit 1; }
out=$("$work/consumer/app_hpp" hello /x) && { echo "C++ header client accepted /x"; exit 1; }
[ "$out" = "?VSK08: Illegal switch, 'x' (8)" ] || { echo "C++ header client printed: $out"; exit 1; }

# Every runtime message as C90, C99 and C++17 clients get it: the code by
# name, the exact text, the subject, the format, and the suggestions for a
# refused switch. The out-of-memory rows need an address-space limit that
# AddressSanitizer outgrows.
memory_rows='^VSK_NO_MEMORY'
expected_c=$(cat "$source/tests/install/consumer/errors_client.out")
expected_hpp=$(cat "$source/tests/install/consumer/errors_hpp.out")
case $flags in
  *sanitize=address*|*fsanitize=*address*)
    expected_c=$(printf '%s\n' "$expected_c" | grep -v "$memory_rows")
    expected_hpp=$(printf '%s\n' "$expected_hpp" | grep -v "$memory_rows") ;;
esac
for client in errors_c90 errors_c99 errors_hpp; do
  expected=$expected_c
  [ "$client" = errors_hpp ] && expected=$expected_hpp
  out=$("$work/consumer/$client") || { echo "$client failed: $out"; exit 1; }
  [ "$out" = "$expected" ] || {
    echo "$client printed:"; echo "$out"; echo "--- instead of:"; echo "$expected"; exit 1; }
done

# The example client project embeds its definitions: the program, copied
# alone to an empty directory, parses against them and opens the file named
# as users write names.
configure "$source/examples/client" "$work/count"
build "$work/count"
alone=$work/alone
mkdir "$alone"
cp "$work/count/count" "$alone/"
out=$(cd "$alone" && ./count /x) && { echo "count accepted /x"; exit 1; }
[ "$out" = "?VSK08: Illegal switch, 'x'" ] || { echo "count /x printed: $out"; exit 1; }
out=$(cd "$alone" && ./count < /dev/null) && { echo "count ran without a file"; exit 1; }
[ "$out" = "_File: ?VSK05: Input ended while prompting for 'File'" ] \
  || { echo "count without a file printed: $out"; exit 1; }
[ "$(ls "$alone")" = count ] || { echo "count left files: $(ls "$alone")"; exit 1; }
mkdir "$alone/NOTES"
printf 'one two\nthree\n' > "$alone/NOTES/Todo.txt"
out=$(cd "$alone" && ./count 'notes\todo.txt' /w /b)
[ "$out" = 'notes\todo.txt: 2 lines 3 words 14 bytes' ] || { echo "count printed: $out"; exit 1; }
out=$(cd "$alone" && echo 'NOTES/TODO.TXT' | ./count /nolines)
[ "$out" = '_File: NOTES/TODO.TXT:' ] || { echo "count with a prompt printed: $out"; exit 1; }

# VOSKAR_HOST_VSDC names the vsdc the build runs; paths with blanks are
# passed whole.
printf '#!/bin/sh\necho "$@" >> "%s"\nexec "%s" "$@"\n' \
  "$work/host-vsdc.log" "$prefix/bin/vsdc" > "$work/host-vsdc"
chmod +x "$work/host-vsdc"
cp -R "$source/examples/client" "$work/client copy"
configure "$work/client copy" "$work/count build" -DVOSKAR_HOST_VSDC="$work/host-vsdc"
build "$work/count build"
[ "$(cat "$work/host-vsdc.log")" = DEFS ] || { echo "VOSKAR_HOST_VSDC was not run as expected"; exit 1; }
out=$(cd "$work/client copy" && "$work/count build/count" count.c /nol)
[ "$out" = "count.c:" ] || { echo "count built with VOSKAR_HOST_VSDC printed: $out"; exit 1; }
# A changed source is compiled and embedded again.
sleep 1
awk '/^:\(END\)/ { print "/QUIET" } { print }' "$work/client copy/COUNT.VSD" > "$work/COUNT.VSD"
cp "$work/COUNT.VSD" "$work/client copy/COUNT.VSD"
build "$work/count build"
out=$(cd "$work/client copy" && "$work/count build/count" count.c /nol /quiet)
[ "$out" = "count.c:" ] || { echo "count rebuilt with /QUIET printed: $out"; exit 1; }

# The C names of embedded sources.
cmake -DDIR="$(ls -d "$prefix"/lib*/cmake/voskar | head -n 1)" -P "$source/tests/install/names.cmake"

# The embedded bytes are the library's exactly: every byte value, lengths
# around the 24 bytes of a generated line.
mkdir "$work/embed"
i=0
while [ $i -lt 256 ]; do
  # shellcheck disable=SC2059
  printf "\\$(printf %03o $i)"
  i=$((i + 1))
done > "$work/embed/all"
cat "$work/embed/all" "$work/embed/all" "$work/embed/all" > "$work/embed/all3"
printf '#include <stddef.h>\nextern const unsigned char bytes_vsl[];\nextern const size_t bytes_vsl_size;\n' \
  > "$work/embed/bytes_vsl.h"
printf '#include <stdio.h>\n#include "bytes_vsl.h"\nint main(void) { return fwrite(bytes_vsl, 1, bytes_vsl_size, stdout) != bytes_vsl_size; }\n' \
  > "$work/embed/dump.c"
for n in 1 23 24 25 768; do
  head -c $n "$work/embed/all3" > "$work/embed/LIB.VSL"
  cmake -DLIBRARY="$work/embed/LIB.VSL" -DOUTPUT="$work/embed/bytes_vsl.c" -DNAME=bytes \
    -P "$(ls -d "$prefix"/lib*/cmake/voskar | head -n 1)/voskarEmbedLibrary.cmake"
  # shellcheck disable=SC2086
  "$cc" $flags -o "$work/embed/dump" "$work/embed/dump.c" "$work/embed/bytes_vsl.c"
  "$work/embed/dump" > "$work/embed/back"
  cmp "$work/embed/LIB.VSL" "$work/embed/back" || { echo "$n embedded bytes differ"; exit 1; }
done

# A project of C++ alone embeds too, and loads from memory with voskar.hpp.
configure "$source/tests/install/cxx_only" "$work/cxx_only"
build "$work/cxx_only"
out=$("$work/cxx_only/app_embedded" hello /c=3 /noq)
expected="P1=1:hello
COUNT=1:3
QUIET=0:(none)"
[ "$out" = "$expected" ] || { echo "C++-only client printed:"; echo "$out"; exit 1; }

# Anything vsdc reports fails the build and is shown, a counted error as
# well as a fatal one; the next build fails again.
for step in compile embed; do
  for case in 'COUNTED.VSD:?Syntax error at [VALUE=1], line 3' \
              'FATAL.VSD:?REQUIRED keyword applies to switches with values, line 3'; do
    file=${case%%:*} message=${case#*:}
    bin=$work/broken-$step-$file
    configure "$source/tests/install/broken" "$bin" -DSTEP=$step -DSOURCE=$file
    for attempt in first second; do
      if log=$(cmake --build "$bin" 2>&1); then
        echo "$step $file: the $attempt build passed:"; echo "$log"; exit 1
      fi
      case $log in
        *"$message"*) ;;
        *) echo "$step $file: the $attempt build log does not show '$message':"; echo "$log"; exit 1 ;;
      esac
    done
  done
done

# Only the public headers are installed.
extra=$(cd "$prefix/include/voskar" && ls | grep -v -x -e params.h -e library_file.h -e voskar.hpp || true)
[ -z "$extra" ] || { echo "installed beyond the public headers: $extra"; exit 1; }

libdir=$(ls -d "$prefix"/lib*/pkgconfig | head -n 1)
PKG_CONFIG_PATH=$libdir
export PKG_CONFIG_PATH
case $(pkg-config --cflags --libs voskar) in
  *//*) echo "pkg-config paths hold doubled slashes: $(pkg-config --cflags --libs voskar)"; exit 1 ;;
esac
LD_LIBRARY_PATH=$(dirname "$libdir")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export LD_LIBRARY_PATH
# shellcheck disable=SC2046
"$cc" $flags -o "$work/pc_client" "$source/tests/install/consumer/pc_client.c" \
  $(pkg-config --cflags --libs voskar)
out=$(echo typed | "$work/pc_client")
[ "$out" = "_P1: P1=typed" ] || { echo "pkg-config client printed: $out"; exit 1; }
echo "install ok"
