#!/usr/bin/env python3
"""Times the agent commissions' order list ("Calcul comision agenti") of the real kavro program, from outside.

For each database named (what is typed in the log-in's server box: an SQLite file, or a
PostgreSQL host:port), the script first finds the agent whose list is longest: the company's
invoiced orders waiting for commission in ADMIN's report period (RSetari) whose client row is his
and commissionable, as the window lists them. It then starts kavro under an Xvfb of its own, logs
in as ADMIN, opens CRM's "Calcul comision agenti", moves by Tab from the company list to the
agents' list "de agentul", opens it and moves down to that agent. From the key that picks him
(Return) it watches the screen until the order grid shows painted rows (dark text on the white of
the grid), and reads the program's memory from /proc: what is resident before the key and the
peak once the window is idle. Rounds alternate the databases; the first is the one the others are
measured against. The X machinery is preview_outside.py's.
"""

import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import time

import preview_outside as po

TITLE = "CRM" + " " * 71 + "Calcul comision agenti"
MAX_RATIO = 1.5
# CRM's hub: the focus starts on its first button; "Calcul comision agenti" is the last of the 13
# update buttons.
TABS_TO_BUTTON = 12
# The window: the focus starts on the company list; the company's code, then the brokering
# choice ("corect") lie before the agents' list.
TABS_TO_AGENTS = 3
XK_RETURN = 0xFF0D


def rows_painted(screen, window):
    """Whether the order grid's first rows show text on white: a band below the grid's header, in
    its left third (order numbers, dates, names), clear of the agents' list dropped over the grid's
    middle while an agent is chosen."""
    size = screen.size(window)
    return size is not None and screen.text_on_white(window, 0, size[1] * 22 // 100, size[0] // 3, 64)


def quoted(value):
    return "'" + str(value).replace("'", "''") + "'"


class Reader:
    """Reads a database as ADMIN sees it: SQLite through python's sqlite3, a server through psql."""

    def __init__(self, server_box, password):
        self.server_box, self.password = server_box, password

    def rows(self, sql):
        if os.path.exists(self.server_box):
            c = sqlite3.connect("file:%s?mode=ro" % self.server_box, uri=True)
            try:
                return [[("" if v is None else str(v)) for v in row] for row in c.execute(sql)]
            finally:
                c.close()
        if not shutil.which("psql"):
            raise RuntimeError("no psql to read %s: give the agent's place with --agent-position" % self.server_box)
        address, _, database = self.server_box.partition("/")
        host, _, port = address.rpartition(":")
        conn = "host=%s port=%s dbname=%s user=ADMIN connect_timeout=30" % (host, port, database or "zev2004")
        out = subprocess.run(["psql", conn, "-X", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-c", sql],
                             env=dict(os.environ, PGPASSWORD=self.password), check=True, capture_output=True,
                             text=True).stdout
        return [line.split("\t") for line in out.splitlines()]


def longest_list(server_box, password):
    """ADMIN's company, year and period, and the agent with the most orders in the window's list:
    his place in the agents' list (0 the first; of two with as many, the one listed first), code, name
    and count of orders."""
    db = Reader(server_box, password)
    settings = db.rows("SELECT societate, ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz = 'ADMIN'")
    if not settings:
        raise RuntimeError("%s: ADMIN has no RSetari row" % server_box)
    company, year, start, end = (v.strip() for v in settings[0])
    year = year or "2004"
    # The list of the window (commissions::agentsOf), by the same statement.
    agents = db.rows("SELECT agent, nume, prenume, utiliz FROM RAgenti WHERE societate = %s AND ex_fin = %s "
                     "ORDER BY nume, prenume, agent" % (quoted(company), quoted(year)))
    # Each agent's orders as commissions::orderListStatement selects them.
    counts = dict(db.rows(
        "SELECT K.agent, COUNT(*) FROM Comenzi C JOIN RClienti K ON K.societate = C.societate "
        "AND K.ex_fin = C.ex_fin AND K.client = C.client WHERE C.societate = %s AND C.comis = 0 "
        "AND C.factura = 'D' AND C.data_com >= %s AND C.data_com <= %s AND K.comisionare = '1' "
        "GROUP BY K.agent" % (quoted(company), quoted(start), quoted(end))))
    listed = [(int(counts.get(a[0].strip(), 0)), -place, a) for place, a in enumerate(agents)]
    if not listed or max(listed)[0] == 0:
        raise RuntimeError("%s: no agent has orders in the list" % server_box)
    count, place, agent = max(listed)
    return {"company": company, "year": year, "period": (start, end), "place": -place, "code": agent[0].strip(),
            "name": "%s %s" % (agent[1].strip(), agent[2].strip()), "orders": count, "agents": len(agents)}


def screenshot(display, window, path):
    """The window as the X server holds it, a PNG (xwd, netpbm)."""
    env = dict(os.environ, DISPLAY=display)
    xwd = subprocess.run(["xwd", "-silent", "-id", str(window)], env=env, check=True, capture_output=True).stdout
    pnm = subprocess.run(["xwdtopnm"], input=xwd, check=True, capture_output=True).stdout
    with open(path, "wb") as f:
        f.write(subprocess.run(["pnmtopng"], input=pnm, check=True, capture_output=True).stdout)


def one_round(args, place, shot, screen, display, home, server_box):
    walk = po.Walk(args.binary, display, home, server_box, args.admin_password)
    try:
        walk.to_crm()
        walk.keys(*["Tab"] * TABS_TO_BUTTON, "space")
        walk.window("Calcul comision agenti$")
        # The pointer away from the window, so the dropped list follows the keys alone.
        walk.xdo("mousemove", str(po.SCREEN[0] - 1), str(po.SCREEN[1] - 1))
        # The list opens on its first agent.
        walk.keys(*["Tab"] * TABS_TO_AGENTS, "alt+Down", *["Down"] * place)
        window = screen.find_viewable(TITLE)
        if window is None or rows_painted(screen, window):
            raise RuntimeError("the window is not open, or its grid shows rows before an agent is picked")
        pid = walk.proc.pid
        r = po.resident_before_key(pid)
        t0 = time.monotonic()
        screen.press(XK_RETURN)
        po.rows_then_peak(screen, window, rows_painted, t0, t0 + args.timeout, pid, r)
        if shot:
            screenshot(display, window, shot)
        return r
    finally:
        walk.stop()


def main():
    p = po.round_arguments(__doc__.splitlines()[0])
    p.add_argument("--agent-position", action="append", default=[], metavar="DATABASE=N",
                   help="the agent's place in the agents' list (0 the first), in place of reading the database")
    p.add_argument("--screenshot", metavar="PREFIX",
                   help="save the window with its rows, first round of each database, as PREFIX-<database>.png")
    args = p.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no program at %s: cmake --build build --target kavro" % args.binary)
    given = dict(a.rsplit("=", 1) for a in args.agent_position)
    places = {}
    for db in args.databases:
        if db in given:
            places[db] = int(given[db])
            print("%s: agent at place %d, as given" % (os.path.basename(db), places[db]), file=sys.stderr)
            continue
        a = longest_list(db, args.admin_password)
        places[db] = a["place"]
        print("%s: company %s, year %s, period %s to %s; agent %s (%s), %d orders in the list, place %d of %d" % (
            os.path.basename(db), a["company"], a["year"], a["period"][0], a["period"][1], a["code"], a["name"],
            a["orders"], a["place"], a["agents"]), file=sys.stderr, flush=True)
    po.ensure_tools()
    shots = set()

    def round_of(*a):
        db = a[-1]
        shot = None
        if args.screenshot and db not in shots:
            shots.add(db)
            shot = "%s-%s.png" % (args.screenshot, os.path.basename(db).replace(":", "_"))
        return one_round(args, places[db], shot, *a)

    results = po.run_rounds(args.databases, args.rounds, round_of, lambda r: (
        "first rows %.0f ms; peak +%.1f MB over resident before" %
        (r["first_rows"] * 1000, po.mb(r["hwm_after"] - r["rss_before"]))))
    print("| database | first rows, median | fastest | slowest | resident before | peak growth, worst |")
    print("|---|---|---|---|---|---|")
    medians = {}
    for db, rs in results.items():
        medians[db] = statistics.median(r["first_rows"] for r in rs)
        print("| %s | %.0f ms | %.0f ms | %.0f ms | %.0f MB | +%.1f MB |" % (
            os.path.basename(db), medians[db] * 1000, min(r["first_rows"] for r in rs) * 1000,
            max(r["first_rows"] for r in rs) * 1000, statistics.median(po.mb(r["rss_before"]) for r in rs),
            max(po.mb(r["hwm_after"] - r["rss_before"]) for r in rs)))
    return po.first_rows_goal(args.databases, medians, MAX_RATIO)


if __name__ == "__main__":
    sys.exit(main())
