#!/bin/sh
# first_screen.sh [-n RUNS] PATTERN -- COMMAND... [-- REFERENCE...]
# Milliseconds from launch until an 80x24 pty shows PATTERN, with the peak
# resident memory, over RUNS interleaved runs (default 21); with a reference
# command after a second "--", both are run in turn and the ratio of the
# medians is printed (COMMAND / REFERENCE), which holds on a busy machine,
# with the difference (what COMMAND adds to the reference's time).
# Needs ptyrun.py (shared/tools beside the project, or PTYRUN=path).
set -eu
runs=21
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
pattern=${1:?usage: first_screen.sh [-n RUNS] PATTERN -- COMMAND... [-- REFERENCE...]}
shift
[ "${1:-}" = "--" ] && shift
here=$(cd "$(dirname "$0")/.." && pwd)
ptyrun=${PTYRUN:-$here/../shared/tools/ptyrun.py}
[ -f "$ptyrun" ] || { echo "first_screen.sh: ptyrun.py not found (set PTYRUN)" >&2; exit 2; }
cmd=""; ref=""; in_ref=0
for a in "$@"; do
  if [ "$a" = "--" ]; then in_ref=1; continue; fi
  q=$(printf "'%s' " "$(printf '%s' "$a" | sed "s/'/'\\\\''/g")")
  if [ $in_ref = 1 ]; then ref="$ref$q"; else cmd="$cmd$q"; fi
done
# The interpreter itself, found once: a launcher in front of it (a version
# manager's shim) would otherwise run again for every measurement.
py=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) || py=python3
[ -n "$py" ] || py=python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ $i -lt "$runs" ]; do
  eval "\"\$py\" \"\$ptyrun\" first \"\$pattern\" -- $cmd" >> "$tmp/cmd" 2>/dev/null || true
  [ -n "$ref" ] && { eval "\"\$py\" \"\$ptyrun\" first \"\$pattern\" -- $ref" >> "$tmp/ref" 2>/dev/null || true; }
  i=$((i + 1))
done
median() { grep ' ok$' "$1" | cut -d' ' -f"$2" | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "nan"}'; }
c=$(median "$tmp/cmd" 1); cm=$(median "$tmp/cmd" 2)
echo "command    median ${c} ms, peak memory ${cm} kB"
if [ -n "$ref" ]; then
  r=$(median "$tmp/ref" 1); rm=$(median "$tmp/ref" 2)
  echo "reference  median ${r} ms, peak memory ${rm} kB"
  awk -v c="$c" -v r="$r" 'BEGIN { if (r > 0) printf "ratio      %.2f\ndifference %.2f ms\n", c / r, c - r }'
fi
