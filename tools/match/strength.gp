# The strength plot, DIR/strength.png, from DIR/strength.dat (made by
# tools/match/ladder.js report): pelvorn's score against every opponent with
# its 95 % interval; on the left stockfish's UCI_Elo levels with the expected
# score of the fitted rating, on the right the engines at fixed depths.
#   gnuplot -e "dir='DIR'" tools/match/strength.gp     (DIR: docs unless given)
if (!exists("dir")) dir = 'docs'
data = dir.'/strength.dat'
set terminal pngcairo size 1100,520 font ',11'
set output dir.'/strength.png'

stats data index 2 using 1 nooutput
R = STATS_min
stats data index 2 using 2 nooutput
RLOW = STATS_min
stats data index 2 using 3 nooutput
RHIGH = STATS_min
expected(x) = 100 / (1 + 10 ** ((x - R) / 400))

set multiplot layout 1,2 title sprintf("pelvorn: %.0f on stockfish's UCI\\_Elo scale (95 %% interval %.0f to %.0f)", R, RLOW, RHIGH)
set grid
set yrange [0:100]
set ylabel "pelvorn's score (%)"
set key bottom left box opaque

set xlabel "stockfish 15.1, UCI\\_LimitStrength, UCI\\_Elo (100 ms a move)"
set xrange [1250:2000]
set object 1 rectangle from RLOW, graph 0 to RHIGH, graph 1 fillcolor rgb '#dde8f5' fillstyle solid noborder behind
set arrow 1 from R, graph 0 to R, graph 1 nohead dashtype 2 linecolor rgb '#3060a0'
plot data index 0 using 1:2:3:4 with yerrorbars pointtype 7 pointsize 1.2 linecolor rgb '#c03020' title 'score, 95 % interval', \
     expected(x) with lines linecolor rgb '#3060a0' linewidth 2 title sprintf('expected at the fitted %.0f', R)
unset object 1
unset arrow 1

set xlabel 'Debian engines at a fixed depth'
set key top right
set xrange [-0.6:*]
stats data index 1 using 1 nooutput
set xrange [-0.6:STATS_max + 0.6]
set xtics rotate by -30
set arrow 2 from graph 0, first 50 to graph 1, first 50 nohead dashtype 3
plot data index 1 using 1:2:3:4:xtic(5) with yerrorbars pointtype 7 pointsize 1.2 linecolor rgb '#c03020' title 'score, 95 % interval'
unset multiplot
