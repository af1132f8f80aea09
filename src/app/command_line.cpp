/*
 * Turns the program's arguments into one ParsedCommandLine: options to run with, a request for
 * help or the version, or a usage error with its text. The words are read once from left to right,
 * options through the table of names and other words as a path or start-up letters. The action
 * doubles as the stop signal: once it is anything but run, the rest is not read, so the first
 * error or the first --help or --version decides. Nothing is printed here, and the file system is
 * asked only through the functions the caller passes, for which hostPathKind can serve.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

#include "state/encoding_choice.h"

namespace ms {

const char* const kCommandLineUsage =
    "Usage: mailsift [OPTION]... [DIRECTORY | FILE] [LETTERS]\n"
    "Try 'mailsift --help' for more.\n";

// Written by hand, apart from the option table: a new option needs its value in Option, its row in
// kOptions, its case in apply and its lines here. The profile range 1 to 5 also stands both here
// and in apply.
const char* const kCommandLineHelp = R"(Usage: mailsift [OPTION]... [DIRECTORY | FILE] [LETTERS]

A full-screen reader for download files: plain-text captures of bulletin-board
message bases. It splits a file into messages by the markers of its format and
shows every message, or only those holding a search word, with each hit
highlighted and counted.

  DIRECTORY              start with the file menu on this directory, as if
                         typed with P
  FILE                   start with this download file chosen, as if picked
                         with L (its bookmark found); Enter goes on
  -c, --config FILE      the configuration file (default: MAILSIFT.DAT, or
                         MAILDRAW.DAT when it is missing, in the current
                         directory)
  -p, --profile N        read every file with message format N (1 to 5), also
                         one whose extension no format lists
      --encoding NAME    the character set of the download files: utf-8,
                         latin-1, cp437 or a code page iconv knows (cp850,
                         cp852, cp866, koi8-r, windows-1251, ...); default:
                         UTF-8 when the file's start is UTF-8, else cp437
      --follow           read FILE on as it is written: at its last message
                         the pass waits for more (" Following..." on row
                         25), and N shows the next one once it has come
      --in FIELDS        count a name only where FIELDS say: from, to,
                         subject (as the message's header lines give them)
                         or body (all the rest), joined by commas, as
                         "--in from,to"; default: everywhere
  -m, --mono             monochrome colours
  -1, --single-page      a single display page
  -h, --help             this text
      --version          the version

  LETTERS                a word that is neither an option nor a path (a
                         word with "/" or "." is a path, and must exist) is
                         read as the start-up letters of old: D (monochrome
                         colours) and Q (a single page) count anywhere in it,
                         in either case

Configuration
  The message formats (extensions, first-line and last-line markers), the
  add-to files of F1-F10 and Alt+F1-Alt+F10, and the names to search for.
  Extensions match the file's in any case of letters.

Keys, in brief
  File menu     P enters the download path, L lists and picks a file, Enter
                goes on to the set-up menu, Esc asks to exit.
  Set-up menu   the highlighted letters change the options, H help, Enter
                starts reading.
  Messages      N or Enter next message, PgDn/PgUp page, R or Up re-read the
                one before, D U L S E change the options, B bookmark and
                quit, M back to the file menu, H help, Esc exit. P prints the
                message (F with a form feed at its end), F1-F10 and
                Alt+F1-Alt+F10 add it to their files, C turns its control
                characters into "*".
  Help          PgDn/PgUp turn the three screens (hot keys, file names, the
                information line), Esc goes back.

The terminal must be at least 80 columns by 25 rows. Exit status: 0 after the
exit question, 1 when the configuration cannot be read, 2 for a wrong command
line, 3 when an error stops the program (its number also on stderr).
)";

namespace {

enum class Option { config, mono, singlePage, profile, encoding, follow, in, help, version };

struct OptionName {
  Option option;
  char shortName;  // 0: none
  std::string_view longName;
  bool takesValue;
};

// Names match whole and in their exact case: "--prof" is unknown, not short for "--profile".
constexpr OptionName kOptions[] = {
    {Option::config, 'c', "config", true},     {Option::mono, 'm', "mono", false},
    {Option::singlePage, '1', "single-page", false}, {Option::profile, 'p', "profile", true},
    {Option::encoding, 0, "encoding", true},   {Option::follow, 0, "follow", false},
    {Option::in, 0, "in", true},               {Option::help, 'h', "help", false},
    {Option::version, 0, "version", false},
};

const OptionName* byLongName(std::string_view name) {
  for (const OptionName& o : kOptions)
    if (o.longName == name) return &o;
  return nullptr;
}

const OptionName* byShortName(char name) {
  // The test for 0 keeps a NUL character in an argument from matching the options that have no
  // letter.
  for (const OptionName& o : kOptions)
    if (o.shortName != 0 && o.shortName == name) return &o;
  return nullptr;
}

// Holds the caller's arguments and functions by reference, so it must not outlive them, and serves
// for one run, which moves the result out.
class Reading {
 public:
  Reading(const std::vector<std::string>& args, const std::function<PathKind(const std::string&)>& pathKind,
          const std::function<std::string(const std::string&)>& whyNoFile)
      : args_(args), pathKind_(pathKind), whyNoFile_(whyNoFile) {}

  ParsedCommandLine run() {
    bool optionsEnded = false;
    // The loop has no step of its own: next_ is moved past a word before the word is read, and
    // take moves it again for a value. "-p 3 x" thus reads "-p", takes "3" as its value and goes
    // on at "x".
    for (next_ = 0; next_ < args_.size() && !done();) {
      const std::string& arg = args_[next_++];
      // An empty argument and a lone "-" are too short to be options and go the way of bare words,
      // as does everything after "--".
      if (optionsEnded || arg.size() < 2 || arg[0] != '-') bareWord(arg);
      else if (arg == "--") optionsEnded = true;
      else if (arg.compare(0, 2, "--") == 0) longOption(std::string_view(arg).substr(2));
      else shortOptions(std::string_view(arg).substr(1));
    }
    // Checked after the loop because FILE may follow --follow. A directory fails too, while a help
    // or version request or an earlier error stands as it is.
    if (!done() && result_.options.follow && result_.options.startKind != PathKind::file)
      fail("--follow needs the download file to follow");
    return std::move(result_);
  }

 private:
  bool done() const { return result_.action != CommandLineAction::run; }

  void fail(std::string error) {
    result_.action = CommandLineAction::usageError;
    result_.error = std::move(error);
  }

  void longOption(std::string_view text) {
    const size_t equals = text.find('=');
    std::string_view name = text.substr(0, equals);
    const OptionName* o = byLongName(name);
    if (!o) return fail("unknown option --" + std::string(name));
    // With "=", the value is what follows the first one, even if empty: "--config=" reaches apply
    // with "" and is refused there, and "--config=a=b" names the file "a=b".
    if (equals != std::string_view::npos) {
      if (!o->takesValue) return fail("--" + std::string(name) + " takes no value");
      return apply(*o, std::string(text.substr(equals + 1)));
    }
    take(*o);
  }

  // Flags may be grouped ("-m1"); a value follows its letter or is the next word.
  void shortOptions(std::string_view letters) {
    for (size_t i = 0; i < letters.size() && !done(); ++i) {
      const OptionName* o = byShortName(letters[i]);
      if (!o) return fail("unknown option -" + std::string(1, letters[i]));
      // The rest of the group is the value: in "-mp3", m sets monochrome, then p takes "3". Only a
      // value option that ends its group looks to the next word.
      if (o->takesValue && i + 1 < letters.size()) return apply(*o, std::string(letters.substr(i + 1)));
      take(*o);
      if (o->takesValue) return;
    }
  }

  // The next word is taken as the value whatever it looks like: "-p -m" gives --profile the value
  // "-m", which apply refuses. The error gives the long name even when the letter was typed.
  void take(const OptionName& o) {
    if (!o.takesValue) return apply(o, {});
    if (next_ >= args_.size()) return fail("--" + std::string(o.longName) + " needs a value");
    apply(o, args_[next_++]);
  }

  // Both spellings of an option end here. A repeated option replaces its earlier value.
  void apply(const OptionName& o, const std::string& value) {
    StartOptions& s = result_.options;
    switch (o.option) {
      case Option::config:
        if (value.empty()) return fail("--config needs a file name");
        s.configFile = value;
        return;
      case Option::mono: s.monochrome = true; return;
      case Option::singlePage: s.singlePage = true; return;
      case Option::profile: {
        int n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be the number: for "3x" the parse stops at the x, so end falls
        // short and it is refused. A "+3" or a number too large for int fails through ec.
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 5)
          return fail("--profile takes a number from 1 to 5");
        s.profile = n;
        return;
      }
      case Option::encoding:
      {
        const std::optional<EncodingChoice> named = encodingChoiceNamed(value);
        if (!named) return fail(unknownEncodingError(value));
        // Encoding and code page are set together from one choice, so a second --encoding leaves
        // nothing of the first.
        s.encoding = named->encoding;
        s.codePage = named->codePage;
        return;
      }
      case Option::follow: s.follow = true; return;
      case Option::in: {
        const std::optional<FieldChoice> in = fieldChoiceNamed(value);
        if (!in) return fail(std::string(kFieldChoiceError));
        s.in = *in;
        return;
      }
      case Option::help: result_.action = CommandLineAction::help; return;
      case Option::version: result_.action = CommandLineAction::version; return;
    }
  }

  void bareWord(const std::string& word) {
    StartOptions& s = result_.options;
    // The path is looked up before the word is taken for letters, so a file named "D" in the
    // current directory is opened rather than read as the letter D.
    const PathKind kind = pathKind_(word);
    // A word holding "/" or "." names a path even when nothing is there: taken as
    // letters, "nosuch.msg" would start the program on no file (and its D turn the
    // colours monochrome).
    if (kind == PathKind::none && word.find_first_of("/.") != std::string::npos) {
      // Something there that is no file (a pipe, a device, a link loop) is named as such.
      const std::string why = whyNoFile_ ? whyNoFile_(word) : "";
      if (!why.empty()) return fail("cannot read " + word + ": " + why);
      return fail("cannot find " + word + ": no such file or directory (a word with \"/\" or \".\" is a path)");
    }
    if (kind == PathKind::none) {
      // Letter words are kept apart by a blank: "D" and "Q" give "D Q".
      if (!s.letters.empty()) s.letters += ' ';
      s.letters += word;
      return;
    }
    // Only one starting point is held, so a second path is refused even if it repeats the first.
    if (s.startKind != PathKind::none) return fail("one directory or file to start on, not both '" + s.startPath +
                                                   "' and '" + word + "'");
    s.startKind = kind;
    s.startPath = word;
  }

  const std::vector<std::string>& args_;
  const std::function<PathKind(const std::string&)>& pathKind_;
  const std::function<std::string(const std::string&)>& whyNoFile_;
  size_t next_ = 0;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                   const std::function<PathKind(const std::string&)>& pathKind,
                                   const std::function<std::string(const std::string&)>& whyNoFile) {
  return Reading(args, pathKind, whyNoFile).run();
}

// stat follows symbolic links, so a link counts as what it points to. A path that cannot be
// examined gives none, just as a missing one does, and so do pipes and devices.
PathKind hostPathKind(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::none;
  if (S_ISDIR(st.st_mode)) return PathKind::directory;
  if (S_ISREG(st.st_mode)) return PathKind::file;
  return PathKind::none;
}

}  // namespace ms
