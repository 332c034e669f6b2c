#!/usr/bin/env bash
# The theme file as a user meets it, through qxform (headless): a sample form
# with a theme component, a skin form and title-bar controls renders with the
# default look when the user's Config.xml is damaged; qxform prints exactly
# one error naming the file and line, and the damaged file is kept, byte for
# byte, as Config.xml.bad-<timestamp>. The sample form also reads back unchanged.
#
#   bash theme_render_test.sh <build-dir>
source "$(dirname "$0")/lib.sh"

build=${1:?usage: theme_render_test.sh <build-dir>}
qxform="$build/apps/qxform"
[ -x "$qxform" ] || qx_skip "qxform is not built in $build"
root=$(cd "$(dirname "$0")/../.." && pwd)
form="$root/apps/forms/SkinTheme.txt"
dir=$(qx_tmp)
trap qx_cleanup EXIT
export FONTCONFIG_FILE="$root/tests/fonts.conf" QX_BACKEND=headless

mkdir -p "$dir/skin"
printf '<?xml version="1.0"?>\n<QxSkinRes>\n<Config><Custom><Form><Style>1</Style>\n' > "$dir/skin/Config.xml"
cp "$dir/skin/Config.xml" "$dir/damaged.xml"

QX_SKIN_DIR="$dir/skin" "$qxform" render "$form" "$dir/out.png" 2> "$dir/err" || qx_fail "qxform render failed: $(cat "$dir/err")"
[ -s "$dir/out.png" ] || qx_fail "no picture written"
lines=$(grep -c . "$dir/err" || true)
[ "$lines" = 1 ] || qx_fail "expected one error line, got $lines: $(cat "$dir/err")"
grep -q "$dir/skin/Config.xml" "$dir/err" || qx_fail "the error does not name the file: $(cat "$dir/err")"
grep -q "line " "$dir/err" || qx_fail "the error gives no line: $(cat "$dir/err")"
kept=("$dir"/skin/Config.xml.bad-*)
[ -f "${kept[0]}" ] || qx_fail "the damaged file was not kept"
cmp -s "${kept[0]}" "$dir/damaged.xml" || qx_fail "the kept file differs from the damaged one"

# The default look: the same picture as with no theme file at all.
mkdir -p "$dir/empty"
QX_SKIN_DIR="$dir/empty" "$qxform" render "$form" "$dir/default.png" 2> "$dir/err3" ||
  qx_fail "qxform render without a theme file failed: $(cat "$dir/err3")"
[ ! -s "$dir/err3" ] || qx_fail "errors without a theme file: $(cat "$dir/err3")"
cmp -s "$dir/out.png" "$dir/default.png" || qx_fail "the form does not look as it does by default"

# Written back, the sample form is the file itself.
QX_SKIN_DIR="$dir/skin" "$qxform" roundtrip "$form" > "$dir/round.txt" 2> "$dir/err2" ||
  qx_fail "roundtrip failed: $(cat "$dir/err2")"
cmp -s "$dir/round.txt" "$form" || qx_fail "the sample form does not read back unchanged"
qx_log "theme render: one error, default look, damaged file kept"
