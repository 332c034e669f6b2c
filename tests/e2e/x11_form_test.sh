#!/usr/bin/env bash
# A form with a panel, a button and an edit, shown by qxform on a real X server
# under openbox: it appears where and how it was described, typing into the edit
# draws text, and the window manager's close ends the program.
#
#   bash x11_form_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: x11_form_test.sh <build-dir>}
qxform="$build/apps/qxform"
[ -x "$qxform" ] || qx_skip "qxform is not built in $build"
qx_need xdotool

qx_e2e_start
dir=$(qx_tmp)

cat >"$dir/form.txt" <<'FORM'
object Form1: TForm1
  Left = 100
  Top = 80
  BorderStyle = bsNone
  Caption = 'Qx e2e form'
  ClientWidth = 320
  ClientHeight = 200
  Color = clBlue
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 120
    Height = 80
    BevelOuter = bvNone
    Caption = ''
    Color = clLime
    ParentBackground = False
  end
  object Button1: TButton
    Left = 150
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
  end
  object Edit1: TEdit
    Left = 8
    Top = 120
    Width = 200
    Height = 23
  end
end
FORM

# Leaks are the unit tests' business; here only what the display shows counts.
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/form.txt" >"$dir/qxform.log" 2>&1 &
app=$!
QX_E2E_PIDS+=("$app")

win=$(qx_find_window "Qx e2e form") || { cat "$dir/qxform.log" >&2; qx_fail "the form's window did not appear"; }
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" = 320 ] && [ "$h" = 200 ] || qx_fail "window is ${w}x${h}, expected 320x200"
[ "$x" = 100 ] && [ "$y" = 80 ] || qx_fail "window is at $x,$y, expected 100,80"

# What the screen shows: the form's colour, the panel's colour.
qx_wait_for_pixel() {  # image x y colour: retries until the form has painted
  local tries=50
  while [ $tries -gt 0 ]; do
    qx_screenshot "$dir/shot.png"
    [ "$(qx_pixel "$dir/shot.png" "$2" "$3")" = "$4" ] && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  qx_fail "pixel ($2,$3) is $(qx_pixel "$dir/shot.png" "$2" "$3"), expected $4"
}
qx_wait_for_pixel shot $((x + 300)) $((y + 180)) "#0000FF"
qx_expect_pixel "$dir/shot.png" $((x + 50)) $((y + 40)) "#00FF00"

# Typing into the edit draws dark text on its light face.
edit_min() {
  qx_convert "$dir/$1" -crop "190x15+$((x + 12))+$((y + 124))" -format '%[fx:minima.r]' info:
}
before=$(edit_min shot.png)
xdotool mousemove $((x + 60)) $((y + 131)) click 1
sleep 0.3
xdotool type --delay 30 "hello"
changed=no
for _ in $(seq 1 30); do
  qx_screenshot "$dir/typed.png"
  after=$(edit_min typed.png)
  if awk -v a="$after" -v b="$before" 'BEGIN { exit !(a < b - 0.3) }'; then changed=yes; break; fi
  sleep 0.1
done
[ "$changed" = yes ] || qx_fail "typing into the edit drew nothing (darkest red before $before, after $after)"

# The window manager's close request ends the program.
qx_close_window "$win" "$app" || { cat "$dir/qxform.log" >&2; qx_fail "the program $QX_CLOSE_ERROR"; }
echo "e2e: x11_form_test passed"
