// A deterministic synthetic capture of a message base, for the scan benchmark:
//   capture_gen capture FILE BYTES [SEED]    messages until FILE holds BYTES
//   capture_gen names FILE COUNT             the first COUNT names, one a line
//                                            (past the 500 of the capture's pool,
//                                            made-up names that it never writes)
//   capture_gen config FILE COUNT            a configuration with those names
//   capture_gen longline FILE BYTES          one message whose body is a single
//                                            line of BYTES without any CR
//   capture_gen accented FILE BYTES          the capture, a word in ten one with
//                                            accents, in UTF-8
//   capture_gen russian FILE BYTES           the capture in Russian words and
//                                            names, in UTF-8
//   capture_gen config-intl FILE COUNT       a UTF-8 configuration with COUNT
//                                            names and a few with accents and in
//                                            Cyrillic
// Messages: a header line with the first-line marker, From/To/Subj, body lines of
// word-like text with a few long lines, leading TABs and bare LFs, names from the
// pool in proper case, in lower case and glued to other letters, a tear line and an
// origin line (the last-line marker). The same seed gives the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kFirst[] = {"Marla", "Tobias", "Ruth", "Dell", "Imogen", "Casey", "Walt", "Ottis", "Lena",
                              "Harvey", "Norma", "Elias", "Greta", "Milo", "Prudence", "Rufus", "Sylvia",
                              "Thaddeus", "Ursula", "Vernon", "Wilma", "Xavier", "Yolanda", "Zeke", "Agnes",
                              "Boris", "Cora", "Desmond", "Edna", "Fletcher", "Gwen", "Homer", "Ida", "Jasper",
                              "Kitty", "Lyle", "Mavis", "Nestor", "Opal", "Percy"};
const char* const kLast[] = {"Quince", "Fenwick", "Okafor", "Harrow", "Pratt", "Lindqvist", "Brumby", "Crane",
                             "Voss", "Abernathy", "Blackwood", "Castellano", "Dunmore", "Ellery", "Farquhar",
                             "Galloway", "Hendricks", "Islington", "Jorgensen", "Kowalski", "Lockhart",
                             "Merriweather", "Nakamura", "Oyelaran", "Pemberton", "Quarles", "Rutherford",
                             "Szabo", "Thistlewood", "Underhill", "Valdivia", "Whitcombe", "Yarborough",
                             "Zielinski", "Ashdown", "Birkett", "Cromwell", "Delacroix", "Eastwick", "Fairbanks"};
constexpr int kFirstCount = sizeof kFirst / sizeof kFirst[0];
constexpr int kLastCount = sizeof kLast / sizeof kLast[0];
constexpr int kPoolSize = 500;

const char* const kWords[] = {
    "the",      "message",  "sysop",     "board",   "reply",    "file",     "and",      "to",       "from",
    "mail",     "echo",     "net",       "area",    "of",       "a",        "node",     "upload",   "download",
    "modem",    "baud",     "is",        "it",      "that",     "call",     "line",     "in",       "for",
    "with",     "list",     "weekend",   "picnic",  "weather",  "program",  "version",  "manual",   "keys",
    "thanks",   "tip",      "setting",   "serial",  "port",     "club",     "article",  "month",    "editor",
    "learn",    "snow",     "home",      "long",    "week",     "remember", "log",      "off",      "caller",
    "wait",     "timeout",  "read",      "whole",   "twice",    "still",    "macro",    "tomatoes", "beans",
    "summer",   "garden",   "seeds",     "swap",    "trade",    "offer",    "price",    "shipping", "meeting",
    "tuesday",  "library",  "printer",   "ribbon",  "disk",     "drive",    "format",   "sector",   "virus",
    "scanner",  "archive",  "protocol",  "transfer", "speed",   "night",    "owl",      "chat",     "page",
    "we",       "you",      "they",      "he",      "she",      "was",      "were",     "will",     "would",
    "could",    "should",   "about",     "after",   "before",   "because",  "there",    "here",     "when",
    "what",     "which",    "who",       "how",     "why",      "not",      "but",      "or",       "so",
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

// UTF-8.
const char* const kAccented[] = {"Größe", "über", "café", "naïve", "déjà", "Ångström", "résumé", "Müller",
                                 "façade", "smörgåsbord", "Jürgen", "français", "Zürich", "señor"};
constexpr int kAccentedCount = sizeof kAccented / sizeof kAccented[0];
const char* const kRussian[] = {
    "сообщение", "сисоп",   "узел",    "почта",   "файл",    "и",       "в",       "на",      "с",
    "модем",     "скорость", "ночью",  "привет",  "всем",    "спасибо", "программа", "версия", "диск",
    "архив",     "протокол", "передача", "встреча", "библиотека", "принтер", "неделя", "ответ", "эхо",
    "сеть",      "область",  "загрузка", "не",     "но",      "или",     "когда",   "где",     "почему",
    "Москва",    "Петербург", "погода", "выходные"};
constexpr int kRussianCount = sizeof kRussian / sizeof kRussian[0];
const char* const kRussianFirst[] = {"Иван", "Мария", "Олег", "Анна", "Пётр", "Ольга", "Сергей", "Наталья"};
const char* const kRussianLast[] = {"Соколов", "Орлова", "Петров", "Смирнова", "Кузнецов", "Волкова", "Попов"};
constexpr int kRussianFirstCount = sizeof kRussianFirst / sizeof kRussianFirst[0];
constexpr int kRussianLastCount = sizeof kRussianLast / sizeof kRussianLast[0];
const char* const kAccentedNames[] = {"Jürgen Müller", "Renée Françoise", "Björn Åberg", "Søren Kierkegård"};

// What the words of a capture are: the default draws nothing more, so that its bytes
// stay those of every earlier run.
enum class Words { ascii, accented, russian };
Words gWords = Words::ascii;

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return int(next() % uint64_t(n)); }

 private:
  uint64_t s_;
};

std::string poolName(int i) {
  // Spread over first and last names so that the first 50 hold many first names.
  return std::string(kFirst[i % kFirstCount]) + " " + kLast[(i / kFirstCount + i) % kLastCount];
}

// Name i of a long list, past the pool: a made-up first name of two or three
// syllables and a last name of the pool, so that the leading runs, and with them
// the first letters and lengths the search filters on, spread as a real list's do.
std::string listName(int i) {
  if (i < kPoolSize) return poolName(i);
  static const char* const kOnset[] = {"B", "C", "D", "F", "G", "H", "J", "K", "L", "M", "N", "P", "R",
                                       "S", "T", "V", "W", "Br", "Ch", "Cl", "Dr", "Fr", "Gr", "St", "Th"};
  static const char* const kSyllable[] = {"a", "e", "i", "o", "u", "an", "el", "in", "or", "us", "ar", "en",
                                          "ia", "on", "ey", "ie", "et", "al", "is", "ul"};
  constexpr int kOnsets = sizeof kOnset / sizeof kOnset[0];
  constexpr int kSyllables = sizeof kSyllable / sizeof kSyllable[0];
  Rng rng(uint64_t(i) * 7919);
  std::string first = kOnset[rng.below(kOnsets)];
  for (int k = 0, n = 1 + rng.below(2); k < n; ++k) {
    first += kSyllable[rng.below(kSyllables)];
    if (k + 1 < n) first += kOnset[rng.below(kOnsets)];
  }
  for (size_t k = 1; k < first.size(); ++k) first[k] = char(first[k] | 0x20);
  return first + " " + kLast[rng.below(kLastCount)];
}

void appendWord(std::string& out, Rng& rng, bool capital) {
  std::string w;
  if (gWords == Words::russian) w = kRussian[rng.below(kRussianCount)];
  else if (gWords == Words::accented && rng.below(10) == 0) w = kAccented[rng.below(kAccentedCount)];
  else w = kWords[rng.below(kWordCount)];
  if (capital && w[0] >= 'a' && w[0] <= 'z') w[0] = char(w[0] - 32);
  out += w;
}

std::string russianName(int i) {
  return std::string(kRussianFirst[i % kRussianFirstCount]) + " " + kRussianLast[(i / 3 + i) % kRussianLastCount];
}

// A name of the pool as a message writes it: mostly proper case, sometimes lower
// case, sometimes glued to letters (so that it is no whole word).
void appendName(std::string& out, Rng& rng) {
  if (gWords == Words::russian) {
    out += russianName(rng.below(kRussianFirstCount * kRussianLastCount));
    return;
  }
  std::string name = poolName(rng.below(kPoolSize));
  const int how = rng.below(10);
  if (how == 0) {
    for (char& c : name) c = char(c | 0x20);
  } else if (how == 1) {
    name = "Mc" + name.substr(0, name.find(' '));
  } else if (how == 2) {
    name = name.substr(0, name.find(' ')) + "son";
  } else if (how == 3) {
    name = name.substr(0, name.find(' '));
  }
  out += name;
}

void appendBodyLine(std::string& out, Rng& rng) {
  const int pick = rng.below(100);
  if (pick < 8) return;  // an empty line
  size_t target = pick < 10 ? size_t(200 + rng.below(800)) : size_t(20 + rng.below(58));
  const size_t start = out.size();
  if (rng.below(25) == 0) out += '\t';
  bool sentence = true;
  while (out.size() - start < target) {
    if (out.size() > start && out.back() != '\t') out += rng.below(150) == 0 ? '\n' : ' ';
    if (rng.below(40) == 0) appendName(out, rng);
    else appendWord(out, rng, sentence);
    sentence = false;
    if (rng.below(12) == 0) {
      out += rng.below(3) == 0 ? "," : ".";
      sentence = out.back() == '.';
    }
  }
}

void appendMessage(std::string& out, Rng& rng, uint64_t number) {
  char header[96];
  std::snprintf(header, sizeof header, "Msg #%llu of 999999  Date: %02d-%02d-89 %02d:%02d\r\n",
                static_cast<unsigned long long>(number), 1 + rng.below(12), 1 + rng.below(28), rng.below(24),
                rng.below(60));
  out += header;
  out += "From: " + poolName(rng.below(kPoolSize)) + "\r\n";
  out += "To: " + poolName(rng.below(kPoolSize)) + "\r\n";
  out += "Subj: ";
  appendWord(out, rng, true);
  out += ' ';
  appendWord(out, rng, false);
  out += "\r\n\r\n";
  for (int i = 0, n = 4 + rng.below(30); i < n; ++i) {
    appendBodyLine(out, rng);
    out += "\r\n";
  }
  out += "\r\n--- QuickPost 1.2\r\n * Origin: Lakeside Board (1:234/";
  out += std::to_string(rng.below(900) + 10) + ")\r\n\r\n";
}

bool writeAll(std::FILE* f, const std::string& s) { return std::fwrite(s.data(), 1, s.size(), f) == s.size(); }

int capture(const char* path, uint64_t bytes, uint64_t seed) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  Rng rng(seed);
  std::string chunk;
  uint64_t written = 0, number = 1;
  while (written < bytes) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) appendMessage(chunk, rng, number++);
    if (!writeAll(f, chunk)) return 1;
    written += chunk.size();
  }
  return std::fclose(f) == 0 ? 0 : 1;
}

int longLine(const char* path, uint64_t bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  Rng rng(1);
  std::string chunk = "Msg #1 of 1  Date: 01-01-89 00:00\r\nFrom: Marla Quince\r\n";
  uint64_t written = 0;
  while (written < bytes) {
    while (chunk.size() < (1u << 20)) {
      chunk += ' ';
      if (rng.below(40) == 0) appendName(chunk, rng);
      else appendWord(chunk, rng, false);
    }
    if (!writeAll(f, chunk)) return 1;
    written += chunk.size();
    chunk.clear();
  }
  return std::fclose(f) == 0 ? 0 : 1;
}

int names(const char* path, int count, bool config, bool international = false) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  std::string s;
  if (config) s = "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n";
  for (int i = 0; i < count; ++i) s += listName(i) + (config ? "\r\n" : "\n");
  if (international) {
    for (const char* name : kAccentedNames) s += std::string(name) + "\r\n";
    for (int i = 0; i < 6; ++i) s += russianName(i * 7) + "\r\n";
  }
  if (!writeAll(f, s)) return 1;
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: capture_gen capture|names|config|longline|accented|russian|config-intl FILE N [SEED]\n");
    return 2;
  }
  const std::string what = argv[1];
  const uint64_t n = std::strtoull(argv[3], nullptr, 10);
  if (what == "capture") return capture(argv[2], n, argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1989);
  if (what == "accented" || what == "russian") {
    gWords = what == "accented" ? Words::accented : Words::russian;
    return capture(argv[2], n, 1993);
  }
  if (what == "config-intl") return names(argv[2], int(n), true, true);
  if (what == "longline") return longLine(argv[2], n);
  if (what == "names") return names(argv[2], int(n), false);
  if (what == "config") return names(argv[2], int(n), true);
  std::fprintf(stderr, "capture_gen: unknown kind %s\n", argv[1]);
  return 2;
}
