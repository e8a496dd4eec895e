#!/bin/sh
# Runs one scenario script through the headless harness and compares what it
# wrote with NAME.expected beside it. The data tree is copied into a temporary
# directory so the run cannot change the build's tree; the copy keeps the
# files' times, so each raw cache is as current as it is in the build's tree.
#
# In the script: a first line "#! ARGS" gives extra command-line options;
# "#status N" the exit status expected (default 0); "#stderr" appends the
# standard error output to what is compared; "#edit NAME SOURCE" replaces the
# edit file NAME of the copied data tree with SOURCE (a UTF-8 file, relative
# to the script's directory) and drops its cache; "#save NAME SOURCE" puts
# the file SOURCE into the copied save directory as NAME.
# NAME.expected is either the whole output, or, when its first line is
# "#partial", lines that must all appear in the output in that order.
# Set DUSKDELVE_BLESS=1 to rewrite a whole-output NAME.expected.
set -eu
game=$1
script=$2
libdir=$3
expected=${script%.keys}.expected
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -Rp "$libdir" "$tmp/lib"
sed -n 's/^#edit  *//p' "$script" | while read -r name source; do
  iconv -f UTF-8 -t CP932 "$(dirname "$script")/$source" > "$tmp/lib/edit/jp/$name"
  rm -f "$tmp/lib/data/jp/${name%.txt}.raw"
done
sed -n 's/^#save  *//p' "$script" | while read -r name source; do
  cp "$(dirname "$script")/$source" "$tmp/lib/save/$name"
done
args=$(sed -n '1s/^#! *//p' "$script")
status=0
# shellcheck disable=SC2086
"$game" --headless --lib "$tmp/lib" --keys "$script" --screen "$tmp/actual" $args 2>"$tmp/stderr" || status=$?
if grep -q '^#stderr' "$script"; then
  cat "$tmp/stderr" >> "$tmp/actual"
fi
want_status=$(sed -n 's/^#status *//p' "$script")
if [ "$status" != "${want_status:-0}" ]; then
  echo "exit status $status, expected ${want_status:-0}" >&2
  cat "$tmp/stderr" >&2
  exit 1
fi
if [ "$(head -n 1 "$expected")" = "#partial" ]; then
  # Each wanted line must be found after the previous one.
  rest="$tmp/actual"
  n=0
  tail -n +2 "$expected" | while IFS= read -r want; do
    [ -n "$want" ] || continue
    n=$((n + 1))
    line=$(grep -n -F -- "$want" "$rest" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ]; then
      echo "missing (in order): $want" >&2
      echo "--- actual output:" >&2
      cat "$tmp/actual" >&2
      exit 1
    fi
    tail -n +$((line + 1)) "$rest" > "$tmp/rest.$n"
    rest="$tmp/rest.$n"
  done
  exit $?
fi
if [ -n "${DUSKDELVE_BLESS:-}" ]; then
  cp "$tmp/actual" "$expected"
  exit 0
fi
diff -u "$expected" "$tmp/actual"
