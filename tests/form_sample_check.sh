#!/usr/bin/env bash
# One sample form of apps/forms: `qxform roundtrip` writes it back unchanged and
# `qxform render` draws it into a PNG.
#
#   bash form_sample_check.sh <qxform> <FORM.txt> <out-dir>
set -euo pipefail
qxform=${1:?usage: form_sample_check.sh <qxform> <FORM.txt> <out-dir>}
form=${2:?}
out=${3:?}
mkdir -p "$out"
name=$(basename "$form" .txt)
"$qxform" roundtrip "$form" >"$out/$name.roundtrip.txt"
if ! cmp -s "$form" "$out/$name.roundtrip.txt"; then
  echo "roundtrip changed $form:" >&2
  diff -u "$form" "$out/$name.roundtrip.txt" >&2 || true
  exit 1
fi
"$qxform" render "$form" "$out/$name.png"
[ -s "$out/$name.png" ] || { echo "render wrote no picture for $form" >&2; exit 1; }
