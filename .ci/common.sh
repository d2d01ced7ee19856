# common.sh - what every CI stage shares, sourced by each .ci/<stage>: strict
# shell options, the checkout as the working directory, the number of jobs,
# and installing missing Debian packages.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc 2>/dev/null || echo 2)
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"

# ci_install PACKAGE...: installs the Debian packages given, without questions.
ci_install() {
  [ $# -gt 0 ] || return 0
  echo "installing: $*"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}

# ci_base_packages: what every build needs (a C and C++ compiler, CMake,
# pkg-config, GoogleTest; man, with which the install test looks up every
# installed page), installed when missing.
ci_base_packages() {
  local need=()
  command -v cmake >/dev/null || need+=(cmake)
  command -v g++ >/dev/null || need+=(g++)
  command -v pkg-config >/dev/null || need+=(pkg-config)
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  man --version >/dev/null 2>&1 || need+=(man-db)   # the install test looks pages up
  ci_install "${need[@]}"
}

# ci_gtest_shards SHARDS BINARY...: runs each GoogleTest program in SHARDS
# shards, $jobs at a time, one process per shard instead of one per test
# (disabled tests too, as ctest runs them); shows the log of every shard
# that fails and fails when any does.
ci_gtest_shards() {
  local shards=$1; shift
  local logs; logs=$(mktemp -d)
  local binary index
  for binary in "$@"; do
    for ((index = 0; index < shards; ++index)); do
      printf '%s %s\n' "$binary" "$index"
    done
  done | SHARDS=$shards LOGS=$logs xargs -P "$jobs" -L 1 sh -c '
    log="$LOGS/$(basename "$0").$1.log"
    if GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=$1 "$0" --gtest_brief=1 \
         --gtest_also_run_disabled_tests >"$log" 2>&1; then
      echo "$(basename "$0") shard $1 of $SHARDS: $(grep -h "^\[  PASSED  \]" "$log" || echo done)"
    else
      echo "$(basename "$0") shard $1 of $SHARDS failed:"; tail -n 200 "$log"; touch "$LOGS/failed"
    fi'
  local failed=0
  [ ! -e "$logs/failed" ] || failed=1
  rm -rf "$logs"
  return $failed
}

# ci_suite BUILD_DIR: every test of a build: the GoogleTest programs whose
# tests ctest lists under the label gtest run whole, in shards; ctest runs
# the others.
ci_suite() {
  local programs
  programs=$(ctest --test-dir "$1" -N -V -L gtest |
             sed -n 's/^[0-9]*: Test command: \([^ ]*\) .*/\1/p' | sort -u)
  [ -n "$programs" ] || { echo "ci_suite: no GoogleTest programs in $1"; return 1; }
  ctest --test-dir "$1" --output-on-failure -j"$jobs" --label-exclude gtest
  # shellcheck disable=SC2086 # one program a word
  ci_gtest_shards $((jobs * 4)) $programs
}
