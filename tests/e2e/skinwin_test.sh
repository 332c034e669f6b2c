#!/usr/bin/env bash
# A skinned form with its three title-bar buttons and a shadow border (a
# transparent TQxFormLayerBorder), shown by qxform over a white backdrop form
# under openbox, once without and once with the compositing manager xcompmgr:
#   - its X window is the one it was made with, also after the first-show fade;
#   - the border stands around it and right below it after every step: resized
#     by its right frame edge, maximised and restored by its title-bar button and
#     by a double click on its title strip, minimised by its button and brought
#     back by the window manager;
#   - with the compositor the shadow is translucent (the white behind it shows
#     darkened, not black) and a click on it reaches the backdrop; without it
#     there is no dark band (the pixels next to the form are the backdrop's);
#   - its close button ends the program.
# Then a form with per-pixel alpha (an alpha form): translucent with the compositor, not
# a dark block without it. And a picture-style form inside a solid border: dragged by
# the border, it moves and the border follows; the close button on the border ends the
# program.
#
#   bash skinwin_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: skinwin_test.sh <build-dir>}
qxform="$build/apps/qxform"
[ -x "$qxform" ] || qx_skip "qxform is not built in $build"
qx_need xdotool xwininfo xprop

qx_e2e_start
dir=$(qx_tmp)

cat >"$dir/backdrop.txt" <<'FORM'
object Backdrop: TForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Qx backdrop'
  ClientHeight = 700
  ClientWidth = 1000
  Color = clWhite
end
FORM

cat >"$dir/form.txt" <<'FORM'
object ShadowedForm: TForm
  Left = 260
  Top = 180
  Caption = 'Qx shadowed form'
  ClientHeight = 220
  ClientWidth = 360
  Color = clWhite
  object FormSkin: TQxSkinForm
    ImageBorder = FormBorder
  end
  object FormBorder: TQxFormLayerBorder
  end
  object CloseButton: TQxSkinSystemButton
    Picture.Active = True
    Picture.Normal = 0
    Picture.Hot = 1
    Picture.Disable = 0
    Picture.Count = 3
    Picture.Pressed = 2
    CloseImage = 'QxSkinBtn_close'
    MinimizeImage = 'QxSkinBtn_mini'
    MaximizeImage = 'QxSkinBtn_max'
    RestoresizeImage = 'QxSkinBtn_restore'
  end
  object MaxButton: TQxSkinSystemButton
    Pos.XValue = 68
    Picture.Active = True
    Picture.Image = 'QxSkinBtn_max'
    Picture.Normal = 0
    Picture.Hot = 1
    Picture.Disable = 0
    Picture.Count = 3
    Picture.Pressed = 2
    Kind = bkMaximize
    CloseImage = 'QxSkinBtn_close'
    MinimizeImage = 'QxSkinBtn_mini'
    MaximizeImage = 'QxSkinBtn_max'
    RestoresizeImage = 'QxSkinBtn_restore'
  end
  object MinButton: TQxSkinSystemButton
    Pos.XValue = 96
    Picture.Active = True
    Picture.Image = 'QxSkinBtn_mini'
    Picture.Normal = 0
    Picture.Hot = 1
    Picture.Disable = 0
    Picture.Count = 3
    Picture.Pressed = 2
    Kind = bkMinimize
    CloseImage = 'QxSkinBtn_close'
    MinimizeImage = 'QxSkinBtn_mini'
    MaximizeImage = 'QxSkinBtn_max'
    RestoresizeImage = 'QxSkinBtn_restore'
  end
end
FORM

# A picture-style form inside a solid border: the border is its frame and its top
# carries the close button.
cat >"$dir/solid.txt" <<'FORM'
object SolidForm: TForm
  Left = 300
  Top = 220
  Caption = 'Qx solid border'
  ClientHeight = 200
  ClientWidth = 360
  object FormSkin: TQxSkinForm
    TitleHeight = 0
    CustomPicture = 'QxSkinPreview_bkg'
    Style = ssPicture
    FillStyle = mfsTile
    ImageBorder = FormBorder
  end
  object FormBorder: TQxFormLayerBorder
    Image = 'QxSkinBorderNormal'
    Size.Top = 30
    Transparent = False
  end
  object CloseButton: TQxSkinSystemButton
    Pos.XValue = 46
    Pos.YValue = 5
    Picture.Active = True
    Picture.Normal = 0
    Picture.Hot = 1
    Picture.Disable = 0
    Picture.Count = 3
    Picture.Pressed = 2
    CloseImage = 'QxSkinBtn_close'
    MinimizeImage = 'QxSkinBtn_mini'
    MaximizeImage = 'QxSkinBtn_max'
    RestoresizeImage = 'QxSkinBtn_restore'
  end
end
FORM

# A borderless form whose look is a picture with its own alpha (a quarter dark inside):
# it turns layered once it has its window.
cat >"$dir/alpha.txt" <<'FORM'
object AlphaSample: TForm
  Left = 600
  Top = 120
  BorderStyle = bsNone
  Caption = 'Qx alpha form'
  ClientHeight = 134
  ClientWidth = 60
  object AlphaSkin: TQxSkinAlphaForm
    Background = 'QxSkinSlider_Aio_light_bkg'
  end
end
FORM

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/failure.png" || true
  xwininfo -root -tree >"$dir/tree.txt" 2>&1 || true
  qx_log "files kept in $dir (screenshots, window tree, program output)"
  cat "$dir/form.log" >&2 || true
  qx_fail "$*"
}

# Window facts, empty while a window is gone or changing.
origin() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
size() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }
map_state() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Map State/{print $3}'; }
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }

# The border's top window: 13 high (8 outside the form, 5 under it) and 16 wider than
# the form; with several such windows, the upper one.
top_border() {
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

# The border around the form where it is now: its top window as wide as the form plus
# both sides, 8 above and left of it, below it in the stacking order.
border_follows() {
  local x y w h
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  border=$(top_border "$w")
  [ -n "$border" ] && [ "$(origin "$border")" = "$((x - 8)) $((y - 8))" ] &&
    [ "$(stack_index "$border")" -gt "$(stack_index "$form")" ]
}
# What the screen shows inside the form near its bottom-left corner: the client colour
# (225, 235, 242, give or take 2; the title gradient ends higher up), not darkened by a
# border over it.
client_shown() {
  local x y w h
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  local pixel expected="#E1EBF2" i a e
  qx_screenshot "$dir/inside.png"
  pixel=$(qx_pixel "$dir/inside.png" $((x + 8)) $((y + h - 10)))
  for i in 1 3 5; do
    a=$((16#${pixel:i:2}))
    e=$((16#${expected:i:2}))
    [ $((a > e ? a - e : e - a)) -le 2 ] || return 1
  done
}
check_border() {
  qx_wait_for border_follows ||
    diagnose "$mode, $1: the border is not around and below the form (form $(origin "$form") $(size "$form"), top border ${border:-none} $(origin "${border:-0}"))"
  qx_wait_for client_shown || diagnose "$mode, $1: inside the form the screen does not show its client colour"
}
is_size() { [ "$(size "$form")" = "$1 $2" ]; }
wider_than() { local w; read -r w _ < <(size "$form"); [ "$w" -gt "$1" ]; }
maximised() { net_state "$form" | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
not_maximised() { ! maximised && [ "$(map_state "$form")" = IsViewable ]; }
minimised() { [ "$(map_state "$form")" != IsViewable ]; }
ended() { ! kill -0 "$app" 2>/dev/null; }

# A click on a title-bar button: its picture is about 28 x 22, XValue pixels left of
# the window's right edge, at the top of the drawn title strip.
click_button() {
  local x y w h
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  xdotool mousemove $((x + w - $1 + 12)) $((y + 10))
  sleep 0.3
  xdotool click 1
}
double_click_title() {
  local x y
  read -r x y < <(origin "$form")
  xdotool mousemove $((x + 100)) $((y + 10))
  sleep 0.3
  xdotool click --repeat 2 --delay 80 1
}

# The screen left of the form's left edge, half-way down: "#RRGGBB".
beside_form() {
  local x y w h
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  qx_screenshot "$1"
  qx_pixel "$1" $((x - 3)) $((y + h / 2))
}
# Darker than the white backdrop but far from black, in every channel.
translucent_shadow() {
  local pixel i c
  pixel=$(beside_form "$1")
  for i in 1 3 5; do
    c=$((16#${pixel:i:2}))
    [ "$c" -gt 120 ] && [ "$c" -lt 252 ] || return 1
  done
}
plain_backdrop() { [ "$(beside_form "$1")" = "#FFFFFF" ]; }
depth() { { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Depth:/{print $2}'; }
# The middle of the alpha form on the screen.
alpha_pixel() {
  local x y
  read -r x y < <(origin "$form")
  qx_screenshot "$1"
  qx_pixel "$1" $((x + 30)) $((y + 67))
}
alpha_translucent() {
  local pixel i c
  [ "$(depth "$form")" = 32 ] || return 1
  pixel=$(alpha_pixel "$1")
  for i in 1 3 5; do
    c=$((16#${pixel:i:2}))
    [ "$c" -gt 120 ] && [ "$c" -lt 250 ] || return 1
  done
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

run_mode() {
  mode=$1
  local x y w h w0 h0 made
  qx_log "mode: $mode"
  [ "$mode" = composited ] && qx_start_compositor
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/backdrop.txt" >"$dir/backdrop.log" 2>&1 &
  backdrop_app=$!
  QX_E2E_PIDS+=("$backdrop_app")
  backdrop=$(qx_find_window "Qx backdrop") || diagnose "$mode: the backdrop did not appear"
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/form.txt" >"$dir/form.log" 2>&1 &
  app=$!
  QX_E2E_PIDS+=("$app")
  form=$(qx_find_window "Qx shadowed form") || diagnose "$mode: the form did not appear"
  made=$form
  read -r w0 h0 < <(size "$form")

  # The first show fades the form in by alpha; the window stays the one it was made with.
  check_border "shown"
  sleep 0.5
  [ "$(qx_find_window "Qx shadowed form")" = "$made" ] && [ "$(map_state "$made")" = IsViewable ] ||
    diagnose "$mode: the form's X window changed during its first show ($made, now $(qx_find_window "Qx shadowed form"))"
  if [ "$mode" = composited ]; then
    qx_wait_for translucent_shadow "$dir/shadow.png" ||
      diagnose "composited: beside the form the screen is $(beside_form "$dir/shadow.png"), not a translucent shadow over white"
  else
    plain_backdrop "$dir/plain.png" || diagnose "plain: beside the form the screen is $(beside_form "$dir/plain.png"), not the backdrop's white"
  fi

  # Resized by its right frame edge (the resize band is 5 pixels wide).
  read -r x y < <(origin "$form")
  xdotool mousemove $((x + w0 - 2)) $((y + h0 / 2)) mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x + w0 - 2 + step * 10)) $((y + h0 / 2))
    sleep 0.05
  done
  xdotool mouseup 1
  qx_wait_for wider_than $((w0 + 40)) || diagnose "$mode: the drag on the right edge did not widen the form ($(size "$form"))"
  check_border "after the resize"
  read -r w0 h0 < <(size "$form")

  # Maximised and restored by the title-bar button.
  click_button 68
  qx_wait_for maximised || diagnose "$mode: the maximise button did not maximise the form"
  qx_wait_for wider_than 1000 || diagnose "$mode: the maximised form is $(size "$form")"
  click_button 68
  qx_wait_for not_maximised || diagnose "$mode: the button did not restore the form"
  qx_wait_for is_size "$w0" "$h0" || diagnose "$mode: restored to $(size "$form"), not $w0 $h0"
  check_border "after the restore by the button"

  # Maximised and restored by a double click on the title strip.
  double_click_title
  qx_wait_for maximised || diagnose "$mode: a double click on the title strip did not maximise the form"
  double_click_title
  qx_wait_for not_maximised || diagnose "$mode: a second double click did not restore the form"
  qx_wait_for is_size "$w0" "$h0" || diagnose "$mode: restored to $(size "$form"), not $w0 $h0"
  check_border "after the restore by a double click"

  # Minimised by its button, brought back by the window manager.
  click_button 96
  qx_wait_for minimised || diagnose "$mode: the minimise button did not minimise the form"
  qx_wait_for plain_backdrop "$dir/minimised.png" ||
    diagnose "$mode: with the form minimised the screen beside it is $(beside_form "$dir/minimised.png"), not the backdrop"
  xdotool windowactivate "$form" 2>/dev/null || xdotool windowmap "$form"
  qx_wait_for not_maximised || diagnose "$mode: the form did not come back"
  qx_wait_for is_size "$w0" "$h0" || diagnose "$mode: brought back at $(size "$form"), not $w0 $h0"
  check_border "after the minimise"
  if [ "$mode" = composited ]; then
    qx_wait_for translucent_shadow "$dir/back.png" ||
      diagnose "composited: after the minimise the shadow is $(beside_form "$dir/back.png")"
    # A click on the shadow reaches the backdrop, which the window manager then activates.
    read -r x y < <(origin "$form")
    xdotool mousemove $((x - 3)) $((y + h0 / 2))
    sleep 0.3
    xdotool click 1
    qx_wait_for active_is "$backdrop" || diagnose "composited: the click on the shadow did not reach the backdrop"
    xdotool windowactivate "$form" 2>/dev/null || true
    qx_wait_for active_is "$form" || diagnose "composited: the form could not be activated again"
    check_border "after the click on the shadow"
  else
    plain_backdrop "$dir/back.png" || diagnose "plain: after the minimise the screen beside the form is $(beside_form "$dir/back.png")"
  fi

  # Its close button ends the program.
  click_button 40
  qx_wait_for ended || diagnose "$mode: the close button did not end the program"
  wait "$app" || diagnose "$mode: qxform ended with status $?"

  # A form layered after it got its window, showing per-pixel alpha: translucent over the
  # backdrop with the compositor (its window has an alpha channel); without it, shaped where
  # its alpha is at least half, which this picture never is (no dark block).
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/alpha.txt" >"$dir/form.log" 2>&1 &
  app=$!
  QX_E2E_PIDS+=("$app")
  form=$(qx_find_window "Qx alpha form") || diagnose "$mode: the alpha form did not appear"
  if [ "$mode" = composited ]; then
    qx_wait_for alpha_translucent "$dir/alpha.png" ||
      diagnose "composited: the alpha form shows $(alpha_pixel "$dir/alpha.png") (depth $(depth "$form")), not a translucent shade"
  else
    sleep 0.5
    [ "$(alpha_pixel "$dir/alpha.png")" = "#FFFFFF" ] ||
      diagnose "plain: the alpha form shows $(alpha_pixel "$dir/alpha.png"), not the backdrop"
  fi
  qx_close_window "$form" "$app" || diagnose "$mode: the alpha form's qxform $QX_CLOSE_ERROR"
  qx_close_window "$backdrop" "$backdrop_app" || diagnose "$mode: the backdrop's qxform $QX_CLOSE_ERROR"
  [ "$mode" = composited ] && qx_stop_compositor
  return 0
}

# The solid border's top window: 16 wider than the form, 35 high (30 outside, 5 under it).
solid_top() {
  { xwininfo -root -tree 2>/dev/null || true; } | awk -v g="$(($1 + 16))x35+" '$0 ~ g {print $1; exit}'
}
solid_follows() {
  local x y w h
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  border=$(solid_top "$w")
  [ -n "$border" ] && [ "$(origin "$border")" = "$((x - 8)) $((y - 30))" ] &&
    [ "$(stack_index "$border")" -gt "$(stack_index "$form")" ]
}
moved() { [ "$(origin "$form")" != "$1 $2" ]; }

run_solid() {
  mode=$1
  local x y w h
  [ "$mode" = composited ] && qx_start_compositor
  QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/solid.txt" >"$dir/form.log" 2>&1 &
  app=$!
  QX_E2E_PIDS+=("$app")
  form=$(qx_find_window "Qx solid border") || diagnose "$mode: the solid-border form did not appear"
  qx_wait_for solid_follows || diagnose "$mode: the solid border is not around and below the form"

  # A press on the border's top, away from its button, drags the form.
  read -r x y < <(origin "$form")
  xdotool mousemove $((x + 60)) $((y - 15)) mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + 60 + step * 8)) $((y - 15 + step * 5))
    sleep 0.05
  done
  xdotool mouseup 1
  qx_wait_for moved "$x" "$y" || diagnose "$mode: dragging the solid border did not move the form"
  qx_wait_for solid_follows || diagnose "$mode: the solid border did not follow the form"

  # The close button on the border (46 from the form's right edge, less the two sides) ends the program.
  read -r x y < <(origin "$form")
  read -r w h < <(size "$form")
  xdotool mousemove $((x + w - 30 + 12)) $((y - 30 + 5 + 9))
  sleep 0.3
  xdotool click 1
  qx_wait_for ended || diagnose "$mode: the close button on the solid border did not end the program"
  wait "$app" || diagnose "$mode: qxform ended with status $?"
  [ "$mode" = composited ] && qx_stop_compositor
  return 0
}

if [ "${QX_E2E_ONLY:-}" != composited ]; then
  run_mode plain
  run_solid plain
fi
if qx_has_compositor; then
  run_mode composited
  run_solid composited
else
  qx_log "xcompmgr is not installed: the composited run is skipped"
fi
qx_log "a skinned form is resized, maximised, minimised and closed with its border beside and below it"
