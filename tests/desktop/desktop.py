"""What the desktop tests share.

The tests run the built programs on the desktop that desktop-session started
(its variables are read from $DESKTOP_STATE/env) and use them as a person
does: keys and clicks through the X server's XTest extension (xdotool) on
X11, actions of the accessibility bus (AT-SPI) on Wayland, where nothing
else can reach a window. What the windows show is read through the X server
(window names, states, pixels) and through AT-SPI (texts, values, focus).

Nothing here sleeps to synchronise: every wait polls a condition until it
holds or a time limit passes, which a loaded machine only makes slower.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
import warnings

# pyatspi calls parts of its own library that the library marks as old.
warnings.filterwarnings("ignore", category=DeprecationWarning)
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

# How long a call to a program waits for its answer, in milliseconds.
Atspi.set_timeout(2000, -1)

STATE = os.environ["DESKTOP_STATE"]
DATA_DIR = os.environ["DESKTOP_DATA_DIR"]
LIFEGAME = os.environ["DESKTOP_LIFEGAME"]
MORSEGEN = os.environ["DESKTOP_MORSEGEN"]

# Long enough for the sanitizer build on a busy two-core machine.
TIMEOUT = 60

# The variables by which Qt tells which desktop it runs on.
DESKTOP_NAMES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                 "KDE_FULL_SESSION")


def load_session():
    with open(os.path.join(STATE, "env"), encoding="utf-8") as env:
        for line in env:
            key, _, value = line.rstrip("\n").partition("=")
            os.environ[key] = value


load_session()


# What a condition may raise while the thing it looks at is not there yet:
# an outside tool that finds no such window, or an accessibility call to an
# object that is not (or no longer) on the bus. Any other error is a fault
# and ends the wait at once.
NOT_YET = (subprocess.CalledProcessError, GLib.Error)


def wait_until(condition, what, timeout=TIMEOUT):
    """Polls condition until it returns something true, and returns that.
    A time-out names the last error the condition raised, if any."""
    end = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = condition()
        except NOT_YET as error:
            result = None
            last_error = error
        if result:
            return result
        if time.monotonic() > end:
            detail = "" if last_error is None else f" (last error: {describe(last_error)})"
            raise AssertionError(f"timed out waiting for {what}{detail}")
        time.sleep(0.05)


def describe(error):
    """An error in one line, with what a failed command wrote."""
    if isinstance(error, subprocess.CalledProcessError):
        output = (error.stderr or "").strip() if isinstance(error.stderr, str) else ""
        return f"{error}{': ' + output if output else ''}"
    return f"{type(error).__name__}: {error}"


class Program:
    """One run of a program in its own copy of the data folder."""

    def __init__(self, binary, platform, files=None, env=None, args=()):
        self.folder = tempfile.mkdtemp(prefix="desktop-")
        shutil.copytree(DATA_DIR, self.folder, dirs_exist_ok=True)
        # Files to replace (Windows-1250 text, as the catalogues are) or,
        # given None, to remove.
        for name, text in (files or {}).items():
            path = os.path.join(self.folder, name)
            if text is None:
                os.remove(path)
                continue
            with open(path, "w", encoding="cp1250") as out:
                out.write(text)
        self.log_path = os.path.join(self.folder, "log")
        # Silent unless the test names a sound server (env).
        env = {**os.environ, "QT_QPA_PLATFORM": platform, "SDL_AUDIODRIVER": "dummy", **(env or {})}
        # The desktop the suite was started from is not the tests' session.
        # Its name would make Qt load that desktop's theme plugin: on GNOME,
        # with qt6-gtk-platformtheme installed, GTK's, which brings GTK into
        # the programs (and on the headless compositor keeps their windows
        # from showing).
        for name in DESKTOP_NAMES:
            env.pop(name, None)
        # Our own data files only; none from an installed copy.
        env["XDG_DATA_HOME"] = os.path.join(self.folder, "home")
        env["XDG_DATA_DIRS"] = os.path.join(self.folder, "none")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([binary, *args], cwd=self.folder, env=env,
                                            stdout=log, stderr=subprocess.STDOUT)

    @property
    def pid(self):
        return self.process.pid

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def errors(self):
        """The error messages the program reported, one a line."""
        return [line for line in self.log().splitlines() if line.startswith("Błąd: ")]

    def wait_exit(self):
        """Waits for the program to end and checks that it ended well."""
        try:
            status = self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")
        if status != 0:
            raise AssertionError(f"the program ended with status {status}:\n{self.log()}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class ProgramTest(unittest.TestCase):
    """Starts programs and ends whatever a failed test left running."""

    def start(self, binary, platform, files=None, env=None, args=()):
        program = Program(binary, platform, files, env, args)
        self.addCleanup(program.kill)
        return program


# --- X11: windows, keys, clicks and pixels ----------------------------------

def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True,
                          capture_output=True, text=True).stdout.strip()


def windows(pid):
    """The mapped windows of a process, by id."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", ""],
                            capture_output=True, text=True)
    return [int(w) for w in result.stdout.split()]


def window_name(window):
    return xdotool("getwindowname", window)


def window_type(window):
    """What the window says it is: NORMAL (a main window), DIALOG (a dialog
    or a message box), UTILITY (a tool window)."""
    out = subprocess.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"],
                         capture_output=True, text=True).stdout
    return out.split("_NET_WM_WINDOW_TYPE_")[1].split(",")[0].strip() if "_TYPE_" in out else ""


def wait_window(pid, name, kind=None):
    """Waits for a mapped window of the process with that name (and type:
    a message box carries the main window's name)."""
    return wait_until(lambda: next((w for w in windows(pid) if window_name(w) == name
                                    and kind in (None, window_type(w))), None),
                      f"the window \"{name}\"")


def active_window():
    return int(xdotool("getactivewindow"))


def wait_active(window, what):
    wait_until(lambda: active_window() == window, f"{what} to be the active window")


def wm_state(window):
    """'Normal', 'Iconic' or 'Withdrawn': what the window manager made of it."""
    out = subprocess.run(["xprop", "-id", str(window), "WM_STATE"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "window state:" in line:
            return line.split(":")[1].strip()
    return "Withdrawn"


def keyboard(*args):
    """xdotool on the X server whose keyboard types into the programs: the
    session's own on X11; on Wayland the one weston takes its seat's keyboard
    from (DESKTOP_KEYBOARD_DISPLAY), which the programs never see."""
    display = os.environ.get("DESKTOP_KEYBOARD_DISPLAY") or os.environ["DISPLAY"]
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True,
                   env={**os.environ, "DISPLAY": display})


def key(*keys):
    """Presses keys as the keyboard does: into the window that has the focus."""
    keyboard("key", "--delay", "60", *keys)


def type_text(typed):
    """Types the text as the keyboard does, key by key."""
    keyboard("type", "--delay", "30", typed)


def click(window, x, y):
    """Clicks the left button at a point of the window's client area."""
    xdotool("mousemove", "--window", window, x, y, "click", 1)


def click_control(control):
    """Clicks the middle of a control found through the accessibility bus
    (Qt gives its place on the screen)."""
    box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", box.x + box.width // 2, box.y + box.height // 2, "click", 1)


def minimise(window):
    xdotool("windowminimize", "--sync", window)


def close_active_window():
    """Closes the active window the way its close box does: openbox's Alt+F4
    asks the program to close it (WM_DELETE_WINDOW)."""
    key("alt+F4")


def pixel(window, x, y):
    """The colour at a point of the window's client area, as (r, g, b)."""
    out = subprocess.run(["import", "-window", str(window), "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    # "0,0: (255,255,255)  #FFFFFF  white"
    values = out.splitlines()[1].split("(")[1].split(")")[0].split(",")
    return tuple(int(float(v)) for v in values[:3])


def grab(window, x, y, width, height):
    """The pixels of a rectangle of the window's client area, as raw RGB."""
    return subprocess.run(["import", "-window", str(window), "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                           "rgb:-"], check=True, capture_output=True).stdout


# --- AT-SPI: what the controls hold, and working them without X -------------

def application(pid):
    """The accessible application of a process, once it is on the bus."""
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return wait_until(find, f"process {pid} on the accessibility bus")


def find(root, role, name=None):
    """The first control of that role (and name) below root, or None."""
    def matches(node):
        return node.getRole() == role and (name is None or node.name == name)
    return pyatspi.findDescendant(root, matches)


def wait_control(root, role, name=None, what=None):
    return wait_until(lambda: find(root, role, name), what or f"the control \"{name}\"")


def frame(app, name):
    """The window of that name, once it shows."""
    return wait_until(lambda: next((w for w in app if w is not None and w.name == name
                                    and w.getState().contains(pyatspi.STATE_SHOWING)), None),
                      f"the window \"{name}\"")


def is_focused(control):
    return control.getState().contains(pyatspi.STATE_FOCUSED)


def text(control):
    return control.queryText().getText(0, -1)


def value(control):
    return control.queryValue().currentValue


def press(control):
    """Runs the control's first action: presses a button, ticks a box.
    A button that opens a modal dialog answers only once the dialog closes,
    so a missing answer is no failure: what the press did is checked by
    what the caller waits for next."""
    try:
        control.queryAction().doAction(0)
    except GLib.Error as error:
        if "Did not receive a reply" not in str(error):
            raise


def set_text(control, new_text):
    control.queryEditableText().setTextContents(new_text)
