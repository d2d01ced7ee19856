#!/bin/sh
# The examples of the user's guide and the README, taken from the documents
# as written, built against a temporary install prefix and run: each
# transcript's "$ command" lines are run and what they print (standard
# output and error) is compared with the lines that follow them.
#   docs.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER "C/CXX FLAGS"
set -eu
build=$1 source=$2 cc=$3 cxx=$4 flags=${5:-}
guide=$source/docs/guide.md readme=$source/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0

# block FILE HEADING N: the N-th fenced block of the section HEADING, up to
# the next heading.
block() {
  awk -v heading="$2" -v want="$3" '
    $0 == heading { in_section = 1; next }
    !in_section { next }
    !fence && /^#/ { exit }
    /^```/ { if (fence) { fence = 0; if (n == want) exit } else { fence = 1; n++ }; next }
    fence && n == want { print }
  ' "$1"
}

# need TEXT WHAT: stops when a block was not found where it was looked for.
need() {
  [ -n "$1" ] || { echo "not found in the documents: $2"; exit 1; }
}

# transcript NAME DIR PATH_DIR < BLOCK: runs each "$ command" of the block in
# DIR with PATH_DIR first in PATH and compares the output with the lines
# after it; "$ echo $?" shows the exit status of the command before.
transcript() {
  name=$1 dir=$2 bin=$3
  command="" expected="" have=0 status=0
  # Runs the pending command and compares.
  check() {
    [ "$have" = 1 ] || return 0
    if [ "$command" = 'echo $?' ]; then
      got=$status                               # the status of the command before
    else
      status=0
      got=$(cd "$dir" && PATH="$bin:$PATH" sh -c "$command" 2>&1) || status=$?
    fi
    expected=$(printf '%s\n' "$expected")      # without the blank lines at its end
    if [ "$got" != "$expected" ]; then
      printf '%s\n' "$name: \$ $command"
      echo "--- the document shows:"; printf '%s\n' "$expected"
      echo "--- the program printed:"; printf '%s\n' "$got"
      failed=1
    fi
  }
  while IFS= read -r line; do
    case $line in
      '$ '*)
        check
        command=${line#'$ '} expected="" have=1 ;;
      *)
        if [ -z "$expected" ]; then expected=$line; else expected="$expected
$line"; fi ;;
    esac
  done
  check
  [ "$have" = 1 ] || { echo "$name: the document shows no command here"; failed=1; }
}

PKG_CONFIG_PATH=$(ls -d "$prefix"/lib*/pkgconfig | head -n 1)
export PKG_CONFIG_PATH
LD_LIBRARY_PATH=$(dirname "$PKG_CONFIG_PATH")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export LD_LIBRARY_PATH
# compile OUTPUT SOURCE: builds a one-file client with pkg-config's flags.
compile() {
  case $2 in
    *.c) set -- "$1" "$2" "$cc" ;;
    *) set -- "$1" "$2" "$cxx -std=c++17" ;;
  esac
  mkdir -p "$(dirname "$1")"
  # shellcheck disable=SC2046,SC2086
  $3 $flags -o "$1" "$2" $(pkg-config --cflags --libs voskar) \
    || { echo "$2 from the documents does not compile"; exit 1; }
}

# The definition source of 1.9 is the shipped examples/TOOLBOX.VSD.
block "$guide" "### 1.9 A complete example" 1 > "$work/TOOLBOX.VSD"
cmp -s "$work/TOOLBOX.VSD" "$source/examples/TOOLBOX.VSD" \
  || { echo "the guide's TOOLBOX.VSD (1.9) is not examples/TOOLBOX.VSD"; exit 1; }
data=$work/data
mkdir "$data"
(cd "$data" && "$prefix/bin/vsdc" '..\TOOLBOX' 2>/dev/null) || { echo "TOOLBOX.VSD does not compile"; exit 1; }

# The first run of the guide's opening, in a copy of the source tree's top.
mkdir -p "$work/tree/examples"
cp "$source/examples/DEMO.VSD" "$work/tree/examples/"
block "$guide" "# VOSKAR user's guide" 1 > "$work/transcript"
transcript "first run" "$work/tree" "$prefix/bin" < "$work/transcript"

# The listing example of 2.5, over the source its listing lines show.
block "$guide" "### 2.5 The listing and the summaries" 2 > "$work/transcript"
mkdir "$work/listing"
sed -n 's/^[0-9][0-9][0-9][0-9][0-9]: //p' "$work/transcript" > "$work/listing/ERRS.VSD"
need "$(cat "$work/listing/ERRS.VSD")" "the listing of 2.5"
transcript listing "$work/listing" "$prefix/bin" < "$work/transcript"

# The errors of 3.5, from a copy program that parses with COPY of TOOLBOX.VSL.
mkdir "$work/bin35"
printf '#!/bin/sh\nexec vsltry TOOLBOX.VSL copy "$@"\n' > "$work/bin35/copy"
chmod +x "$work/bin35/copy"
block "$guide" "### 3.5 Errors" 1 > "$work/transcript"
transcript "errors" "$data" "$work/bin35:$prefix/bin" < "$work/transcript"

# The shell examples of 3.6, with vsltry.
for n in 1 2 3; do
  block "$guide" "### 3.6 In a POSIX shell" $n > "$work/transcript"
  need "$(cat "$work/transcript")" "block $n of 3.6"
  transcript "3.6 ($n)" "$data" "$prefix/bin" < "$work/transcript"
done

# listdir (4.6), built with the project of 4.9 and its build-tree target.
# Before the install, the program built for the installed path finds no
# library, and listdir_here runs from the build tree; once installed,
# listdir runs from anywhere and finds the library where the install put it.
mkdir "$work/listdir" "$work/empty"
section49="### 4.9 Building against the installed package"
block "$guide" "### 4.6 Examples" 1 > "$work/listdir/listdir.c"
block "$guide" "$section49" 1 > "$work/listdir/CMakeLists.txt"
block "$guide" "$section49" 3 >> "$work/listdir/CMakeLists.txt"
need "$(cat "$work/listdir/listdir.c")" "listdir.c (4.6)"
grep -q voskar_compile_definitions "$work/listdir/CMakeLists.txt" \
  || { echo "the first block of 4.9 is not the CMake project"; exit 1; }
grep -q 'add_executable(listdir_here' "$work/listdir/CMakeLists.txt" \
  || { echo "the third block of 4.9 is not the build-tree target"; exit 1; }
cp "$work/TOOLBOX.VSD" "$work/listdir/"
cmake --no-warn-unused-cli -S "$work/listdir" -B "$work/listdir/build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$work/installed" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" >/dev/null
log=$(cmake --build "$work/listdir/build" 2>&1) \
  || { echo "the listdir project of 4.9 does not build:"; echo "$log"; exit 1; }
status=0
got=$(cd "$work/empty" && "$work/listdir/build/listdir" 2>&1) || status=$?
expected="?VSK01: Library file '$work/installed/share/listdir/TOOLBOX.VSL' not found"
if [ "$status" != 1 ] || [ "$got" != "$expected" ]; then
  echo "listdir before its install: status $status, printed:"; printf '%s\n' "$got"
  echo "--- where the guide (4.9) says:"; printf '%s\n' "$expected"
  failed=1
fi
block "$guide" "$section49" 4 > "$work/transcript"
transcript "listdir from the build tree" "$work/listdir" "$work/listdir/build" < "$work/transcript"
log=$(cmake --install "$work/listdir/build" 2>&1) \
  || { echo "the listdir project of 4.9 does not install:"; echo "$log"; exit 1; }
[ ! -e "$work/installed/bin/listdir_here" ] || { echo "listdir_here was installed"; failed=1; }
rm -rf "$work/listdir/build"
block "$guide" "### 4.6 Examples" 2 > "$work/transcript"
transcript listdir "$work/empty" "$work/installed/bin" < "$work/transcript"

# The usage text of 5.3, with vsltry --usage.
block "$guide" "### 5.3 Usage texts" 2 > "$work/transcript"
need "$(cat "$work/transcript")" "the vsltry --usage example of 5.3"
transcript "usage text" "$data" "$prefix/bin" < "$work/transcript"

# greet (4.7), a definition in code.
block "$guide" "### 4.7 A definition in code" 1 > "$work/greet.c"
compile "$work/bin47/greet" "$work/greet.c"
block "$guide" "### 4.7 A definition in code" 2 > "$work/transcript"
transcript greet "$data" "$work/bin47" < "$work/transcript"

# The C++ program of 4.6, the dircheck program of 4.10 and print.cpp of
# 4.11 load TOOLBOX.VSL from the current directory.
block "$guide" "### 4.6 Examples" 3 > "$work/print46.cpp"
compile "$work/bin46/print" "$work/print46.cpp"
block "$guide" "### 4.6 Examples" 4 > "$work/transcript"
transcript "print (4.6)" "$data" "$work/bin46" < "$work/transcript"

block "$guide" "### 4.10 The returning calls" 2 > "$work/dircheck.c"
compile "$work/bin410/dircheck" "$work/dircheck.c"
block "$guide" "### 4.10 The returning calls" 3 > "$work/transcript"
transcript dircheck "$data" "$work/bin410" < "$work/transcript"

block "$guide" "### 4.11 The C++ header" 2 > "$work/print.cpp"
compile "$work/bin411/print" "$work/print.cpp"
block "$guide" "### 4.11 The C++ header" 3 > "$work/transcript"
transcript "print (4.11)" "$data" "$work/bin411" < "$work/transcript"

# calc (4.13), a program of several commands: the guide's source and
# program are the shipped example's, built with its definitions embedded
# as voskar_embed_definitions embeds them, and run as the guide shows.
section413="### 4.13 Programs of several commands"
mkdir "$work/calc"
block "$guide" "$section413" 2 > "$work/calc/CALC.VSD"
block "$guide" "$section413" 3 > "$work/calc/calc.c"
cmp -s "$work/calc/CALC.VSD" "$source/examples/calc/CALC.VSD" \
  || { echo "the guide's CALC.VSD (4.13) is not examples/calc/CALC.VSD"; exit 1; }
cmp -s "$work/calc/calc.c" "$source/examples/calc/calc.c" \
  || { echo "the guide's calc.c (4.13) is not examples/calc/calc.c"; exit 1; }
(cd "$work/calc" && "$prefix/bin/vsdc" CALC 2>/dev/null) >/dev/null || { echo "CALC.VSD does not compile"; exit 1; }
cmake -DLIBRARY="$work/calc/CALC.VSL" -DOUTPUT="$work/calc/calc_vsl.c" -DNAME=calc \
  -DHEADER="$work/calc/calc_vsl.h" -DSOURCE=CALC.VSD \
  -P "$(ls -d "$prefix"/lib*/cmake/voskar | head -n 1)/voskarEmbedLibrary.cmake"
mkdir "$work/bin413"
# shellcheck disable=SC2046,SC2086
$cc $flags -I"$work/calc" -o "$work/bin413/calc" "$work/calc/calc.c" "$work/calc/calc_vsl.c" \
  $(pkg-config --cflags --libs voskar) || { echo "calc.c from the documents does not compile"; exit 1; }
block "$guide" "$section413" 4 > "$work/transcript"
transcript "calc (4.13)" "$work/calc" "$work/bin413" < "$work/transcript"

# copy (4.12), which looks at /HELP before anything is asked.
block "$guide" "### 4.12 Acting on errors" 2 > "$work/copy.c"
compile "$work/bin412/copy" "$work/copy.c"
block "$guide" "### 4.12 Acting on errors" 3 > "$work/transcript"
transcript "copy (4.12)" "$data" "$work/bin412" < "$work/transcript"

# vsltry's examples (5.1); vsldump's (5.2) over the library its own output
# compiles to.
block "$guide" "### 5.1 vsltry" 3 > "$work/transcript"
need "$(cat "$work/transcript")" "the vsltry examples of 5.1"
transcript vsltry "$data" "$prefix/bin" < "$work/transcript"
block "$guide" "### 5.1 vsltry" 5 > "$work/transcript"
need "$(cat "$work/transcript")" "the vsltry --verb examples of 5.1"
transcript "vsltry --verb" "$data" "$prefix/bin" < "$work/transcript"
block "$guide" "### 5.2 vsldump" 2 > "$work/transcript"
sed 1d "$work/transcript" > "$data/SHOW.VSD"
(cd "$data" && "$prefix/bin/vsdc" SHOW 2>/dev/null) || { echo "the dump of 5.2 does not compile"; exit 1; }
transcript vsldump "$data" "$prefix/bin" < "$work/transcript"

# The worked example of 5.5: the old and the new source, compared.
mkdir "$work/compare"
block "$guide" "### 5.5 Keeping old command lines working" 2 > "$work/compare/APP.VSD"
(cd "$work/compare" && "$prefix/bin/vsdc" APP 2>/dev/null && mv APP.VSL APP-1.0.VSL) \
  || { echo "the old source of 5.5 does not compile"; exit 1; }
block "$guide" "### 5.5 Keeping old command lines working" 3 > "$work/compare/APP.VSD"
(cd "$work/compare" && "$prefix/bin/vsdc" APP 2>/dev/null) || { echo "the new source of 5.5 does not compile"; exit 1; }
block "$guide" "### 5.5 Keeping old command lines working" 4 > "$work/transcript"
need "$(cat "$work/transcript")" "the vsldump --compare example of 5.5"
transcript "vsldump --compare" "$work/compare" "$prefix/bin" < "$work/transcript"

# The README's quick start: a C and a C++ client, each with its transcript,
# run where the program and APP.VSL lie.
mkdir -p "$work/readme/c" "$work/readme/cxx"
block "$readme" "## Quick start" 1 > "$work/readme/APP.VSD"
block "$readme" "## Quick start" 2 > "$work/readme/app.c"
block "$readme" "## Quick start" 4 > "$work/readme/app.cpp"
need "$(cat "$work/readme/app.cpp")" "the README's C++ client"
(cd "$work/readme" && "$prefix/bin/vsdc" APP 2>/dev/null) || { echo "the README's APP.VSD does not compile"; exit 1; }
cp "$work/readme/APP.VSL" "$work/readme/c/"
cp "$work/readme/APP.VSL" "$work/readme/cxx/"
compile "$work/readme/c/app" "$work/readme/app.c"
block "$readme" "## Quick start" 3 > "$work/transcript"
transcript "README C client" "$work/readme/c" "$work/readme/c" < "$work/transcript"
compile "$work/readme/cxx/app" "$work/readme/app.cpp"
block "$readme" "## Quick start" 5 > "$work/transcript"
transcript "README C++ client" "$work/readme/cxx" "$work/readme/cxx" < "$work/transcript"

[ "$failed" = 0 ] || exit 1
echo "documents ok"
