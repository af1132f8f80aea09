"""Reads an mbox with Python's mailbox module: one line a message,
"From|Subject|Date|Source|N lines|address" (the names and subjects decoded, the date as
YYYY-MM-DD HH:MM, empty where the message has no Date, then X-Mailsift-Date in
brackets where it has one), then "messages N". Every From and To header must parse as
one valid address under the email package's strict policy."""

import email
import email.header
import email.policy
import email.utils
import mailbox
import sys


def decoded(value):
    if value is None:
        return ""
    return str(email.header.make_header(email.header.decode_header(value)))


def address(message, count, name):
    """The address of header `name`, read strictly; empty when the header is missing."""
    header = message[name]
    if header is None:
        return ""
    if header.defects or len(header.addresses) != 1 or not header.addresses[0].domain:
        raise SystemExit("message %d: %s %r is no valid address: %s" % (count, name, str(header), header.defects))
    return header.addresses[0].addr_spec


def main(path):
    count = 0
    for message in mailbox.mbox(path, create=False):
        count += 1
        strict = email.message_from_bytes(message.as_bytes(), policy=email.policy.default)
        sender = address(strict, count, "From")
        address(strict, count, "To")
        name, _ = email.utils.parseaddr(decoded(message["From"]))
        when = ""
        if message["Date"] is not None:
            when = email.utils.parsedate_to_datetime(message["Date"]).strftime("%Y-%m-%d %H:%M")
        if message["X-Mailsift-Date"] is not None:
            when += "[%s]" % decoded(message["X-Mailsift-Date"])
        body = message.get_payload(decode=True).decode("utf-8")
        if message.get_content_charset() != "utf-8":
            raise SystemExit("not declared utf-8: message %d" % count)
        source = message["X-Mailsift-Source"]
        print("%s|%s|%s|%s|%d lines|%s" % (name, decoded(message["Subject"]), when, source.split("/")[-1],
                                           len(body.splitlines()), sender))
    print("messages %d" % count)


if __name__ == "__main__":
    main(sys.argv[1])
