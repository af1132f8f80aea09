#!/usr/bin/env python3
"""Writes examples/formats/: a small capture of each common capture family, the
format block that reads it (NAME.fmt, the four lines to paste into MAILSIFT.DAT) and
a MAILSIFT.DAT with all four blocks.

  ORIGIN.MSG     numbered headers, a tear line and an origin line ending each message
  HEADERS.CAP    From/To/Subject/Date header blocks, the board's read prompt after each
                 message; code page 437 (a few names with accents), CR LF
  SEPARATOR.BBS  "==== Message 12 of 28 ====" ... "==== End of message 12 ===="
  TELNET.LOG     a telnet session saved on Linux (LF only): a banner, messages read
                 nonstop with no line that ends them (read it with NoEcho on), a goodbye

The output is the same on every run and every machine (make_examples.py's own
generator, fixed seeds). Usage: make_format_examples.py [DIRECTORY] (default:
examples/formats/ beside this script's folder).
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in scripts/
from make_examples import BOARDS, CALLERS, SENTENCES, SUBJECTS, Numbers, body

# The message counts the tests hold --suggest to.
COUNTS = {"ORIGIN.MSG": 36, "HEADERS.CAP": 30, "SEPARATOR.BBS": 28, "TELNET.LOG": 24}
ACCENTED = ["J\u00fcrgen Wei\u00df", "Ren\u00e9e Fran\u00e7ois", "Bj\u00f6rn \u00c5berg"]


def origin(numbers):
    out = []
    total = COUNTS["ORIGIN.MSG"]
    for n in range(1, total + 1):
        out += [" Msg #: %d of %d   Area: Net Chat" % (n, total),
                " Date : 04-%02d-90 %02d:%02d" % (1 + n % 28, 8 + numbers.below(14), numbers.below(60)),
                " From : " + numbers.pick(CALLERS),
                " To   : " + numbers.pick(CALLERS + ["All"]),
                " Subj : " + numbers.pick(SUBJECTS),
                "-" * 60]
        out += body(numbers, 3 + numbers.below(12))
        out += ["", "--- ProBoard v1.5", " * Origin: " + numbers.pick(BOARDS), ""]
    return "\r\n".join(out) + "\r\n"


def headers(numbers):
    out = ["Trading Post BBS - Message area 4 (General)", ""]
    callers = CALLERS + ACCENTED
    for n in range(1, COUNTS["HEADERS.CAP"] + 1):
        sender, subject = numbers.pick(callers), numbers.pick(SUBJECTS)
        out += ["From    : " + sender,
                "To      : " + numbers.pick(callers + ["All"]),
                "Subject : " + subject,
                "Date    : 05-%02d-90  %02d:%02d" % (1 + n % 28, 8 + numbers.below(14), numbers.below(60)), ""]
        if n % 4 == 0:
            # A reply quotes the header of what it answers.
            out += ["> From    : " + numbers.pick(callers), "> Subject : " + subject, ""]
        out += body(numbers, 2 + numbers.below(10))
        out += ["", "[R]eply, [N]ext, [A]gain, [Q]uit? N", ""]
    return "\r\n".join(out) + "\r\n"


def separator(numbers):
    out = ["Night Owl Node - Swap Shop, captured 06-02-90", ""]
    total = COUNTS["SEPARATOR.BBS"]
    for n in range(1, total + 1):
        out += ["==== Message %d of %d ====" % (n, total),
                "From %s to %s" % (numbers.pick(CALLERS), numbers.pick(CALLERS)),
                "Re: " + numbers.pick(SUBJECTS), ""]
        out += body(numbers, 2 + numbers.below(8))
        out += ["==== End of message %d ====" % n, ""]
    return "\r\n".join(out) + "\r\n"


def telnet(numbers):
    total = COUNTS["TELNET.LOG"]
    out = ["Trying 192.0.2.17...", "Connected to nightowl.example.net.", "Escape character is '^]'.",
           "\x1b[2J\x1b[HWelcome to Night Owl Node!", "Your name? Guest", "Password? ****",
           "Reading area 3 (Trading Post) nonstop.", ""]
    for n in range(1, total + 1):
        out += ["Msg %d of %d  Trading Post" % (n, total),
                "From: %s   To: %s" % (numbers.pick(CALLERS), numbers.pick(CALLERS + ["All"])),
                "Subj: " + numbers.pick(SUBJECTS), ""]
        out += body(numbers, 2 + numbers.below(9))
        out.append("")
    out += ["Thank you for calling Night Owl Node!", "Connection closed by foreign host."]
    return "\n".join(out) + "\n"


# name, writer, encoding, its block (extensions, first line, options, last line), NoEcho
FAMILIES = [
    ("ORIGIN.MSG", origin, 11, "ascii", ["MSG", " Msg #:", "", " * Origin:"], False),
    ("HEADERS.CAP", headers, 12, "cp437", ["CAP", "From    :", "", "[R]eply, [N]ext"], False),
    ("SEPARATOR.BBS", separator, 13, "ascii", ["BBS", "==== Message", "", "==== End of message"], False),
    ("TELNET.LOG", telnet, 14, "ascii", ["LOG", "Msg", "NoEcho", "Msg"], True),
]

NOTES = """This configuration reads the captures of examples/formats/, one
format block for each (the same four lines are in NAME.fmt beside them):
  ORIGIN.MSG     numbered headers; a message ends with its origin line
  HEADERS.CAP    header blocks; a message ends with the board's read prompt
  SEPARATOR.BBS  separator lines before and after each message
  TELNET.LOG     messages read nonstop, nothing ends them: NoEcho on its line 3
mailsift-scan --suggest FILE proposes such a block for a capture of your own.
^
~~
Ottis Crane
"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples", "formats")
    blocks = []
    for name, make, seed, encoding, block, _ in FAMILIES:
        with open(os.path.join(directory, name), "wb") as f:
            f.write(make(Numbers(seed)).encode(encoding))
        stem = name.split(".")[0]
        with open(os.path.join(directory, stem + ".fmt"), "wb") as f:
            f.write(("\r\n".join(block) + "\r\n").encode("ascii"))
        blocks.append("\r\n".join(block))
    with open(os.path.join(directory, "MAILSIFT.DAT"), "wb") as f:
        f.write(("\r\n~\r\n".join(blocks) + "\r\n" + NOTES.replace("\n", "\r\n")).encode("ascii"))


if __name__ == "__main__":
    main()
