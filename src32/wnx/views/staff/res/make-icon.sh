#!/bin/bash
# Draws the staff view's window icon: five staff lines and two notes.
set -e
cd "$(dirname "$0")"
convert -size 32x32 xc:white -stroke black -strokewidth 1 \
  -draw "line 2,8 29,8" -draw "line 2,12 29,12" -draw "line 2,16 29,16" -draw "line 2,20 29,20" -draw "line 2,24 29,24" \
  -fill black -draw "ellipse 11,22 3,2 0,360" -draw "line 14,22 14,6" \
  -draw "ellipse 21,18 3,2 0,360" -draw "line 24,18 24,3" \
  -colors 16 -type Palette BMP3:- | convert - -define icon:auto-resize=32 StafView.ico
