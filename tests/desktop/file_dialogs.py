"""lifegame's file dialogs worked by the keyboard alone, the same on X11 and
on Wayland: each opens with the cursor in the name field, in the documents
folder at first and then in the folder used last; a typed name and Enter
save or open, Esc closes the dialog, and Enter on the question whether to
replace a file keeps the old one. Each driver sets the platform.

The program runs with a home folder of its own, so that neither it nor Qt's
file dialog (which keeps its history in the settings folder) writes into the
home of whoever runs the tests."""

import os
import shutil
import tempfile

import pyatspi

from desktop import (LIFEGAME, ProgramTest, application, frame, is_focused, key, press, type_text, wait_control,
                     wait_until)

MAIN = 'Gra "Life"'
OPEN = "Otwórz planszę"
SAVE = "Zapisz planszę"
PICTURE = "Zapisz obraz planszy"

# A pattern as large as the board whose one live cell is the top-left one:
# opened, it puts that cell under the keyboard cursor, which the board's
# description reads.
CORNER = "x = 64, y = 64, rule = B3/S23\no!\n"


def showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def gone(app, name):
    return not any(showing(w) and w.name == name for w in app)


def is_active(window):
    return window.getState().contains(pyatspi.STATE_ACTIVE)


class FileDialogs(ProgramTest):
    platform = None

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="desktop-home-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        config = os.path.join(self.home, ".config")
        os.makedirs(config)
        # The documents folder as the desktop names it, not ~/Documents.
        with open(os.path.join(config, "user-dirs.dirs"), "w", encoding="utf-8") as dirs:
            dirs.write('XDG_DOCUMENTS_DIR="$HOME/Dokumenty"\n')
        self.documents = os.path.join(self.home, "Dokumenty")
        self.elsewhere = os.path.join(self.home, "wzory")
        os.makedirs(self.documents)
        os.makedirs(self.elsewhere)
        self.program = self.start(LIFEGAME, self.platform,
                                  env={"HOME": self.home, "XDG_CONFIG_HOME": config,
                                       "XDG_CACHE_HOME": os.path.join(self.home, ".cache")})
        self.app = application(self.program.pid)
        self.main = frame(self.app, MAIN)
        self.board = wait_control(self.main, pyatspi.ROLE_CANVAS, "Plansza")
        wait_until(lambda: is_active(self.main), "the main window to be active")

    def open_dialog(self, name):
        """Opens a file dialog by its key (the picture through the board
        menu) and waits until it is active with the cursor in a text field."""
        if name == PICTURE:
            item = wait_control(self.main, pyatspi.ROLE_MENU_ITEM, "Zapisz obraz…")
            key("alt+p")
            wait_until(lambda: showing(item), "the board menu to show")
            key("b")
        else:
            key("ctrl+o" if name == OPEN else "ctrl+s")
        dialog = frame(self.app, name)
        wait_until(lambda: is_active(dialog), f"\"{name}\" to be active")
        wait_until(lambda: pyatspi.findDescendant(
            dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT and is_focused(n)),
            f"the cursor in the name field of \"{name}\"")
        return dialog

    def answer(self, typed):
        """Replaces the name field's text with typed and presses Enter."""
        key("ctrl+a")
        type_text(typed)
        key("Return")

    def wait_closed(self, name):
        wait_until(lambda: gone(self.app, name), f"\"{name}\" to close")
        wait_until(lambda: is_active(self.main), f"the main window to be active after \"{name}\"")

    def quit(self):
        """Ends the program by its "Koniec" item; it must end well, so that the
        sanitizer build's leak check counts what the dialogs left."""
        press(wait_control(self.main, pyatspi.ROLE_MENU_ITEM, "Koniec"))
        self.program.wait_exit()

    def wait_file(self, path):
        wait_until(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, f"{path} to be written")

    def test_typed_names_save_and_open_starting_in_the_documents_folder(self):
        # The first dialog starts in the documents folder.
        self.open_dialog(SAVE)
        self.answer("pierwsza.rle")
        self.wait_closed(SAVE)
        self.wait_file(os.path.join(self.documents, "pierwsza.rle"))

        pattern = os.path.join(self.elsewhere, "rog.rle")
        with open(pattern, "w", encoding="ascii") as out:
            out.write(CORNER)
        self.open_dialog(OPEN)
        self.answer(pattern)
        self.wait_closed(OPEN)
        wait_until(lambda: self.board.description.startswith("wiersz 1, kolumna 1, żywa"),
                   "the opened pattern's cell on the board")

        # Then each starts in the folder used last.
        self.open_dialog(SAVE)
        self.answer("druga.rle")
        self.wait_closed(SAVE)
        self.wait_file(os.path.join(self.elsewhere, "druga.rle"))
        with open(os.path.join(self.elsewhere, "druga.rle"), encoding="utf-8") as saved:
            self.assertIn("x = 64, y = 64", saved.read())

        self.open_dialog(PICTURE)
        self.answer("obraz.png")
        self.wait_closed(PICTURE)
        self.wait_file(os.path.join(self.elsewhere, "obraz.png"))
        with open(os.path.join(self.elsewhere, "obraz.png"), "rb") as picture:
            self.assertEqual(picture.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(sorted(os.listdir(self.documents)), ["pierwsza.rle"])
        self.assertEqual(self.program.errors(), [])
        self.quit()

    def test_enter_on_the_replace_question_keeps_the_old_file(self):
        old = os.path.join(self.documents, "stara.rle")
        with open(old, "w", encoding="utf-8") as out:
            out.write("stara treść\n")
        dialog = self.open_dialog(SAVE)
        self.answer("stara.rle")
        # The question starts on "Nie".
        no = wait_until(lambda: pyatspi.findDescendant(
            self.app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Nie" and showing(n)),
            "the question whether to replace the file")
        wait_until(lambda: is_focused(no), "\"Nie\" to have the focus")
        key("Return")
        wait_until(lambda: not showing(no), "the question to close")
        wait_until(lambda: is_active(dialog), "the save dialog to be active again")
        key("Escape")
        self.wait_closed(SAVE)
        with open(old, encoding="utf-8") as kept:
            self.assertEqual(kept.read(), "stara treść\n")
        self.assertEqual(os.listdir(self.documents), ["stara.rle"])
        self.assertEqual(self.program.errors(), [])
        self.quit()

    def test_esc_closes_each_file_dialog(self):
        for name in (OPEN, SAVE, PICTURE):
            self.open_dialog(name)
            key("Escape")
            self.wait_closed(name)
        self.assertEqual(os.listdir(self.documents), [])
        self.assertEqual(self.program.errors(), [])
        self.quit()
