#!/usr/bin/python3
"""Plays pelvorn against an opponent in the pychess window, through pychess's
own engine code: pychess's engine list, its xboard-protocol driver
(CECPEngine), its game model and its clocks.

    pychess-match.py --engine PELVORN --out DIR [--opponent NAME] [--games N]
                     [--seconds SECONDS] [--strength LEVEL]

PELVORN is added to pychess's engine list the way the engine manager's "New"
button does it (the protocol probes, then discoverer.addEngine), and pychess
then checks it like every engine at start-up. Colours alternate, pelvorn white
in game 1. A game with pelvorn as white starts the way the "New Game" dialog
starts it; one with pelvorn as black the way "Setup Position" does, from the
initial position: after a plain new game pychess sends the engine that plays
black white's first move and waits for the answer without a "go", and pelvorn
takes a side only on "go". Only the clicks in the dialogs are left out. The
games end by pychess's own rules (mate, stalemate, repetition, fifty moves,
material).

Run it with the HOME and the XDG_* directories of a throw-away home, on a
display (pychess-match.sh does both). DIR receives:
  added.txt     what the probes of the engine manager found
  games.txt     a line per game: number, pelvorn's colour, how the game was
                started, result, reason, plies, and the moves in the
                protocol's coordinate notation
  games.pgn     the games as pychess saves them
  gameN/        pelvorn's working directory in game N, with its pelvorn.log
Exit status 0 when every game was played to its end, 1 otherwise.
"""
import sys

# Not to leave a __pycache__ in the source tree.
sys.dont_write_bytecode = True
import pychess_boot  # noqa: E402  (before any pychess module)

from gi.repository import GLib  # noqa: E402
from pychess.compat import create_task  # noqa: E402
from pychess.Players.engineNest import discoverer  # noqa: E402
from pychess.perspectives import perspective_manager  # noqa: E402
from io import StringIO  # noqa: E402

from pychess.Savers import fen  # noqa: E402
from pychess.Utils import const  # noqa: E402
from pychess.Utils.GameModel import GameModel  # noqa: E402
from pychess.Utils.TimeModel import TimeModel  # noqa: E402
from pychess.Variants.normal import NormalBoard  # noqa: E402


def options():
    parser = pychess_boot.arguments(__doc__)
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--seconds", type=int, default=60, help="each side's clock")
    # 20, the New Game dialog's first offer, has no depth limit and no time
    # handicap: pychess then sends neither "sd" nor "random".
    parser.add_argument("--strength", type=int, default=20, help="the New Game dialog's strength, 1 to 20")
    return parser.parse_args()


class Match(pychess_boot.Games):
    def start_game(self, pelvorn, opponent):
        game = self.next_game(pelvorn)

        pelvorn_colour = const.WHITE if game % 2 == 1 else const.BLACK
        players = (pelvorn, opponent) if pelvorn_colour == const.WHITE else (opponent, pelvorn)
        seconds = self.args.seconds
        # As the New Game dialog builds them for two engines (ponder forced off).
        tuples = [(const.ARTIFICIAL, discoverer.initPlayerEngine,
                   [engine, colour, self.args.strength, NormalBoard, seconds, 0, 0, True], engine["name"])
                  for colour, engine in ((const.WHITE, players[0]), (const.BLACK, players[1]))]
        model = GameModel(TimeModel(seconds, 0), NormalBoard)
        start = "new-game" if pelvorn_colour == const.WHITE else "setup-position"
        model.connect("game_ended", self.game_ended, game, pelvorn_colour, start, pelvorn, opponent)
        print("game %d: pelvorn plays %s, %s" % (game, "white" if pelvorn_colour == const.WHITE else "black", start),
              flush=True)
        games = perspective_manager.get_perspective("games")
        if start == "new-game":
            create_task(games.generalStart(model, tuples[0], tuples[1]))
        else:
            # As the Setup Position dialog's callback, with its initial position.
            create_task(games.generalStart(model, tuples[0], tuples[1], (StringIO(const.FEN_START), fen, 0, -1)))
        return GLib.SOURCE_REMOVE

    def game_ended(self, model, reason, game, pelvorn_colour, start, pelvorn, opponent):
        colour = "white" if pelvorn_colour == const.WHITE else "black"
        # Debian's pychess 1.0.3 fails in CECPEngine.end on Python 3.11 (its
        # reading task cannot be cancelled there), so the engines of a game
        # that has ended get neither "result" nor "quit": they wait, idle,
        # until pychess ends.
        self.record(model, reason, game, [colour, start], [], pelvorn, opponent, self.args.games)


def main():
    return pychess_boot.play("pychess-match", options(), "xboard", Match, ("games.txt", "games.pgn"))


if __name__ == "__main__":
    sys.exit(main())
