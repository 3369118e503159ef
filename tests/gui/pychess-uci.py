#!/usr/bin/python3
"""Plays pelvorn-uci in the pychess window as a UCI engine, through pychess's
own code: its engine list, its UCI driver (UCIEngine), its game model, its
clocks and its opening book, which is on (pychess's default: it plays book
moves for engines up to ply 13 and then sends the engine the position).

    pychess-uci.py --engine PELVORN-UCI --out DIR [--opponent NAME]
                   [--seconds SECONDS] [--seed N] [--takeback-at PLY]

PELVORN-UCI is added to pychess's engine list the way the engine manager's
"New" button does it (the protocol probes, then discoverer.addEngine). Three
games, each started the way the New Game dialog starts one from the default
start position:
  1. pelvorn-uci white against the opponent (default fairymax);
  2. pelvorn-uci black against the opponent;
  3. a person (pychess's Human player) white against pelvorn-uci black. The
     person's moves are chosen at random (seeded) among the legal moves and
     reach the Human player as the board's "piece_moved" signal, as a drag
     does. At the person's turn at ply PLY (default 20) the person takes back
     through the menu item Game > Undo (which takes back the engine's move and
     the person's), and then plays another move than the one taken back.
The games end by pychess's own rules (mate, stalemate, repetition, fifty
moves, material).

Run it with the HOME and the XDG_* directories of a throw-away home, on a
display (pychess-uci.sh does both). DIR receives:
  added.txt     what the probes of the engine manager found
  games.txt     a line per game: number, pelvorn-uci's colour, the opponent,
                result, reason, plies, the plies played from the book, and the
                moves in coordinate notation
  takeback.txt  the take-back of game 3: the ply, the moves taken back, and
                the move played in their place
  games.pgn     the games as pychess saves them
Exit status 0 when every game was played to its end, 1 otherwise.
"""
import os
import random
import sys

# Not to leave a __pycache__ in the source tree.
sys.dont_write_bytecode = True
import pychess_boot  # noqa: E402  (before any pychess module)
from pychess_boot import coordinate  # noqa: E402

from gi.repository import GLib  # noqa: E402
from pychess.compat import create_task  # noqa: E402
from pychess.Players.engineNest import discoverer  # noqa: E402
from pychess.Players.Human import Human  # noqa: E402
from pychess.perspectives import perspective_manager  # noqa: E402

from pychess.System import conf  # noqa: E402
from pychess.Utils import book, const  # noqa: E402
from pychess.Utils.GameModel import GameModel  # noqa: E402
from pychess.Utils.Move import Move  # noqa: E402
from pychess.Utils.TimeModel import TimeModel  # noqa: E402
from pychess.Utils.logic import validate  # noqa: E402
from pychess.Utils.lutils.lmovegen import genAllMoves  # noqa: E402
from pychess.Variants.normal import NormalBoard  # noqa: E402


def options():
    parser = pychess_boot.arguments(__doc__)
    parser.add_argument("--seconds", type=int, default=30, help="each side's clock")
    parser.add_argument("--seed", type=int, default=1, help="the seed of the person's moves")
    parser.add_argument("--takeback-at", type=int, default=20, help="the person's ply of the take-back")
    return parser.parse_args()


class Person:
    """The person at the board in game 3: a random legal move at each turn,
    and one take-back through the Undo menu item."""

    def __init__(self, model, human, seed, takeback_at, out):
        self.model, self.human = model, human
        self.rng = random.Random(seed)
        self.takeback_at, self.out = takeback_at, out
        self.taken_back = None  # the moves taken back, until the move in their place
        self.done = False
        self.last_board = None  # the board of the person's last move, so that a move goes once

    def legal_moves(self, board):
        moves = [Move(m) for m in genAllMoves(board.board)]
        return [m for m in moves if validate(board, m)]

    def tick(self):
        model = self.model
        if model.status != const.RUNNING:
            return GLib.SOURCE_REMOVE
        if model.curplayer is not self.human or not model.players[1 - self.human.color].__type__ == const.ARTIFICIAL:
            return GLib.SOURCE_CONTINUE
        board = model.boards[-1]
        # Once a move per position: the model plays it a moment later.
        if board is self.last_board or board.color != self.human.color:
            return GLib.SOURCE_CONTINUE
        if not self.done and model.ply >= self.takeback_at:
            self.done = True
            back = [coordinate(b, m) for b, m in zip(model.boards[-3:-1], model.moves[-2:])]
            self.taken_back = (model.ply, back)
            # The board before the moves taken back comes back, to move on again.
            self.last_board = None
            # Game > Undo, as a click on the menu item: two plies back.
            self.human.board.action_menu_items["undo1"].activate()
            return GLib.SOURCE_CONTINUE
        moves = self.legal_moves(board)
        if self.taken_back is not None:
            ply, back = self.taken_back
            if model.ply == ply - 2:
                # Another move than the one taken back: the engine then gets
                # a position that no longer continues the last one.
                others = [m for m in moves if coordinate(board, m) != back[0]]
                moves = others or moves
                move = self.rng.choice(moves)
                with open(os.path.join(self.out, "takeback.txt"), "w") as record:
                    print("ply %d\ntaken-back %s\nin-place %s" % (ply, " ".join(back), coordinate(board, move)),
                          file=record)
                self.taken_back = None
                self.move(board, move)
                return GLib.SOURCE_CONTINUE
            # The take-back has not reached the board yet.
            return GLib.SOURCE_CONTINUE
        if not moves:
            return GLib.SOURCE_CONTINUE
        self.move(board, self.rng.choice(moves))
        return GLib.SOURCE_CONTINUE

    def move(self, board, move):
        self.last_board = board
        self.human.board.emit("piece_moved", move, self.human.color)


class Match(pychess_boot.Games):
    GAMES = 3

    def refuse(self, engine):
        if engine.get("protocol") != "uci":
            return "pychess lists %s as a %s engine" % (self.name, engine.get("protocol"))
        return None

    def start_game(self, engine, opponent):
        game = self.next_game(engine)
        seconds = self.args.seconds
        model = GameModel(TimeModel(seconds, 0), NormalBoard)

        def artificial(entry, colour):
            # As the New Game dialog builds it (strength 20, ponder forced off).
            return (const.ARTIFICIAL, discoverer.initPlayerEngine,
                    [entry, colour, 20, NormalBoard, seconds, 0, 0, True], entry["name"])

        if game == 1:
            colour, other = const.WHITE, opponent["name"]
            tuples = (artificial(engine, const.WHITE), artificial(opponent, const.BLACK))
        elif game == 2:
            colour, other = const.BLACK, opponent["name"]
            tuples = (artificial(opponent, const.WHITE), artificial(engine, const.BLACK))
        else:
            colour, other = const.BLACK, "person"
            tuples = ((const.LOCAL, Human, (const.WHITE, "Person"), "Person"), artificial(engine, const.BLACK))
        model.connect("game_ended", self.game_ended, game, colour, other, engine, opponent)
        print("game %d: pelvorn-uci plays %s against %s" % (game, "white" if colour == const.WHITE else "black", other),
              flush=True)
        games = perspective_manager.get_perspective("games")
        create_task(games.generalStart(model, tuples[0], tuples[1]))
        if game == 3:
            GLib.timeout_add(500, self.start_person, model)
        return GLib.SOURCE_REMOVE

    def start_person(self, model):
        human = next((p for p in model.players if isinstance(p, Human)), None)
        if human is None or model.status != const.RUNNING:
            return GLib.SOURCE_CONTINUE if model.status in (const.WAITING_TO_START, const.RUNNING) else GLib.SOURCE_REMOVE
        person = Person(model, human, self.args.seed, self.args.takeback_at, self.args.out)
        # A person's pace: a move some time after the engine's.
        GLib.timeout_add(300, person.tick)
        return GLib.SOURCE_REMOVE

    def game_ended(self, model, reason, game, colour, other, engine, opponent):
        side = "white" if colour == const.WHITE else "black"
        # The engine's plies that pychess played from its book, not the engine.
        in_book = 0
        for ply, (board, move) in enumerate(zip(model.boards, model.moves)):
            if ply % 2 == (0 if colour == const.WHITE else 1) and ply <= conf.get("book_depth_max"):
                if any(entry[0] == move.move for entry in book.getOpenings(board.board)):
                    in_book += 1
        self.record(model, reason, game, [side, other], [str(in_book)], engine, opponent, self.GAMES)


def main():
    if not book.bookfile:
        print("pychess-uci: pychess has no opening book (%s)" % book.path, file=sys.stderr)
        return 1
    return pychess_boot.play("pychess-uci", options(), "uci", Match, ("games.txt", "games.pgn", "takeback.txt"))


if __name__ == "__main__":
    sys.exit(main())
