#!/usr/bin/env bash
# Draws the bank view's icon (res/SysxView.ico): a stack of three data
# banks with hexadecimal rows. Run from this folder; needs ImageMagick.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
convert -size 32x32 xc:none \
  -fill '#2050a0' -stroke black -draw 'rectangle 4,18 27,28' \
  -fill '#3070c0' -draw 'rectangle 4,11 27,21' \
  -fill '#60a0e0' -draw 'rectangle 4,4 27,14' \
  -stroke white -draw 'line 7,8 24,8' -draw 'line 7,11 18,11' \
  -define icon:auto-resize=32,16 "$here/SysxView.ico"
