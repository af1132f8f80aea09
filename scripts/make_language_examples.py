#!/usr/bin/env python3
"""Writes examples/languages/: small captures in four languages and four encodings,
and a MAILSIFT.DAT in UTF-8 whose names hold letters beyond A to Z.

  GERMAN.MSG   UTF-8 (told by its bytes), with Cyrillic, "\u2014", "\u2713" and "\u03a9"
               among the German
  FRENCH.TXT   Latin-1; a first-line marker with "\u00b0"
  RUSSIAN.866  code page 866
  CZECH.852    code page 852

Each format of the configuration names its character set on its line 3, so that one
run reads every capture in its own.

Each name turns up in upper and lower case, inside longer words and before a hyphen,
so that the whole-word and case rules show. The messages are written out here, not
drawn at random: the tests count their hits by hand. Usage:
make_language_examples.py [DIRECTORY] (default: examples/languages/ beside this
script's folder).
"""

import os
import sys

MSG_BLOCK = ["MSG", "Msg #", "", " * Origin:"]
TXT_BLOCK = ["TXT", "Message n\u00b0", "latin-1", "--- Fin"]
CP866_BLOCK = ["866", "Msg #", "cp866", " * Origin:"]
CP852_BLOCK = ["852", "Msg #", "cp852", " * Origin:"]

NAMES = ["J\u00fcrgen Wei\u00df", "Gr\u00f6\u00dfe", "\u00c5ngstr\u00f6m", "Caf\u00e9", "Ren\u00e9",
         "\u041c\u043e\u0441\u043a\u0432\u0430", "\u0158eka"]

NOTES = """The configuration of the captures of examples/languages/. It is in UTF-8,
and so are its names; every capture is searched for them in its own encoding,
which the third line of its format names:
  GERMAN.MSG   UTF-8, told by its bytes
  FRENCH.TXT   Latin-1
  RUSSIAN.866  code page 866
  CZECH.852    code page 852
^
SAVED
~~
"""


def msg(number, count, date, sender, to, subject, body, origin):
    return ["Msg #%d of %d  Date: %s" % (number, count, date), "From: " + sender, "To: " + to,
            "Subj: " + subject, ""] + body + ["--- GoldED 2.50", " * Origin: " + origin, ""]


GERMAN = [
    msg(1, 4, "03-11-91 19:04", "J\u00fcrgen Wei\u00df", "Alle", "Gr\u00f6\u00dfe der Nachrichtenbasis", [
        "Die Gr\u00f6\u00dfe der Nachrichtenbasis w\u00e4chst jede Woche, die Dateigr\u00f6\u00dfe auch.",
        "Wer mehr Platz will, schreibt an J\u00fcrgen Wei\u00df \u2014 danke!",
    ], "Rhein-Main Box (2:244/1)"),
    msg(2, 4, "04-11-91 08:15", "Bodo Kr\u00e4mer", "J\u00fcrgen Wei\u00df", "Wellenl\u00e4ngen", [
        "Ein \u00c5NGSTR\u00d6M sind 0,1 Nanometer; das Zeichen der Einheit ist \u00c5.",
        "Der Physiker hie\u00df Anders \u00c5ngstr\u00f6m, klein geschrieben \u00e5ngstr\u00f6m.",
        "Widerstand in \u03a9, ein H\u00e4kchen \u2713 f\u00fcr erledigt.",
    ], "Rhein-Main Box (2:244/1)"),
    msg(3, 4, "05-11-91 22:40", "Olga Petrowa", "Bodo Kr\u00e4mer", "Gr\u00fc\u00dfe aus \u041c\u043e\u0441\u043a\u0432\u0430", [
        "\u041f\u0440\u0438\u0432\u0435\u0442! Ich schreibe aus \u041c\u043e\u0441\u043a\u0432\u0430 \u2014 "
        "auf Deutsch hei\u00dft die Stadt Moskau.",
        "Die Mailbox \u041c\u043e\u0441\u043a\u0432\u0430\u0421\u0435\u0442\u044c ist nur nachts "
        "erreichbar. \u2713",
    ], "Rhein-Main Box (2:244/1)"),
    msg(4, 4, "06-11-91 07:55", "Bodo Kr\u00e4mer", "Olga Petrowa", "Re: Gr\u00fc\u00dfe", [
        "Danke f\u00fcr die Gr\u00fc\u00dfe, Olga. Bis bald im Caf\u00e9 am Markt.",
    ], "Rhein-Main Box (2:244/1)"),
]


def lettre(number, count, date, sender, to, subject, body):
    return ["Message n\u00b0%d de %d -- %s" % (number, count, date), "De : " + sender, "\u00c0 : " + to,
            "Objet : " + subject, ""] + body + ["--- Fin", ""]


FRENCH = [
    lettre(1, 3, "12-02-92 21:10", "Ren\u00e9 Lef\u00e8vre", "Tous", "Le Caf\u00e9 du Port", [
        "Le Caf\u00e9 du Port accueille la r\u00e9union des utilisateurs samedi.",
        "Au CAF\u00c9, la premi\u00e8re boisson est offerte par Ren\u00e9.",
    ]),
    lettre(2, 3, "13-02-92 09:30", "Ren\u00e9e Dubois", "Ren\u00e9 Lef\u00e8vre", "Re: Le Caf\u00e9 du Port", [
        "Ren\u00e9e viendra, mais pas au caf\u00e9 du coin : il ferme \u00e0 20 h.",
        "Les caf\u00e9s de la gare sont pleins le samedi.",
    ]),
    lettre(3, 3, "14-02-92 18:05", "H\u00e9l\u00e8ne Garnier", "Ren\u00e9e Dubois", "Modem \u00e0 2400 bauds", [
        "Mon modem coupe la ligne apr\u00e8s minuit, m\u00eame \u00e0 2400 bauds.",
        "Quelqu'un a-t-il le pilote corrig\u00e9 ? Merci d'avance.",
    ]),
]

MOSCOW = "\u041c\u043e\u0441\u043a\u0432\u0430"
RUSSIAN = [
    msg(1, 4, "21-09-93 23:12", "\u0418\u0432\u0430\u043d \u0421\u043e\u043a\u043e\u043b\u043e\u0432", "All",
        MOSCOW + " \u043d\u0430 \u0441\u0432\u044f\u0437\u0438", [
            "\u041f\u0440\u0438\u0432\u0435\u0442 \u0432\u0441\u0435\u043c! \u0423\u0437\u0435\u043b \u0432 "
            "\u0433\u043e\u0440\u043e\u0434\u0435 " + MOSCOW + " \u0441\u043d\u043e\u0432\u0430 "
            "\u0440\u0430\u0431\u043e\u0442\u0430\u0435\u0442.",
            MOSCOW.upper() + " \u0438 \u041f\u0435\u0442\u0435\u0440\u0431\u0443\u0440\u0433 "
            "\u0442\u0435\u043f\u0435\u0440\u044c \u0441\u0432\u044f\u0437\u0430\u043d\u044b "
            "\u043d\u043e\u0447\u043d\u043e\u0439 \u043f\u043e\u0447\u0442\u043e\u0439.",
        ], "Moscow Point (2:5020/100)"),
    msg(2, 4, "22-09-93 00:41", "\u041c\u0430\u0440\u0438\u044f \u041e\u0440\u043b\u043e\u0432\u0430",
        "\u0418\u0432\u0430\u043d \u0421\u043e\u043a\u043e\u043b\u043e\u0432",
        "Re: " + MOSCOW + " \u043d\u0430 \u0441\u0432\u044f\u0437\u0438", [
            "\u0423\u0437\u0435\u043b " + MOSCOW + "\u0421\u0435\u0442\u044c "
            "\u043e\u0442\u0432\u0435\u0447\u0430\u0435\u0442 \u0442\u043e\u043b\u044c\u043a\u043e "
            "\u043f\u043e\u0441\u043b\u0435 \u043f\u043e\u043b\u0443\u043d\u043e\u0447\u0438.",
            "\u0421\u043b\u043e\u0432\u043e " + MOSCOW.lower() + " \u0441 \u043c\u0430\u043b\u0435\u043d"
            "\u044c\u043a\u043e\u0439 \u0431\u0443\u043a\u0432\u044b \u044f \u043f\u0438\u0448\u0443 "
            "\u0442\u043e\u043b\u044c\u043a\u043e \u0432 \u0448\u0443\u0442\u043a\u0443.",
        ], "Moscow Point (2:5020/100)"),
    msg(3, 4, "23-09-93 19:20", "\u0418\u0432\u0430\u043d \u0421\u043e\u043a\u043e\u043b\u043e\u0432",
        "\u041c\u0430\u0440\u0438\u044f \u041e\u0440\u043b\u043e\u0432\u0430", "\u041c\u043e\u0434\u0435\u043c", [
            "\u041c\u043e\u0439 \u043c\u043e\u0434\u0435\u043c \u043d\u0430 2400 \u0431\u043e\u0434 "
            "\u0442\u0435\u0440\u044f\u0435\u0442 \u0441\u0438\u043c\u0432\u043e\u043b\u044b.",
        ], "Moscow Point (2:5020/100)"),
    msg(4, 4, "24-09-93 10:05", "\u041e\u043b\u0435\u0433 \u041f\u0435\u0442\u0440\u043e\u0432", "All",
        "\u0412\u0441\u0442\u0440\u0435\u0447\u0430", [
            "\u0412\u0441\u0442\u0440\u0435\u0447\u0430 \u0432 " + MOSCOW + "-\u0421\u0438\u0442\u0438 "
            "\u0432 \u0441\u0443\u0431\u0431\u043e\u0442\u0443.",
            "\u0418\u0437 \u041f\u043e\u0434\u043c\u043e\u0441\u043a\u043e\u0432\u044c\u044f "
            "\u0442\u043e\u0436\u0435 \u043f\u0440\u0438\u0435\u0437\u0436\u0430\u0439\u0442\u0435.",
        ], "Moscow Point (2:5020/100)"),
]

CZECH = [
    msg(1, 3, "08-04-94 17:30", "Jan Nov\u00e1k", "All", "\u0158eka a povodn\u011b", [
        "\u0158eka Vltava se zase vylila z b\u0159eh\u016f.",
        "Na map\u011b je naps\u00e1no \u0158EKA MORAVA velk\u00fdm p\u00edsmem.",
    ], "Praha BBS (2:420/1)"),
    msg(2, 3, "09-04-94 06:50", "Eva Dvo\u0159\u00e1kov\u00e1", "Jan Nov\u00e1k", "Re: \u0158eka a povodn\u011b", [
        "Mal\u00e1 \u0159eka u n\u00e1s jen stoupla, sklep je such\u00fd.",
        "\u0158ekami jsme se zab\u00fdvali u\u017e loni.",
    ], "Praha BBS (2:420/1)"),
    msg(3, 3, "10-04-94 21:15", "Jan Nov\u00e1k", "Eva Dvo\u0159\u00e1kov\u00e1", "Modem", [
        "M\u016fj modem na 2400 baud\u016f ztr\u00e1c\u00ed znaky po p\u016flnoci.",
    ], "Praha BBS (2:420/1)"),
]

CAPTURES = [("GERMAN.MSG", GERMAN, "utf-8"), ("FRENCH.TXT", FRENCH, "latin-1"),
            ("RUSSIAN.866", RUSSIAN, "cp866"), ("CZECH.852", CZECH, "cp852")]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples", "languages")
    os.makedirs(directory, exist_ok=True)
    for name, messages, encoding in CAPTURES:
        with open(os.path.join(directory, name), "wb") as f:
            f.write(crlf([line for m in messages for line in m]).encode(encoding))
    blocks = MSG_BLOCK + ["~"] + TXT_BLOCK + ["~"] + CP866_BLOCK + ["~"] + CP852_BLOCK
    config = crlf(blocks) + NOTES.replace("\n", "\r\n") + crlf(NAMES)
    with open(os.path.join(directory, "MAILSIFT.DAT"), "wb") as f:
        f.write(config.encode("utf-8"))


if __name__ == "__main__":
    main()
