"""Reads an mbox with Python's mailbox module: one line a message, "From|Subject|Date"
(the names and subjects decoded, the date as YYYY-MM-DD HH:MM), then "messages N"."""

import email.header
import email.utils
import mailbox
import sys


def decoded(value):
    if value is None:
        return ""
    return str(email.header.make_header(email.header.decode_header(value)))


def main(path):
    count = 0
    for message in mailbox.mbox(path, create=False):
        count += 1
        name, _ = email.utils.parseaddr(decoded(message["From"]))
        when = email.utils.parsedate_to_datetime(message["Date"]).strftime("%Y-%m-%d %H:%M")
        body = message.get_payload(decode=True).decode("utf-8")
        if message.get_content_charset() != "utf-8":
            raise SystemExit("not declared utf-8: message %d" % count)
        source = message["X-Mailsift-Source"]
        print("%s|%s|%s|%s|%d lines" % (name, decoded(message["Subject"]), when, source.split("/")[-1],
                                        len(body.splitlines())))
    print("messages %d" % count)


if __name__ == "__main__":
    main(sys.argv[1])
