#!/bin/sh
# Installs the build tree into a temporary prefix, then builds client
# projects against it: one with find_package, one with cc and pkg-config.
#   run.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER "C/CXX FLAGS"
set -eu
build=$1 source=$2 cc=$3 cxx=$4 flags=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vsdc bin/vsltry bin/vsldump include/voskar/params.h include/voskar/voskar.hpp \
         include/voskar/library_file.h \
         share/man/man1/vsdc.1 share/man/man1/vsltry.1 share/man/man1/vsldump.1; do
  test -f "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done

cmake -S "$source/tests/install/consumer" -B "$work/consumer" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/consumer" >/dev/null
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
