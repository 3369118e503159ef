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
