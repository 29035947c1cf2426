"""lifegame started with a board file named on its command line, as a file
manager starts it through the launcher entry: the file opens once the main
window is up, and a file that cannot be opened is reported over it."""

import unittest

from desktop import LIFEGAME, windows, window_type, key, wait_active, wait_until, wait_window
from lifegame_x11 import MAIN, Lifegame

# A block in the middle of a full board: at columns and rows 32 and 33
# whether the board is read by its header's box or by its live cells.
BLOCK = "x = 64, y = 64, rule = B3/S23\n31$31b2o$31b2o!\n"


class OpenedFromTheCommandLine(Lifegame):
    files = {"blok.rle": BLOCK}
    args = ("blok.rle",)

    def test_the_file_is_on_the_board(self):
        wait_until(lambda: self.live(32, 32) and self.live(33, 33), "the block to show")
        self.assertFalse(self.live(31, 31))
        self.assertFalse(self.live(34, 34))
        self.assertEqual(self.program.errors(), [])
        self.quit()


class FileThatCannotBeOpened(Lifegame):
    args = ("brak.rle",)

    def setUp(self):
        # The box may take the activation before the main window has it.
        self.program = self.start(LIFEGAME, "xcb", args=self.args)
        self.main = wait_window(self.program.pid, MAIN, "NORMAL")

    def test_the_error_shows_over_the_main_window(self):
        box = self.new_window({self.main})
        self.assertEqual(window_type(box), "DIALOG")
        errors = self.program.errors()
        self.assertEqual(len(errors), 1)
        self.assertIn("brak.rle", errors[0])
        key("Return")
        wait_until(lambda: box not in windows(self.program.pid), "the message box to close")
        wait_active(self.main, "the main window")
        self.quit()


if __name__ == "__main__":
    unittest.main()
