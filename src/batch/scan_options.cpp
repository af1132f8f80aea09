/*
 * Turns the words of a command line into a ScanOptions or into one line of error text, and holds
 * the manual that --help writes. The parse has two stages: a getopt_long loop that checks each
 * value as it comes, then checks on combinations, which wait for the end of the loop so that the
 * order of the options does not matter. The first problem found ends the parse, and nothing is
 * printed here: runScanCli writes the error and returns the usage status. The long option table,
 * the short option string and the switch describe the same options and have to be changed
 * together. getopt keeps its place in global variables, so two threads must not parse at once.
 */
#include "batch/scan_options.h"

#include <getopt.h>

#include <cstdlib>

#include "platform/utf8.h"
#include "state/encoding_choice.h"

namespace ms {
namespace {

// Codes for the long options that have no letter. They start at 256, above any character code, so
// none can equal a letter such as 'c' or the ':' that getopt_long returns for a missing value.
// Only their being distinct matters, not their order.
enum LongOnly { kNoEcho = 256, kNoUpperCaseCheck, kNoLineWrap, kSpecial, kCount, kJson, kVersion, kEncoding, kText, kCheck, kSuggest,
               kColor, kMbox, kFollow, kList, kIn };

// The null third column makes getopt_long return the fourth one, which the switch then takes as
// its case. An option with a letter appears again in the short option string of parseScanOptions,
// and required_argument here has to match a ':' after the letter there. The row of nulls must stay
// last: getopt_long is given no length and stops at it.
const option kLongOptions[] = {
    {"config", required_argument, nullptr, 'c'},
    {"profile", required_argument, nullptr, 'p'},
    {"all", no_argument, nullptr, 'a'},
    {"noecho", required_argument, nullptr, kNoEcho},
    {"no-upper-case-check", no_argument, nullptr, kNoUpperCaseCheck},
    {"no-line-wrap", no_argument, nullptr, kNoLineWrap},
    {"special", required_argument, nullptr, kSpecial},
    {"count", no_argument, nullptr, kCount},
    {"jobs", required_argument, nullptr, 'j'},
    {"json", no_argument, nullptr, kJson},
    {"mbox", no_argument, nullptr, kMbox},
    {"list", no_argument, nullptr, kList},
    {"in", required_argument, nullptr, kIn},
    {"encoding", required_argument, nullptr, kEncoding},
    {"text", required_argument, nullptr, kText},
    {"check", no_argument, nullptr, kCheck},
    {"suggest", no_argument, nullptr, kSuggest},
    {"color", required_argument, nullptr, kColor},
    {"follow", no_argument, nullptr, kFollow},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The whole of `value` as a number from low (at least 1) to high, or 0.
long numberIn(const std::string& value, long low, long high) {
  // After the call `end` points at the first character strtol did not use, so anything but the
  // closing null there means the value is not wholly a number. For the range 1 to 5, "3" gives 3,
  // "3x" gives 0 because `end` stops at the x, and "9" gives 0 as too high.
  char* end = nullptr;
  // Base 10 is fixed so that a leading zero does not mean octal: "010" is 10. strtol itself passes
  // over leading blanks and takes a plus sign. A number too large for a long comes back as
  // LONG_MAX, which the test against `high` then refuses, so errno need not be looked at.
  const long n = std::strtol(value.c_str(), &end, 10);
  // The empty value has to be tested by itself: strtol uses nothing of it and `end` already stands
  // on the closing null. Zero can mean failure only because `low` is at least 1.
  return value.empty() || *end || n < low || n > high ? 0 : n;
}

}  // namespace

// Stands outside the unnamed namespaces because runScanCli writes it to the output for --help. As
// a raw string it ends at the first closing parenthesis that a double quote follows, so the text
// must never hold those two characters side by side. It repeats by hand what the parser accepts,
// such as 1 to 5 for --profile and the words for --noecho, --text and --color; a change to one
// needs the same change to the other.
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

// Where text stops being UTF-8; nothing when it is UTF-8 all through.
std::optional<size_t> firstByteOfNoUtf8(std::string_view text) {
  // The loop has no step of its own: nextUtf8Character moves `at` past each character it reads.
  // Empty text never enters the loop and so counts as UTF-8.
  for (size_t at = 0; at < text.size();) {
    // Kept before the call because the call may change `at`. The result counts from 0: for "ab"
    // followed by a byte FF it is 2, which the --special error tells as byte 3.
    const size_t here = at;
    if (!nextUtf8Character(text, at)) return here;
  }
  // Having no bad byte is an empty optional and not 0, since 0 is a real answer: the very first
  // byte can be the bad one.
  return std::nullopt;
}

}  // namespace

// args[0] has to be the program's name, as in main's argv, because getopt_long starts at the word
// after it. On success the result holds options and an empty error; on failure it holds no options
// and the error text, and runScanCli tells the two apart by whether there are options. An option
// given twice keeps its last value.
ParsedScanOptions parseScanOptions(const std::vector<std::string>& args) {
  // getopt_long wants an array of writable char pointers and may reorder it, so it works on copies
  // and the caller's vector stays as it was. `copies` must not grow or change once the pointers
  // are taken, or they would dangle.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ScanOptions o;
  // The default when neither the command line nor the format says otherwise. o.given.noEcho is not
  // set here, so this off does not pass for one the user typed.
  o.settings.noEchoMode = NoEchoMode::off;
  bool count = false, json = false, mbox = false, list = false;
  // Zero, not 1, makes the C library also drop what it remembers from inside an earlier word, such
  // as a group of short options left half read when a parse returned early on an error.
  optind = 0;  // start afresh: the parse may run more than once in a process
  // Keeps getopt_long from writing its own messages to the process's stderr; errors go back as
  // text, so the caller chooses the stream and the wording stays uniform.
  opterr = 0;
  // The closing null pointer is not counted: the three words "mailsift-scan -a X.MSG" make four
  // entries in argv and an argc of 3.
  const int argc = int(argv.size()) - 1;
  for (;;) {
    // The ':' that opens the short option string makes a missing value come back as ':' instead of
    // the '?' of an unknown option, which lets the two have different messages. Words that are no
    // options are moved behind the options as the scan goes, unless POSIXLY_CORRECT is set, so
    // files may stand before or between options.
    const int c = getopt_long(argc, argv.data(), ":c:p:j:ah", kLongOptions, nullptr);
    if (c == -1) break;
    // optarg is null for an option that takes no value, and a std::string must not be built from a
    // null pointer.
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case 'c': o.configFile = value; break;
      case 'p': {
        // The limit of 5 is only the first check. The configuration is not loaded yet, so
        // runScanCli later compares the number with the formats it really holds.
        const long n = numberIn(value, 1, 5);
        if (n == 0) return {{}, "--profile takes a number from 1 to 5"};
        // Set only here, to 1 or more, so that a profile of 0 can mean that the format is chosen
        // by the file's extension.
        o.profile = int(n);
        break;
      }
      case 'a': o.settings.displayMode = DisplayMode::all; break;
      case 'j': {
        const long n = numberIn(value, 1, 1024);
        if (n == 0) return {{}, "--jobs takes a number from 1 to 1024"};
        // Left alone, jobs stays 0, which runScanCli replaces with defaultJobs(); an explicit 0 is
        // refused above instead of meaning the default.
        o.jobs = unsigned(n);
        break;
      }
      case kNoEcho:
        if (value != "on" && value != "off") return {{}, "--noecho takes on or off"};
        o.settings.noEchoMode = value == "on" ? NoEchoMode::on : NoEchoMode::off;
        o.given.noEcho = true;
        break;
      case kNoUpperCaseCheck: o.settings.upperCaseCheck = false; break;
      case kNoLineWrap: o.settings.lineWrapCheck = false; break;
      case kSpecial:
        // Typed in a terminal of today: UTF-8. Bytes of another character set could
        // be any of them, and a wrong guess would find nothing without a word.
        if (const std::optional<size_t> bad = firstByteOfNoUtf8(value))
          return {{}, "--special takes UTF-8 text: byte " + std::to_string(*bad + 1) + " of it is no UTF-8"};
        // Reached only when all of the value is UTF-8. The flag is kept beside the text, so asking
        // for a special search does not depend on what the text holds.
        o.settings.specialSearch = true;
        o.settings.specialSearchText = value;
        break;
      case kCount: count = true; break;
      case kJson: json = true; break;
      case kMbox: mbox = true; break;
      case kList: list = true; break;
      case kIn: {
        const std::optional<FieldChoice> in = fieldChoiceNamed(value);
        if (!in) return {{}, std::string(kFieldChoiceError)};
        // A second --in replaces the first and does not add to it; several fields have to be
        // joined in one value.
        o.in = *in;
        break;
      }
      case kEncoding: {
        const std::optional<EncodingChoice> named = encodingChoiceNamed(value);
        if (!named) return {{}, unknownEncodingError(value)};
        // The encoding and its code page are replaced together, so a second --encoding leaves
        // nothing of the first behind. The pair serves the configuration too: loadConfiguration
        // hands both to decodeConfiguration.
        o.settings.textEncoding = named->encoding;
        o.settings.codePage = named->codePage;
        o.given.encoding = true;
        break;
      }
      case kText:
        if (value != "glyphs" && value != "bytes") return {{}, "--text takes glyphs or bytes"};
        o.text = value == "glyphs" ? ScanText::glyphs : ScanText::bytes;
        break;
      case kColor:
        if (value != "auto" && value != "always" && value != "never") return {{}, "--color takes auto, always or never"};
        // The value is known to be one of three words here, so what is neither always nor never is
        // auto.
        o.color = value == "always" ? ScanColor::always : value == "never" ? ScanColor::never : ScanColor::byTerminal;
        break;
      case kCheck: o.check = true; break;
      case kSuggest: o.suggest = true; break;
      case kFollow: o.follow = true; break;
      // The loop goes on after --help, so a bad option beside it still gives an error instead of
      // the manual. When --version is given too, runScanCli looks at help first.
      case 'h': o.help = true; break;
      case kVersion: o.version = true; break;
      // A value can be missing only when the option is the last word, and optind has then moved
      // past that word, so the one before optind names it. For a group such as -ap the whole group
      // is shown.
      case ':': return {{}, std::string(argv[optind - 1]) + " needs a value"};
      default: return {{}, "unknown option " + std::string(argv[optind - 1])};
    }
  }
  // Together with the next check this leaves at most one of list, mbox and count set, which the
  // choice of output below relies on. --mbox with --list is caught by the second check. Both apply
  // even with --help or --version, unlike the checks on files further down.
  if (mbox && (count || json)) return {{}, "--mbox goes with neither --count nor --json"};
  if (list && (count || mbox || o.check || o.suggest))
    return {{}, "--list goes with neither --count, --mbox, --check nor --suggest"};
  // --json is no output of its own but changes the one chosen: --list --json gives listJson,
  // --count --json gives countJson, and --json alone gives json. This is also the only place where
  // --json is kept, since `json` is local: --check --json reaches runCheck as ScanOutput::json.
  o.output = list    ? (json ? ScanOutput::listJson : ScanOutput::list)
             : mbox  ? ScanOutput::mbox
             : count ? (json ? ScanOutput::countJson : ScanOutput::count)
                     : (json ? ScanOutput::json : ScanOutput::messages);
  // After the loop optind is the index of the first word that is no option. Files keep the order
  // they were named in, which is also the order of the output. A lone "-" counts as a file here
  // and not as an option.
  for (int i = optind; i < argc; ++i) o.files.push_back(argv[i]);
  // --check can do without files because it then looks at the configuration alone; --suggest
  // cannot, as its proposals come from the captures.
  if (!o.help && !o.version && !o.check && o.files.empty()) return {{}, "no download file given"};
  // Skipped for --help and --version, so that --follow --help shows the manual without asking for
  // a file.
  if (o.follow && !o.help && !o.version) {
    // --list, --mbox and --json stay allowed, since they too give output message by message, while
    // --count has its figures only when a file has been read to its end.
    if (count || o.check || o.suggest) return {{}, "--follow writes messages: not with --count, --check or --suggest"};
    // runScanCli takes files[0] for --follow without looking at the count, and relies on this
    // check for exactly one. The count is tested first, so files[0] is not touched when there is
    // none.
    if (o.files.size() != 1 || o.files[0] == "-") return {{}, "--follow takes one download file, not standard input"};
  }
  return {o, ""};
}

}  // namespace ms
