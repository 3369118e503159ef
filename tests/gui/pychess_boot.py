"""What pychess's launcher sets up before its window and around it, for the
scripts that drive pychess through its own code (pychess-match.py,
pychess-uci.py). Import it before any pychess module."""
import asyncio
import gettext
import locale

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
gi.require_version("GtkSource", "3.0")
gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
gi.require_version("Rsvg", "2.0")
from gi.repository import GLib  # noqa: E402

# pychess's modules expect gettext's _() as a builtin, as its launcher sets it up.
locale.setlocale(locale.LC_ALL, "C")
gettext.install("pychess", names=("ngettext",))

from pychess.compat import create_task  # noqa: E402
from pychess.Main import PyChess  # noqa: E402
from pychess.Utils import const  # noqa: E402

# pychess's reasons for the end of a game, by number.
REASONS = {getattr(const, name): name for name in dir(const)
           if name.startswith(("WON_", "DRAW_", "ABORTED_", "ADJOURNED_"))
           or name in ("WHITE_ENGINE_DIED", "BLACK_ENGINE_DIED", "DISCONNECTED", "UNKNOWN_REASON")}


class NoSplash:
    def destroy(self):
        pass


def event_loop():
    """The loop pychess's launcher runs: asyncio's, set as the current one."""
    loop = asyncio.SelectorEventLoop()
    asyncio.set_event_loop(loop)
    return loop


def run(loop):
    """Opens pychess's window and runs LOOP until it is stopped, with GLib's
    events handled every 10 ms, as pychess's launcher does."""
    app = PyChess(False, False, None, None, None, loop, NoSplash(), False)

    async def start():
        await asyncio.sleep(0)
        app.register()
        app.activate()

    context = GLib.MainContext.default()

    def glib_update():
        while context.pending():
            context.iteration(False)
        loop.call_later(.01, glib_update)

    create_task(start())
    glib_update()
    loop.run_forever()


# What the two drivers share beyond the launcher: their common options, the
# engine manager's way of adding an engine, and a run of games that starts
# once pychess has checked its engines and records each game as it ends.

import argparse  # noqa: E402
import logging  # noqa: E402
import os  # noqa: E402
import sys  # noqa: E402

from pychess.Players.engineNest import discoverer, is_cecp, is_uci  # noqa: E402
from pychess.Savers import pgn  # noqa: E402
from pychess.System.Log import log  # noqa: E402
from pychess.Utils.Move import toAN  # noqa: E402


def arguments(doc):
    """The options of both drivers; each adds its own and parses."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--opponent", default="fairymax")
    return parser


def add_engine(path, out, protocol):
    """Does what the engine manager does for a new binary: it tries the
    protocols and adds the engine with the one that answered, when that is
    PROTOCOL ("xboard" or "uci"). OUT/added.txt says what the probes found."""
    found = {"uci": is_uci([path])}
    if protocol == "xboard":
        found["xboard"] = not found["uci"] and is_cecp([path])
    with open(os.path.join(out, "added.txt"), "w") as report:
        print("\n".join("%s %s" % item for item in found.items()), file=report)
    if not found[protocol]:
        return None
    name = os.path.basename(path)
    discoverer.addEngine(name, path, protocol, None, None)
    return name


class Games:
    """A run of games: start_game(engine, opponent) is the driver's, called
    once pychess has checked its engines, and each game's end goes to
    record()."""

    def __init__(self, program, args, name, loop):
        self.program, self.args, self.name, self.loop = program, args, name, loop
        self.game = 0
        self.failed = False

    def stop(self, failed):
        self.failed = self.failed or failed
        self.loop.call_later(1, self.loop.stop)

    def next_game(self, engine):
        """The next game's number; ENGINE gets a working directory of its
        own for it (the engine manager's "Working directory"), as each game
        starts the engines afresh, and its log with them."""
        self.game += 1
        workdir = os.path.join(self.args.out, "game%d" % self.game)
        os.makedirs(workdir, exist_ok=True)
        engine["workingDirectory"] = workdir
        return self.game

    def refuse(self, engine):
        """Why the driver will not play ENGINE as pychess lists it, or None."""
        return None

    def engines_discovered(self, _discoverer):
        engine = discoverer.getEngineByName(self.name)
        opponent = discoverer.getEngineByName(self.args.opponent)
        if engine is None or opponent is None:
            listed = ", ".join(e["name"] for e in discoverer.getEngines())
            print("%s: %s is not in pychess's engine list (%s)"
                  % (self.program, self.name if engine is None else self.args.opponent, listed), file=sys.stderr)
            self.stop(True)
            return
        why = self.refuse(engine)
        if why:
            print("%s: %s" % (self.program, why), file=sys.stderr)
            self.stop(True)
            return
        GLib.timeout_add(500, self.start_game, engine, opponent)

    def record(self, model, reason, game, before, after, engine, opponent, games):
        """Game GAME has ended: a line of games.txt (its number, BEFORE, the
        result, the reason, the plies, AFTER and the moves in coordinates),
        the PGN as pychess saves it, a line out; then the next game, or the
        end after GAMES."""
        result = const.reprResult[model.status]
        moves = [coordinate(board, move) for board, move in zip(model.boards, model.moves)]
        fields = [str(game)] + before + [result, REASONS.get(reason, str(reason)), str(len(moves))] + after
        with open(os.path.join(self.args.out, "games.txt"), "a") as record:
            print("\t".join(fields + [" ".join(moves)]), file=record)
        model.save(os.path.join(self.args.out, "games.pgn"), pgn, True)
        print("game %d: %s {%s}, %d plies" % (game, result, REASONS.get(reason, reason), len(moves)), flush=True)
        if game < games:
            GLib.timeout_add(1500, self.start_game, engine, opponent)
        else:
            self.stop(False)


def coordinate(board, move):
    """MOVE in the protocols' coordinate notation (castling as the king's move)."""
    return toAN(board, move, short=True, castleNotation=const.CASTLE_KK)


def play(program, args, protocol, games_class, old):
    """Adds the engine, opens the window and plays GAMES_CLASS's games;
    OLD: the files of OUT from a run before. Returns the exit status."""
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    for name in old:
        if os.path.exists(os.path.join(args.out, name)):
            os.remove(os.path.join(args.out, name))
    # As pychess --log-debug: its log then holds every line to and from the engines.
    log.logger.setLevel(logging.DEBUG)
    name = add_engine(os.path.abspath(args.engine), args.out, protocol)
    if name is None:
        print("%s: pychess's engine manager does not take %s as %s engine"
              % (program, args.engine, "a UCI" if protocol == "uci" else "an"), file=sys.stderr)
        return 1
    loop = event_loop()
    games = games_class(program, args, name, loop)
    discoverer.connect_after("all_engines_discovered", games.engines_discovered)
    run(loop)
    return 1 if games.failed else 0
