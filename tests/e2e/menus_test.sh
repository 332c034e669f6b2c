#!/usr/bin/env bash
# Popup menus on a real X server under openbox: e2eform's panel menu opens on a
# right click, a submenu opens when the pointer rests on its item, a click and the
# keys choose (the program prints CHOSEN=<caption>), and Esc and a click outside
# close it without choosing (MENU_CLOSED each time).
#
#   bash menus_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: menus_test.sh <build-dir>}
e2eform="$build/apps/e2eform"
[ -x "$e2eform" ] || qx_skip "e2eform is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$e2eform" >"$dir/e2eform.out" 2>"$dir/e2eform.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (program output)"
  cat "$dir/e2eform.out" "$dir/e2eform.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e form") || diagnose "the e2e form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))

# The menu opens with its top-left corner at the pointer: frame 1, padding 2, items 20 high.
px=$((cx + 40))
py=$((cy + 120))
item_y() { echo $((py + 3 + 20 * $1 + 10)); }

open_menu() {
  xdotool mousemove "$px" "$py" click 3
  sleep 0.5
}

closes() { grep -c '^MENU_CLOSED$' "$dir/e2eform.out" || true; }

wait_for_line() {
  local tries=50
  while [ $tries -gt 0 ]; do
    grep -qx "$1" "$dir/e2eform.out" && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  diagnose "the program did not print $1"
}

# Hover on "Colours": the submenu opens after the delay; click its first item.
open_menu
xdotool mousemove $((px + 30)) "$(item_y 1)"
sleep 1
xdotool mousemove $((px + 120)) "$(item_y 1)" mousemove $((px + 150)) "$(item_y 1)" click 1
wait_for_line "CHOSEN=&Green"

# Keys: Down twice to "Colours", Right opens it on "Green", Down, Enter.
open_menu
for key in Down Down Right Down Return; do xdotool key "$key"; sleep 0.2; done
wait_for_line "CHOSEN=&Blue"

# Esc closes without choosing; so does a click outside the menu.
open_menu
xdotool key Escape
sleep 0.3
open_menu
xdotool mousemove $((cx + 300)) $((cy + 280)) click 1
sleep 0.5
[ "$(closes)" -eq 4 ] || diagnose "expected 4 closed menus, saw $(closes)"
[ "$(grep -c '^CHOSEN=' "$dir/e2eform.out")" -eq 2 ] || diagnose "something else was chosen"

# The program is still alive and answers the window manager's close.
qx_close_window "$win" "$app" || diagnose "e2eform $QX_CLOSE_ERROR"
qx_log "menus: hover submenu, click and keys choose, Esc and an outside click close"
