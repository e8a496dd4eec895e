#!/bin/sh
# Fuzzes the edit-file compiler, the savefile reader and the preference-file
# reader: builds tests/fuzz with clang and libFuzzer (address and
# undefined-behaviour sanitizers), makes seed corpora (the fixture edit files,
# savefiles the headless harness writes, the shipped preference files), and
# runs each target for a bounded time. FUZZ_SECONDS (default 30) sets the
# time per target; the game build of make test (build/test) makes the seeds.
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

# Savefiles of a few short games, and the data tree the game targets read.
game=${FUZZ_GAME:-$root/build/test/duskdelve}
mkdir -p "$work/save" "$work/pref" "$work/scratch"
if [ ! -x "$game" ]; then make test >/dev/null; fi
cp -R "$(dirname "$game")/lib" "$work/lib"
printf 'a\na\na\n\\r\nTester\\r\n\\r\n^S\n' > "$work/birth.keys"
printf 'a\na\na\n\\r\nTester\\r\n\\r\n4\n4\n2\n2\ni\n\\e\n^S\n' > "$work/walk.keys"
for seed in 7 8 9; do
  for keys in birth walk; do
    rm -f "$work/lib/save/Tester"
    "$game" --headless --lib "$work/lib" --new --seed "$seed" --keys "$work/$keys.keys" --screen /dev/null
    cp "$work/lib/save/Tester" "$work/save/$seed-$keys"
  done
done
cp "$work/lib/pref/"*.prf "$work/pref/"
export DUSKDELVE_FUZZ_LIB="$work/lib" DUSKDELVE_FUZZ_SCRATCH="$work/scratch"

status=0
for target in edit_parser_fuzz:parser raw_cache_fuzz:cache save_reader_fuzz:save pref_reader_fuzz:pref; do
  name=${target%%:*}
  corpus=$work/${target#*:}
  echo "fuzz: $name for ${seconds}s"
  max_len=4096
  [ "$name" = save_reader_fuzz ] && max_len=65536
  if ! "$build/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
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
