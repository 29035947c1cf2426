"""The window manager's questions to a window, asked through the X server.

A window manager checks that a program still answers by sending its window
a _NET_WM_PING message (a WM_PROTOCOLS client message, EWMH); the program
sends it back to the root window, and a window manager that gets no answer
marks the window as not responding. Only a program whose event loop runs
answers, so this is the outside view of a window that is alive.

Kept apart from desktop.py (no accessibility bus, no test session read at
import), since bench/morsegen-alive measures with it too.
"""

import select
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import xtest
from Xlib.protocol import event as xevent


class WindowManagerProbe:
    """A connection of its own to the X server ($DISPLAY) that pings windows
    and presses keys as the keyboard does (XTest)."""

    def __init__(self):
        self.display = xdisplay.Display()
        self.root = self.display.screen().root
        # The answers are sent to the root window for the clients that
        # listen to its (sub)structure events, as the window manager does.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.display.intern_atom("_NET_WM_PING")
        # Each ping carries its own number where a window manager puts the
        # time, so that an answer is matched to its ping; openbox's own
        # pings carry server times, far above these numbers.
        self.serial = 0
        self.display.sync()

    def close(self):
        self.display.close()

    def ping(self, window, timeout):
        """Pings the window; the seconds until its answer came, or None
        when none came within timeout seconds."""
        self.serial += 1
        serial = self.serial
        target = self.display.create_resource_object("window", window)
        message = xevent.ClientMessage(window=target, client_type=self.protocols,
                                       data=(32, [self.ping_atom, serial, window, 0, 0]))
        # No event mask: the message goes to the program that made the window.
        target.send_event(message, event_mask=X.NoEventMask)
        self.display.flush()
        start = time.monotonic()
        end = start + timeout
        while True:
            while self.display.pending_events():
                if self.is_answer(self.display.next_event(), window, serial):
                    return time.monotonic() - start
            left = end - time.monotonic()
            if left <= 0:
                return None
            select.select([self.display], [], [], left)

    def is_answer(self, event, window, serial):
        if event.type != X.ClientMessage or event.client_type != self.protocols:
            return False
        data = event.data[1]
        return (event.window.id == self.root.id and data[0] == self.ping_atom
                and data[1] == serial and data[2] == window)

    def press_keys(self, *names):
        """Presses the keys together (the first held while the next is
        pressed) and lets them go in reverse order; returns the moment the
        last key went down, when whatever the keys ask begins."""
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        self.display.flush()
        pressed = time.monotonic()
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.flush()
        return pressed
