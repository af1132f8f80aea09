#!/usr/bin/env python3
"""Writes the generated example captures, in the formats of examples/MAILSIFT.DAT.

Each shows what the four hand-written captures do not:
  SYSOPS.MSG    240 messages with hits in five: a message of four pages, one with
                lines of up to 250 characters, one cut by a Ctrl-Z (two capture
                sessions joined); everything else is skipped
  FILELIST.BBS  the board's file list, one message of over 300 lines (two a file): it overflows,
                and the pass ends at its last-line marker without a hint
  LINUXBOX.CAP  a capture saved on Linux: LF line ends only, some long lines
  WELCOME.TXT   a bulletin captured as .TXT: no message starts at all, and the pass
                ends with the hint about the first line

The output is the same on every run and every machine: the numbers come from a
generator of its own with a fixed seed, not from the random module, and nothing is
read from outside. Usage: make_examples.py [DIRECTORY] (default: examples/ beside
this script's folder).
"""

import os
import sys


class Numbers:
    """A 64-bit linear congruential generator; the high bits are the good ones."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n

    def pick(self, items):
        return items[self.below(len(items))]


# Nobody here is on the search list of MAILSIFT.DAT.
CALLERS = [
    "Ottis Crane", "Lena Voss", "Hank Ostrow", "Sid Kettle", "Bea Tillman",
    "June Halvorsen", "Arlo Penrose", "Greta Mainwaring", "Rufus Delacroix",
    "Pia Santangelo", "Morton Gleave", "Edda Vanterpool", "Lyle Ashcombe",
]
SUBJECTS = [
    "Modem troubles", "File area", "User meeting", "Net mail", "Upload ratios",
    "Door games", "Printer drivers", "Swap meet", "New sysop", "Echo rules",
]
SENTENCES = [
    "The sysop moved the message base to the new hard disk over the weekend.",
    "My terminal program keeps dropping characters at 2400 baud after midnight.",
    "Does anyone still have the patch for the old door game that locks up?",
    "The nodelist came in late this week, so net mail will be a day behind.",
    "I swapped the serial card for one with a buffered chip and it helped a lot.",
    "Please keep replies short, the long distance bill is getting out of hand.",
    "The user meeting is at the library again, the back room by the stairs.",
    "Somebody uploaded the same archive three times under different names.",
    "I finally read the manual for the editor and the block commands make sense.",
    "Thanks for the tip about the printer switch, the dip settings were wrong.",
    "We lost power during the storm and the board was down for most of a day.",
    "The new ratio rules mean you need one upload for every ten downloads.",
    "If you call after eleven the line is usually free for an hour or so.",
    "I keep my captures on floppies now, the hard disk is nearly full again.",
]
BOARDS = ["Lakeside Board (1:234/56)", "Harbor Lights (1:234/12)", "Quarry Hill (1:234/77)"]


def body(numbers, lines):
    return [numbers.pick(SENTENCES) for _ in range(lines)]


def long_line(numbers, at_least, tag):
    """Whole sentences on one line until it holds `at_least` characters, then `tag`."""
    line = numbers.pick(SENTENCES)
    while len(line) < at_least:
        line += " " + numbers.pick(SENTENCES)
    return line + " " + tag


def sysops(numbers):
    """MSG format: "Msg #" starts a message, " * Origin:" ends it."""
    total = 240
    special = {
        24: ("Ruth Okafor", "Moving the board", "pages"),
        61: ("Casey Lindqvist", "Long lines", "long"),
        118: ("Dell Harrow", "Two sessions", "ctrl-z"),
        190: ("Nadia Sorell", "Thanks", "short"),
        236: ("Imogen Pratt", "Last call", "short"),
    }
    out = []
    for n in range(1, total + 1):
        sender = numbers.pick(CALLERS)
        receiver = numbers.pick(CALLERS)
        subject = numbers.pick(SUBJECTS)
        text = body(numbers, 4 + numbers.below(9))
        if n in special:
            name, subject, kind = special[n]
            receiver = name
            if kind == "pages":
                # Four pages of 24 rows: the headers, 80 lines of text, the origin.
                text = ["%s, here is the whole story of the move." % name, ""]
                text += body(numbers, 80)
                text[40] = "As %s asked, the old number stays up until the end of the month." % name
            elif kind == "long":
                text = ["These lines were typed without a return, the way a new editor does."]
                text += [long_line(numbers, 120 + numbers.below(60), "(paragraph %d)" % i) for i in range(1, 5)]
                text += ["", "Ask %s if the wrapping looks wrong on your screen." % name]
            elif kind == "ctrl-z":
                text = ["%s, the first session of this capture ended here." % name]
                text += body(numbers, 3)
                # The capture program closed its first session with a Ctrl-Z and
                # appended the second one right behind it.
                second = body(numbers, 4)
                text[-1] += "\r\n\x1a" + second[0]
                text += second[1:]
            else:
                text = ["Thanks for everything, %s." % name] + body(numbers, 3)
        out.append("Msg #%d of %d  Date: 04-%02d-90 %02d:%02d" % (
            n, total, 1 + n % 28, 8 + numbers.below(14), numbers.below(60)))
        out += ["From: " + sender, "To: " + receiver, "Subj: " + subject, ""]
        out += text
        out += ["", "--- QuickPost 1.2", " * Origin: " + numbers.pick(BOARDS), ""]
    return "\r\n".join(out) + "\r\n"


def filelist(numbers):
    """BBS format: "=== Message" starts a message, "=== End" ends it."""
    kinds = ["ZIP", "ARC", "LZH", "EXE", "TXT"]
    stems = ["TERM", "MODEM", "EDIT", "CHESS", "TAXES", "FONTS", "UTIL", "DOOR", "NODE", "PRINT"]
    topics = [
        "terminal program with script language", "setup notes for 2400 baud modems",
        "full-screen text editor, shareware", "chess with an opening book",
        "tax tables for the spring", "printer fonts for nine-pin printers",
        "disk utilities, undelete and sort", "door game for the board, two players",
        "nodelist compiler", "print spooler that runs in the background",
    ]
    out = ["Night Owl Node - capture of the Files area", "",
           "=== Message 1: Sysop to All", "", "The complete file list, as of this week:", ""]
    for i in range(1, 161):
        uploader = "Walt Brumby" if i in (9, 80, 151) else numbers.pick(CALLERS)
        out.append("%-12s %7d  03-%02d-90  %s" % (
            "%s%d.%s" % (numbers.pick(stems), i, numbers.pick(kinds)),
            1000 + numbers.below(400000), 1 + numbers.below(28), numbers.pick(topics)))
        out.append(" " * 33 + "uploaded by " + uploader)
    out += ["", "=== End", ""]
    return "\r\n".join(out) + "\r\n"


def linuxbox(numbers):
    """CAP format: "From:" starts a message, "---" ends it; saved with LF only."""
    out = []
    hits = {5: "Tobias Fenwick", 19: "Marla Quince", 33: "Walt Brumby"}
    for n in range(1, 41):
        sender = hits.get(n, numbers.pick(CALLERS))
        out += ["From: %s   To: %s" % (sender, numbers.pick(CALLERS)),
                "Subject: " + numbers.pick(SUBJECTS),
                "Posted: 05-%02d-90" % (1 + n % 28), ""]
        out += body(numbers, 3 + numbers.below(6))
        if n % 7 == 5:
            out.append(long_line(numbers, 100 + numbers.below(60), "(typed in one go)"))
        out += ["---", ""]
    return "\n".join(out) + "\n"


def welcome(numbers):
    """A bulletin in a .TXT (MSG format) file: not one line starts with "Msg #"."""
    out = ["Welcome to Quarry Hill!", "", "Rules of the board:"]
    out += ["  %d. %s" % (i, s) for i, s in enumerate(body(numbers, 8), 1)]
    out += ["", "Call again soon.", ""]
    return "\r\n".join(out) + "\r\n"


CAPTURES = [
    ("SYSOPS.MSG", sysops),
    ("FILELIST.BBS", filelist),
    ("LINUXBOX.CAP", linuxbox),
    ("WELCOME.TXT", welcome),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples")
    numbers = Numbers(1990)
    for name, make in CAPTURES:
        with open(os.path.join(directory, name), "wb") as f:
            f.write(make(numbers).encode("ascii"))


if __name__ == "__main__":
    main()
