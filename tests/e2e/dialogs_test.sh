#!/usr/bin/env bash
# The standard dialogs on a real X server under openbox, answered by keys as a
# user would: a message box (an arrow and Return give No, Escape gives Cancel,
# the letter y gives Yes) and the colour dialog (an arrow and Return take the
# next basic colour, Escape cancels, and in the full dialog Tab reaches the Red
# field, where a typed value is taken).
#
#   bash dialogs_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: dialogs_test.sh <build-dir>}
app="$build/apps/e2edialogs"
[ -x "$app" ] || qx_skip "e2edialogs is not built in $build"

qx_e2e_start
dir=$(qx_tmp)

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/failure.png" 2>/dev/null || true
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir"/*.err >&2 2>/dev/null || true
  qx_fail "$*"
}

# Runs e2edialogs with $2.. as arguments, waits for the window titled $1, sends
# the xdotool keys in KEYS to it and checks that the program printed $EXPECT.
run() {
  local title=$1 out pid win
  shift
  out="$dir/run$RANDOM"
  # Leaks are the unit tests' business; here only what the user sees counts.
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app" "$@" >"$out.out" 2>"$out.err" &
  pid=$!
  QX_E2E_PIDS+=("$pid")
  win=$(qx_find_window "$title") || diagnose "the window \"$title\" did not appear ($*)"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" || true
  sleep 0.3
  qx_screenshot "$out.png"
  local key
  for key in $KEYS; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
  local tries=100
  while kill -0 "$pid" 2>/dev/null && [ $tries -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  kill -0 "$pid" 2>/dev/null && diagnose "the dialog is still open after the keys \"$KEYS\" ($*)"
  wait "$pid" || diagnose "e2edialogs $* failed"
  grep -qx "$EXPECT" "$out.out" || diagnose "e2edialogs $* with keys \"$KEYS\" printed '$(cat "$out.out")', expected '$EXPECT'"
  qx_log "e2edialogs $* with keys \"$KEYS\": $EXPECT"
}

# Message box: Yes, No, Cancel with Yes the default.
KEYS="Right Return" EXPECT="RESULT=7" run "QxSkin e2e message" message
KEYS="Escape" EXPECT="RESULT=2" run "QxSkin e2e message" message
KEYS="y" EXPECT="RESULT=6" run "QxSkin e2e message" message

# Colour dialog starting from red, the basic colours focused: the next colour is yellow.
KEYS="Right Return" EXPECT="CONFIRMED=1 COLOR=FFFF00" run "Color" color
KEYS="Right Escape" EXPECT="CONFIRMED=0 COLOR=FF0000" run "Color" color
# Full: basic, custom, OK, Cancel, Hue, Sat, Lum, then Red takes 128.
KEYS="Tab Tab Tab Tab Tab Tab Tab 1 2 8 Return" EXPECT="CONFIRMED=1 COLOR=800000" run "Color" color --full
