#!/usr/bin/env bash
# Window scroll bars on a real X server under openbox: e2eform --scroll shows a
# form whose content is taller than its client area, and a scroll box. A click
# on the box's down arrow scrolls the box; clicks on the form's arrows and a drag
# of its vertical thumb scroll the form. The program prints every new position
# (VPOS=, BOXVPOS=), which is what is checked.
#
#   bash scrollbars_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: scrollbars_test.sh <build-dir>}
e2eform="$build/apps/e2eform"
[ -x "$e2eform" ] || qx_skip "e2eform is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

# Leaks are the unit tests' business; here only what the display shows counts.
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$e2eform" --scroll >"$dir/e2eform.out" 2>"$dir/e2eform.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/last.png" || true
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/e2eform.out" "$dir/e2eform.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e scrolling") || diagnose "the scrolling form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || diagnose "window is ${w}x${h}, too small for a 400x300 client area"

# The form draws its own frame around the 400x300 area its client and bars share:
# equal borders left, right and below, the caption bar above. The vertical bar
# is the area's right edge, `bar` pixels wide, with square arrows at both ends.
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))
bar=16

# The last position the program printed under a name (0 before any).
last() { { grep "^$1=" "$dir/e2eform.out" || echo "$1=0"; } | tail -n 1 | cut -d= -f2; }
# Waits until the last position under name $1 satisfies the awk condition $2 (on p).
wait_position() {
  local tries=100
  while [ $tries -gt 0 ]; do
    awk -v p="$(last "$1")" "BEGIN { exit !($2) }" && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  diagnose "$1 is $(last "$1"), expected p satisfying $2"
}

# Waits for the form to be painted: the bar's arrows show over the grey face.
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || true

# The box (220,8 150x150, no border) has its own vertical bar: its down arrow scrolls it.
box_bar_x=$((cx + 220 + 150 - bar / 2))
xdotool mousemove "$box_bar_x" $((cy + 8 + 150 - bar / 2)) click 1
wait_position BOXVPOS "p >= 8"
[ "$(last VPOS)" = 0 ] || diagnose "the box's arrow scrolled the form to $(last VPOS)"

# The form's down arrow: one line (Increment 8) or more if the press repeated.
bar_x=$((cx + 400 - bar / 2))
xdotool mousemove "$bar_x" $((cy + 300 - bar / 2)) click 1
wait_position VPOS "p >= 8"
before=$(last VPOS)

# Dragging the thumb 100 pixels down scrolls far more than a line: the content
# is four times the client's height.
thumb_y=$((cy + bar + 10))
xdotool mousemove "$bar_x" "$thumb_y" mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove "$bar_x" $((thumb_y + step * 20))
  sleep 0.05
done
xdotool mouseup 1
wait_position VPOS "p > $before + 100"
dragged=$(last VPOS)

# The up arrow scrolls back a line.
xdotool mousemove "$bar_x" $((cy + bar / 2)) click 1
wait_position VPOS "p < $dragged && p >= $dragged - 40"

qx_close_window "$win" "$app" || diagnose "the program $QX_CLOSE_ERROR"
echo "e2e: scrollbars_test passed (box $(last BOXVPOS), form $before -> $dragged -> $(last VPOS))"
