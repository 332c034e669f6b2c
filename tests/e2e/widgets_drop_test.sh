#!/usr/bin/env bash
# Files dragged in from another program (XDND), under openbox: xdndsource, our
# small drag source, drags two files onto the drop target panel of
# `e2ewidgets --drop`:
#   - the panel hears the enter with both files, the moves and the drop with each path;
#   - the source is answered with accept and XdndActionCopy, and its drop is finished as taken;
#   - a drag that only passes over and leaves is told to the panel as a leave;
#   - a drop on the form outside the panel is refused (nothing there takes files);
#   - inside the application, a panel dragged with the real pointer drops on the
#     drop panel, and Esc cancels a second drag.
#
#   bash widgets_drop_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: widgets_drop_test.sh <build-dir>}
app_bin="$build/apps/e2ewidgets"
source_bin="$build/apps/xdndsource"
[ -x "$app_bin" ] || qx_skip "e2ewidgets is not built in $build"
[ -x "$source_bin" ] || qx_skip "xdndsource is not built in $build"

qx_e2e_start
dir=$(qx_tmp)

diagnose() {
  QX_E2E_KEEP=1
  qx_screenshot "$dir/failure.png" || true
  qx_log "files kept in $dir (screenshots, program output)"
  cat "$dir/app.out" "$dir/app.err" "$dir/source.out" "$dir/source.err" >&2 || true
  qx_fail "$*"
}

# Two files with names that need escaping in a URI.
mkdir -p "$dir/files"
first="$dir/files/report 1.txt"
second="$dir/files/größe.png"
echo one >"$first"
echo two >"$second"

QX_BACKEND=x11 ASAN_OPTIONS=detect_leaks=0 "$app_bin" --drop >"$dir/app.out" 2>"$dir/app.err" &
app=$!
QX_E2E_PIDS+=("$app")
qx_wait_for grep -q READY "$dir/app.out" || diagnose "e2ewidgets --drop did not start"
form=$(qx_find_window "QxSkin e2e drop") || diagnose "no drop form window"
# The client area's middle is the panel's middle (panel 100,80 200x140 in a 400x300 client).
# Openbox frames the form; xdndsource finds the client window by its title.

# 1. A drop on the panel.
"$source_bin" --name "QxSkin e2e drop" --at 200,150 "$first" "$second" >"$dir/source.out" 2>"$dir/source.err" ||
  diagnose "xdndsource: the drop on the panel was not taken (status $?)"
grep -q '^STATUS accept XdndActionCopy$' "$dir/source.out" || diagnose "the source was not answered with a copy"
grep -q '^FINISHED accept$' "$dir/source.out" || diagnose "the drop was not finished as taken"
qx_wait_for grep -q "^DROP=$second\$" "$dir/app.out" || diagnose "the drop did not reach the panel"
grep -q '^ENTER 2$' "$dir/app.out" || diagnose "the panel heard no enter with two files"
grep -q '^OVER$' "$dir/app.out" || diagnose "the panel heard no move"
grep -q "^DROP=$first\$" "$dir/app.out" || diagnose "the first file is missing from the drop"

# 2. A drag that passes over the panel and leaves.
lines_before=$(wc -l <"$dir/app.out")
"$source_bin" --name "QxSkin e2e drop" --at 200,150 --leave "$first" >"$dir/source.out" 2>"$dir/source.err" ||
  diagnose "xdndsource: the passing drag failed"
qx_wait_for sh -c "tail -n +$((lines_before + 1)) '$dir/app.out' | grep -q '^LEAVE\$'" ||
  diagnose "the panel heard no leave"

# 3. Outside the panel nothing takes files: refused, and the panel hears nothing.
lines_before=$(wc -l <"$dir/app.out")
status=0
"$source_bin" --name "QxSkin e2e drop" --at 20,20 "$first" >"$dir/source.out" 2>"$dir/source.err" || status=$?
[ "$status" = 1 ] || diagnose "a drop outside the panel ended with status $status, not a refusal"
grep -q '^STATUS refuse None$' "$dir/source.out" || diagnose "the source was not refused outside the panel"
sleep 0.3
[ "$(tail -n +$((lines_before + 1)) "$dir/app.out" | grep -c '^DROP=')" = 0 ] ||
  diagnose "a drop outside the panel reached it"

# 4. Inside the application: the drag panel dragged onto the drop panel with the
# real pointer (the press starts the drag, the drag image and the grab follow), then
# a second drag cancelled by Esc.
read -r _ drag_x drag_y < <(grep '^DRAG_AT ' "$dir/app.out")
read -r _ panel_x panel_y < <(grep '^PANEL_AT ' "$dir/app.out")
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool mousemove "$drag_x" "$drag_y" mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((drag_x + (panel_x - drag_x) * step / 5)) $((drag_y + (panel_y - drag_y) * step / 5))
  sleep 0.1
done
xdotool mouseup 1
qx_wait_for grep -q '^DRAGDROP 100 70$' "$dir/app.out" || diagnose "the dragged panel was not dropped on the drop panel"
qx_wait_for grep -q '^ENDDRAG DropPanel$' "$dir/app.out" || diagnose "the drag did not end on the drop panel"
xdotool mousemove "$drag_x" "$drag_y" mousedown 1
xdotool mousemove "$panel_x" "$panel_y"
sleep 0.2
xdotool key Escape
xdotool mouseup 1
qx_wait_for grep -q '^ENDDRAG none$' "$dir/app.out" || diagnose "Esc did not cancel the drag"
[ "$(grep -c '^DRAGDROP ' "$dir/app.out")" = 1 ] || diagnose "the cancelled drag was dropped"

qx_close_window "$form" "$app" || diagnose "e2ewidgets $QX_CLOSE_ERROR"
qx_log "PASS"
