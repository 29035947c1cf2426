"""morsegen on X11 with the openbox window manager: minimising, restoring
and closing its window, and a conversion with each separator, typed and
clicked as a user does."""

import unittest

import pyatspi

from desktop import (MORSEGEN, ProgramTest, application, click_control, close_active_window, key, minimise, text,
                     wait_active, wait_control, wait_until, wait_window, wm_state, xdotool)

MAIN = "Morse Code Generator - Kestrin"


class Morsegen(ProgramTest):
    def setUp(self):
        self.program = self.start(MORSEGEN, "xcb")
        self.main = wait_window(self.program.pid, MAIN, "NORMAL")
        wait_active(self.main, "the window")
        self.app = application(self.program.pid)

    def click_control(self, role, name):
        click_control(wait_control(self.app, role, name))

    def test_window_minimises_restores_and_closes(self):
        minimise(self.main)
        wait_until(lambda: wm_state(self.main) == "Iconic", "the window to be minimised")
        xdotool("windowactivate", "--sync", self.main)
        wait_until(lambda: wm_state(self.main) == "Normal", "the window to be restored")
        wait_active(self.main, "the restored window")
        close_active_window()
        self.program.wait_exit()

    def test_converts_with_both_separators(self):
        fields = wait_until(lambda: pyatspi.findAllDescendants(
            self.app, lambda n: n.getRole() == pyatspi.ROLE_TEXT) or None, "the text fields")
        source, code = fields[0], fields[1]
        wait_until(lambda: source.getState().contains(pyatspi.STATE_FOCUSED), "the text field to have the focus")
        key("ctrl+a")
        xdotool("type", "--delay", "60", "SOS 73")
        wait_until(lambda: text(source) == "SOS 73", "the typed text")
        for separator, expected in (("Spacjami, np. --- .--- - .---", "... --- ...  --... ...-- "),
                                    ("Znakiem '/', np. ---/.---/-/.---//", ".../---/...//--.../...--/")):
            self.click_control(pyatspi.ROLE_RADIO_BUTTON, separator)
            self.click_control(pyatspi.ROLE_PUSH_BUTTON, "Tekst -> Morse")
            wait_until(lambda: text(code) == expected, f"the code \"{expected}\"")
        self.click_control(pyatspi.ROLE_PUSH_BUTTON, "Koniec")
        self.program.wait_exit()
        self.assertEqual(self.program.errors(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
