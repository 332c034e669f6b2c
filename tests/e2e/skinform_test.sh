#!/usr/bin/env bash
# A skinned form with a solid layered border, shown by qxform under openbox, once
# without and once with the compositing manager xcompmgr: dragged by its title
# strip, the form moves and its border follows it, stays right below it in the
# stacking order and never covers it. The first show's fade keeps the form's X window.
#
#   bash skinform_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: skinform_test.sh <build-dir>}
qxform="$build/apps/qxform"
[ -x "$qxform" ] || qx_skip "qxform is not built in $build"
qx_need xdotool xwininfo

qx_e2e_start
dir=$(qx_tmp)

cat >"$dir/form.txt" <<'FORM'
object BorderedForm: TForm
  Left = 200
  Top = 150
  Caption = 'Qx bordered form'
  ClientHeight = 200
  ClientWidth = 300
  object FormSkin: TQxSkinForm
    ImageBorder = FormBorder
  end
  object FormBorder: TQxFormLayerBorder
    Transparent = False
  end
end
FORM

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/failure.png" || true
  xwininfo -root -tree >"$dir/tree.txt" 2>&1 || true
  qx_log "files kept in $dir (screenshot, window tree, program output)"
  cat "$dir/qxform.log" >&2 || true
  qx_fail "$*"
}

origin() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
size() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }
# The border's top window: of the windows as wide as the form plus both sides and
# 13 high (the top and bottom pieces), the upper one.
top_border() {
  # (windows may come and go while the tree is read)
  { xwininfo -root -tree 2>/dev/null || true; } | awk -v g="$(($1 + 16))x13+" '$0 ~ g {split($NF, a, "+"); print a[3], $1}' |
    sort -n | awk 'NR == 1 {print $2}'
}
top_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  for _ in 1 2 3 4 5 6 7 8; do
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/{print $4}')
    { [ -z "$parent" ] || [ "$parent" = "$root" ]; } && break
    id=$parent
  done
  printf '0x%x\n' "$id"
}
stack_index() {
  local top
  top=$(top_of "$1")
  xwininfo -root -children | awk -v w="$top" '$1 ~ /^0x/ {n++; if ($1 == w) {print n - 1; exit}}'
}
has_border() { [ -n "$(top_border "$1")" ]; }
border_at() { [ "$(origin "$border")" = "$(($1 - 8)) $(($2 - 8))" ]; }
border_below() { [ "$(stack_index "$border")" -gt "$(stack_index "$form")" ]; }
moved() { [ "$(origin "$form")" != "$1 $2" ]; }

run_mode() {
  local mode=$1 x y w h nx ny
  qx_log "mode: $mode"
  [ "$mode" = composited ] && qx_start_compositor
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/form.txt" >"$dir/qxform.log" 2>&1 &
  app=$!
  QX_E2E_PIDS+=("$app")
  form=$(qx_find_window "Qx bordered form") || diagnose "$mode: the form did not appear"
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  qx_wait_for has_border "$w" || diagnose "$mode: no border window of width $((w + 16))"
  # The first show fades the form in by alpha; its X window stays the one it was made with.
  sleep 0.5
  [ "$(qx_find_window "Qx bordered form")" = "$form" ] ||
    diagnose "$mode: the form's X window changed during its first show ($form, now $(qx_find_window "Qx bordered form"))"
  read -r x y < <(origin "$form")
  border=$(top_border "$w")
  qx_wait_for border_at "$x" "$y" || diagnose "$mode: the border is at $(origin "$border"), the form at $x $y"
  qx_wait_for border_below || diagnose "$mode: the border is not below the form"

  # Dragged by its title strip.
  xdotool mousemove $((x + 120)) $((y + 10)) mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + 120 + step * 8)) $((y + 10 + step * 5))
    sleep 0.05
  done
  xdotool mouseup 1
  qx_wait_for moved "$x" "$y" || diagnose "$mode: the drag did not move the form"
  sleep 0.3
  read -r nx ny < <(origin "$form")
  border=$(top_border "$w")
  qx_wait_for border_at "$nx" "$ny" || diagnose "$mode: the border is at $(origin "$border") after the drag, the form at $nx $ny"
  qx_wait_for border_below || diagnose "$mode: the border covers the form after the drag"

  qx_close_window "$form" "$app" || diagnose "$mode: qxform $QX_CLOSE_ERROR"
  [ "$mode" = composited ] && qx_stop_compositor
  return 0
}

[ "${QX_E2E_ONLY:-}" = composited ] || run_mode plain
if qx_has_compositor; then
  run_mode composited
else
  qx_log "xcompmgr is not installed: the composited run is skipped"
fi
qx_log "a skinned form's layered border follows it with and without a compositor"
