"""Compares mailsift-scan --list --json with --mbox of the same capture, the mbox read by
Python's mailbox module: the same messages in the same order, each with the same
From, To, Subject, date, byte and lines. Prints each difference; exit status 1 when
there is one."""

import email.header
import email.utils
import json
import mailbox
import re
import sys


def decoded(value):
    if value is None:
        return ""
    return str(email.header.make_header(email.header.decode_header(value)))


def name_of(value):
    return email.utils.parseaddr(decoded(value))[0]


def main(list_path, mbox_path):
    with open(list_path, encoding="utf-8") as f:
        listed = [json.loads(line) for line in f]
    messages = list(mailbox.mbox(mbox_path, create=False))
    problems = []
    if len(listed) != len(messages):
        problems.append("%d listed, %d in the mbox" % (len(listed), len(messages)))
    for number, (row, message) in enumerate(zip(listed, messages), 1):
        where = "message %d (start %d)" % (number, row["start"])
        source = re.search(r" at byte (\d+)(, continued)?$", message["X-Mailsift-Source"])
        byte = int(source.group(1))
        expected = {
            ("start" if source.group(2) else "firstLineByte"): -byte if source.group(2) else byte,
            "from": name_of(message["From"]),
            "to": name_of(message["To"]),
            "subject": decoded(message["Subject"]),
            "lines": len(message.get_payload(decode=True).decode("utf-8").split("\n")) - 1,
        }
        for key, value in expected.items():
            if row[key] != value:
                problems.append("%s: %s is %r in the list, %r in the mbox" % (where, key, row[key], value))
        # A date read goes out as the Date header, in no known zone; a message without
        # one gets the capture's time (in UTC) or the text as written.
        date = message["Date"]
        if re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", row["date"]):
            when = email.utils.parsedate_to_datetime(date) if date else None
            if when is None or when.strftime("%Y-%m-%d %H:%M:%S") != row["date"] or not date.endswith("-0000"):
                problems.append("%s: date %r in the list, %r in the mbox" % (where, row["date"], date))
        elif date is not None and date.endswith("-0000"):
            problems.append("%s: no date in the list, %r in the mbox" % (where, date))
        elif row["date"] and message["X-Mailsift-Date"] not in (None, row["date"]):
            problems.append("%s: date %r in the list, %r in the mbox" % (where, row["date"], message["X-Mailsift-Date"]))
    for p in problems:
        print(p)
    print("%d messages compared" % min(len(listed), len(messages)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
