#!/usr/bin/python3
"""pychess's strength slider against pelvorn-uci, through pychess's own code:
its engine list, its UCI driver (UCIEngine) and its game model.

    pychess-levels.py --engine PELVORN-UCI --out DIR --level STRENGTH:DEPTH...

For each --level a game is started the way the New Game dialog starts one,
with the slider at STRENGTH (1 to 20) for pelvorn-uci, which plays white
against pychess's Human player; once pelvorn-uci has made its first move the
game is aborted. pychess's log holds every line it wrote to the engine and
read from it; the first search's lines must show pelvorn-uci searching
exactly DEPTH plies: "info depth" lines from 1 up to DEPTH, then a bestmove.
pychess's opening book is off, so that the first move is the engine's.

Run it with the HOME and the XDG_* directories of a throw-away home, on a
display (pychess-levels.sh does both). DIR receives levels.txt: per level
the strength, pychess's "go" line, the info depths and the bestmove.
Exit status 0 when every level searched to its depth, 1 otherwise.
"""
import argparse
import logging
import os
import sys
import time

# Not to leave a __pycache__ in the source tree.
sys.dont_write_bytecode = True
import pychess_boot  # noqa: E402  (before any pychess module)

from gi.repository import GLib  # noqa: E402
from pychess.compat import create_task  # noqa: E402
from pychess.Players.engineNest import discoverer  # noqa: E402
from pychess.Players.Human import Human  # noqa: E402
from pychess.perspectives import perspective_manager  # noqa: E402
from pychess.System import conf  # noqa: E402
from pychess.System.Log import log  # noqa: E402
from pychess.Utils import const  # noqa: E402
from pychess.Utils.GameModel import GameModel  # noqa: E402
from pychess.Utils.TimeModel import TimeModel  # noqa: E402
from pychess.Variants.normal import NormalBoard  # noqa: E402

SECONDS = 300  # each side's clock: long, so that no search is cut by it


def options():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--level", action="append", required=True, help="STRENGTH:DEPTH")
    args = parser.parse_args()
    args.levels = []
    for level in args.level:
        strength, _, depth = level.partition(":")
        if not (strength.isdigit() and depth.isdigit() and 1 <= int(strength) <= 20):
            parser.error("--level takes STRENGTH:DEPTH, STRENGTH from 1 to 20: %s" % level)
        args.levels.append((int(strength), int(depth)))
    return args


class Dialogue(logging.Handler):
    """pychess's debug lines to and from the engine, in order."""

    def __init__(self):
        super().__init__(logging.DEBUG)
        self.lines = []

    def emit(self, record):
        task = getattr(record, "task", None)
        if isinstance(task, tuple) and task and str(task[0]).lower().startswith("pelvorn-uci"):
            self.lines.append(record.getMessage().strip())


def first_search(lines):
    """The first search's go line, its info depths and its bestmove."""
    go, depths, best = None, [], None
    for line in lines:
        words = line.split()
        if go is None:
            if words[:1] == ["go"]:
                go = line
        elif words[:2] == ["info", "depth"] and len(words) > 2 and words[2].isdigit():
            depths.append(int(words[2]))
        elif words[:1] == ["bestmove"]:
            best = line
            break
    return go, depths, best


class Levels:
    def __init__(self, args, loop, dialogue):
        self.args, self.loop, self.dialogue = args, loop, dialogue
        self.index = -1
        self.failed = False
        self.report = open(os.path.join(args.out, "levels.txt"), "w")

    def stop(self):
        self.report.close()
        self.loop.call_later(1, self.loop.stop)

    def fail(self, text):
        print("pychess-levels: FAIL: %s" % text, flush=True)
        self.failed = True

    def engines_discovered(self, _discoverer):
        engine = discoverer.getEngineByName("pelvorn-uci")
        if engine is None or engine.get("protocol") != "uci":
            self.fail("pychess does not list pelvorn-uci as a UCI engine")
            self.stop()
            return
        GLib.timeout_add(500, self.start_game, engine)

    def start_game(self, engine):
        self.index += 1
        if self.index == len(self.args.levels):
            self.stop()
            return GLib.SOURCE_REMOVE
        strength, _depth = self.args.levels[self.index]
        self.start_line = len(self.dialogue.lines)
        model = GameModel(TimeModel(SECONDS, 0), NormalBoard)
        # As the New Game dialog builds it, with the slider at STRENGTH.
        white = (const.ARTIFICIAL, discoverer.initPlayerEngine,
                 [engine, const.WHITE, strength, NormalBoard, SECONDS, 0, 0, True], engine["name"])
        black = (const.LOCAL, Human, (const.BLACK, "Person"), "Person")
        print("level %d: strength %d" % (self.index + 1, strength), flush=True)
        create_task(perspective_manager.get_perspective("games").generalStart(model, white, black))
        GLib.timeout_add(200, self.await_move, model, engine, time.monotonic() + 120)
        return GLib.SOURCE_REMOVE

    def await_move(self, model, engine, deadline):
        waiting = model.status in (const.WAITING_TO_START, const.RUNNING)
        if model.ply < 1 and waiting and time.monotonic() < deadline:
            return GLib.SOURCE_CONTINUE
        if model.ply < 1:
            self.fail("strength %d: no move from pelvorn-uci" % self.args.levels[self.index][0])
        return self.judge(model, engine)

    def judge(self, model, engine):
        strength, depth = self.args.levels[self.index]
        go, depths, best = first_search(self.dialogue.lines[self.start_line:])
        print("strength %d\t%s\tinfo depth %s\t%s" % (strength, go, " ".join(map(str, depths)), best),
              file=self.report, flush=True)
        if go is None or best is None:
            self.fail("strength %d: no whole search in pychess's log" % strength)
        elif depths != list(range(1, depth + 1)):
            self.fail("strength %d (%s): pelvorn-uci searched the depths %s, not 1 to %d"
                      % (strength, go, depths or "none", depth))
        else:
            print("strength %d: %s; info depth %s; %s" % (strength, go, " ".join(map(str, depths)), best),
                  flush=True)
        if model.status in (const.WAITING_TO_START, const.RUNNING):
            model.end(const.ABORTED, const.ABORTED_AGREEMENT)
        GLib.timeout_add(1500, self.start_game, engine)
        return GLib.SOURCE_REMOVE


def main():
    args = options()
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    # The first move must be the engine's, not the book's.
    conf.set("book_depth_max", 0)
    conf.set("analyzer_check", False)
    conf.set("inv_analyzer_check", False)
    conf.set("dont_show_externals_at_startup", True)
    conf.set("show_tip_at_startup", False)
    conf.set("autoCallFlag", False)

    dialogue = Dialogue()
    log.logger.setLevel(logging.DEBUG)
    log.logger.addHandler(dialogue)
    engine = os.path.abspath(args.engine)
    discoverer.addEngine(os.path.basename(engine), engine, "uci", None, None)

    levels = Levels(args, pychess_boot.event_loop(), dialogue)
    discoverer.connect_after("all_engines_discovered", levels.engines_discovered)
    pychess_boot.run(levels.loop)
    return int(levels.failed)


if __name__ == "__main__":
    sys.exit(main())
