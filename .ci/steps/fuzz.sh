#!/bin/sh
# Fuzzes the edit-file compiler: builds tests/fuzz with clang and libFuzzer
# (address and undefined-behaviour sanitizers), makes seed corpora from the
# fixture edit files, and runs each target for a bounded time.
# FUZZ_SECONDS (default 30) sets the time per target.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-30}

CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fixtures" "$work/parser" "$work/cache"
for f in "$root"/tests/fixtures/edit/*.txt; do
  iconv -f UTF-8 -t CP932 "$f" > "$work/fixtures/$(basename "$f")"
done
"$build/make_seeds" "$work/fixtures" "$work/parser" "$work/cache"

status=0
for target in edit_parser_fuzz:parser raw_cache_fuzz:cache; do
  name=${target%%:*}
  corpus=$work/${target#*:}
  echo "fuzz: $name for ${seconds}s"
  if ! "$build/$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "$corpus" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -f "$crash" ] || continue
      mkdir -p "$root/build/fuzz-artifacts"
      cp "$crash" "$root/build/fuzz-artifacts/"
      echo "fuzz: kept $(basename "$crash") in build/fuzz-artifacts" >&2
    done
    status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$work/$name.log" | tail -n 2
  fi
done
exit $status
