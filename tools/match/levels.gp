# The levels' plot, DIR/levels.png, from DIR/levels.dat (made by
# tools/match/levels.js): pelvorn-uci's rating at each depth on stockfish's
# UCI_Elo scale with its 95 % interval, and its median time a move; with
# calibrated='FILE' (depth, rating, low, high) the ratings at the clock
# stockfish's scale was calibrated at beside them.
#   gnuplot -e "dir='DIR'" [-e "calibrated='FILE'"] tools/match/levels.gp     (DIR: docs unless given)
if (!exists("dir")) dir = 'docs'
data = dir.'/levels.dat'
if (!exists("calibrated")) calibrated = ''
set terminal pngcairo size 900,520 font ',11'
set output dir.'/levels.png'
set title "pelvorn-uci's levels on stockfish's UCI\\_Elo scale"
set grid
set key top left box opaque
set xlabel 'Depth (plies)'
set ylabel 'rating (95 % interval)'
set y2label 'median time a move (ms)'
set logscale y2
set y2tics
set ytics nomirror
set xrange [0.5:*]
set offsets 0, 0.5, 0, 0
set xtics 1
rating = "data using 1:2:3:4 with yerrorbars pointtype 7 pointsize 1.2 linecolor rgb '#c03020' title 'rating at 100 ms a move', ".\
    "data using 1:2 with lines linecolor rgb '#c03020' notitle, ".\
    "data using 1:($5 > 0 ? $5 : 1/0) axes x1y2 with linespoints pointtype 4 dashtype 2 linecolor rgb '#3060a0' title 'median time a move'"
if (calibrated eq '') {
    plot @rating
} else {
    plot @rating, calibrated using ($1 + 0.12):2:3:4 with yerrorbars pointtype 9 pointsize 1.2 linecolor rgb '#208040' \
        title 'rating at 60 s + 0.6 s a game'
}
