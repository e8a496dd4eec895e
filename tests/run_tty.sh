#!/bin/sh
# Runs the terminal front end inside a private tmux server, as a player would,
# and checks what the terminal shows. The data tree is copied first, keeping
# the files' times, so each raw cache is as current as in the build's tree.
#
# Usage: run_tty.sh GAME SCRIPT LIBDIR
# Script lines (one step each; "#" lines are comments):
#   #! ARGS           extra command-line options (first line only; @DIR is
#                     the script's directory)
#   #size WxH         the terminal's size at start (default 80x24)
#   #env NAME=VALUE   set in the game's environment (LANG, LC_ALL, ...)
#   wait TEXT         until the screen shows TEXT (fails after 30 s)
#   gone TEXT         until the screen no longer shows TEXT (fails after 30 s)
#   row N TEXT        until screen row N (from 0) shows TEXT (fails after 30 s)
#   keys ARGS...      tmux send-keys ARGS (e.g. "keys n", "keys C-r", "keys -l x")
#   resize WxH        resize the terminal
#   garble TEXT       write TEXT at row 5, column 20 straight to the terminal,
#                     behind the game's back
#   stderr TEXT       the game's standard error holds TEXT
#   signal NAME       send the game the signal (TERM, HUP ...)
#   exited            until the game has ended (fails after 30 s)
#   saved GLOB        a file matching GLOB exists in the save directory
set -eu
game=$1
script=$2
libdir=$3
tmp=$(mktemp -d)
sock="dd-tty-$$"
cleanup() {
  status=$?
  tmux -L "$sock" kill-server 2>/dev/null || true
  # Closing the terminal hangs the game up, and a living game saves before it
  # ends: let it finish (up to 5 s) so its last files do not race the removal.
  if [ -s "$tmp/pid" ]; then
    n=0
    while kill -0 "$(cat "$tmp/pid")" 2>/dev/null && [ $n -lt 100 ]; do
      sleep 0.05
      n=$((n + 1))
    done
  fi
  rm -rf "$tmp" 2>/dev/null || { sleep 0.2; rm -rf "$tmp" 2>/dev/null; } || true
  exit $status
}
trap cleanup EXIT
cp -Rp "$libdir" "$tmp/lib"

# In the options, @DIR stands for the script's directory (for files kept beside it).
args=$(sed -n '1s/^#! *//p' "$script" | sed "s|@DIR|$(cd "$(dirname "$script")" && pwd)|g")
size=$(sed -n 's/^#size  *//p' "$script" | head -n 1)
size=${size:-80x24}
envs=$(sed -n 's/^#env  *//p' "$script" | tr '\n' ' ')
cols=${size%x*}
rows=${size#*x}

# The game runs in a shell that notes its end, so "exited" can wait for it.
# The inner shell notes its process number, which the game then takes over.
cat > "$tmp/run" <<EOF
#!/bin/sh
sh -c 'echo \$\$ > "$tmp/pid"; exec env TERM=screen $envs "$game" --lib "$tmp/lib" $args 2>"$tmp/stderr"'
echo \$? > "$tmp/status"
sleep 60
EOF
chmod +x "$tmp/run"
tmux -L "$sock" -f /dev/null new-session -d -s t -x "$cols" -y "$rows" "$tmp/run"
tmux -L "$sock" set-option -t t -g window-size manual >/dev/null 2>&1 || true

screen() { tmux -L "$sock" capture-pane -p -t t; }
fail() {
  echo "$1" >&2
  echo "--- screen:" >&2
  screen >&2 || true
  if [ -s "$tmp/stderr" ]; then
    echo "--- standard error:" >&2
    cat "$tmp/stderr" >&2
  fi
  exit 1
}
until_true() { # tries a test for up to 30 s (a busy machine is slow)
  n=0
  while ! "$@"; do
    n=$((n + 1))
    [ $n -lt 600 ] || return 1
    sleep 0.05
  done
}
shows() { screen | grep -q -F -- "$1"; }
row_shows() { screen | sed -n "$(($1 + 1))p" | grep -q -F -- "$2"; }
hides() { ! shows "$1"; }
ended() { [ -f "$tmp/status" ]; }

grep -v '^#' "$script" | while IFS= read -r line; do
  [ -n "$line" ] || continue
  verb=${line%% *}
  rest=${line#"$verb"}
  rest=${rest# }
  case $verb in
    wait) until_true shows "$rest" || fail "never shown: $rest" ;;
    gone) until_true hides "$rest" || fail "still shown: $rest" ;;
    row) until_true row_shows "${rest%% *}" "${rest#* }" || fail "row ${rest%% *} never showed: ${rest#* }" ;;
    keys)
      # shellcheck disable=SC2086
      tmux -L "$sock" send-keys -t t $rest
      ;;
    resize)
      tmux -L "$sock" resize-window -t t -x "${rest%x*}" -y "${rest#*x}"
      ;;
    garble)
      tty=$(tmux -L "$sock" display-message -p -t t '#{pane_tty}')
      printf '\033[5;20H%s' "$rest" > "$tty"
      until_true shows "$rest" || fail "the garbling text never showed: $rest"
      ;;
    stderr) grep -q -F -- "$rest" "$tmp/stderr" || fail "not on standard error: $rest" ;;
    signal) kill -s "$rest" "$(cat "$tmp/pid")" ;;
    exited) until_true ended || fail "the game did not end" ;;
    saved)
      # shellcheck disable=SC2086
      ls "$tmp/lib/save/"$rest >/dev/null 2>&1 || fail "no savefile $rest in $(ls "$tmp/lib/save")"
      ;;
    *) fail "unknown step: $line" ;;
  esac
done
