#!/usr/bin/env bash
# A 100,000-node virtual string tree on a real X server under openbox:
# e2ewidgets --tree shows it filling a 400x300 client area (rows of 18 pixels)
# and prints TOP=<index of the top row> after each scroll and at close. Ten
# wheel notches (button 5) scroll ten times three rows, so node 30 comes to
# the top.
#
#   bash widgets_tree_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: widgets_tree_test.sh <build-dir>}
app_bin="$build/apps/e2ewidgets"
[ -x "$app_bin" ] || qx_skip "e2ewidgets is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

# Leaks are the unit tests' business; here only what the display shows counts.
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app_bin" --tree >"$dir/tree.out" 2>"$dir/tree.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/last.png" || true
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/tree.out" "$dir/tree.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e tree") || diagnose "the tree form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || diagnose "window is ${w}x${h}, too small for a 400x300 client area"

# The last top row the program printed (0 before any scroll).
last_top() { { grep "^TOP=" "$dir/tree.out" || echo "TOP=0"; } | tail -n 1 | cut -d= -f2; }

sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.2
for _ in 1 2 3 4 5 6 7 8 9 10; do
  xdotool click 5
  sleep 0.05
done

expected=30
tries=100
while [ $tries -gt 0 ] && [ "$(last_top)" != "$expected" ]; do
  tries=$((tries - 1))
  sleep 0.1
done
[ "$(last_top)" = "$expected" ] || diagnose "the top row is $(last_top) after ten notches, expected $expected"

qx_close_window "$win" "$app" || diagnose "the program $QX_CLOSE_ERROR"
[ "$(last_top)" = "$expected" ] || diagnose "the top row at close is $(last_top), expected $expected"
echo "e2e: widgets_tree_test passed (top row $(last_top) after ten notches)"
