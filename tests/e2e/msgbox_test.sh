#!/usr/bin/env bash
# The skinned message box on a real X server under openbox: `gallery --msgbox`
# shows one box and prints its result. Enter gives the default button's
# result, Esc the cancel button's, the drawn close button 2, a click on a
# button that button's; Ctrl+C puts the caption and the text on the clipboard
# (read back with xclip while the box is open); the check box's state comes
# back as CHECKED.
#
#   bash msgbox_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: msgbox_test.sh <build-dir>}
gallery="$build/apps/gallery"
[ -x "$gallery" ] || qx_skip "the gallery is not built in $build"
qx_need xclip

qx_e2e_start
dir=$(qx_tmp)
app=""

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/box.err" >&2 || true
  qx_fail "$*"
}

# open CAPTION ICON BUTTONS [--check]: starts a box, waits for its window; sets $win and $app.
open_box() {
  local caption=$1 icon=$2 buttons=$3
  shift 3
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$gallery" --msgbox "$caption" "Hello from the box" "$icon" "$buttons" "$@" \
    </dev/null >"$dir/box.out" 2>"$dir/box.err" &
  app=$!
  QX_E2E_PIDS+=("$app")
  win=$(qx_find_window "$caption") || diagnose "the box \"$caption\" did not appear"
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  # The first paint is in once the window shows something other than black.
  sleep 0.5
}

# expect LINE: waits for the program to end and checks what it printed.
expect_result() {
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && diagnose "the box did not close (expected $1)"
  wait "$app" || status=$?
  [ "$status" = 0 ] || diagnose "the gallery exited with status $status"
  grep -qx "$1" "$dir/box.out" || diagnose "printed \"$(cat "$dir/box.out")\", expected \"$1\""
}

# Keys: Enter is the default button (OK, Yes), Esc the cancel button (Cancel, No).
while IFS='|' read -r caption buttons key result; do
  open_box "$caption" warning "$buttons"
  xdotool key "$key"
  expect_result "$result CHECKED=0"
done <<'CASES'
Enter on OK Cancel|ok,cancel|Return|RESULT=1
Esc on OK Cancel|ok,cancel|Escape|RESULT=2
Enter on Yes No|yes,no|Return|RESULT=6
Esc on Yes No|yes,no|Escape|RESULT=7
Enter on Abort Retry Ignore|abort,retry,ignore|Return|RESULT=4
CASES

# Ctrl+C while the box is open; the selection lives as long as the box.
open_box "Copy box" information ok
xdotool key ctrl+c
text=""
for _ in $(seq 1 50); do
  text=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$text" = $'Copy box\nHello from the box' ] && break
  sleep 0.1
done
[ "$text" = $'Copy box\nHello from the box' ] || diagnose "the clipboard holds \"$text\""
xdotool key Return
expect_result "RESULT=1 CHECKED=0"

# Clicks. The box's window is its drawn frame (2 pixels wide) around the
# client area; the bottom panel is the last 35 pixels, its 70 x 27 buttons
# 5 pixels from its top and, with the check box, 8 pixels from the right.
click_in() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }

open_box "Click box" confirmation yes,no --check
read -r x y w h < <(qx_window_geometry "$win")
qx_screenshot "$dir/click-box.png"
# The check box at the panel's left, then "No" (the right-most button).
click_in $((x + 2 + 5 + 8)) $((y + h - 2 - 35 / 2))
click_in $((x + w - 2 - 8 - 35)) $((y + h - 2 - 35 + 5 + 13))
expect_result "RESULT=7 CHECKED=1"

# The drawn close button (18 x 18, 22 pixels from the right edge, 4 from the top).
open_box "Close box" error ok,cancel
read -r x y w h < <(qx_window_geometry "$win")
click_in $((x + w - 22 + 9)) $((y + 4 + 9))
expect_result "RESULT=2 CHECKED=0"

echo "e2e: msgbox_test passed"
