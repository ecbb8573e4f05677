#!/usr/bin/python3
"""How long the real window goes without answering while it loads a path list.

Run by window-answers.sh inside its own X server and D-Bus session. Starts
`morvantix`, opens "경로목록 불러오기" with its keys, types the list's path into
the file dialog, and then asks the window for its extents over the
accessibility bus again and again, as a screen reader's questions would come:
the longest time between two answers is the longest stretch the window left
unanswered. Closes the box that names the paths not added, and ends the
window it started.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

program, listPath = sys.argv[1], sys.argv[2]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def findApp(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def windows(app):
    found = []
    try:
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if w is not None:
                found.append(w)
    except GLib.Error:
        pass  # a window went away while we looked
    return found


def waitFor(what, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got = what()
        if got:
            return got
        time.sleep(0.05)
    sys.exit("window-answers: gave up waiting")


Atspi.set_timeout(120000, 120000)  # a stall is measured, never cut off
window = subprocess.Popen([program])
try:
    app = waitFor(lambda: findApp(window.pid))
    main = waitFor(lambda: windows(app))[0]
    xdotool("search", "--sync", "--pid", str(window.pid), "--name", "Morvantix",
            "windowactivate", "--sync")
    # 파일 > 경로목록 불러오기: two up from the menu's first item, past 종료.
    xdotool("key", "alt+f", "Up", "Up", "Return")
    waitFor(lambda: len(windows(app)) >= 2)
    time.sleep(0.5)  # the dialog takes its focus
    xdotool("type", "--delay", "10", listPath)

    def boxText():
        # The box is an alert; its text stands in a label or a scrolling box.
        try:
            for w in windows(app):
                if w.get_role() != Atspi.Role.ALERT:
                    continue
                for i in range(w.get_child_count()):
                    c = w.get_child_at_index(i)
                    if c is not None and "Text" in c.get_interfaces():
                        text = Atspi.Text.get_text(c, 0, -1)
                        if "추가하지 못했습니다" in text:
                            return text
        except GLib.Error:
            pass  # a window went away while we looked
        return None

    class Answers:
        """The times between the window's answers; our own doings not counted."""

        def __init__(self):
            self.start = self.last = time.monotonic()
            self.cpu = self.windowCpu()
            self.gaps = []  # (length, from, phase)
            self.cpuGaps = []  # (processor time, from, phase)
            self.count = 0

        def windowCpu(self):
            # The window's main thread's time on a processor, in seconds.
            with open("/proc/%d/task/%d/schedstat" % (window.pid, window.pid)) as f:
                return int(f.read().split()[0]) / 1e9

        def ask(self, phase):
            Atspi.Component.get_extents(main, Atspi.CoordType.SCREEN)
            self.answered(phase)

        def answered(self, phase):
            now = time.monotonic()
            self.gaps.append((now - self.last, self.last - self.start, phase))
            self.gaps = sorted(self.gaps, reverse=True)[:5]
            self.last = now
            cpu = self.windowCpu()
            self.cpuGaps.append((cpu - self.cpu, now - self.start, phase))
            self.cpuGaps = sorted(self.cpuGaps, reverse=True)[:5]
            self.cpu = cpu
            self.count += 1

        def act(self, *args):
            xdotool(*args)
            self.last = time.monotonic()
            self.cpu = self.windowCpu()

    answers = Answers()
    answers.act("key", "Return")
    box = None
    while box is None and time.monotonic() - answers.start < 600:
        answers.ask("loading")
        if answers.count % 20 == 0:
            box = boxText()
            answers.answered("loading")
    loaded = time.monotonic() - answers.start
    answers.act("key", "Return")
    # Closing the box, and whatever comes after it.
    end = time.monotonic() + 3
    while time.monotonic() < end:
        answers.ask("after the box")
    longest = answers.gaps[0]
    print("path list through the real window, asked over the accessibility bus: "
          "%.1f s to the box of paths not added (%s lines in it); longest stretch "
          "unanswered %.0f ms, %s, from %.1f s on (target < 1000 ms: %s); %d answers"
          % (loaded, "no box" if box is None else str(box.count("\n") + 1),
             longest[0] * 1000, longest[2], longest[1],
             "met" if longest[0] < 1.0 else "NOT met", answers.count))
    print("  the next longest: " + ", ".join(
        "%.0f ms %s at %.1f s" % (g * 1000, p, t) for g, t, p in answers.gaps[1:]))
    print("  the window's processor time between two answers, the longest: " + ", ".join(
        "%.0f ms %s to %.1f s" % (g * 1000, p, t) for g, t, p in answers.cpuGaps))
finally:
    window.kill()
    window.wait()
