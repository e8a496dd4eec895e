#!/bin/sh
# Runs every unit test binary once more, all its tests in one process in a
# shuffled order, beside the usual one-process-per-test run: a test that
# leans on what an earlier test left behind fails here. Both the plain and
# the sanitizer builds are run when present (make test, make test-asan).
# The seed is printed; SHUFFLE_SEED=N replays that order.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
seed=${SHUFFLE_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 99999 + 1 ))}

# The tests run in an empty directory of their own: they may write only
# into temporary directories, so anything left there is a fault.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd"

status=0
ran=0
for build in ${SHUFFLE_BUILDS:-build/test build/asan}; do
  [ -d "$root/$build/tests" ] || continue
  for bin in $(find "$root/$build/tests" -maxdepth 2 -type f -name '*_tests' -perm -u+x | sort); do
    ran=$((ran + 1))
    log=$work/$(echo "$build" | tr '/' '_')_$(basename "$bin").log
    echo "shuffle: $build/$(basename "$bin") --gtest_shuffle --gtest_random_seed=$seed"
    if (cd "$work/cwd" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$bin" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) >"$log" 2>&1; then
      grep -E '^\[  PASSED  \]' "$log" || true
    else
      tail -n 60 "$log" >&2
      echo "shuffle: $(basename "$bin") failed in the order of seed $seed" \
           "(SHUFFLE_SEED=$seed sh .ci/steps/shuffle.sh replays it)" >&2
      status=1
    fi
  done
done
if [ "$ran" -eq 0 ]; then
  echo "shuffle: no unit test binary found (run make test first)" >&2
  exit 1
fi
if [ -n "$(ls -A "$work/cwd")" ]; then
  echo "shuffle: the tests wrote outside their temporary directories:" >&2
  ls -A "$work/cwd" >&2
  status=1
fi
exit $status
