#!/bin/sh
# Installs the build tree into a temporary prefix and builds a client whose
# definitions carry COMPATIBLE_WITH, with compiled and with embedded
# definitions: a compatible change builds, a breaking one fails the build
# (again on the next build) showing the finding with the source's path,
# an old library that cannot be read fails it with the loader's message,
# and COMPATIBLE_WITH that does not name one library per source stops the
# configuration.
#   compatible.sh BUILD_DIR SOURCE_DIR C_COMPILER
set -eu
build=$1 source=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
ls "$prefix"/lib*/cmake/voskar/voskarCompare.cmake >/dev/null 2>&1 \
  || { echo "not installed: voskarCompare.cmake"; exit 1; }

# The library as it shipped.
mkdir "$work/old"
printf ':APP\n$P1\n/OUTPUT\n/VERBOSE;NEGATABLE\n' > "$work/old/APP.VSD"
(cd "$work/old" && "$prefix/bin/vsdc" APP 2>/dev/null) >"$work/old/report"
[ -s "$work/old/report" ] && { echo "vsdc reported on the old definitions:"; cat "$work/old/report"; exit 1; }
old=$work/old/APP.VSL

compatible=':APP\n$P1\n/OUTPUT\n/VERBOSE;NEGATABLE\n/QUIET\n:NEWFUNC\n'
breaking=':APP\n$P1\n/OUTPUT\n/OUTLINE\n/VERBOSE;NEGATABLE\n'
finding='APP.VSD: error: APP: /O /OU /OUT (OUTPUT) now ambiguous with OUTLINE'

# configure SOURCE BINARY [CMAKE ARGUMENT ...]: the client against the prefix.
configure() {
  src=$1 bin=$2
  shift 2
  cmake --no-warn-unused-cli -S "$src" -B "$bin" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" "$@"
}

for step in compile embed; do
  project=$work/project-$step bin=$work/build-$step
  cp -R "$source/tests/install/compatible" "$project"
  printf "$compatible" > "$project/APP.VSD"
  configure "$project" "$bin" -DSTEP=$step -DOLD="$old" >/dev/null
  log=$(cmake --build "$bin" 2>&1) || { echo "$step: a compatible change failed the build:"; echo "$log"; exit 1; }

  sleep 1
  printf "$breaking" > "$project/APP.VSD"
  for attempt in first second; do
    if log=$(cmake --build "$bin" 2>&1); then
      echo "$step: the $attempt build of a breaking change passed:"; echo "$log"; exit 1
    fi
    case $log in
      *"$project/$finding"*) ;;
      *) echo "$step: the $attempt build log does not show '$project/$finding':"; echo "$log"; exit 1 ;;
    esac
  done

  sleep 1
  printf "$compatible" > "$project/APP.VSD"
  log=$(cmake --build "$bin" 2>&1) || { echo "$step: the change undone still fails:"; echo "$log"; exit 1; }
done

# An old library that cannot be read fails the build with the loader's message.
head -c 100 "$old" > "$work/old/CUT.VSL"
configure "$work/project-compile" "$work/build-cut" -DSTEP=compile -DOLD="$work/old/CUT.VSL" >/dev/null
if log=$(cmake --build "$work/build-cut" 2>&1); then
  echo "a damaged old library passed the check:"; echo "$log"; exit 1
fi
message="APP.VSD: error: ?VSK04: Library file '$work/old/CUT.VSL' is damaged"
case $log in
  *"$work/project-compile/$message"*) ;;
  *) echo "the build against a damaged old library does not show '$message':"; echo "$log"; exit 1 ;;
esac

# With VERBS the command words are checked too: a command added beside
# another breaks the abbreviation they shared, which the switches' check
# alone lets pass.
mkdir "$work/old-verbs"
printf ':APP\n/OUTPUT\n:SHOW\n:SET\n' > "$work/old-verbs/APP.VSD"
(cd "$work/old-verbs" && "$prefix/bin/vsdc" APP 2>/dev/null) >/dev/null
shift_added=':APP\n/OUTPUT\n:SHOW\n:SET\n:SHIFT\n'
verb_finding='APP.VSD: error: SH (SHOW) now ambiguous with SHIFT'
for step in verbs verbs-embed; do
  project=$work/project-$step
  cp -R "$source/tests/install/compatible" "$project"
  printf "$shift_added" > "$project/APP.VSD"
  configure "$project" "$work/build-$step" -DSTEP=$step -DOLD="$work/old-verbs/APP.VSL" >/dev/null
  if log=$(cmake --build "$work/build-$step" 2>&1); then
    echo "$step: an added command that breaks a word passed:"; echo "$log"; exit 1
  fi
  case $log in
    *"$project/$verb_finding"*) ;;
    *) echo "$step: the build log does not show '$project/$verb_finding':"; echo "$log"; exit 1 ;;
  esac
done
configure "$work/project-verbs" "$work/build-no-verbs" -DSTEP=compile \
  -DOLD="$work/old-verbs/APP.VSL" >/dev/null
log=$(cmake --build "$work/build-no-verbs" 2>&1) \
  || { echo "without VERBS an added command failed the build:"; echo "$log"; exit 1; }

# One old library per source.
if log=$(configure "$work/project-compile" "$work/build-count" -DSTEP=compile \
           -DOLD="$old;$old" 2>&1); then
  echo "two old libraries for one source were accepted:"; echo "$log"; exit 1
fi
case $log in
  *"COMPATIBLE_WITH names 2 libraries for 1"*) ;;
  *) echo "the configuration with two old libraries said:"; echo "$log"; exit 1 ;;
esac
