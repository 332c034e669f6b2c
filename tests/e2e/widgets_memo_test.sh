#!/usr/bin/env bash
# The memo on a real X server under openbox: two lines typed with xdotool
# reach it, Ctrl+A and Ctrl+C put both on the X clipboard (read back with
# xclip), Ctrl+Z takes back the typing of the second line, and the close
# ends the program, which prints the memo's text.
#
#   bash widgets_memo_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: widgets_memo_test.sh <build-dir>}
app_bin="$build/apps/e2ewidgets"
[ -x "$app_bin" ] || qx_skip "e2ewidgets is not built in $build"
qx_need xdotool xclip

qx_e2e_start
dir=$(qx_tmp)

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app_bin" --memo >"$dir/memo.out" 2>"$dir/memo.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/shot.png" || true
  qx_log "files kept in $dir (screenshot, program output)"
  cat "$dir/memo.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e memo") || diagnose "the memo form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || diagnose "window is ${w}x${h}, too small for a 400x300 client area"
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))

# A click in the memo (8,8 384x200) gives it the focus, then two lines are typed.
xdotool mousemove $((cx + 100)) $((cy + 100)) click 1
sleep 0.3
xdotool type --delay 30 "first line"
xdotool key Return
xdotool type --delay 30 "second line"
sleep 0.3

# The break may reach other programs as CR LF or LF alone.
clipboard_is() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r')" = "$1" ]; }
expected=$(printf 'first line\nsecond line')
xdotool key ctrl+a ctrl+c
qx_wait_for clipboard_is "$expected" ||
  diagnose "the clipboard holds '$(timeout 5 xclip -o -selection clipboard 2>&1 | od -c | head -3)', expected both lines"

# Undo takes back the second line's typing: the first line and its break stay.
xdotool key ctrl+z
sleep 0.3

qx_close_window "$win" "$app" || diagnose "e2ewidgets $QX_CLOSE_ERROR"
grep -qx 'MEMO=first line\\r\\n' "$dir/memo.out" ||
  diagnose "e2ewidgets printed '$(cat "$dir/memo.out")', expected MEMO=first line\\r\\n"
echo "e2e: widgets_memo_test passed"
