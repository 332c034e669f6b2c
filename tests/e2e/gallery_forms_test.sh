#!/usr/bin/env bash
# The gallery's forms page on a real X server under openbox: its first button
# has the focus and Enter opens the "Colour frame" sample form, Escape closes
# it; Tab moves to the next button and Space opens "Picture frame"; a click on
# the first button opens "Colour frame" again and a click on its title-bar
# close button closes it.
#
#   bash gallery_forms_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: gallery_forms_test.sh <build-dir>}
gallery="$build/apps/gallery"
[ -x "$gallery" ] || qx_skip "the gallery is not built in $build"

qx_e2e_start
dir=$(qx_tmp)

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$gallery" --page forms --at 40,30 --probe \
  >"$dir/gallery.out" 2>"$dir/gallery.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/shot.png" || true
  qx_log "files kept in $dir (screenshot, program output)"
  cat "$dir/gallery.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin gallery") || diagnose "the gallery's window did not appear"
qx_wait_for grep -q '^ProbeFormsButton ' "$dir/gallery.out" || diagnose "the gallery printed no probe line"
read -r _ cx cy < <(grep '^client ' "$dir/gallery.out")
read -r bx by bw bh < <(awk '$1 == "ProbeFormsButton" { print $2, $3, $4, $5 }' "$dir/gallery.out")

gone() { ! xdotool search --onlyvisible --name "^$(qx_regex_quote "$1")\$" >/dev/null 2>&1; }

xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
xdotool key Return
sample=$(qx_find_window "Colour frame") || diagnose "Enter on the focused button opened no sample form"
xdotool windowactivate --sync "$sample" 2>/dev/null || true
xdotool key Escape
qx_wait_for gone "Colour frame" || diagnose "Escape did not close the sample form"

xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
xdotool key Tab space
sample=$(qx_find_window "Picture frame") || diagnose "Tab and Space opened no \"Picture frame\""
xdotool windowactivate --sync "$sample" 2>/dev/null || true
xdotool key Escape
qx_wait_for gone "Picture frame" || diagnose "Escape did not close \"Picture frame\""

xdotool mousemove $((cx + bx + bw / 2)) $((cy + by + bh / 2)) click 1
sample=$(qx_find_window "Colour frame") || diagnose "a click on the button opened no sample form"
# The close button sits 40 pixels left of the window's right edge, one pixel
# above its top, in the drawn title strip (its picture is about 28 x 22).
read -r sx sy sw _ < <(qx_window_geometry "$sample")
xdotool mousemove $((sx + sw - 40 + 12)) $((sy + 10)) click 1
qx_wait_for gone "Colour frame" || diagnose "the title-bar close button did not close the sample form"

kill -0 "$app" 2>/dev/null || diagnose "the gallery ended"
qx_log "ok"
