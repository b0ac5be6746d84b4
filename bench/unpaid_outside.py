#!/usr/bin/env python3
"""Times the unpaid invoices' window ("Facturi neincasate") of the real kavro program, from outside.

For each database named (what is typed in the log-in's server box: an SQLite file, or a
PostgreSQL host:port), kavro is started under an Xvfb of its own, logged in as ADMIN and walked
by keys to CRM's "Facturi neincasate" button. From the press of that button the script watches
the screen until the window "Facturi neincasate" is mapped and its list shows painted rows (dark
text on the white of the list), and reads the program's memory from /proc: what is resident
before the press and the peak once the window is idle. Rounds alternate the databases; the first
is the one the others are measured against. The X machinery is preview_outside.py's.
"""

import os
import statistics
import sys
import time

import preview_outside as po

TITLE = "Facturi neincasate"
MAX_RATIO = 1.5
# CRM's hub: the focus starts on its first button; "Facturi neincasate" is 24 Tabs on (13 update
# buttons, the reports' and the views' before it).
TABS_TO_BUTTON = 24


def rows_painted(screen, window):
    """Whether a band across the middle of the window (the list's rows) shows text on white."""
    size = screen.size(window)
    return size is not None and screen.text_on_white(window, 0, size[1] // 4, size[0], 96)


def one_round(args, screen, display, home, server_box):
    walk = po.Walk(args.binary, display, home, server_box, args.admin_password)
    try:
        walk.to_crm()
        walk.keys(*["Tab"] * TABS_TO_BUTTON)
        pid = walk.proc.pid
        r = po.resident_before_key(pid)
        t0 = time.monotonic()
        screen.press(po.XK_SPACE)
        deadline = t0 + args.timeout
        window = po.mapped_window(screen, TITLE, deadline)
        r["mapped"] = time.monotonic() - t0
        return po.rows_then_peak(screen, window, rows_painted, t0, deadline, pid, r)
    finally:
        walk.stop()


def main():
    p = po.round_arguments(__doc__.splitlines()[0])
    args = p.parse_args()
    po.ensure_tools()
    results = po.run_rounds(args.databases, args.rounds, lambda *a: one_round(args, *a), lambda r: (
        "first rows %.0f ms (mapped %.0f ms); peak +%.1f MB over resident before" %
        (r["first_rows"] * 1000, r["mapped"] * 1000, po.mb(r["hwm_after"] - r["rss_before"]))))
    print("| database | first rows, median | slowest | window mapped, median | peak growth, worst |")
    print("|---|---|---|---|---|")
    medians = {}
    for db, rs in results.items():
        medians[db] = statistics.median(r["first_rows"] for r in rs)
        print("| %s | %.0f ms | %.0f ms | %.0f ms | +%.1f MB |" % (
            os.path.basename(db), medians[db] * 1000, max(r["first_rows"] for r in rs) * 1000,
            statistics.median(r["mapped"] for r in rs) * 1000,
            max(po.mb(r["hwm_after"] - r["rss_before"]) for r in rs)))
    return po.first_rows_goal(args.databases, medians, MAX_RATIO)


if __name__ == "__main__":
    sys.exit(main())
