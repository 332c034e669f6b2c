#!/usr/bin/env bash
# Large clipboard texts between e2eform and xclip on a real X server: a 5 MB
# text copied in the program is pasted by `xclip -o` byte for byte, and a 5 MB
# text put there by `xclip -i` is pasted by the program byte for byte. Both are
# larger than a piece of the INCR protocol, so both go across in pieces.
#
#   bash clipboard_big_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: clipboard_big_test.sh <build-dir>}
e2eform="$build/apps/e2eform"
[ -x "$e2eform" ] || qx_skip "e2eform is not built in $build"
qx_need xdotool xclip cmp awk

qx_e2e_start
dir=$(qx_tmp)

# Two different texts of a little over 5 MiB with two- and three-byte characters.
make_text() {
  LC_ALL=C awk -v tag="$1" 'BEGIN {
    for (i = 0; n < 5 * 1048576; i++) {
      line = sprintf("%s %07d Grüße 确定 ✓ abcdefghijklmnopqrstuvwxyz\n", tag, i)
      printf "%s", line
      n += length(line)
    }
  }'
}
make_text out >"$dir/copy.txt"
make_text in >"$dir/paste.txt"
[ "$(stat -c %s "$dir/copy.txt")" -ge $((5 * 1048576)) ] || qx_fail "the test text is too small"

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$e2eform" --copy-from "$dir/copy.txt" --paste-to "$dir/pasted.txt" \
  >"$dir/e2eform.out" 2>"$dir/e2eform.err" &
app=$!
QX_E2E_PIDS+=("$app")

diagnose() {
  QX_E2E_KEEP=1
  qx_log "files kept in $dir (texts, program output)"
  cat "$dir/e2eform.err" >&2 || true
  qx_fail "$*"
}

win=$(qx_find_window "QxSkin e2e form") || diagnose "the e2e form's window did not appear"
read -r x y w h < <(qx_window_geometry "$win")
border=$(((w - 400) / 2))
cx=$((x + border))
cy=$((y + h - 300 - border))
click_client() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; }

# Program -> xclip: "Copy file" (8,220 75x25).
click_client 45 232
qx_wait_for grep -q '^COPIED=' "$dir/e2eform.out" || diagnose "e2eform did not copy the text"
pasted_by_xclip() {
  timeout 30 xclip -o -selection clipboard >"$dir/xclip.out" 2>/dev/null && cmp -s "$dir/xclip.out" "$dir/copy.txt"
}
qx_wait_for pasted_by_xclip ||
  diagnose "xclip -o pasted $(stat -c %s "$dir/xclip.out" 2>/dev/null || echo no) bytes, not the $(stat -c %s "$dir/copy.txt") copied"

# xclip -> program: "Paste file" (91,220 75x25).
xclip -i -selection clipboard <"$dir/paste.txt"
xclip_owns() {
  timeout 30 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$dir/paste.txt"
}
qx_wait_for xclip_owns || diagnose "xclip did not take the clipboard"
click_client 128 232
qx_wait_for test -e "$dir/pasted.txt" || diagnose "e2eform did not paste"
cmp -s "$dir/pasted.txt" "$dir/paste.txt" ||
  diagnose "e2eform pasted $(stat -c %s "$dir/pasted.txt") bytes, not the $(stat -c %s "$dir/paste.txt") xclip held"

# The program still answers: the window manager's close ends it.
qx_close_window "$win" "$app" || diagnose "e2eform $QX_CLOSE_ERROR"
echo "e2e: clipboard_big_test passed"
