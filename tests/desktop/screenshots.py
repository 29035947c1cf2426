"""The screenshots shown in the README, made on the desktop tests' X11
session with their helpers: each window is put into a state worth showing
as a user would (clicks and typing through XTest, the controls found by
their accessible names) and captured, cropped to the window, once its
picture has stopped changing. Run by scripts/screenshots, which starts the
session; the pictures go to the folder given as the argument."""

import os
import subprocess
import sys

import pyatspi

from desktop import (LIFEGAME, MORSEGEN, Program, application, click, click_control, key, pixel, text,
                     wait_active, wait_control, wait_until, wait_window, windows, xdotool)

OUT = sys.argv[1]


def grab(window):
    return subprocess.run(["import", "-window", str(window), "png:-"], check=True, capture_output=True).stdout


def capture(window, name):
    """Writes the window's picture once two grabs in a row are the same."""
    previous = [None]

    def settled():
        picture = grab(window)
        same = picture == previous[0]
        previous[0] = picture
        return picture if same else None
    picture = wait_until(settled, f"the picture of {name} to settle")
    path = os.path.join(OUT, name)
    with open(path, "wb") as out:
        out.write(picture)
    size = subprocess.run(["identify", "-format", "%wx%h", path], check=True, capture_output=True,
                          text=True).stdout
    print(f"wrote {name} ({size})")


def dismiss(program, window, name, closing_key):
    """Closes the active window with the key and waits until it has gone."""
    key(closing_key)
    wait_until(lambda: window not in windows(program.pid), f"\"{name}\" to close")


def check_errors(program, name):
    if program.errors():
        raise AssertionError(f"{name} reported an error:\n" + "\n".join(program.errors()))


def lifegame():
    program = Program(LIFEGAME, "xcb")
    try:
        main = wait_window(program.pid, 'Gra "Life"', "NORMAL")
        wait_active(main, "the main window")
        app = application(program.pid)
        # The menu bar lies above the 513 x 572 client area; the board
        # begins 40 pixels into it.
        height = int(dict(line.split("=") for line in
                          xdotool("getwindowgeometry", "--shell", main).splitlines())["HEIGHT"])
        top = height - 572

        def point(column, row):
            return (column - 1) * 8 + 4, top + 40 + (row - 1) * 8 + 4

        def button(name):
            click_control(wait_control(app, pyatspi.ROLE_PUSH_BUTTON, name))

        # An R-pentomino in the middle and two gliders heading for it.
        cells = [(33, 30), (34, 30), (32, 31), (33, 31), (33, 32),
                 (10, 10), (11, 11), (9, 12), (10, 12), (11, 12),
                 (54, 10), (53, 11), (53, 12), (54, 12), (55, 12)]
        for column, row in cells:
            click(main, *point(column, row))
            wait_until(lambda: sum(pixel(main, *point(column, row))) < 3 * 128, f"cell {column},{row} to live")
        button("Przełącz kolory")
        wait_until(lambda: pixel(main, *point(33, 30)) != (0, 0, 0), "the colours")
        # Sixty single steps.
        for generation in range(1, 61):
            button("Wykonaj jeden krok symulacji")
            wait_control(app, pyatspi.ROLE_LABEL, f"Pokolenie: {generation}", f"generation {generation}")
        capture(main, "lifegame.png")

        # Each window with the key that closes it: the dialogs' Esc, the
        # About window's default button.
        for command, title, picture, closing_key in (
                ("Zmień zasady gry", "Ustawienia", "lifegame-rules.png", "Escape"),
                ("Wstaw kształty", "Wstaw kształt", "lifegame-shapes.png", "Escape"),
                ("O programie", "O Grze", "lifegame-about.png", "Return")):
            button(command)
            window = wait_window(program.pid, title)
            wait_active(window, title)
            capture(window, picture)
            dismiss(program, window, title, closing_key)
            wait_active(main, f"the main window after \"{title}\"")
        check_errors(program, "lifegame")
    finally:
        program.kill()


def morsegen():
    program = Program(MORSEGEN, "xcb")
    try:
        main = wait_window(program.pid, "Morse Code Generator - Kestrin", "NORMAL")
        wait_active(main, "the window")
        app = application(program.pid)
        fields = wait_until(lambda: pyatspi.findAllDescendants(
            app, lambda n: n.getRole() == pyatspi.ROLE_TEXT) or None, "the text fields")
        source, code = fields[0], fields[1]
        click_control(source)
        wait_until(lambda: source.getState().contains(pyatspi.STATE_FOCUSED), "the text field to have the focus")
        key("ctrl+a")
        xdotool("type", "--delay", "40", "Witaj 73")
        wait_until(lambda: text(source) == "Witaj 73", "the typed text")
        click_control(wait_control(app, pyatspi.ROLE_PUSH_BUTTON, "Tekst -> Morse"))
        wait_until(lambda: text(code) != "", "the code")
        # The button is enabled again once the conversion is over.
        convert = wait_control(app, pyatspi.ROLE_PUSH_BUTTON, "Tekst -> Morse")
        wait_until(lambda: convert.getState().contains(pyatspi.STATE_ENABLED), "the conversion to end")
        capture(main, "morsegen.png")
        check_errors(program, "morsegen")
    finally:
        program.kill()


if __name__ == "__main__":
    lifegame()
    morsegen()
