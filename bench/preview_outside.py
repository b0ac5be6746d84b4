#!/usr/bin/env python3
"""Times the client list "Toti" preview of the real kavro program, driven from outside.

For each database named (what is typed in the log-in's server box: an SQLite file, or a
PostgreSQL host:port), kavro is started under an Xvfb of its own, logged in as ADMIN, and
walked by keys like a user: CRM, "Clienti / Prospecti", "Toti", "Afisare", OK. From the press
of OK the script watches the screen until the window "Clienti" is mapped and its page area
shows a painted page (dark strokes on white paper), and reads the program's memory from
/proc: what is resident (VmRSS) before OK, the peak (VmHWM, set back just before OK) once the
preview has laid out all its pages, and what stays resident once the preview is closed.
Rounds alternate the databases; the first database is the one the others are measured against.

Standard library only: xdotool types the keys of the walk; while the clock runs the script
talks to the X server itself (ctypes on libX11 and libXtst), so no process start falls into
the figures.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREVIEW_TITLE = "Clienti"  # the client list's caption, the preview window's title
MAX_RATIO = 3.0            # first page on a larger database over the first one's
MAX_PEAK_GROWTH_MB = 50.0  # the peak with the preview open over what was resident before OK
SCREEN = (1280, 1024)


def ensure_tools():
    """Installs from Debian's packages what the run needs and is missing."""
    wanted = {"xdotool": "xdotool", "Xvfb": "xvfb"}
    missing = [pkg for tool, pkg in wanted.items() if not shutil.which(tool)]
    if missing:
        print("installing " + " ".join(missing), file=sys.stderr)
        subprocess.run(["apt-get", "update"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["apt-get", "install", "-y", *missing], check=True, stdout=subprocess.DEVNULL)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


# Green channel of a pixel: dark ink below 96, paper from 245 up.
DARK = bytes(1 if v < 96 else 0 for v in range(256))
WHITE = bytes(1 if v >= 245 else 0 for v in range(256))


class Screen:
    """The few Xlib calls made while the clock runs."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x, self.xtst = x, xtst
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open display " + display)
        # A window gone between two looks is an error of the server's: it only means "not yet".
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._on_error = handler_type(lambda display, event: 0)
        x.XSetErrorHandler(self._on_error)
        self.root = x.XDefaultRootWindow(self.d)

    def find_viewable(self, title):
        """The top-level window of that title that is mapped and viewable, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        try:
            for i in range(count.value):
                w = children[i]
                name = ctypes.c_char_p()
                if not self.x.XFetchName(self.d, w, ctypes.byref(name)):
                    continue
                matches = name.value == title.encode()
                self.x.XFree(name)
                if matches and self.viewable(w):
                    found = w
                    break
        finally:
            if children:
                self.x.XFree(children)
        return found

    def viewable(self, window):
        a = XWindowAttributes()
        return bool(self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a))) and a.map_state == self.IS_VIEWABLE

    def text_on_white(self, window, x, y, width, rows):
        """Whether that band of the window shows text on white: dark ink on at least 0.5 % of it,
        white on at least 30 %. Before a list is painted the band holds the gray of the windows
        below, black, or white alone; a list with no rows never counts."""
        img = self.x.XGetImage(self.d, window, x, y, width, rows, 0xFFFFFFFF, self.Z_PIXMAP)
        if not img:
            return False
        try:
            if img.contents.bits_per_pixel != 32:
                raise RuntimeError("the script reads 32-bit pixels only")
            data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * rows)
        finally:
            self.x.XDestroyImage(img)
        green = data[1::4]
        dark = green.translate(DARK).count(1) / len(green)
        white = green.translate(WHITE).count(1) / len(green)
        return white > 0.30 and dark > 0.005

    def size(self, window):
        """The window's width and height, or None once it is gone."""
        a = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a)):
            return None
        return a.width, a.height

    def page_painted(self, window):
        """Whether a band of the window below the tool bar (the list's first rows on the page) shows
        text on white paper."""
        w, h = SCREEN
        # A few lines of the page; a larger grab costs the server far more.
        return self.text_on_white(window, 0, h // 4, w, 128)

    def press(self, keysym):
        code = self.x.XKeysymToKeycode(self.d, keysym)
        self.xtst.XTestFakeKeyEvent(self.d, code, True, 0)
        self.xtst.XTestFakeKeyEvent(self.d, code, False, 0)
        self.x.XFlush(self.d)


XK_SPACE = 0x20


def start_xvfb():
    """An X server of the script's own; returns it and its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(field + " not found")


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wait_idle(pid, timeout, quiet=0.6):
    """Waits until the program has used almost no CPU for `quiet` seconds (work done, paging ended)."""
    end = time.monotonic() + timeout
    before = cpu_ticks(pid)
    while time.monotonic() < end:
        time.sleep(quiet)
        now = cpu_ticks(pid)
        if now - before <= 2:
            return True
        before = now
    return False


class Walk:
    """One kavro started, logged in and walked to the client list's parameter window."""

    def __init__(self, binary, display, home, server_box, password):
        self.env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_RUNTIME_DIR=home + "/run")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.proc = subprocess.Popen([binary], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server_box, self.password = server_box, password

    def xdo(self, *args):
        # A step that never comes (a refused log-in, a window that did not open) ends the run.
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True,
                              timeout=120).stdout.split()

    def window(self, title):
        """Waits for the window of that title (a regular expression of xdotool), focuses it. xdotool
        fails now and then while windows come and go (right after the log-in): it is asked again; a
        window that never comes still ends the run by the timeout."""
        for attempt in range(3):
            try:
                found = self.xdo("search", "--sync", "--onlyvisible", "--name", title)
                self.xdo("windowfocus", "--sync", found[0])
                return found[0]
            except subprocess.CalledProcessError as e:
                if attempt == 2:
                    raise
                print("xdotool failed on %r (%s), again" % (title, e.stderr.strip()), file=sys.stderr)

    def keys(self, *keys):
        self.xdo("key", "--delay", "40", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "10", text)

    def to_crm(self):
        """Logs in as ADMIN and opens CRM: the focus is then on the hub's first button."""
        # Log-in: the focus is on the user's box; the server box is above it.
        self.window("Acces sistem Kavro")
        self.keys("shift+Tab", "ctrl+a")
        self.type(self.server_box)
        self.keys("Tab")
        self.type("ADMIN")
        self.keys("Tab")
        self.type(self.password)
        self.keys("Return")
        # Main window: the focus starts on CRM.
        self.window("^Kavro$")
        self.keys("space")
        self.window("^CRM ")

    def to_parameter_window(self):
        # "Clienti / Prospecti" is the 14th in the hub's tab order (13 update buttons before it).
        self.to_crm()
        self.keys(*["Tab"] * 13, "space")
        # Client list: the focus starts on the agents' box. Back to the choices (on "Blocati"),
        # up to "Toti" and choose it; the agents' box goes away, Tab reaches "Afisare", then OK.
        self.window("^Lista clientilor$")
        self.keys("shift+Tab", "Up", "space", "Tab", "Tab")

    def close_preview(self):
        self.window("^%s$" % PREVIEW_TITLE)
        self.keys("Escape")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def one_round(args, screen, display, home, server_box):
    walk = Walk(args.binary, display, home, server_box, args.admin_password)
    try:
        walk.to_parameter_window()
        pid = walk.proc.pid
        wait_idle(pid, 30)
        r = {"hwm_before": status_kb(pid, "VmHWM"), "rss_before": status_kb(pid, "VmRSS")}
        # The program's peak so far is the log-in's password hash (tens of MB, let go since). The
        # peak is set back to what is resident, so what follows is the preview's own.
        with open("/proc/%d/clear_refs" % pid, "w") as f:
            f.write("5")
        # OK is pressed here (the focus is on it); the clock starts with the key.
        t0 = time.monotonic()
        screen.press(XK_SPACE)
        deadline = t0 + args.timeout
        window = mapped_window(screen, PREVIEW_TITLE, deadline)
        r["mapped"] = time.monotonic() - t0
        while not screen.page_painted(window):
            if time.monotonic() > deadline:
                raise RuntimeError("no page painted within %d s" % args.timeout)
            time.sleep(0.002)
        r["first_page"] = time.monotonic() - t0
        r["hwm_first_page"] = status_kb(pid, "VmHWM")
        # The preview lays out the rest while it is open: the peak is read once that is done.
        if not wait_idle(pid, args.timeout):
            raise RuntimeError("the preview was still busy after %d s" % args.timeout)
        r["idle"] = time.monotonic() - t0
        r["hwm_after"] = status_kb(pid, "VmHWM")
        walk.close_preview()
        while screen.find_viewable(PREVIEW_TITLE) is not None:
            time.sleep(0.01)
        wait_idle(pid, 30)
        r["rss_closed"] = status_kb(pid, "VmRSS")
        return r
    finally:
        walk.stop()


def mb(kb):
    return kb / 1024.0


def round_arguments(description):
    """The arguments every outside timing takes: the databases, rounds, program, ADMIN's password
    and a step's timeout (seconds)."""
    p = argparse.ArgumentParser(description=description)
    p.add_argument("databases", nargs="+", help="the log-in's server box: an SQLite file, or host:port[/database]")
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "kavro"))
    p.add_argument("--admin-password", default=os.environ.get("KAVRO_ADMIN_PASSWORD") or "parola-admin")
    p.add_argument("--timeout", type=int, default=120)
    return p


def mapped_window(screen, title, deadline):
    """The window of that title once it is viewable; an error past the deadline."""
    while True:
        window = screen.find_viewable(title)
        if window is not None:
            return window
        if time.monotonic() > deadline:
            raise RuntimeError("the window %r did not open by the deadline" % title)
        time.sleep(0.001)


def resident_before_key(pid):
    """Once the program is idle: what it holds resident, its peak set back to that (the figures'
    dictionary of a round, started)."""
    wait_idle(pid, 30)
    r = {"rss_before": status_kb(pid, "VmRSS")}
    with open("/proc/%d/clear_refs" % pid, "w") as f:
        f.write("5")
    return r


def rows_then_peak(screen, window, painted, t0, deadline, pid, r):
    """Watches the window until painted(screen, window) holds ("first_rows", from t0), then reads
    the program's peak once it is idle ("hwm_after")."""
    while not painted(screen, window):
        if time.monotonic() > deadline:
            raise RuntimeError("no rows painted by the deadline")
        time.sleep(0.002)
    r["first_rows"] = time.monotonic() - t0
    wait_idle(pid, max(1, deadline - time.monotonic()) + 30)
    r["hwm_after"] = status_kb(pid, "VmHWM")
    return r


def first_rows_goal(databases, medians, max_ratio):
    """Prints each database's median first rows over the first database's; 1 when one is above
    max_ratio, else 0 (the scripts' exit code)."""
    missed = 0
    for db in databases[1:]:
        ratio = medians[db] / medians[databases[0]]
        print("first rows on %s over %s: %.2f (goal: at most %g)" % (
            os.path.basename(db), os.path.basename(databases[0]), ratio, max_ratio))
        missed += ratio > max_ratio
    return 1 if missed else 0


def run_rounds(databases, rounds, one_round, describe):
    """Rounds in turn over the databases under an Xvfb of the script's own, with a scratch home
    folder (the program's settings, its lock): one_round(screen, display, home, database) gives a
    round's figures, describe(figures) its line. Returns each database's figures, round by round."""
    xvfb, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="kavro-outside-")
    os.makedirs(home + "/run", mode=0o700)
    results = {db: [] for db in databases}
    try:
        screen = Screen(display)
        for n in range(rounds):
            for db in databases:
                r = one_round(screen, display, home, db)
                results[db].append(r)
                print("round %d %s: %s" % (n + 1, os.path.basename(db), describe(r)), file=sys.stderr, flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    return results


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("databases", nargs="+",
                   help="what the log-in's server box gets: an SQLite file, or host:port; the first is the reference")
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "kavro"))
    p.add_argument("--admin-password", default=os.environ.get("KAVRO_ADMIN_PASSWORD") or "parola-admin",
                   help="ADMIN's password (default: KAVRO_ADMIN_PASSWORD, else gen_shop's)")
    p.add_argument("--timeout", type=int, default=300, help="seconds a step may take")
    args = p.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no program at %s: cmake --build build --target kavro" % args.binary)
    ensure_tools()

    results = run_rounds(args.databases, args.rounds, lambda *a: one_round(args, *a), lambda r: (
        "first page %.0f ms (mapped %.0f ms, all laid out %.1f s); resident %.0f MB before OK, peak %.0f MB at "
        "the first page, %.0f MB once all laid out, %.0f MB resident after closing (the log-in's peak: %.0f MB)" %
        (r["first_page"] * 1000, r["mapped"] * 1000, r["idle"], mb(r["rss_before"]), mb(r["hwm_first_page"]),
         mb(r["hwm_after"]), mb(r["rss_closed"]), mb(r["hwm_before"]))))

    print("| database | first page, median | slowest | window mapped, median | resident before OK | peak "
          "with the preview open | peak growth, worst | resident after closing |")
    print("|---|---|---|---|---|---|---|---|")
    summary = {}
    for db, rs in results.items():
        first = statistics.median(r["first_page"] for r in rs)
        growth = max(mb(r["hwm_after"] - r["rss_before"]) for r in rs)
        summary[db] = (first, growth)
        print("| %s | %.0f ms | %.0f ms | %.0f ms | %.0f MB | %.0f MB | +%.0f MB | %.0f MB |" % (
            os.path.basename(db), first * 1000, max(r["first_page"] for r in rs) * 1000,
            statistics.median(r["mapped"] for r in rs) * 1000, statistics.median(mb(r["rss_before"]) for r in rs),
            max(mb(r["hwm_after"]) for r in rs), growth, max(mb(r["rss_closed"]) for r in rs)))

    missed = []
    reference = args.databases[0]
    for db, (first, growth) in summary.items():
        if db != reference:
            ratio = first / summary[reference][0]
            print("first page on %s over %s: %.2f (goal: at most %g)" % (
                os.path.basename(db), os.path.basename(reference), ratio, MAX_RATIO))
            if ratio > MAX_RATIO:
                missed.append("first page ratio on " + db)
        if growth >= MAX_PEAK_GROWTH_MB:
            missed.append("peak growth on %s: %.0f MB" % (db, growth))
    print("peak growth (the peak with the preview open over what was resident before OK): goal below %.0f MB "
          "on every database" % MAX_PEAK_GROWTH_MB)
    for m in missed:
        print("MISSED: " + m)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
