#include "batch/scan_options.h"

#include <getopt.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "state/encoding_choice.h"

namespace ms {

const char* const kScanManual = R"(NAME
    mailsift-scan - find the messages of download files that hold the search words

SYNOPSIS
    mailsift-scan [OPTION]... FILE...
    mailsift-scan --check [-c FILE] [-p N] [--noecho on|off] [--json] [FILE]...
    mailsift-scan --suggest [--json] FILE...
    mailsift-scan --follow [OPTION]... FILE
    mailsift-scan --list [--json] [OPTION]... FILE...

DESCRIPTION
    Reads each download FILE message by message, as a reading pass of mailsift
    does, and writes the messages that hold one of the search words: the names of
    the configuration file, or the text of --special. A word counts only as a
    whole word, not glued to letters; with the upper case check its first letter
    must be written in upper case. In a capture read as code page 437 the
    letters are A to Z and only they have a case; in any other character set
    they are Unicode's letters and its simple case mapping. The message format
    is the profile whose extensions hold the file's extension (in any case of
    letters), unless --profile names one. A file whose extension no profile
    holds, and the configuration file itself, are skipped with a note on
    stderr. A FILE of - is standard input, read to its end; it needs --profile.

    Messages are written as the add-to files of mailsift hold them: each line
    ended by CR LF, each message by LF LF LF LF CR LF. Piped or redirected, the
    output carries the capture's own bytes, control bytes included (ESC, BEL,
    form feeds and the like go out as they stand). On a terminal the lines are
    written as UTF-8 text instead, one line a row: the characters of a capture
    in UTF-8, Latin-1 or another code page as themselves (of UTF-8, those a
    terminal draws in one column; wide and combining ones as a black square),
    those of a capture in code page 437 as its glyphs, and control bytes as code
    page 437 glyphs, so that nothing in a message acts on the terminal; --text
    chooses either way.

    A file in UTF-8 (multi-byte UTF-8 characters in its first 64 KiB, and at
    most one byte that is no UTF-8 for twenty of them) is read as such, one
    character a column; other files as code page 437, unless --encoding or the
    format's line 3 names a character set. Stderr says when a capture is read
    wrong by what its bytes say: bytes that are no UTF-8 made it code page 437,
    a set named for a file that is UTF-8, or a binary file in which no message
    was found.

    A FILE in gzip, bzip2, xz or zstd (told by its first bytes) is read as the
    text it holds, in every mode; its format is that of the name without the
    compression suffix (NEWS.MSG.gz is an MSG file), its positions those of the
    text. Damaged data is read up to the damage, then the file fails; a zip
    archive is refused. With --jobs one compressed file is read in one piece;
    --follow reads it to its end without waiting for more.

OPTIONS
    -c, --config FILE
        Read the configuration from FILE instead of MAILSIFT.DAT (or, when that
        is missing, MAILDRAW.DAT) in the current directory.
    -p, --profile N
        Use message format N (1 to 5) for every file; a number beyond the
        formats of the configuration is refused.
    -a, --all
        Write every message, not only those with search words.
    --noecho on|off
        With on, a message ends where the next first line begins; with off (the
        default, unless the format's line 3 says NoEcho) it ends at its
        last-line marker. Either wins over the format.
    --no-upper-case-check
        Count a word whatever the case of its first letter.
    --no-line-wrap
        Keep lines as read: no repair of their start, no wrapping at 80 columns.
    --special TEXT
        Search for TEXT alone instead of the configuration's names. TEXT is
        UTF-8 (another is refused) and finds its characters in a capture of
        any character set.
    --in FIELDS
        Count a name only in the parts of a message FIELDS names, joined by
        commas: from, to, subject (the text of those labels in its header
        lines, as --list reads them) and body (all the rest); default all.
        The counts, the messages that qualify and the hits written are those
        of the chosen fields alone.
    --count
        Write for each file the messages processed and the names found, the
        figures the information line of a reading pass shows.
    -j, --jobs N
        Read up to N files at once (default: one a processor core), and with
        --count a big file in parts. The output is the same as with one job:
        each file's in the order the files are named.
    --json
        Write one JSON object a message: "file", "start" (the 1-based byte
        position where the scan for it resumed, which a bookmark keeps; negative
        for the continuation of a message split at 238 lines), "firstLineByte"
        (where its first line begins; of a continuation, its message's), "lines"
        and "hits" as [line, column, length]. With --count, one object a file
        with "messagesProcessed" and "namesFound".
    --mbox
        Write the messages as one mbox (mboxrd: a line that begins with any
        number of ">" and "From " gets one ">" more), with LF line ends, each
        message ended by an empty line. Each message gets a "From " line and a
        Date header from the date its header lines hold (12-05-91 14:22, 05 Dec
        91 14:22:10, 1991-12-05, Dec 5, 1991 2:22pm, Sun Jul 14 15:44:57 1991,
        1:01:44 PM  09/08/1995 and the like; whether 12-05-91 is in May or
        December is told by the capture's first 64 KiB), else from the
        capture's modification time; no year is made up: a date written without
        one goes out as X-Mailsift-Date, with no Date. From, To and Subject from
        labels such as "From:", "From    :", "Name:", "[From]", ">From :",
        "To:", "Subj:", "[Subj]", "Subject :" and "Re:" in its first eight lines
        (up to the first empty line after one), each name with an address at the
        FidoNet node of the message's origin line, else at mailsift.invalid;
        X-Mailsift-Source with the file and the byte of its first line;
        and its lines in UTF-8 (MIME-Version, Content-Type text/plain with
        charset utf-8, 8bit), converted as --text glyphs converts them but with
        every character of a UTF-8 capture as itself, wide ones too; control
        bytes become code page 437 glyphs. Text that is not ASCII goes into the
        headers as RFC 2047 encoded words. Goes with neither --count nor --json;
        --text does not change it.
    --list
        Write one line a message instead of the message: the file, its number
        in the file (as the information line counts them), its start (as in
        --json), its date, lines and hits, and From, To and Subject; date,
        From, To and Subject as --mbox reads them from its header lines, empty
        where none is given (a date as 1991-12-05 14:22:00, or as written
        when it has no year). On a terminal as aligned columns under a heading,
        each row short of the terminal's width (the date to the minute, From,
        To and Subject cut to fit, a character a terminal does not draw in one
        column as U+25A0), else one line of tab-separated fields; with --json
        one object a line: "file", "number", "start", "firstLineByte", "date",
        "lines", "hits", "from", "to", "subject". The messages are those that
        would be written: with a search word, or every one with --all. Hits in
        From, To and Subject are marked as --color says. Not with --count or
        --mbox.
    --check
        Check the configuration instead of reading for search words, and each
        FILE named against it: one finding a line, "FILE:LINE: what is wrong;
        what to do", then for each capture the format chosen and why, the
        messages found, the units that ran to the 238-line limit, the messages
        whose last line (not empty) does not begin with the last-line marker,
        and the lines inside a message that hold the first-line marker. With
        NoEcho on nothing is said of the last-line marker, which it does not
        use; with it off, messages whose last line holds the first-line marker
        (a first line taken as a last, its message lost) are a finding, and a
        scan says so once a file on stderr. The configuration is checked for
        empty markers, a format without extensions, an extension found inside
        another format's, a word on line 3 that is no option, an empty
        add-to line, an add-to file in a directory that does not exist,
        search names with leading blanks or repeated, and a separator "~"
        with blanks beside it; with two captures or more named and no -p, also for
        formats none of them uses. With --json, one object a
        line: a finding ("file", "line", "problem", "remedy") or a capture
        ("capture", "format", "messages", "overflows", "withoutLastLine",
        "markersInside", "lastLinesThatBegin").
    --encoding NAME
        Read the download files in this character set instead of telling UTF-8
        from code page 437 by their bytes: utf-8, latin-1, cp437, or any
        single-byte code page the C library's iconv knows, such as cp850,
        cp852, cp866, koi8-r, windows-1251, iso-8859-2, iso-8859-8 or
        tis-620; in any case of letters (a byte the page leaves unassigned is
        no letter, shown as U+25A0). Another name is refused with exit status
        2. Latin-1 and the other code pages are only ever read when named,
        here or on a format's line 3; this option wins over the format.
        A configuration in UTF-8 is read as such; otherwise it is read in
        Latin-1 or the code page this option names, else as code page 437.
    --text glyphs|bytes
        Write messages as glyphs (UTF-8 text as on a terminal, lines ended by
        LF) or as the capture's own bytes. The default is glyphs
        on a terminal and bytes otherwise.
    --color auto|always|never
        Mark each hit in the messages written as grep --color marks a match:
        ESC[01;31mESC[K before it (bold red), ESC[mESC[K after it;
        MAILSIFT_COLORS, when it holds nothing but digits and semicolons (as
        01;32), gives other SGR parameters. The default, auto, marks hits on a
        terminal (TERM set and not dumb) when NO_COLOR is unset or empty;
        always marks them wherever the output goes, NO_COLOR notwithstanding.
        Marked, the capture's control bytes go out as their code page 437
        glyphs in either text, so that the marks are the only escapes.
        Counts and JSON are never coloured.
    --suggest
        Read no messages: propose format blocks for the captures, ready to
        paste into MAILSIFT.DAT, the best first, each with what a reading pass
        with it finds: messages, their median and largest size in lines, how
        many overflow 238 lines, how many end without the last-line marker,
        and the first lines of two. A block that only splits with NoEcho says
        NoEcho on its line 3, with the character set of a capture not in code
        page 437, so that pasted it reads as claimed with no option. No
        configuration is needed. With --json,
        one object a proposal: "file", "rank", "block" (its four lines),
        "noEcho", "messages" and the other figures. A capture over 8 MiB is
        sampled (its first 4 MiB and four windows of 1 MiB) for the markers;
        the figures are of the whole file, one pass a proposal. Exit status 1
        when a capture has no recurring first line.
    --follow
        Read the one FILE on as it is written, as a terminal program's capture
        of a live session is: each message is written as soon as its end is in
        the file (its last-line marker, or with --noecho on the next first
        line), and at the end of the file the tool waits for more (inotify, or
        a look every 250 ms where it cannot watch) instead of ending. A last
        line without its line end is not read until the end comes, so no
        message is written twice or in part. A FILE cut short, or replaced
        under its name (renamed over, or deleted and made again), is read
        again from its start, with a note on stderr. Ctrl-C (or SIGTERM) ends
        it after the message being written; the exit status is then 128 and
        the signal's number (130 for Ctrl-C). Not with --count, --check,
        --suggest or standard input.
    -h, --help
        Show this text.
    --version
        Show the version.

EXIT STATUS
    0   every file was read, or skipped as no download file, and one at least
        was read; or the output's reader stopped reading (as head does) before
        a file failed: the run ends there quietly.
    1   a download file could not be read, or no file was read, or the output
        could not be written whole ("write error" on stderr); with --check,
        something was found wrong; with --suggest, a capture got no proposal.
    2   a usage error (a --profile the configuration does not have among
        them), or the configuration is missing or badly formed; --follow with
        more than one file.
    130 --follow ended by Ctrl-C (143 by SIGTERM).
)";

namespace {

// The whole of `value` as a number from low (at least 1) to high, or 0.
long numberIn(const std::string& value, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  return value.empty() || *end || n < low || n > high ? 0 : n;
}

// Where text stops being UTF-8; nothing when it is UTF-8 all through.
std::optional<size_t> firstByteOfNoUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t here = at;
    if (!nextUtf8Character(text, at)) return here;
  }
  return std::nullopt;
}

// The options as read, before the output that several of them choose together.
struct OptionsRead {
  ScanOptions o;
  bool count = false, json = false, mbox = false, list = false;
};

// The text of a usage error; empty: none.
using UsageError = std::string;

// One option: its long name, its short letter (0: none), whether it takes a value,
// and what it sets.
struct OptionRow {
  const char* name;
  char letter;
  bool takesValue;
  UsageError (*set)(OptionsRead& read, const std::string& value);
};

template <bool ScanOptions::*option>
UsageError sets(OptionsRead& read, const std::string&) {
  read.o.*option = true;
  return {};
}

// A flag of the output, settled once every option is read.
template <bool OptionsRead::*flag>
UsageError marks(OptionsRead& read, const std::string&) {
  read.*flag = true;
  return {};
}

const OptionRow kOptions[] = {
    {"config", 'c', true, [](OptionsRead& r, const std::string& v) -> UsageError {
       r.o.configFile = v;
       return {};
     }},
    {"profile", 'p', true, [](OptionsRead& r, const std::string& v) -> UsageError {
       const long n = numberIn(v, 1, 5);
       if (n == 0) return "--profile takes a number from 1 to 5";
       r.o.profile = int(n);
       return {};
     }},
    {"all", 'a', false, [](OptionsRead& r, const std::string&) -> UsageError {
       r.o.settings.displayMode = DisplayMode::all;
       return {};
     }},
    {"noecho", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       if (v != "on" && v != "off") return "--noecho takes on or off";
       r.o.settings.noEchoMode = v == "on" ? NoEchoMode::on : NoEchoMode::off;
       r.o.given.noEcho = true;
       return {};
     }},
    {"no-upper-case-check", 0, false, [](OptionsRead& r, const std::string&) -> UsageError {
       r.o.settings.upperCaseCheck = false;
       return {};
     }},
    {"no-line-wrap", 0, false, [](OptionsRead& r, const std::string&) -> UsageError {
       r.o.settings.lineWrapCheck = false;
       return {};
     }},
    {"special", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       // Typed in a terminal of today: UTF-8. Bytes of another character set could
       // be any of them, and a wrong guess would find nothing without a word.
       if (const std::optional<size_t> bad = firstByteOfNoUtf8(v))
         return "--special takes UTF-8 text: byte " + std::to_string(*bad + 1) + " of it is no UTF-8";
       r.o.settings.specialSearch = true;
       r.o.settings.specialSearchText = v;
       return {};
     }},
    {"count", 0, false, marks<&OptionsRead::count>},
    {"jobs", 'j', true, [](OptionsRead& r, const std::string& v) -> UsageError {
       const long n = numberIn(v, 1, 1024);
       if (n == 0) return "--jobs takes a number from 1 to 1024";
       r.o.jobs = unsigned(n);
       return {};
     }},
    {"json", 0, false, marks<&OptionsRead::json>},
    {"mbox", 0, false, marks<&OptionsRead::mbox>},
    {"list", 0, false, marks<&OptionsRead::list>},
    {"in", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       const std::optional<FieldChoice> in = fieldChoiceNamed(v);
       if (!in) return std::string(kFieldChoiceError);
       r.o.in = *in;
       return {};
     }},
    {"encoding", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       const std::optional<EncodingChoice> named = encodingChoiceNamed(v);
       if (!named) return unknownEncodingError(v);
       r.o.settings.textEncoding = named->encoding;
       r.o.settings.codePage = named->codePage;
       r.o.given.encoding = true;
       return {};
     }},
    {"text", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       if (v != "glyphs" && v != "bytes") return "--text takes glyphs or bytes";
       r.o.text = v == "glyphs" ? ScanText::glyphs : ScanText::bytes;
       return {};
     }},
    {"check", 0, false, sets<&ScanOptions::check>},
    {"suggest", 0, false, sets<&ScanOptions::suggest>},
    {"color", 0, true, [](OptionsRead& r, const std::string& v) -> UsageError {
       if (v != "auto" && v != "always" && v != "never") return "--color takes auto, always or never";
       r.o.color = v == "always" ? ScanColor::always : v == "never" ? ScanColor::never : ScanColor::byTerminal;
       return {};
     }},
    {"follow", 0, false, sets<&ScanOptions::follow>},
    {"help", 'h', false, sets<&ScanOptions::help>},
    {"version", 0, false, sets<&ScanOptions::version>},
};

// getopt_long's view of the table: a row's code is its letter, else kFirstLongCode and
// its index.
constexpr int kFirstLongCode = 256;

std::vector<option> longOptionsOf() {
  std::vector<option> options;
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionRow& row = kOptions[i];
    options.push_back({row.name, row.takesValue ? required_argument : no_argument, nullptr,
                       row.letter ? row.letter : kFirstLongCode + int(i)});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// A leading ':' has a missing value told apart from an unknown option.
std::string shortOptionsOf() {
  std::string letters = ":";
  for (const OptionRow& row : kOptions)
    if (row.letter) letters += std::string(1, row.letter) + (row.takesValue ? ":" : "");
  return letters;
}

const OptionRow* rowOfCode(int code) {
  if (code >= kFirstLongCode && code < kFirstLongCode + int(std::size(kOptions))) return &kOptions[code - kFirstLongCode];
  for (const OptionRow& row : kOptions)
    if (row.letter && row.letter == code) return &row;
  return nullptr;
}

// The output the flags choose together, and the rules that span options.
UsageError settle(OptionsRead& r) {
  ScanOptions& o = r.o;
  if (r.mbox && (r.count || r.json)) return "--mbox goes with neither --count nor --json";
  if (r.list && (r.count || r.mbox || o.check || o.suggest))
    return "--list goes with neither --count, --mbox, --check nor --suggest";
  o.output = r.list    ? (r.json ? ScanOutput::listJson : ScanOutput::list)
             : r.mbox  ? ScanOutput::mbox
             : r.count ? (r.json ? ScanOutput::countJson : ScanOutput::count)
                       : (r.json ? ScanOutput::json : ScanOutput::messages);
  if (!o.help && !o.version && !o.check && o.files.empty()) return "no download file given";
  if (o.follow && !o.help && !o.version) {
    if (r.count || o.check || o.suggest) return "--follow writes messages: not with --count, --check or --suggest";
    if (o.files.size() != 1 || o.files[0] == "-") return "--follow takes one download file, not standard input";
  }
  return {};
}

}  // namespace

ParsedScanOptions parseScanOptions(const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  OptionsRead read;
  read.o.settings.noEchoMode = NoEchoMode::off;
  const std::vector<option> longOptions = longOptionsOf();
  const std::string shortOptions = shortOptionsOf();
  optind = 0;  // start afresh: the parse may run more than once in a process
  opterr = 0;
  const int argc = int(argv.size()) - 1;
  for (int c; (c = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
    if (c == ':') return {{}, std::string(argv[optind - 1]) + " needs a value"};
    const OptionRow* row = rowOfCode(c);
    if (!row) return {{}, "unknown option " + std::string(argv[optind - 1])};
    if (UsageError error = row->set(read, optarg ? optarg : ""); !error.empty()) return {{}, error};
  }
  for (int i = optind; i < argc; ++i) read.o.files.push_back(argv[i]);
  if (UsageError error = settle(read); !error.empty()) return {{}, error};
  return {read.o, ""};
}

}  // namespace ms
