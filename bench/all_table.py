"""The timing and the table of bench/all.sh, which makes the files and sets BENCH_*.

Each figure is a ratio of two commands. The two are run in turn, at every vector width
in turn, once as a warm-up and then RUNS times; the ratio is of their best times, so
that what the other processes of a shared machine take falls on both sides alike.
Beside each figure: the cores the other processes kept busy while it was timed (from
/proc/stat, less what the timed commands used) and the 1-minute load average.
"""

import fcntl
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time

ENV = os.environ
BUILD = ENV["BENCH_BUILD"]
WORK = ENV["BENCH_WORK"]
ROOT = ENV["BENCH_ROOT"]
RUNS = int(ENV["BENCH_RUNS"])
WIDTHS = ENV["BENCH_WIDTHS"].split()
SKIP_4G = ENV["BENCH_SKIP_4G"] == "1"
SKIP_JSON = ENV["BENCH_SKIP_JSON"] == "1"
SKIP_KEYS = ENV["BENCH_SKIP_KEYS"] == "1"
SCAN = f"{BUILD}/src/mailsift-scan"
CORES = os.cpu_count()
TICKS = os.sysconf("SC_CLK_TCK")
F_SETPIPE_SZ = 1031


class Command:
    """argv; `vectors`: whether MAILSIFT_VECTOR_WIDTH applies to it."""

    def __init__(self, argv, vectors=True):
        self.argv = argv
        self.vectors = vectors

    def env(self, width):
        env = dict(ENV)
        env.pop("MAILSIFT_VECTOR_WIDTH", None)
        if self.vectors and width:
            env["MAILSIFT_VECTOR_WIDTH"] = width
        return env


def scan(*args):
    return Command([SCAN, *args])


def tool(*args):
    return Command(list(args), vectors=False)


class Usage:
    """CPU seconds of the timed commands and of this process, against the machine's."""

    def __init__(self):
        self.ours = 0.0

    @staticmethod
    def machine_busy():
        with open("/proc/stat") as f:
            fields = [int(v) for v in f.readline().split()[1:]]
        idle = fields[3] + fields[4]
        return (sum(fields[:8]) - idle) / TICKS

    def start(self):
        self.wall0 = time.perf_counter()
        self.busy0 = self.machine_busy()
        self.self0 = sum(os.times()[:2])

    def stop(self):
        wall = time.perf_counter() - self.wall0
        busy = self.machine_busy() - self.busy0
        ours = self.ours + sum(os.times()[:2]) - self.self0
        return max(0.0, (busy - ours) / wall) if wall > 0 else 0.0


def run(command, width, usage=None, digest=False):
    """Runs command with its output piped here and read to the end (as a reader of it
    would); returns (seconds, peak resident MiB, md5 of the output or None)."""
    read_end, write_end = os.pipe()
    try:
        fcntl.fcntl(write_end, F_SETPIPE_SZ, 1 << 20)  # fewer, larger reads of big outputs
    except OSError:
        pass
    errors = open(f"{WORK}/stderr.log", "ab")
    start = time.perf_counter()
    child = subprocess.Popen(command.argv, env=command.env(width), stdin=subprocess.DEVNULL,
                             stdout=write_end, stderr=errors, cwd=WORK)
    os.close(write_end)
    md5 = hashlib.md5() if digest else None
    while chunk := os.read(read_end, 1 << 20):
        if md5:
            md5.update(chunk)
    os.close(read_end)
    _, status, rusage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    errors.close()
    if usage:
        usage.ours += rusage.ru_utime + rusage.ru_stime
    if child.returncode not in (0, 1):
        raise RuntimeError(f"{' '.join(command.argv)} (width {width}): status {child.returncode}; "
                           f"see {WORK}/stderr.log")
    return seconds, rusage.ru_maxrss / 1024, md5.hexdigest() if md5 else None


def guarded(measure):
    """measure(), or "failed" (said on stderr) when a command of it failed."""
    try:
        return measure()
    except RuntimeError as error:
        print(f"all.sh: {error}", file=sys.stderr)
        return "failed"


def loadavg():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


class Figure:
    """One row: `top` / `bottom`, best of RUNS each, against `target` (at most)."""

    def __init__(self, key, label, target, top, bottom):
        self.key, self.label, self.target = key, label, target
        self.top, self.bottom = top, bottom
        self.widths = WIDTHS if top.vectors or bottom.vectors else [None]
        self.cells = {}  # width: (ratio, best top, best bottom, peak MiB of top)

    def measure(self):
        if guarded(self.time_both) == "failed":  # the row says so; the others still run
            self.others, self.load = "", loadavg()
            self.cells = {w: "failed" for w in self.widths}

    def time_both(self):
        usage = Usage()
        usage.start()
        times = {(w, side): [] for w in self.widths for side in (0, 1)}
        peak = {w: 0.0 for w in self.widths}
        for r in range(RUNS + 1):
            # Turn the order round each run, so that neither side always goes first.
            widths = self.widths if r % 2 == 0 else self.widths[::-1]
            sides = (0, 1) if r % 2 == 0 else (1, 0)
            for w in widths:
                for side in sides:
                    seconds, mib, _ = run((self.top, self.bottom)[side], w, usage)
                    if r > 0:
                        times[(w, side)].append(seconds)
                    if side == 0:
                        peak[w] = max(peak[w], mib)
        self.others = usage.stop()
        self.load = loadavg()
        for w in self.widths:
            a, b = min(times[(w, 0)]), min(times[(w, 1)])
            self.cells[w] = (a / b, a, b, peak[w])

    def value(self, w):
        c = self.cells[w]
        return c if isinstance(c, str) else c[0]


class Single:
    """A row measured otherwise: `cells` maps width to a value; `unit` says of what."""

    def __init__(self, key, label, target, unit, cells, others="", load=""):
        self.key, self.label, self.target, self.unit = key, label, target, unit
        self.cells, self.others, self.load = cells, others, load
        self.widths = list(cells)

    def value(self, w):
        return self.cells[w]


def enc(name):
    return f"encodings/{name}"


def charsets(key, label, top, bottom):
    """A figure of -j 1 --count on the captures of the character sets, at most 1.5x:
    top and bottom are (encoding, file)."""
    return Figure(key, label, 1.5, *(scan("-j", "1", "--count", "-c", enc("MAILSIFT.DAT"), "--encoding", e, enc(f))
                                     for e, f in (top, bottom)))


def figures():
    one = ["-j", "1", "--count"]
    rows = [
        charsets("utf8_ascii", "UTF-8, mostly ASCII / the same bytes as cp437, -j 1",
                 ("utf-8", "accented.msg"), ("cp437", "accented.msg")),
        charsets("utf8_russian", "Russian UTF-8 / the same text in cp866, -j 1",
                 ("utf-8", "russian.msg"), ("cp866", "russian-866.msg")),
        Figure("nocheck500", "--no-upper-case-check / with it, 500 names, -j 1", 1.3,
               scan(*one, "-c", "MAILSIFT500.DAT", "--no-upper-case-check", "cap-1g.msg"),
               scan(*one, "-c", "MAILSIFT500.DAT", "cap-1g.msg")),
        Figure("nocheck5000", "the same, 5000 names", 1.3,
               scan(*one, "-c", "MAILSIFT5000.DAT", "--no-upper-case-check", "cap-1g.msg"),
               scan(*one, "-c", "MAILSIFT5000.DAT", "cap-1g.msg")),
        Figure("other500", "500 names + '2nd Sysop' / without it, -j 1", 1.1,
               scan(*one, "-c", "MAILSIFT500-other.DAT", "cap-1g.msg"),
               scan(*one, "-c", "MAILSIFT500.DAT", "cap-1g.msg")),
        Figure("jobs50", "all jobs --count, 50 names / wc -l", 0.5,
               scan("--count", "-c", "MAILSIFT50.DAT", "cap-1g.msg"), tool("wc", "-l", "cap-1g.msg")),
        Figure("mbox500", "--mbox / --count, 500 names, -j 1", 2.0,
               scan("-j", "1", "--mbox", "-c", "MAILSIFT500.DAT", "cap-1g.msg"),
               scan(*one, "-c", "MAILSIFT500.DAT", "cap-1g.msg")),
        Figure("json_one", "--json of one 1 GiB capture, all jobs / -j 1", 0.35,
               scan("--json", "-c", "MAILSIFT50.DAT", "cap-1g.msg"),
               scan("-j", "1", "--json", "-c", "MAILSIFT50.DAT", "cap-1g.msg")),
    ]
    split = tool(f"{BUILD}/bench/cr_split", "cap-1g.msg")
    for n, target in ((50, 1.5), (500, 1.8), (5000, 2.1)):
        rows.append(Figure(f"split{n}", f"one job, {n} names / bare CR split", target,
                           scan(*one, "-c", f"MAILSIFT{n}.DAT", "cap-1g.msg"), split))
    earlier = [
        Figure("jobs500", "all jobs --count, 500 names / wc -l", 1.0,
               scan("--count", "-c", "MAILSIFT500.DAT", "cap-1g.msg"), tool("wc", "-l", "cap-1g.msg")),
        charsets("cp866_ascii", "mostly ASCII, cp866 / cp437 (the same bytes), -j 1",
                 ("cp866", "accented.msg"), ("cp437", "accented.msg")),
        charsets("cp866_russian", "Russian cp866 / cp437 (the same bytes), -j 1",
                 ("cp866", "russian-866.msg"), ("cp437", "russian-866.msg")),
    ]
    if not SKIP_JSON:
        four = ["cap-1g.msg", "cap-1g-2.msg", "cap-1g-3.msg", "cap-1g-4.msg"]
        earlier.append(Figure("json_four", "--json of four 1 GiB captures, -j 4 / -j 1", 0.35,
                              scan("-j", "4", "--json", "-c", "MAILSIFT50.DAT", *four),
                              scan("-j", "1", "--json", "-c", "MAILSIFT50.DAT", *four)))
    earlier.append(Figure("reader", "line reader / wc -l (plain CR LF lines)", 1.5,
                          tool(f"{BUILD}/bench/line_reader_bench", "--file=lines-1g.txt"),
                          tool("wc", "-l", "lines-1g.txt")))
    return rows, earlier


def peak_mib(command, width):
    """Peak resident MiB of one run of command. Measured by /usr/bin/time, whose child is
    forked from a small process: a child forked from this script would count this
    script's own pages in its peak (Linux keeps the peak of the parent's copy across exec)."""
    with tempfile.NamedTemporaryFile("r", dir=WORK, suffix=".peak") as out:
        run(Command(["/usr/bin/time", "-f", "%M", "-o", out.name, *command.argv], command.vectors), width)
        return int(out.read().split()[-1]) / 1024


def memory(jobs500):
    """Peak resident MiB of all jobs --count, 500 names, on the 1 and the 4 GiB capture."""
    one = jobs500.top
    rows = [Single("mem1", "peak memory, all jobs --count 500 names, 1 GiB", 32, "MiB",
                   {w: guarded(lambda: peak_mib(one, w)) for w in WIDTHS})]
    if not SKIP_4G:
        command = scan("--count", "-c", "MAILSIFT500.DAT", "cap-4g.msg")
        rows.append(Single("mem4", "the same, 4 GiB capture (one run)", 32, "MiB",
                           {w: guarded(lambda: peak_mib(command, w)) for w in WIDTHS}))
    return rows


def same_output():
    """Whether all jobs write what one job writes, at each width, and every width what
    the widest writes: md5 of the output of each mode."""
    intl = ["-c", enc("MAILSIFT.DAT")]
    cases = [(mode, ["-c", config, "cap-1g.msg"] + ([] if mode == "plain" else [mode]))
             for mode, config in (("--count", "MAILSIFT500.DAT"), ("--json", "MAILSIFT50.DAT"),
                                  ("--mbox", "MAILSIFT500.DAT"), ("plain", "MAILSIFT500.DAT"))]
    # The character sets: plain output and --json, UTF-8 and code page 866.
    for mode in ("plain", "--json"):
        extra = [] if mode == "plain" else [mode]
        cases += [(f"utf-8 {mode}", intl + extra + ["--encoding", "utf-8", enc("accented.msg"), enc("russian.msg")]),
                  (f"cp866 {mode}", intl + extra + ["--encoding", "cp866", enc("russian-866.msg")])]
    cells, widest = {}, {}
    def compare(w):
        bad = []
        for name, args in cases:
            one = run(scan("-j", "1", *args), w, digest=True)[2]
            every = run(scan(*args), w, digest=True)[2]
            if one != every:
                bad.append(f"{name} jobs")
            if one != widest.setdefault(name, one):
                bad.append(f"{name} width")
        return "yes" if not bad else "NO: " + ", ".join(bad)
    for w in WIDTHS:
        cells[w] = guarded(lambda: compare(w))
    return Single("same", f"output of all jobs = -j 1, every width alike ({len(cases)} cases)", None, "", cells)


def keys():
    """bench/pass_keys.sh at the widest width: its figures, or None."""
    env = dict(ENV, RUNS="3", TMPDIR=WORK)
    env.pop("MAILSIFT_VECTOR_WIDTH", None)
    done = subprocess.run([f"{ROOT}/bench/pass_keys.sh", BUILD], env=env, capture_output=True, text=True)
    k = {}
    for line in done.stdout.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[1].lstrip("-").isdigit():
            k[parts[0]] = int(parts[1])
    if "pass_ms" not in k:
        print(f"bench/pass_keys.sh gave no figures (status {done.returncode}):\n{done.stdout}{done.stderr}",
              file=sys.stderr)
        return []
    w = WIDTHS[0]
    return [
        Single("pass", f"interactive pass / scan -j 1 --count ({k['pass_ms']} / {k['scan_ms']} ms)", 1.1, "x",
               {w: k["pass_ms"] / k["scan_ms"]}, load=loadavg()),
        Single("key_median", f"key to page, median, busy - idle ({k['busy_median']} - {k['idle_median']} ms)", 5,
               "ms", {w: k["busy_median"] - k["idle_median"]}),
        Single("key_p95", f"key to page, 95th percentile, busy (idle {k['idle_p95']} ms)", 16, "ms",
               {w: k["busy_p95"]}),
    ]


def cell(row, w):
    if None in row.cells:  # the same at every width: shown once
        if w != WIDTHS[0]:
            return "(any width)"
        w = None
    if w not in row.cells:
        return ""
    v = row.value(w)
    if isinstance(v, str):
        return v
    unit = getattr(row, "unit", "x")
    text = f"{v:.2f}x" if unit == "x" else f"{v:.1f} {unit}" if unit == "MiB" else f"{v:.0f} {unit}"
    if row.target is None:
        return text
    return f"{text} {'met' if v <= row.target else 'MISSED'}"


def target_text(row):
    if row.target is None:
        return ""
    unit = getattr(row, "unit", "x")
    return f"<= {row.target}{'x' if unit == 'x' else ' ' + unit}"


def others_text(row):
    return f"{row.others:.1f}" if isinstance(row.others, float) else row.others


def print_table(sections, started_load, generated, timed_from):
    width_heads = [f"{w} bits" for w in WIDTHS]
    widths = [max(len(h), 16) for h in width_heads]
    print(f"mailsift-scan, vector widths {' '.join(WIDTHS)} (MAILSIFT_VECTOR_WIDTH), {CORES} cores; "
          f"best of {RUNS} runs after a warm-up, the two sides of a figure and the widths in turn")
    print(f"capture {os.path.getsize(f'{WORK}/cap-1g.msg') / 2**20:.0f} MiB, UTF-8 and cp866 captures "
          f"{os.path.getsize(f'{WORK}/encodings/accented.msg') / 2**20:.0f} MiB; "
          f"load average (1 min) {started_load} at the start, {loadavg()} at the end")
    print("busy: cores the other processes of the machine kept busy while the figure was timed")
    head = f"{'figure':56} {'target':>9}  " + "  ".join(f"{h:<{n}}" for h, n in zip(width_heads, widths))
    print(head + f"  {'busy':>5} {'load':>5}")
    for title, rows in sections:
        print(f"-- {title}")
        for row in rows:
            cells = "  ".join(f"{cell(row, w):<{n}}" for w, n in zip(WIDTHS, widths))
            print(f"{row.label:56} {target_text(row):>9}  {cells}  {others_text(row):>5} {row.load:>5}")
    now = time.time()
    started = int(ENV["BENCH_STARTED"])
    print(f"wall time {(now - started) / 60:.1f} min: making files {(generated - started) / 60:.1f}, "
          f"timing {(now - timed_from) / 60:.1f}")


def main():
    started_load = loadavg()
    open(f"{WORK}/stderr.log", "w").close()
    generated = int(ENV["BENCH_GENERATED"])
    timed_from = time.time()
    for name in ("cap-1g.msg", "lines-1g.txt", "encodings/accented.msg", "encodings/russian.msg",
                 "encodings/russian-866.msg") + (() if SKIP_JSON else ("cap-1g-2.msg", "cap-1g-3.msg", "cap-1g-4.msg")):
        run(tool("cat", name), None)  # into the page cache
    rows, earlier = figures()
    for row in rows + earlier:
        print(f"timing: {row.label} ...", file=sys.stderr, flush=True)
        row.measure()
    jobs500 = next(r for r in earlier if r.key == "jobs500")
    print("memory and output ...", file=sys.stderr, flush=True)
    checks = memory(jobs500) + [same_output()]
    if not SKIP_4G:
        run(tool("cat", "cap-1g.msg"), None)  # back after the 4 GiB capture
    if not SKIP_KEYS:
        print("the interactive program (bench/pass_keys.sh) ...", file=sys.stderr, flush=True)
        checks += keys()
    sections = [("the targets of this round", rows), ("earlier targets", earlier), ("memory, output, keys", checks)]
    print_table(sections, started_load, generated, timed_from)
    results = {}
    for _, rs in sections:
        for r in rs:
            entry = {"label": r.label, "target": r.target}
            if isinstance(r, Figure) and not any(isinstance(c, str) for c in r.cells.values()):
                entry["top"] = " ".join(r.top.argv)
                entry["bottom"] = " ".join(r.bottom.argv)
                entry["busy"] = r.others
                entry["load"] = r.load
                entry["widths"] = {str(w): {"ratio": c[0], "top_s": c[1], "bottom_s": c[2], "top_peak_mib": c[3]}
                                   for w, c in r.cells.items()}
            else:
                entry["widths"] = {str(w): v for w, v in r.cells.items()}
            results[r.key] = entry
    with open(f"{WORK}/all-results.json", "w") as f:
        json.dump({"widths": WIDTHS, "runs": RUNS, "results": results}, f, indent=1)
    print(f"(the best seconds of each side: {WORK}/all-results.json)")


main()
