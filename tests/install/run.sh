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
# Every call and type of the C API has a man page (or a link to one) that
# man finds in the installed tree: the names below, and every name the
# public header exports.
api_names="parse_command_line load_function current_command CommandDef ParamDef LibraryRecord
  ParamFlags ParamStatus VskError VskPrompter VskCode vsk_parse vsk_load
  vsk_load_memory vsk_release vsk_find vsk_is_on vsk_value vsk_error_free
  vsk_no_prompts vsk_defer_prompts vsk_format_usage vsk_host_path vsk_host_fopen
  vsk_fatal_exit vsk_message_format vsk_error_subject vsk_suggest vsk_prompt_missing
  vsk_parse_verb vsk_parse_verb_memory vsk_format_verbs vsk_format_verbs_memory VSK_VERB_SIZE
  vsk_parse_with VskParseOptions vsk_error_origin vsk_parse_verb_with"
exported=$(sed -n '/^[[:space:]]*[#/*]/d; s/^.*VOSKAR_API[^(;]*[ *]\([A-Za-z_][A-Za-z0-9_]*\) *[(;].*$/\1/p' \
  "$prefix/include/voskar/params.h")
[ -n "$exported" ] || { echo "no exported names found in params.h"; exit 1; }
if man --version >/dev/null 2>&1; then
  for name in $api_names $exported; do
    page=$(man -M "$prefix/share/man" -w "$name" 2>/dev/null) \
      || { echo "no man page for $name under $prefix/share/man"; exit 1; }
    # A page renders without warnings, also through a .so link.
    command -v nroff >/dev/null 2>&1 || continue
    warnings=$(MANWIDTH=80 man --warnings -M "$prefix/share/man" "$name" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || { echo "the man page of $name ($page) warns:"; echo "$warnings"; exit 1; }
  done
else
  echo "man is not installed: the man pages' lookup is not checked (install man-db)"
fi
for f in voskarConfig.cmake voskarCompile.cmake voskarRunVsdc.cmake voskarEmbedLibrary.cmake \
         voskarCompletion.cmake voskarRunVsltry.cmake; do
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

# voskar_add_completion installs each script where its shell looks, for
# the shells asked for, written for the program.
cmake --install "$work/consumer" --prefix "$work/consumer-prefix" >/dev/null
for f in share/bash-completion/completions/app share/zsh/site-functions/_app \
         share/fish/vendor_completions.d/app.fish share/zsh/site-functions/_app_hpp; do
  test -f "$work/consumer-prefix/$f" || { echo "completion not installed: $f"; exit 1; }
done
for f in share/bash-completion/completions/app_hpp share/fish/vendor_completions.d/app_hpp.fish; do
  if test -f "$work/consumer-prefix/$f"; then echo "completion installed for a shell not asked for: $f"; exit 1; fi
done
grep -q "^complete -F _voskar_app 'app'\$" "$work/consumer-prefix/share/bash-completion/completions/app" \
  || { echo "the bash completion of app does not complete app"; exit 1; }
[ "$(head -n 1 "$work/consumer-prefix/share/zsh/site-functions/_app_hpp")" = "#compdef app_hpp" ] \
  || { echo "the zsh completion of app_hpp does not complete app_hpp"; exit 1; }
grep -q "'/COUNT='" "$work/consumer-prefix/share/fish/vendor_completions.d/app.fish" \
  || { echo "the fish completion of app lacks /COUNT="; exit 1; }
# VERBS: the first word completes the commands of the library.
grep -q "^_voskar_verbs_c90_names=( 'SHOW' 'SHIFT' 'SET' 'SETUP' 'COPY')\$" \
  "$work/consumer-prefix/share/bash-completion/completions/verbs_c90" \
  || { echo "the bash completion of verbs_c90 does not complete its commands"; exit 1; }
test -f "$work/consumer-prefix/share/fish/vendor_completions.d/verbs_c90.fish" \
  || { echo "completion not installed: verbs_c90.fish"; exit 1; }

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

# Every rule of the environment variable and response files, as a C90
# client of the installed package gets them.
out=$("$work/consumer/options_c90") || { echo "options_c90 failed: $out"; exit 1; }
expected=$(cat "$source/tests/install/consumer/options_client.out")
[ "$out" = "$expected" ] || {
  echo "options_c90 printed:"; echo "$out"; echo "--- instead of:"; echo "$expected"; exit 1; }

# Commands chosen by their first word, as C90 and C++17 clients of the
# installed package get them: both print the rules' table, and both run
# clean under valgrind (where it is installed and the build has no
# sanitizer).
expected=$(cat "$source/tests/install/consumer/verbs_client.out")
for client in verbs_c90 verbs_hpp; do
  out=$("$work/consumer/$client") || { echo "$client failed: $out"; exit 1; }
  [ "$out" = "$expected" ] || {
    echo "$client printed:"; echo "$out"; echo "--- instead of:"; echo "$expected"; exit 1; }
  case $flags in *sanitize*) continue ;; esac
  command -v valgrind >/dev/null 2>&1 || continue
  valgrind -q --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
    --error-exitcode=99 --log-file="$work/valgrind.log" "$work/consumer/$client" >/dev/null \
    && ! [ -s "$work/valgrind.log" ] || { echo "$client under valgrind:"; cat "$work/valgrind.log"; exit 1; }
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
# well as a fatal one; the next build fails again. The compile and embed
# steps also show each diagnostic as compilers write theirs, with the
# source's path and the line the message names (FILE|LINE|MESSAGE, LINE
# empty where the message names none). A completion whose function the
# source lacks fails with vsltry's message.
broken=$source/tests/install/broken
printf ':APP\n$P1\n:(END)\n' > "$work/GOOD.VSD"
for step in compile embed completion missing; do
  for case in "$broken/COUNTED.VSD|3|?Syntax error at [VALUE=1], line 3" \
              "$broken/FATAL.VSD|3|?REQUIRED keyword applies to switches with values, line 3" \
              "$broken/LOOSE.VSD||?':(END)' out of function body...ignored" \
              "$broken/LOOSE.VSD|2|?Parameter definition outside function body at line 2" \
              "$broken/HELP.VSD|2|?Description line not closed, line 2" \
              "$broken/HELP.VSD|3|?Description string of invalid length, line 3" \
              "$broken/HELP.VSD|4|?HELP keyword must supply help string, line 4" \
              "$broken/HELP.VSD|5|?HELP keyword introduces invalid help string, line 5" \
              "$broken/HELP.VSD|6|?Help string of invalid length, line 6" \
              "$broken/HELP.VSD|8|?Description line outside function body at line 8" \
              "$work/GOOD.VSD||?VSK03: Function 'MISSING' not found"; do
    file=${case%%|*} message=${case#*|*|} line=${case#*|}
    line=${line%%|*}
    case $step:$file in
      missing:*GOOD.VSD) set -- -DSTEP=completion -DFUNCTION=MISSING ;;
      missing:* | *:*GOOD.VSD | completion:*LOOSE.VSD) continue ;;
      *) set -- -DSTEP=$step ;;
    esac
    case $step in
      compile | embed) located="$file:${line:+$line:} error: $message" ;;
      *) located=$message ;;
    esac
    bin=$work/broken-$step-$(basename "$file")
    [ -d "$bin" ] || configure "$broken" "$bin" "$@" -DSOURCE="$file"
    for attempt in first second; do
      if log=$(cmake --build "$bin" 2>&1); then
        echo "$step $file: the $attempt build passed:"; echo "$log"; exit 1
      fi
      for shown in "$message" "$located"; do
        case $log in
          *"$shown"*) ;;
          *) echo "$step $file: the $attempt build log does not show '$shown':"; echo "$log"; exit 1 ;;
        esac
      done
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
