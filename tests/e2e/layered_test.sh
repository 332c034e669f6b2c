#!/usr/bin/env bash
# Layered windows that follow a form (e2elayered: a click-through shadow and a
# solid border piece owned by the form), under openbox, once with the compositing
# manager xcompmgr and once without:
#   - they stay right below the form when the window manager raises it or another window;
#   - they follow the form when the window manager moves it;
#   - a click on the shadow reaches the window below it;
#   - with the compositor: the shadow is shown, translucent (no black), and the piece's
#     constant alpha is its _NET_WM_WINDOW_OPACITY;
#   - without: the shadow stays unmapped (no dark band on screen) and the piece is shaped
#     to where its alpha is at least half.
#
#   bash layered_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: layered_test.sh <build-dir>}
app_bin="$build/apps/e2elayered"
[ -x "$app_bin" ] || qx_skip "e2elayered is not built in $build"
qx_need xdotool xwininfo xprop

qx_e2e_start
dir=$(qx_tmp)

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/failure.png" || true
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/app.err" >&2 || true
  qx_fail "$*"
}

# The top-level ancestor (frame) of a window: the child of the root it lives in.
top_of() {
  local id=$1 parent
  while :; do
    parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/{print $4}')
    [ "$parent" = "$(xwininfo -root | awk '/Window id:/{print $4}')" ] && break
    id=$parent
  done
  printf '0x%x\n' "$id"
}

# Stacking position among the root's children, 0 at the top (xwininfo lists the top first).
stack_index() {
  local top
  top=$(top_of "$1")
  xwininfo -root -children | awk -v w="$top" '$1 ~ /^0x/ {n++; if ($1 == w) {print n - 1; exit}}'
}

# Both followers right below the form, in either order.
followers_below_form() {
  local f s p
  f=$(stack_index "$form")
  s=$(stack_index "$shadow")
  p=$(stack_index "$piece")
  { [ "$s" = $((f + 1)) ] && [ "$p" = $((f + 2)) ]; } || { [ "$p" = $((f + 1)) ] && [ "$s" = $((f + 2)) ]; }
}

origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
followers_at() {  # form at ($1, $2): shadow 24 px out, piece right below the shadow
  [ "$(origin "$shadow")" = "$(($1 - 24)) $(($2 - 24))" ] && [ "$(origin "$piece")" = "$1 $(($2 + 200 + 24))" ]
}
above() { [ "$(stack_index "$1")" -lt "$(stack_index "$2")" ]; }
more_clicks() { [ "$(clicks "$1")" -gt "$2" ]; }
map_state() { xwininfo -id "$1" | awk '/Map State/{print $3}'; }
clicks() { grep -c "^$1\$" "$dir/app.out" || true; }

run_mode() {
  local mode=$1
  qx_log "mode: $mode"
  [ "$mode" = composited ] && qx_start_compositor
  : >"$dir/app.out"
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app_bin" >"$dir/app.out" 2>"$dir/app.err" &
  app=$!
  QX_E2E_PIDS+=("$app")
  qx_wait_for grep -q READY "$dir/app.out" || diagnose "$mode: e2elayered did not start"
  form=$(qx_find_window "Layered form") || diagnose "$mode: no form window"
  target=$(qx_find_window "Layered target") || diagnose "$mode: no target window"
  shadow=$(xdotool search --name '^Layered shadow$' | head -n 1)
  piece=$(xdotool search --name '^Layered piece$' | head -n 1)
  [ -n "$shadow" ] && [ -n "$piece" ] || diagnose "$mode: the layered windows are missing"

  # Stacking: raised by the window manager, the form takes its followers along.
  qx_wait_for followers_below_form || diagnose "$mode: the followers are not right below the form"
  xdotool windowactivate "$target"
  qx_wait_for above "$target" "$form" || diagnose "$mode: the target was not raised"
  qx_wait_for followers_below_form || diagnose "$mode: raising another window separated the followers from the form"
  xdotool windowactivate "$form"
  qx_wait_for above "$form" "$target" || diagnose "$mode: the form was not raised"
  qx_wait_for followers_below_form || diagnose "$mode: the followers did not come up with the form"

  # A click on the shadow's edge, over the target, reaches the target.
  local before
  before=$(clicks TARGET_CLICK)
  xdotool mousemove 288 330 click 1
  qx_wait_for more_clicks TARGET_CLICK "$before" || diagnose "$mode: the click on the shadow did not reach the window below"
  [ "$(clicks PIECE_CLICK)" = 0 ] || diagnose "$mode: the shadow took a click"

  # What the screen shows at the shadow's outer edge over the target.
  qx_screenshot "$dir/$mode.png"
  if [ "$mode" = composited ]; then
    [ "$(map_state "$shadow")" = IsViewable ] || diagnose "composited: the shadow is not shown"
    local pixel blue
    pixel=$(qx_pixel "$dir/$mode.png" 280 330)
    blue=$((16#${pixel:5:2}))
    [ "$blue" -gt 120 ] && [ "$blue" -lt 250 ] || diagnose "composited: shadow over the target is $pixel, not a translucent shade"
    xprop -id "$piece" _NET_WM_WINDOW_OPACITY | grep -q "= $((200 * 16843009))\$" ||
      diagnose "composited: the piece's opacity property is $(xprop -id "$piece" _NET_WM_WINDOW_OPACITY)"
  else
    [ "$(map_state "$shadow")" = IsUnMapped ] || diagnose "plain: the shadow is mapped without a compositor"
    qx_expect_pixel "$dir/$mode.png" 280 330 "#0000FF"
    xwininfo -shape -id "$piece" | grep -q "shape extents:  300x8+0+0" ||
      diagnose "plain: the piece is not shaped to its dense half: $(xwininfo -shape -id "$piece" | grep -i shape)"
  fi

  # Moved by the window manager, the form takes its followers along.
  xdotool windowmove "$form" 420 300
  qx_wait_for followers_at 420 300 || diagnose "$mode: the followers did not follow the form ($(origin "$shadow"), $(origin "$piece"))"
  qx_wait_for followers_below_form || diagnose "$mode: the followers left their place below the form after the move"

  qx_close_window "$form" "$app" || diagnose "$mode: e2elayered $QX_CLOSE_ERROR"
  [ "$mode" = composited ] && qx_stop_compositor
  return 0
}

run_mode plain
if qx_has_compositor; then
  run_mode composited
else
  qx_log "xcompmgr is not installed: the composited run is skipped"
fi
qx_log "layered windows follow their form with and without a compositor"
