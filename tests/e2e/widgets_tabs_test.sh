#!/usr/bin/env bash
# e2ewidgets --tabs on a real X server under openbox: Ctrl+Tab from the edit on
# the first page moves to the next page, again to the third, Ctrl+Shift+Tab
# back; clicks on the tabs choose pages; the window manager's close ends the
# program, which reports the page it closed on.
#
#   bash widgets_tabs_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: widgets_tabs_test.sh <build-dir>}
app_bin="$build/apps/e2ewidgets"
[ -x "$app_bin" ] || qx_skip "e2ewidgets is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app_bin" --tabs >"$dir/tabs.out" 2>"$dir/tabs.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (program output)"
  cat "$dir/tabs.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e tabs") || diagnose "the tabs form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || diagnose "window is ${w}x${h}, too small for a 400x300 client area"
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))

# The lines the program printed so far, joined by spaces.
printed() { tr '\n' ' ' <"$dir/tabs.out" | sed 's/ $//'; }
printed_is() { [ "$(printed)" = "$1" ]; }
expect_printed() {
  qx_wait_for printed_is "$1" || diagnose "the program printed '$(printed)', expected '$1'"
}

xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3

# Keys: forward twice, then back once.
xdotool key ctrl+Tab
expect_printed "TAB=1"
xdotool key ctrl+Tab
expect_printed "TAB=1 TAB=2"
xdotool key ctrl+shift+Tab
expect_printed "TAB=1 TAB=2 TAB=1"

# Clicks: tab i spans client x 10+80i .. 90+80i, y 10 .. 30.
xdotool mousemove $((cx + 50)) $((cy + 20)) click 1
expect_printed "TAB=1 TAB=2 TAB=1 TAB=0"
xdotool mousemove $((cx + 210)) $((cy + 20)) click 1
expect_printed "TAB=1 TAB=2 TAB=1 TAB=0 TAB=2"
# A click on the tab already chosen changes nothing.
xdotool mousemove $((cx + 212)) $((cy + 22)) click 1
sleep 0.3

qx_close_window "$win" "$app" || diagnose "e2ewidgets $QX_CLOSE_ERROR"
expect_printed "TAB=1 TAB=2 TAB=1 TAB=0 TAB=2 PAGE=2"
echo "e2e: widgets_tabs_test passed"
