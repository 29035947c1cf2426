"""Both programs on Wayland (weston), natively through Qt's wayland
platform: they start, their windows open and close, and each one's main
flow works. No tool can send clicks to a Wayland client from outside, so
the controls are worked through their accessibility actions; keys reach the
client that weston gives its keyboard, as they do on a desktop (lifegame's
file dialogs, file_dialogs.py)."""

import unittest

import pyatspi

import file_dialogs

from desktop import (LIFEGAME, MORSEGEN, ProgramTest, application, frame, press, set_text, text,
                     wait_control, wait_until)


def gone(app, name):
    return not any(w is not None and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING) for w in app)


class Wayland(ProgramTest):
    def open_and_close(self, app, button, name, close):
        press(wait_control(app, pyatspi.ROLE_PUSH_BUTTON, button))
        window = frame(app, name)
        press(wait_control(window, pyatspi.ROLE_PUSH_BUTTON, close))
        wait_until(lambda: gone(app, name), f"\"{name}\" to close")

    def test_lifegame(self):
        program = self.start(LIFEGAME, "wayland")
        app = application(program.pid)
        main = frame(app, 'Gra "Life"')
        press(wait_control(main, pyatspi.ROLE_PUSH_BUTTON, "Wykonaj jeden krok symulacji"))
        wait_control(main, pyatspi.ROLE_LABEL, "Pokolenie: 1", "generation 1")
        self.open_and_close(app, "Zmień zasady gry", "Ustawienia", "Anuluj")
        self.open_and_close(app, "Wstaw kształty", "Wstaw kształt", "Anuluj")
        self.open_and_close(app, "O programie", "O Grze", "Zamknij")
        press(wait_control(main, pyatspi.ROLE_MENU_ITEM, "Koniec"))
        program.wait_exit()
        self.assertEqual(program.errors(), [])

    def test_morsegen(self):
        program = self.start(MORSEGEN, "wayland")
        app = application(program.pid)
        main = frame(app, "Morse Code Generator - Kestrin")
        fields = wait_until(lambda: pyatspi.findAllDescendants(
            main, lambda n: n.getRole() == pyatspi.ROLE_TEXT) or None, "the text fields")
        source, code = fields[0], fields[1]
        set_text(source, "SOS 73")
        for separator, expected in (("Spacjami, np. --- .--- - .---", "... --- ...  --... ...-- "),
                                    ("Znakiem '/', np. ---/.---/-/.---//", ".../---/...//--.../...--/")):
            press(wait_control(main, pyatspi.ROLE_RADIO_BUTTON, separator))
            press(wait_control(main, pyatspi.ROLE_PUSH_BUTTON, "Tekst -> Morse"))
            wait_until(lambda: text(code) == expected, f"the code \"{expected}\"")
        press(wait_control(main, pyatspi.ROLE_PUSH_BUTTON, "Koniec"))
        program.wait_exit()
        self.assertEqual(program.errors(), [])


class FileDialogs(file_dialogs.FileDialogs):
    platform = "wayland"


if __name__ == "__main__":
    unittest.main(verbosity=2)
