#!/usr/bin/env bash
# Draws the page's PNG icons into web/site/ (committed; run this only to
# change them): the figure of icon.svg on a full square of its blue, for the
# home screens that cut their own shape out of an icon.
#   icon-maskable-512.png, icon-maskable-192.png  the manifest's maskable icons:
#       the figure scaled to 0.8 about the centre, inside the central circle
#       of 0.4 of the width that every mask keeps
#   apple-touch-icon.png  180 x 180, the same picture
# Needs ImageMagick (imagemagick). No time stamps in the files, so the same
# script gives the same bytes.
set -euo pipefail
site=$(cd "$(dirname "$0")" && pwd)/site
# icon.svg's shapes, in its 512 x 512 coordinates.
figure="circle 256,150 256,88
  path 'M206 226h100l-14 20c26 30 40 84 44 150H176c4-66 18-120 44-150z'
  roundrectangle 136,392 376,440 14,14"
draw() { # SIZE FILE
    convert -size 512x512 xc:'#2a5d9f' -fill '#f7f5f0' \
        -draw "translate 256,256 scale 0.8,0.8 translate -256,-264 $figure" \
        -resize "$1x$1" -strip -define png:exclude-chunks=date,time PNG8:"$site/$2"
}
draw 512 icon-maskable-512.png
draw 192 icon-maskable-192.png
draw 180 apple-touch-icon.png
