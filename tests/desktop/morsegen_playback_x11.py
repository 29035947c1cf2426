"""morsegen playing a long text through a real sound server on X11 with the
openbox window manager: while the sound plays, the window answers the window
manager's pings and the screen reader and goes on repainting, and a close by
the window manager ends the program at once, its sound with it.

The server is the one scripts/sound-server started in $DESKTOP_SOUND_SERVER
(PulseAudio, or PipeWire's PulseAudio service), each with a null sink; the
program is pointed at it as a desktop points its programs at its own."""

import os
import subprocess
import time
import unittest

import pyatspi

from desktop import (MORSEGEN, ProgramTest, application, click_control, close_active_window, grab, set_text, text,
                     wait_active, wait_control, wait_until, wait_window)
from sound_streams import server_environment, streams_of
from wm_ping import WindowManagerProbe

MAIN = "Morse Code Generator - Kestrin"
SERVER = os.environ["DESKTOP_SOUND_SERVER"]

# 40 characters, about 19 s of sound (a dot and each separator 0.12 s, a
# dash 0.24 s), and the code they convert to with spaces between characters.
TEXT = "PARIS PARIS PARIS PARIS PARIS PARIS SOS "
CODES = {"P": ".--.", "A": ".-", "R": ".-.", "I": "..", "S": "...", "O": "---", " ": ""}
CODE = "".join(CODES[character] + " " for character in TEXT)

# The code field, as morsegen lays it out in its window.
CODE_FIELD = (16, 144, 321, 73)

# A window manager waits a few seconds before it calls a window hung; a
# window whose event loop runs answers in milliseconds, so one second only
# fails a window that does not answer at all. The bench (bench/report, its
# sound section) measures how fast it is.
PING_LIMIT = 1.0
# The close must end the program long before the text would have ended (16 s
# after the close); the sanitizer build adds its leak check to the exit.
EXIT_LIMIT = 5.0


class PlaybackThroughServer(ProgramTest):
    def setUp(self):
        self.program = self.start(MORSEGEN, "xcb", env=server_environment(SERVER))
        self.main = wait_window(self.program.pid, MAIN, "NORMAL")
        wait_active(self.main, "the window")
        self.app = application(self.program.pid)
        self.probe = WindowManagerProbe()
        self.addCleanup(self.probe.close)

    def start_playback(self):
        """Converts the long text with the sound on; returns when its stream
        plays on the server."""
        fields = wait_until(lambda: pyatspi.findAllDescendants(
            self.app, lambda n: n.getRole() == pyatspi.ROLE_TEXT) or None, "the text fields")
        source, self.code = fields[0], fields[1]
        set_text(source, TEXT)
        wait_until(lambda: text(source) == TEXT, "the text")
        sound = wait_control(self.app, pyatspi.ROLE_CHECK_BOX, "Odtwórz dźwięk")
        click_control(sound)
        wait_until(lambda: sound.getState().contains(pyatspi.STATE_CHECKED), "the sound to be ticked")
        click_control(wait_control(self.app, pyatspi.ROLE_PUSH_BUTTON, "Tekst -> Morse"))
        wait_until(lambda: streams_of(self.program.pid, SERVER), "morsegen's stream on the sound server")
        return time.monotonic()

    def ping(self, when):
        answer = self.probe.ping(self.main, PING_LIMIT)
        self.assertIsNotNone(answer, f"no answer to the window manager's ping within {PING_LIMIT} s, {when}")

    def test_window_answers_while_playing_and_a_close_ends_the_sound(self):
        started = self.start_playback()
        at = lambda seconds: time.sleep(max(0.0, started + seconds - time.monotonic()))  # noqa: E731

        at(0.3)
        self.ping("0.3 s into the sound")
        # The screen reader reads the whole code while it plays.
        self.assertEqual(text(self.code), CODE)
        # The character being played is selected: the field is painted anew
        # as the sound goes on.
        before = grab(self.main, *CODE_FIELD)
        at(1.0)
        self.ping("1 s into the sound")
        wait_until(lambda: grab(self.main, *CODE_FIELD) != before, "the code field to be repainted", timeout=5)
        at(1.7)
        self.ping("1.7 s into the sound")

        at(2.5)
        self.assertTrue(streams_of(self.program.pid, SERVER), "the sound ended before the close")
        closed = time.monotonic()
        close_active_window()
        try:
            status = self.program.process.wait(max(0.0, closed + EXIT_LIMIT - time.monotonic()))
        except subprocess.TimeoutExpired:
            status = None
        self.assertIsNotNone(status, f"the program still ran {EXIT_LIMIT} s after the close, its text playing on")
        self.assertEqual(status, 0, self.program.log())
        # Neither an error nor a line about the sound (each names it: "dźwięk").
        self.assertEqual(self.program.errors(), [])
        self.assertEqual([line for line in self.program.log().splitlines() if "dźwięk" in line.lower()], [])
        wait_until(lambda: streams_of(self.program.pid, SERVER) == [], "morsegen's stream to leave the server")


if __name__ == "__main__":
    unittest.main(verbosity=2)
