# The levels' plot, DIR/levels.png, from DIR/levels.dat (made by
# tools/match/levels.js): pelvorn-uci's rating at each depth on stockfish's
# UCI_Elo scale with its 95 % interval, and its median time a move.
#   gnuplot -e "dir='DIR'" tools/match/levels.gp     (DIR: docs unless given)
if (!exists("dir")) dir = 'docs'
data = dir.'/levels.dat'
set terminal pngcairo size 900,520 font ',11'
set output dir.'/levels.png'
set title "pelvorn-uci's levels on stockfish's UCI\\_Elo scale (100 ms a move)"
set grid
set key top left box opaque
set xlabel 'Depth (plies)'
set ylabel 'rating (95 % interval)'
set y2label 'median time a move (ms)'
set logscale y2
set y2tics
set ytics nomirror
set xrange [0.5:*]
set xtics 1
plot data using 1:2:3:4 with yerrorbars pointtype 7 pointsize 1.2 linecolor rgb '#c03020' title 'rating', \
     data using 1:2 with lines linecolor rgb '#c03020' notitle, \
     data using 1:($5 > 0 ? $5 : 1/0) axes x1y2 with linespoints pointtype 4 dashtype 2 linecolor rgb '#3060a0' title 'median time a move'
