#!/usr/bin/env bash
# The gallery's title-bar main menu on a real X server under openbox, without
# and with a compositor: a click on "Pages" opens its menu and the keys choose a
# page (the gallery prints PAGE=<name>); with a menu open, the pointer on "Help"
# opens that one instead; "Window > Size" opens its submenu by keys and Esc
# closes just that level, Left then goes on to "Pages"; F10 and Alt+letter open
# a menu; Esc and a click outside close it without choosing.
#
#   bash titlemenu_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: titlemenu_test.sh <build-dir>}
gallery="$build/apps/gallery"
[ -x "$gallery" ] || qx_skip "the gallery is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/shot.png" || true
  qx_log "files kept in $dir (screenshot, program output)"
  cat "$dir/gallery.err" >&2 || true
  qx_fail "$*"
}

pages() { grep -c '^PAGE=' "$dir/gallery.out" || true; }

# Waits until the gallery has printed $1 as its last PAGE= line, $2 lines in all.
wait_for_page() {
  local tries=50
  while [ $tries -gt 0 ]; do
    [ "$(pages)" -eq "$2" ] && [ "$(grep '^PAGE=' "$dir/gallery.out" | tail -n 1)" = "PAGE=$1" ] && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  diagnose "$mode: expected PAGE=$1 as PAGE line $2, saw: $(grep '^PAGE=' "$dir/gallery.out" | tr '\n' ' ')"
}

# Centre of a title-bar menu item (screen coordinates).
item_x() { awk -v n="TitleMenu$1" -v c="$cx" '$1 == n { print c + $2 + int($4 / 2) }' "$dir/gallery.out"; }
item_y() { awk -v n="TitleMenu$1" -v c="$cy" '$1 == n { print c + $3 + int($5 / 2) }' "$dir/gallery.out"; }

# Whether the first item of the menu under title-bar item $1 is drawn selected
# (the skinned highlight is blue): the menu opens below the item, 6 pixels to its left.
first_selected() {
  local x y pixel r b
  x=$(awk -v n="TitleMenu$1" -v c="$cx" '$1 == n { print c + $2 - 6 + 40 }' "$dir/gallery.out")
  y=$(awk -v n="TitleMenu$1" -v c="$cy" '$1 == n { print c + $3 + $5 + 15 }' "$dir/gallery.out")
  qx_screenshot "$dir/probe.png"
  pixel=$(qx_pixel "$dir/probe.png" "$x" "$y")
  r=$((16#${pixel:1:2}))
  b=$((16#${pixel:5:2}))
  [ $((b - r)) -gt 60 ]
}
not_selected() { ! first_selected "$1"; }

# Presses Down until the first item of the menu under title-bar item $1 shows
# selected (a Down that comes before that menu is open goes elsewhere); $2 is the
# failure.
select_first() {
  local tries=0
  until first_selected "$1"; do
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || diagnose "$mode: $2"
    xdotool key Down
    sleep 0.25
  done
}

key() {
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.25
  done
}

# Moves onto a title-bar item, lets its hover watch see it, then clicks.
click_item() {
  xdotool mousemove "$(item_x "$1")" "$(item_y "$1")"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

run_mode() {
  mode=$1
  qx_log "mode: $mode"
  [ "$mode" = composited ] && qx_start_compositor
  : >"$dir/gallery.out"
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$gallery" --at 40,30 --probe --print-pages \
    >"$dir/gallery.out" 2>"$dir/gallery.err" &
  app=$!
  QX_E2E_PIDS+=("$app")
  win=$(qx_find_window "QxSkin gallery") || diagnose "$mode: the gallery's window did not appear"
  qx_wait_for grep -q '^TitleMenuHelp ' "$dir/gallery.out" || diagnose "$mode: no probe line of the title-bar menu"
  read -r _ cx cy < <(grep '^client ' "$dir/gallery.out")
  # Looked up again once shown: the window the first show ends with is the one to drive.
  sleep 0.5
  win=$(qx_find_window "QxSkin gallery") || diagnose "$mode: the gallery's window went away"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
  sleep 0.5
  local n
  n=$(pages)  # the page shown at start

  # A click opens "Pages"; Down selects its first item, Down, Enter choose the second.
  click_item Pages
  select_first Pages "a click on \"Pages\" opened no menu"
  key Down Return
  n=$((n + 1)) && wait_for_page tools "$n"

  # Open "Pages", move to "Help": its menu opens instead; Down, Enter choose its first item.
  click_item Pages
  xdotool mousemove "$(item_x Help)" "$(item_y Help)"
  select_first Help "hovering \"Help\" did not open its menu"
  qx_wait_for not_selected Pages || diagnose "$mode: the \"Pages\" menu stayed open"
  key Return
  n=$((n + 1)) && wait_for_page menus "$n"

  # F10 opens "Pages" with its first item selected; Esc closes it, nothing chosen.
  # (The pointer rests away from the menus: a move outside an open menu clears its selection.)
  xdotool mousemove $((cx + 450)) $((cy + 420))
  sleep 0.3
  key F10
  qx_wait_for first_selected Pages || diagnose "$mode: F10 opened no menu"
  key Escape
  qx_wait_for not_selected Pages || diagnose "$mode: Esc did not close the menu"
  [ "$(pages)" -eq "$n" ] || diagnose "$mode: Esc chose something"

  # Alt+W opens "Window" on "Size"; Right opens its submenu; Esc closes only the
  # submenu, so Left goes on to "Pages", where Down, Enter choose "Tools & links".
  xdotool key alt+w
  sleep 0.5
  qx_wait_for first_selected Window || diagnose "$mode: Alt+W opened no menu"
  key Right Escape Left
  qx_wait_for first_selected Pages || diagnose "$mode: Left after Esc did not go on to \"Pages\""
  key Down Return
  n=$((n + 1)) && wait_for_page tools "$n"

  # A click outside the open menu closes it and chooses nothing.
  click_item Help
  select_first Help "a click on \"Help\" opened no menu"
  xdotool mousemove $((cx + 450)) $((cy + 420)) click 1
  sleep 0.5
  qx_wait_for not_selected Help || diagnose "$mode: an outside click did not close the menu"
  [ "$(pages)" -eq "$n" ] || diagnose "$mode: the outside click chose something"

  kill -0 "$app" 2>/dev/null || diagnose "$mode: the gallery ended"
  qx_close_window "$win" "$app" || diagnose "$mode: the gallery $QX_CLOSE_ERROR"
  [ "$mode" = composited ] && qx_stop_compositor
  return 0
}

[ "${QX_E2E_ONLY:-}" = composited ] || run_mode plain
if qx_has_compositor; then
  run_mode composited
else
  qx_log "xcompmgr is not installed: the composited run is skipped"
fi
qx_log "title-bar menu: click, hover hand-over, submenu, keys, Esc and an outside click"
