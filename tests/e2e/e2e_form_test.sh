#!/usr/bin/env bash
# e2eform on a real X server under openbox, driven like a user would: a click on
# "Paint" turns the panel red on screen, typed text reaches the edit, dragging
# the title bar moves the window, "Copy" and "Paste" go through the X clipboard
# both ways, Ctrl+V pastes, and the window manager's close ends the program,
# which reports the edit's last text. Then qxform shows a form from a file and
# ends on the same close request.
#
#   bash e2e_form_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: e2e_form_test.sh <build-dir>}
e2eform="$build/apps/e2eform"
qxform="$build/apps/qxform"
[ -x "$e2eform" ] || qx_skip "e2eform is not built in $build"
[ -x "$qxform" ] || qx_skip "qxform is not built in $build"
qx_need xdotool xclip

qx_e2e_start
dir=$(qx_tmp)

# Leaks are the unit tests' business; here only what the display shows counts.
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$e2eform" >"$dir/e2eform.out" 2>"$dir/e2eform.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/e2eform.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e form") || diagnose "the e2e form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || diagnose "window is ${w}x${h}, too small for a 400x300 client area"

# The form draws its own frame around the 400x300 client area: equal borders left,
# right and below, the caption bar above.
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))

# Waits until pixel (client x, client y) shows colour $3; leaves the last shot in $dir/shot.png.
wait_for_client_pixel() {
  qx_wait_for_pixel $((cx + $1)) $((cy + $2)) "$3" "$dir/shot.png" ||
    diagnose "pixel ($1,$2) of the client area is $QX_PIXEL_SEEN, expected $3 (see $dir/shot.png)"
}

click_client() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; }

clipboard_is() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

# (a) The panel (8,88 200x120) starts in the button face colour; Paint (8,8 75x25) turns it red.
wait_for_client_pixel 100 150 "#F0F0F0"
click_client 40 20
wait_for_client_pixel 100 150 "#FF0000"

# (b) Typed text reaches the edit (8,48 240x23), (d) and Copy (91,8) hands it to the X clipboard.
click_client 100 59
sleep 0.2
xdotool type --delay 30 "hello"
click_client 128 20
qx_wait_for clipboard_is "hello" || diagnose "the clipboard holds '$(timeout 5 xclip -o -selection clipboard 2>&1)', expected 'hello'"

# (d) Text another program put on the clipboard: Paste (174,8) replaces the edit's text,
# then Ctrl+V at the end of the edit appends it once more.
printf 'pasted' | xclip -i -selection clipboard
qx_wait_for clipboard_is "pasted" || diagnose "xclip did not take the clipboard"
click_client 210 20
click_client 100 59
sleep 0.2
xdotool key End ctrl+v

# (c) Dragging the caption bar moves the window.
xdotool mousemove $((x + 150)) $((y + 12)) mousedown 1
sleep 0.2
xdotool mousemove $((x + 200)) $((y + 40))
sleep 0.2
xdotool mousemove $((x + 250)) $((y + 90))
sleep 0.2
xdotool mouseup 1
moved() { read -r nx ny _ _ < <(qx_window_geometry "$win"); [ "$nx" -gt $((x + 50)) ] && [ "$ny" -gt $((y + 40)) ]; }
qx_wait_for moved || diagnose "dragging the caption bar did not move the window (still at $(qx_window_geometry "$win"))"

# (e) The window manager's close ends the program, which prints the edit's last text.
qx_close_window "$win" "$app" || diagnose "e2eform $QX_CLOSE_ERROR"
grep -qx 'EDIT=pastedpasted' "$dir/e2eform.out" ||
  diagnose "e2eform printed '$(cat "$dir/e2eform.out")', expected EDIT=pastedpasted"

# (f) qxform shows a form from a file; the close request ends it too.
cat >"$dir/form.txt" <<'FORM'
object Form1: TForm1
  Left = 200
  Top = 150
  Caption = 'QxSkin file form'
  ClientWidth = 240
  ClientHeight = 120
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
  end
end
FORM
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$qxform" show "$dir/form.txt" >"$dir/qxform.log" 2>&1 &
shown=$!
QX_E2E_PIDS+=("$shown")
fwin=$(qx_find_window "QxSkin file form") || { cat "$dir/qxform.log" >&2; qx_fail "qxform's window did not appear"; }
qx_close_window "$fwin" "$shown" || { cat "$dir/qxform.log" >&2; qx_fail "qxform $QX_CLOSE_ERROR"; }
echo "e2e: e2e_form_test passed"
