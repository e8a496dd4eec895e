#!/bin/sh
# Soaks the game on the sanitizer build: the random player over as many
# seeds as fit in SOAK_SECONDS (default 210) in both key sets, with the game
# checking itself every turn and reloading its savefile between segments;
# then kill -9 during a thousand saves and two thousand damaged savefiles.
# A failing seed's key script is kept in build/soak-failures (replay it with
# the --replay line the soak prints).
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${SOAK_BUILD_DIR:-$root/build/asan}
seconds=${SOAK_SECONDS:-210}
if [ ! -x "$build/soak" ]; then
  test -f "$build/build.ninja" || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUSKDELVE_SANITIZE=ON >/dev/null
  cmake --build "$build" --target soak >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$build/lib" "$work/lib"
failures=$root/build/soak-failures
mkdir -p "$failures"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
"$build/soak" "$work/lib" --seconds "$seconds" --seeds 1000000 --first "${SOAK_FIRST_SEED:-1}" --out "$failures" || status=1
"$build/soak" "$work/lib" --kill-saves "${SOAK_KILLS:-1000}" || status=1
"$build/soak" "$work/lib" --damage "${SOAK_DAMAGE:-2000}" --out "$failures" || status=1
exit $status
