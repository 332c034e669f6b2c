#!/usr/bin/env bash
# The gallery on a real X server under openbox, used like a person would: the
# pointer over a skin button brings its hot frame on screen, pressing it the
# pressed frame, leaving it the normal frame again; a click on the "Toggles"
# page button shows that page, whose first check box has the focus, and the
# space bar checks and unchecks it. Expected colours come from the built-in
# pictures themselves (resources/images), at points where they are opaque.
#
#   bash gallery_buttons_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: gallery_buttons_test.sh <build-dir>}
gallery="$build/apps/gallery"
images="$(cd "$(dirname "$0")/../../resources/images" && pwd)"
[ -x "$gallery" ] || qx_skip "the gallery is not built in $build"

qx_e2e_start
dir=$(qx_tmp)

# Leaks are the unit tests' business; here only what the display shows counts.
QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$gallery" --page buttons --at 40,30 --probe \
  >"$dir/gallery.out" 2>"$dir/gallery.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/gallery.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin gallery") || diagnose "the gallery's window did not appear"
qx_wait_for grep -q '^ProbeCheck ' "$dir/gallery.out" || diagnose "the gallery printed no probe lines"

# The form draws its frame around the 912 x 480 client area: equal borders left,
# right and below, the caption bar above.
read -r x y w h < <(qx_window_geometry "$win")
[ "$w" -ge 912 ] && [ "$h" -ge 480 ] || diagnose "window is ${w}x${h}, too small for the 912x480 client area"
border=$(((w - 912) / 2))
cx=$((x + border))
cy=$((y + h - 480 - border))

# probe NAME -> "x y w h" in client coordinates
probe() { awk -v n="$1" '$1 == n { print $2, $3, $4, $5 }' "$dir/gallery.out"; }

# The colour of pixel (x, y) of a built-in picture as "#RRGGBB"; fails where it is not opaque.
art_pixel() {
  local hex
  hex=$(qx_convert "$images/$1.png" -format "%[hex:p{$2,$3}]" info:)
  [ "${hex:6:2}" = "FF" ] || qx_fail "pixel ($2,$3) of $1 is not opaque ($hex)"
  echo "#${hex:0:6}"
}

# Waits until pixel (client x, client y) shows colour $3; leaves the last shot in $dir/shot.png.
wait_for_client_pixel() {
  qx_wait_for_pixel $((cx + $1)) $((cy + $2)) "$3" "$dir/shot.png" ||
    diagnose "pixel ($1,$2) of the client area is $QX_PIXEL_SEEN, expected $3 ($4; see $dir/shot.png)"
}

# (a) The skin button "Normal" of the buttons page: the face's inside at (10, 6),
# frames of 68 x 27 in "QxSkinButton": 0 normal, 1 hot, 2 pressed.
read -r bx by bw bh < <(probe ProbeButton)
[ -n "$bx" ] || diagnose "no ProbeButton in the probe lines"
px=$((bx + 10))
py=$((by + 6))
normal=$(art_pixel QxSkinButton 10 6)
hot=$(art_pixel QxSkinButton $((68 + 10)) 6)
pressed=$(art_pixel QxSkinButton $((2 * 68 + 10)) 6)
[ "$normal" != "$hot" ] && [ "$hot" != "$pressed" ] || qx_fail "the frames are not told apart at (10,6)"

xdotool mousemove $((cx + 600)) $((cy + 470))
wait_for_client_pixel "$px" "$py" "$normal" "the normal frame"
xdotool mousemove $((cx + bx + bw / 2)) $((cy + by + bh / 2))
wait_for_client_pixel "$px" "$py" "$hot" "the hot frame under the pointer"
xdotool mousedown 1
wait_for_client_pixel "$px" "$py" "$pressed" "the pressed frame while held"
xdotool mouseup 1
wait_for_client_pixel "$px" "$py" "$hot" "the hot frame after the click"
xdotool mousemove $((cx + 600)) $((cy + 470))
wait_for_client_pixel "$px" "$py" "$normal" "the normal frame after leaving"

# (b) A click on the "Toggles" page button shows that page; its first check box
# takes the focus. Its box (17 x 17 frames of "QxSkinCheckBox": 0 unchecked,
# 2 checked) answers the space bar.
read -r tx ty tw th < <(probe TabToggles)
read -r kx ky kw kh < <(probe ProbeCheck)
[ -n "$tx" ] && [ -n "$kx" ] || diagnose "no TabToggles or ProbeCheck in the probe lines"
unchecked=$(art_pixel QxSkinCheckBox 8 8)
checked=$(art_pixel QxSkinCheckBox $((2 * 17 + 8)) 8)
xdotool mousemove $((cx + tx + tw / 2)) $((cy + ty + th / 2)) click 1
wait_for_client_pixel $((kx + 8)) $((ky + 8)) "$unchecked" "the unchecked box on the toggles page"
xdotool key space
wait_for_client_pixel $((kx + 8)) $((ky + 8)) "$checked" "the checked box after the space bar"
xdotool key space
wait_for_client_pixel $((kx + 8)) $((ky + 8)) "$unchecked" "the unchecked box after a second space"

# (c) The window manager's close ends the gallery.
qx_close_window "$win" "$app" || diagnose "the gallery $QX_CLOSE_ERROR"
echo "e2e: gallery_buttons_test passed"
