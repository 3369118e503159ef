#!/usr/bin/env bash
# Draws the engines' logos for xboard's engine list, 100 x 50 like the logos
# of Debian's engines, into packaging/pelvorn.png and packaging/pelvorn-uci.png
# (committed; run this only to change them). Needs ImageMagick and the DejaVu
# fonts (imagemagick, fonts-dejavu-core).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fonts=/usr/share/fonts/truetype/dejavu
# Four squares of a board behind a black knight, the name beside them, and
# for the UCI program the protocol's name below it. No time stamps in the
# file, so the same script gives the same bytes.
logo() {
    local file=$1
    shift
    convert -size 100x50 xc:'#f4ecd8' \
        -fill '#b58863' -draw 'rectangle 3,3 24,24' -draw 'rectangle 25,25 46,46' \
        -fill '#f0d9b5' -draw 'rectangle 25,3 46,24' -draw 'rectangle 3,25 24,46' \
        -fill '#1b1b1b' -font "$fonts/DejaVuSans.ttf" -pointsize 38 \
        -gravity northwest -annotate +5+1 $'\u265e' \
        -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 11 "$@" \
        -strip -define png:exclude-chunks=date,time PNG8:"$here/$file"
}
logo pelvorn.png -annotate +50+18 'pelvorn'
logo pelvorn-uci.png -annotate +50+11 'pelvorn' -annotate +59+26 'UCI'
