// A pass over a capture while it is written, the writer played by the waits: each
// wait at the end of the file brings the next change, so what was shown before each
// change tells when a message went out.

#include "batch/follow_scan.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::ScratchDir;

// A change of the capture, or the stop when none is left.
using Step = std::function<void(const std::string& path)>;

// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// before the step returns and the read that follows the wait can see them. The bytes are captured
// by value because the step runs long after this call has ended.
Step appended(std::string bytes) {
  return [bytes](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << bytes; };
}
// Truncation keeps the same file under the name and only its length falls. In the "cut short" case
// 39 bytes give way to 29.
Step rewritten(std::string bytes) {  // truncated in place, then written again
  return [bytes](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; };
}
// The new content is complete under another name before the rename, so the name never stands for a
// missing or half-written file. A reader that still has the old file open can go on reading it to
// its end.
Step replaced(std::string bytes) {  // a new file renamed over the name
  return [bytes](const std::string& path) {
    std::ofstream(path + ".new", std::ios::binary) << bytes;
    std::rename((path + ".new").c_str(), path.c_str());
  };
}

// The name has to be free first, since mkfifo fails on one that exists. A failed ASSERT_EQ leaves
// only this lambda, so the follow still runs on with the failure recorded.
Step fifoInPlace() {  // the file removed, a FIFO made under its name
  return [](const std::string& path) {
    std::remove(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  };
}
// A wait that ends with the file as it was. Placed after fifoInPlace, it shows that the note about
// the FIFO is not given a second time.
Step nothing() {
  return [](const std::string&) {};
}
// Removing comes first because opening a FIFO for writing would block until something reads it.
Step madeAgain(std::string bytes) {  // whatever has the name removed, a file written there
  return [bytes](const std::string& path) {
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary) << bytes;
  };
}

// The position is kept outside the wait object, so any wait the factory makes goes on with the
// next step instead of starting the script again.
struct Script {
  std::vector<Step> steps;
  size_t next = 0;
};

class ScriptedWait final : public ChangeWait {
 public:
  ScriptedWait(Script& script, std::string path, std::vector<std::string>& log)
      : script_(script), path_(std::move(path)), log_(log) {}
  // False, once the steps are used up, is what ends the follow. The change is logged before its
  // step runs, numbered from 1, so whatever the new bytes bring out stands after "change n" in the
  // log.
  bool wait() override {
    if (script_.next == script_.steps.size()) return false;
    log_.push_back("change " + std::to_string(script_.next + 1));
    script_.steps[script_.next++](path_);
    return true;
  }

 private:
  Script& script_;
  std::string path_;
  std::vector<std::string>& log_;
};

struct Case {
  const char* name;
  NoEchoMode noEcho;
  std::string first;
  std::vector<Step> steps;
  std::vector<std::string> log;  // the messages shown (their first lines), the notes and the changes
};

// Messages, change notes and waits all write to one log, so its order alone tells whether a
// message went out before or after a given change.
std::vector<std::string> follow(const Case& c) {
  ScratchDir dir("follow");
  const std::string path = dir.write("LIVE.MSG", c.first);
  Settings settings;
  settings.noEchoMode = c.noEcho;
  NameList names = {"Marla Quince", "Tobias"};
  SearchWords words;
  settleSearchWords(names, settings, words);
  // A line with "Msg #" begins a message and one with " * Origin:" ends it. With NoEcho on, the
  // cases expect the next "Msg #" line to end it instead.
  const Profile profile{"MSG", "Msg #", "", " * Origin:"};
  std::vector<std::string> log;
  Script script{c.steps};
  FollowSinks sinks;
  // Lines count from 1 up to and including lineCount. A message of three lines is logged as "Msg
  // #1 Marla Quince|hi| * Origin: a".
  sinks.shown = [&](const ShownUnit& u) {
    std::string text = u.slot.lines[1];
    for (int i = 2; i <= u.lineCount; ++i) text += "|" + u.slot.lines[i];
    log.push_back(text);
  };
  sinks.changed = [&](FileChange change) { log.push_back(changeNote("LIVE.MSG", change)); };
  followDownloadFile(path, profile, settings, words, sinks, [&](const std::string& p) {
    return std::make_unique<ScriptedWait>(script, p, log);
  });
  // A step left over means the follow ended before its waits were used up.
  EXPECT_EQ(script.next, script.steps.size()) << c.name;
  return log;
}

TEST(FollowScan, EachMessageGoesOutOnceAsSoonAsItsEndIsInTheFile) {
  // In the first case change 1 completes the end line with a bare CR, and message 1 goes out at
  // once; the LF that opens change 2 must not count as an empty line. Messages for "nobody" match
  // no name and leave no entry. With NoEcho on, the last message begun stays out of the log, as no
  // first line follows to end it.
  const std::vector<Case> cases = {
      {"an end marker that comes later, in pieces",
       NoEchoMode::off,
       "Msg #1 Marla Quince\r\nhi\r\n * Ori",
       {appended("gin: a\r"), appended("\nMsg #2 nobody\r\n * Origin: b\r\nMsg #3 Tobias\r\n"),
        appended(" * Origin: c\r\n")},
       {"change 1", "Msg #1 Marla Quince|hi| * Origin: a", "change 2", "change 3", "Msg #3 Tobias| * Origin: c"}},
      {"a partial last line is read whole once its end comes",
       NoEchoMode::off,
       "Msg #1 Tob",
       {appended("ias\r\nline one"), appended(" and more\r\n * Origin: a\r\n")},
       {"change 1", "change 2", "Msg #1 Tobias|line one and more| * Origin: a"}},
      {"NoEcho on: a message ends where the next first line begins",
       NoEchoMode::on,
       "Msg #1 Marla Quince\r\nbody\r\n",
       {appended("more body\r\n"), appended("Msg #2 Tobias\r\n"), appended("Msg #3 Tobias\r\n")},
       {"change 1", "change 2", "Msg #1 Marla Quince|body|more body", "change 3", "Msg #2 Tobias"}},
      {"NoEcho on: the LF after a CR written last goes with it, whatever reads on from there",
       NoEchoMode::on,
       "Msg #1 Tobias\r\nbody\r\nMsg #2 Marla Quince\r",
       {appended("\nline\r\nMsg #3 nobody\r\n")},
       {"Msg #1 Tobias|body", "change 1", "Msg #2 Marla Quince|line"}},
      {"a Ctrl-Z written last, then more",
       NoEchoMode::off,
       "Msg #1 Tobias\r\n * Origin: a\r\n\x1a",
       {appended("Msg #2 Tobias\r\n * Origin: b\r\n")},
       {"Msg #1 Tobias| * Origin: a", "change 1", "Msg #2 Tobias| * Origin: b"}},
      {"cut short: read again from the start",
       NoEchoMode::off,
       "Msg #1 Tobias\r\n * Origin: a\r\nMsg #2 Tob",
       {rewritten("Msg #9 Tobias\r\n * Origin: z\r\n")},
       {"Msg #1 Tobias| * Origin: a", "change 1", "LIVE.MSG: truncated; reading it again from the start",
        "Msg #9 Tobias| * Origin: z"}},
      {"replaced under its name: the rest of the old file first, then the new one",
       NoEchoMode::off,
       "Msg #1 Tobias\r\n * Origin: a\r\n",
       {appended("Msg #2 Tobias\r\n * Origin: b\r\n"), replaced("Msg #7 Tobias\r\n * Origin: y\r\n")},
       {"Msg #1 Tobias| * Origin: a", "change 1", "Msg #2 Tobias| * Origin: b", "change 2",
        "LIVE.MSG: replaced; reading the new file from the start", "Msg #7 Tobias| * Origin: y"}},
      {"a FIFO under the name is waited past, with a note, until a file has it again",
       NoEchoMode::off,
       "Msg #1 Tobias\r\n * Origin: a\r\n",
       {fifoInPlace(), nothing(), madeAgain("Msg #2 Tobias\r\n * Origin: b\r\nMsg #3 Tobias\r\n * Origin: c\r\n")},
       {"Msg #1 Tobias| * Origin: a", "change 1", "LIVE.MSG: not a regular file; waiting for one under the name",
        "change 2", "change 3", "LIVE.MSG: replaced; reading the new file from the start", "Msg #2 Tobias| * Origin: b",
        "Msg #3 Tobias| * Origin: c"}},
      {"cut short, then a FIFO before the new start is in: waited past as well",
       NoEchoMode::off,
       "Msg #1 Tobias\r\n * Origin: a\r\n",
       {rewritten(""), fifoInPlace(), madeAgain("Msg #4 Tobias\r\n * Origin: d\r\n")},
       {"Msg #1 Tobias| * Origin: a", "change 1", "LIVE.MSG: truncated; reading it again from the start", "change 2",
        "LIVE.MSG: not a regular file; waiting for one under the name", "change 3", "Msg #4 Tobias| * Origin: d"}},
      {"begun empty: the line ends are told once there is one",
       NoEchoMode::off,
       "",
       {appended("Msg #1 Tob"), appended("ias\nbody\n * Origin: a\n")},
       {"change 1", "change 2", "Msg #1 Tobias|body| * Origin: a"}},
  };
  // The whole log is compared, so a message lost, repeated or shown one change too late fails its
  // case, and the other cases still run.
  for (const Case& c : cases) EXPECT_EQ(follow(c), c.log) << c.name;
}

// The messages go out together where the read waits, not one by one: "out" is where
// the sinks are told the read caught up.
TEST(FollowScan, WhatIsShownGoesOutWhenTheReadComesToTheEndOfWhatIsWritten) {
  // Message 3 matches no name but is read before the first wait, so a single "out" is expected
  // after message 2, not one for each message.
  ScratchDir dir("follow");
  const std::string path = dir.write("LIVE.MSG",
                                     "Msg #1 Tobias\r\n * Origin: a\r\nMsg #2 Tobias\r\n * Origin: b\r\n"
                                     "Msg #3 nobody\r\n * Origin: c\r\n");
  Settings settings;
  settings.noEchoMode = NoEchoMode::off;
  NameList names = {"Tobias"};
  SearchWords words;
  settleSearchWords(names, settings, words);
  std::vector<std::string> log;
  // The second step leaves one message where there were four, so the log must hold the truncation
  // note between "change 2" and message 5.
  Script script{{appended("Msg #4 Tobias\r\n * Origin: d\r\n"), rewritten("Msg #5 Tobias\r\n * Origin: e\r\n")}};
  FollowSinks sinks;
  sinks.shown = [&](const ShownUnit& u) { log.push_back(u.slot.lines[1]); };
  sinks.changed = [&](FileChange change) { log.push_back(changeNote("LIVE.MSG", change)); };
  sinks.caughtUp = [&] { log.push_back("out"); };
  followDownloadFile(path, {"MSG", "Msg #", "", " * Origin:"}, settings, words, sinks, [&](const std::string& p) {
    return std::make_unique<ScriptedWait>(script, p, log);
  });
  const std::vector<std::string> expected = {
      "Msg #1 Tobias", "Msg #2 Tobias", "out", "change 1", "Msg #4 Tobias", "out", "change 2",
      "LIVE.MSG: truncated; reading it again from the start", "Msg #5 Tobias", "out"};
  EXPECT_EQ(log, expected);
}

// Both messages are in the file from the start, so a stop heeded only at a wait would let the
// second one out and make shown 2.
TEST(FollowScan, AStopAskedEndsTheFollowAfterTheMessageWritten) {
  ScratchDir dir("follow");
  const std::string path = dir.write("LIVE.MSG", "Msg #1 Tobias\r\n * Origin: a\r\nMsg #2 Tobias\r\n * Origin: b\r\n");
  Settings settings;
  settings.noEchoMode = NoEchoMode::off;
  NameList names = {"Tobias"};
  SearchWords words;
  settleSearchWords(names, settings, words);
  int shown = 0, waits = 0;
  FollowSinks sinks;
  sinks.shown = [&](const ShownUnit&) { ++shown; };
  sinks.stopAsked = [&] { return shown == 1; };
  struct CountedWait final : ChangeWait {
    // A reference to the test's own counter, which can still be read once the follow has let go of
    // the wait object.
    int& waits;
    explicit CountedWait(int& w) : waits(w) {}
    // True for the first 99 calls, then false, so a follow that misses the stop still ends and
    // fails the checks below rather than hanging.
    bool wait() override { return ++waits < 100; }
  };
  followDownloadFile(path, {"MSG", "Msg #", "", " * Origin:"}, settings, words, sinks,
                     [&](const std::string&) { return std::make_unique<CountedWait>(waits); });
  EXPECT_EQ(shown, 1);
  // Zero waits shows that the stop took effect between two messages, before the read reached the
  // end of the file.
  EXPECT_EQ(waits, 0);
}

}  // namespace
}  // namespace ms
