#!/bin/sh
# Installs the build tree into a temporary prefix and builds a client whose
# definition vsldump --check warns about, with compiled and with embedded
# definitions: the build shows each warning as "SOURCE:LINE: warning:" and
# passes; with STRICT it fails, again on the next build, and passes once
# the source is mended.
#   check.sh BUILD_DIR SOURCE_DIR C_COMPILER
set -eu
build=$1 source=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
ls "$prefix"/lib*/cmake/voskar/voskarCheck.cmake >/dev/null 2>&1 \
  || { echo "not installed: voskarCheck.cmake"; exit 1; }

# /OUT can never be selected beside /OUTPUT; /NOTIFY is read as NO + TIFY;
# the DEFAULT's quote is never closed.
warned=':APP\n$P1\n/OUT\n/OUTPUT;VALUE\n/NOTIFY\n/LEVEL;VALUE;DEFAULT="6    ! the level\n'
mended=':APP\n$P1\n/OUTPUT;VALUE\n/TELL\n/LEVEL;VALUE;DEFAULT="6"    ! the level\n'
warnings="APP.VSD:3: warning: switch /OUT can never be selected: every abbreviation of it also abbreviates OUTPUT (line 4)
APP.VSD:5: warning: switch /NOTIFY can be selected only as /N: a typed NOTIFY is the negation of TIFY
APP.VSD:6: warning: a quoted text runs to the end of the line without its closing quote"

# shows LOG WHAT: fails unless the log holds every warning, with the
# project's path before it.
shows() {
  echo "$warnings" | while IFS= read -r line; do
    case $1 in
      *"$project/$line"*) ;;
      *) echo "$2: the build log does not show '$project/$line':"; echo "$1"; exit 1 ;;
    esac
  done
}

for step in compile embed; do
  project=$work/project-$step
  cp -R "$source/tests/install/checked" "$project"
  printf "$warned" > "$project/APP.VSD"

  bin=$work/build-$step
  cmake --no-warn-unused-cli -S "$project" -B "$bin" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DSTEP=$step -DSTRICT=OFF >/dev/null
  log=$(cmake --build "$bin" 2>&1) || { echo "$step: warnings failed the build:"; echo "$log"; exit 1; }
  shows "$log" "$step"

  strict=$work/strict-$step
  cmake --no-warn-unused-cli -S "$project" -B "$strict" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DSTEP=$step -DSTRICT=ON >/dev/null
  for attempt in first second; do
    if log=$(cmake --build "$strict" 2>&1); then
      echo "$step: the $attempt STRICT build with warnings passed:"; echo "$log"; exit 1
    fi
    shows "$log" "$step STRICT"
  done

  sleep 1
  printf "$mended" > "$project/APP.VSD"
  log=$(cmake --build "$strict" 2>&1) || { echo "$step: the mended source still fails:"; echo "$log"; exit 1; }
  case $log in
    *warning*) echo "$step: the mended source still warns:"; echo "$log"; exit 1 ;;
  esac
done
