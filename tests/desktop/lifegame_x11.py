"""lifegame on X11 with the openbox window manager: what the window manager
decides (minimising, restoring, closing, where the focus goes after every
dialog and message box), the main flow once, end to end, and the board
worked from the keyboard as a screen reader user works it."""

import unittest

import pyatspi

import file_dialogs

from desktop import (LIFEGAME, ProgramTest, active_window, application, click, click_control,
                     close_active_window, find, is_focused, key, minimise, pixel, text, value, wait_active, wait_control, wait_until,
                     wait_window, window_type, windows, wm_state, xdotool)

MAIN = 'Gra "Life"'
TOOL = "Wstaw kształt"
RULES = "Ustawienia"
ABOUT = "O Grze"

# The items of the "Gra" menu that the tests pick, by their access keys.
MENU_ITEMS = {"w": "Wstaw kształty", "z": "Zmień zasady"}

# The tool bar's buttons, by their accessible names.
BUTTON_PLAY = "Uruchom / zatrzymaj symulację"
BUTTON_STEP = "Wykonaj jeden krok symulacji"
BUTTON_RULES = "Zmień zasady gry"
BUTTON_SHAPES = "Wstaw kształty"
BUTTON_ABOUT = "O programie"

# The colour of the board's keyboard cursor.
CURSOR = (255, 0, 255)


class Lifegame(ProgramTest):
    files = None
    args = ()

    def setUp(self):
        self.program = self.start(LIFEGAME, "xcb", self.files, args=self.args)
        self.main = wait_window(self.program.pid, MAIN, "NORMAL")
        wait_active(self.main, "the main window")
        self.app = application(self.program.pid)

    def top(self):
        """Where the client area below the menu bar begins (573 pixels high)."""
        height = int(dict(line.split("=") for line in
                          xdotool("getwindowgeometry", "--shell", self.main).splitlines())["HEIGHT"])
        return height - 572

    def tool_bar(self, name):
        """Clicks the tool bar button of that accessible name where the
        accessibility bus says it is."""
        click_control(wait_control(self.app, pyatspi.ROLE_PUSH_BUTTON, name))

    def cell_point(self, column, row):
        return (column - 1) * 8 + 4, self.top() + 40 + (row - 1) * 8 + 4

    def live(self, column, row):
        return sum(pixel(self.main, *self.cell_point(column, row))) < 3 * 128

    def press_cell(self, column, row):
        click(self.main, *self.cell_point(column, row))

    def new_window(self, known):
        """Waits for a window of the program that is not one of known to be
        active (a dialog or a message box) and returns it."""
        def found():
            window = active_window()
            return window if window in windows(self.program.pid) and window not in known else None
        return wait_until(found, "a new window of the program to be active")

    def menu(self, item):
        """Picks an item of the "Gra" menu by its access key, once the menu
        shows it (a key pressed before would go to the main window)."""
        caption = MENU_ITEMS[item]
        entry = wait_control(self.app, pyatspi.ROLE_MENU_ITEM, caption)
        key("alt+g")
        wait_until(lambda: entry.getState().contains(pyatspi.STATE_SHOWING), f"the menu to show \"{caption}\"")
        key(item)

    def open_tool(self):
        self.menu("w")
        tool = wait_window(self.program.pid, TOOL)
        wait_active(tool, "the shape tool")
        return tool

    def quit(self):
        wait_active(self.main, "the main window")
        close_active_window()
        self.program.wait_exit()

    def generation(self):
        return text_of_label(self.app, "Pokolenie: ")


def text_of_label(app, prefix):
    """What follows prefix in the label that begins with it."""
    label = wait_until(lambda: pyatspi.findDescendant(
        app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(prefix)), f"the label \"{prefix}\"")
    return label.name[len(prefix):]


class Windows(Lifegame):
    def test_main_window_minimises_restores_and_closes(self):
        minimise(self.main)
        wait_until(lambda: wm_state(self.main) == "Iconic", "the main window to be minimised")
        xdotool("windowactivate", "--sync", self.main)   # as a click on its task bar entry
        wait_until(lambda: wm_state(self.main) == "Normal", "the main window to be restored")
        wait_active(self.main, "the restored main window")
        self.quit()

    def test_shapes_command_brings_back_a_minimised_tool(self):
        tool = self.open_tool()
        for give_command in (lambda: self.menu("w"), lambda: self.tool_bar(BUTTON_SHAPES)):
            minimise(tool)
            wait_until(lambda: wm_state(tool) == "Iconic", "the tool to be minimised")
            wait_active(self.main, "the main window")
            give_command()
            wait_until(lambda: wm_state(tool) == "Normal", "the tool to come back")
            wait_active(tool, "the tool")
        # Its close box hides it; the command shows it again.
        close_active_window()
        wait_until(lambda: tool not in windows(self.program.pid), "the tool to close")
        wait_active(self.main, "the main window")
        self.tool_bar(BUTTON_SHAPES)
        wait_active(wait_window(self.program.pid, TOOL), "the tool shown again")
        self.assertEqual(self.program.errors(), [])

    def test_dialogs_hand_the_focus_back_to_the_main_window(self):
        for open_dialog, name, close in ((lambda: self.menu("z"), RULES, lambda: key("Escape")),
                                         (lambda: self.tool_bar(BUTTON_RULES), RULES, close_active_window),
                                         (lambda: key("alt+o"), ABOUT, lambda: key("Return")),
                                         (lambda: self.tool_bar(BUTTON_ABOUT), ABOUT, close_active_window)):
            open_dialog()
            dialog = wait_window(self.program.pid, name)
            wait_active(dialog, name)
            close()
            wait_until(lambda: dialog not in windows(self.program.pid), f"\"{name}\" to close")
            wait_active(self.main, f"the main window after \"{name}\"")
        self.assertEqual(self.program.errors(), [])
        self.quit()


class ErrorsWhilePickingShapes(Lifegame):
    # The first two entries fail (a missing file, a bad header), the third
    # is a good shape.
    files = {"shapelist.txt": "Brak brak.shp\nZły_nagłówek zly.shp\nSzybowiec glider.shp\n",
             "shapes/zly.shp": "x y\n"}

    def test_keys_go_on_to_the_list_after_each_error(self):
        tool = self.open_tool()
        speed = wait_control(self.app, pyatspi.ROLE_SLIDER, "Szybkość symulacji")
        shapes = wait_control(self.app, pyatspi.ROLE_COMBO_BOX, "Kształty")
        speed_before = value(speed)
        for errors in (1, 2):
            key("Down")
            box = self.new_window({self.main, tool})
            wait_until(lambda: len(self.program.errors()) == errors, f"error {errors} to be reported")
            key("Return")
            wait_until(lambda: box not in windows(self.program.pid), "the message box to close")
            wait_active(tool, f"the tool after error {errors}")
            wait_until(lambda: is_focused(find(shapes, pyatspi.ROLE_TEXT)), "the list to have the focus again")
        key("Down")
        wait_until(lambda: text(find(shapes, pyatspi.ROLE_TEXT)) == "Szybowiec",
                   "the list to move on to the good shape")
        self.assertEqual(value(speed), speed_before)
        self.assertEqual(len(self.program.errors()), 2)


class StartUpError(Lifegame):
    # The sprite picture cannot be read: one message box at start-up, before
    # the main window shows.
    files = {"pacman.bmp": "not a bitmap"}

    def setUp(self):
        self.program = self.start(LIFEGAME, "xcb", self.files)
        self.app = application(self.program.pid)

    def test_the_main_window_is_active_after_the_box(self):
        box = self.new_window(set())
        self.assertEqual(window_type(box), "DIALOG")
        key("Return")
        self.main = wait_window(self.program.pid, MAIN, "NORMAL")
        wait_active(self.main, "the main window")
        self.assertNotIn(box, windows(self.program.pid))
        self.assertEqual(len(self.program.errors()), 1)
        self.quit()


class MissingRules(Lifegame):
    # The rules dialog reads its catalogue as it shows, and goes on without.
    files = {"rules.txt": None}

    def test_the_rules_dialog_is_active_after_the_box(self):
        self.menu("z")
        box = self.new_window({self.main})
        key("Return")
        dialog = wait_window(self.program.pid, RULES)
        wait_active(dialog, "the rules dialog")
        self.assertNotIn(box, windows(self.program.pid))
        key("Escape")
        wait_until(lambda: dialog not in windows(self.program.pid), "the rules dialog to close")
        self.assertEqual(len(self.program.errors()), 1)
        self.quit()


class MainFlow(Lifegame):
    def test_edit_step_run_rules_stamp_about(self):
        # A blinker, cell by cell.
        for column in (10, 11, 12):
            self.press_cell(column, 10)
            wait_until(lambda: self.live(column, 10), f"cell {column},10 to come alive")

        self.tool_bar(BUTTON_STEP)
        wait_until(lambda: self.generation() == "1", "generation 1")
        self.assertEqual([self.live(11, r) for r in (9, 10, 11)], [True, True, True])
        self.assertFalse(self.live(10, 10) or self.live(12, 10))

        self.tool_bar(BUTTON_PLAY)
        wait_until(lambda: int(self.generation()) >= 4, "the simulation to run")
        self.tool_bar(BUTTON_PLAY)
        running = wait_control(self.app, pyatspi.ROLE_MENU_ITEM, "Wykonuj symulację")
        wait_until(lambda: not running.getState().contains(pyatspi.STATE_CHECKED), "the simulation to stop")
        stopped = self.generation()
        self.tool_bar(BUTTON_STEP)
        wait_until(lambda: int(self.generation()) == int(stopped) + 1, "one step after stopping")

        # The rules dialog saves what it shows; the board goes on by them.
        self.tool_bar(BUTTON_RULES)
        dialog = wait_window(self.program.pid, RULES)
        wait_active(dialog, "the rules dialog")
        key("alt+z")
        wait_until(lambda: dialog not in windows(self.program.pid), "the rules dialog to close")
        wait_active(self.main, "the main window")

        # The shape tool shows the glider; insert it and stamp it.
        tool = self.open_tool()
        key("Return")
        wait_active(tool, "the tool")
        self.press_cell(40, 40)
        wait_until(lambda: sum(self.live(c, r) for c in range(38, 43) for r in range(38, 43)) == 5,
                   "a glider stamped around cell 40,40")

        self.tool_bar(BUTTON_ABOUT)
        about = wait_window(self.program.pid, ABOUT)
        wait_active(about, "the About window")
        key("Return")
        wait_until(lambda: about not in windows(self.program.pid), "the About window to close")
        self.assertEqual(self.program.errors(), [])
        xdotool("windowactivate", "--sync", self.main)
        self.quit()


class KeyboardBoard(Lifegame):
    def frame_point(self, column, row):
        """A point on the left edge of the cursor's frame around a cell."""
        return (column - 1) * 8, self.top() + 40 + (row - 1) * 8 + 4

    def framed(self, column, row):
        return pixel(self.main, *self.frame_point(column, row)) == CURSOR

    def test_tab_arrows_and_space_work_the_board_a_screen_reader_reads(self):
        speed = wait_control(self.app, pyatspi.ROLE_SLIDER, "Szybkość symulacji")
        board = wait_control(self.app, pyatspi.ROLE_CANVAS, "Plansza")
        wait_until(lambda: is_focused(speed), "the track bar to have the focus at start")
        self.assertTrue(board.getState().contains(pyatspi.STATE_FOCUSABLE))
        self.assertFalse(self.framed(1, 1))

        key("Tab")
        wait_until(lambda: is_focused(board), "Tab to reach the board")
        wait_until(lambda: self.framed(1, 1), "the cursor on the first cell")
        self.assertEqual(board.description, "wiersz 1, kolumna 1, martwa")

        key("Right", "Right", "Down", "Left", "Right")
        wait_until(lambda: board.description == "wiersz 2, kolumna 3, martwa", "the cursor on cell 3,2")
        wait_until(lambda: self.framed(3, 2) and not self.framed(1, 1), "the frame to move to cell 3,2")

        key("space")
        wait_until(lambda: self.live(3, 2), "Space to bring cell 3,2 to life")
        wait_until(lambda: board.description.startswith("wiersz 2, kolumna 3, żywa, kolor "),
                   "the reader to hear the live cell")
        self.assertIn(board.description[-1], "1234")
        self.assertTrue(self.framed(3, 2))

        # A step from the tool bar leaves the focus on the board; the lone
        # cell dies, and the reader hears of it.
        self.tool_bar(BUTTON_STEP)
        wait_until(lambda: self.generation() == "1", "generation 1")
        wait_until(lambda: board.description == "wiersz 2, kolumna 3, martwa", "the reader to hear the death")
        self.assertFalse(self.live(3, 2))
        self.assertEqual(text_of_label(self.app, "Umarło komórek: "), "1")
        self.assertTrue(is_focused(board))

        # The edge jumps, and the arrows stop at the edge; none reaches the
        # track bar.
        key("End", "Next", "Right", "Down")
        wait_until(lambda: board.description == "wiersz 64, kolumna 64, martwa", "the cursor on the last cell")
        wait_until(lambda: self.framed(64, 64), "the frame on the last cell")
        key("Home", "Prior")
        wait_until(lambda: board.description == "wiersz 1, kolumna 1, martwa", "the cursor back on the first cell")
        self.assertEqual(value(speed), 1)

        key("shift+Tab")
        wait_until(lambda: is_focused(speed), "Shift+Tab back to the track bar")
        wait_until(lambda: not self.framed(1, 1), "the frame to go with the focus")
        self.assertEqual(self.program.errors(), [])
        self.quit()


class ScreenReader(Lifegame):
    def test_insert_mode_is_heard_and_no_control_is_unnamed(self):
        # Hidden controls too: a reader lists what the tree holds.
        unnamed = pyatspi.findAllDescendants(self.app, lambda n: n.getRole() in (
            pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM) and not n.name.strip())
        self.assertEqual([(n.getRoleName(), n.name) for n in unnamed], [])

        board = wait_control(self.app, pyatspi.ROLE_CANVAS, "Plansza")
        wait_until(lambda: board.description == "wiersz 1, kolumna 1, martwa", "the board's text")
        tool = self.open_tool()
        key("Return")   # "Wstaw", the tool's default button
        wait_until(lambda: board.description == "wiersz 1, kolumna 1, martwa, tryb wstawiania: Szybowiec",
                   "the reader to hear insert mode and the shape")
        wait_active(tool, "the tool")
        key("Escape")   # "Anuluj": insert mode off, the tool closes
        wait_until(lambda: board.description == "wiersz 1, kolumna 1, martwa", "the reader to hear it end")
        self.assertEqual(self.program.errors(), [])
        self.quit()


class FileDialogs(file_dialogs.FileDialogs):
    platform = "xcb"


if __name__ == "__main__":
    unittest.main(verbosity=2)
