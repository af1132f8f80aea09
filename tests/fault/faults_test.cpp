// Each failure a user can bring about, made to happen for real during a pass (or, for
// the numbers no fault on this machine gives, a system call failed by the preloaded
// library): its message on row 25, the menus or the message screen going on after
// Enter, and the disk as it was plus what was written before the fault.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/error_handler.h"
#include "app/startup.h"
#include "fault/fault_fixture.h"

namespace ms {
namespace {

namespace fs = std::filesystem;

using testing::chr;
using testing::keysOf;

Key fKey(int n) { return Key::function(n); }

const std::vector<Key> kBookmark = keysOf("By\rMy");

std::vector<Key> sendThenLeave(const Key& key) { return {key, Key::named(NamedKey::enter), chr('M'), chr('y')}; }

// Fills the filesystem of `directory` to its last page.
void fill(const std::string& directory) {
  int fd = ::open((directory + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
  const std::string page(4096, 'f');
  while (::write(fd, page.data(), page.size()) > 0) {
  }
  ::close(fd);
}

struct FaultRow {
  const char* name;
  int number;  // the error number the fault gives, for the report of a failure
  // Makes the fault ready; false when it cannot be made here.
  std::function<bool(FaultPass&)> arrange;
  std::vector<Key> keys;
  std::optional<Injection> injected;
  int column;
  const char* message;
  DiskContents changes;  // against the disk before the pass; "" for a file removed
  std::string file = "MSGS.TXT";
};

void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

bool addTo(FaultPass& t, int entry, const std::string& name) {
  t.h.app.configuration.addToTable[entry] = name;
  return true;
}

const FaultRow kRows[] = {
    {"PrinterThatFails", 25, [](FaultPass& t) { t.fakeLp().readsThenExits(1); return true; },
     sendThenLeave(chr('P')), {}, 12, "PRINTER is probably OFF-LINE", {}},
    {"PrinterOutOfPaper", 27, [](FaultPass& t) { t.fakeLp(); return true; },
     sendThenLeave(chr('P')), Injection{"write", ENOSPC, "pipe:"}, 11, "PRINTER out of paper or not turned ON", {}},
    {"NoPrinterAtAll", 68,
     [](FaultPass& t) {
       fs::create_directories(t.dir / "bin");
       setenv("PATH", (t.dir / "bin").c_str(), 1);
       return true;
     },
     sendThenLeave(chr('P')), {}, 5, "Can't access PRINTER or DISK DRIVE specified", {}},
    // A device is no file to add to, not even the one that would take the message.
    {"AddToADevice", 64, [](FaultPass& t) { return addTo(t, 5, "/dev/full"); }, sendThenLeave(fKey(5)), {}, 3,
     "Illegal FILENAME (too many or improper characters)", {}},
    // The message fits in part: the file is cut back to what it held, so no torn
    // message is left for the next add to stick onto.
    {"AddToAFullDiskLeavesTheFileAsItWas", 61,
     [](FaultPass& t) {
       if (!t.mountTmpfs("FULL", "size=64k")) return false;
       t.dir.write("FULL/F6.SFT", std::string(4096 - 20, 'o'));
       fill(t.dir / "FULL");
       return addTo(t, 6, "FULL\\F6.SFT");
     },
     sendThenLeave(fKey(6)), {}, 12, "DISK in specified drive is FULL", {}},
    {"AddToAReadOnlyMount", 70,
     [](FaultPass& t) { return t.mountTmpfs("RO", "size=64k") && t.remountReadOnly("RO") && addTo(t, 7, "RO\\F7.SFT"); },
     sendThenLeave(fKey(7)), {}, 7, "DISK in specified drive is WRITE PROTECTED", {}},
    {"AddToAMissingDirectory", 76, [](FaultPass& t) { return addTo(t, 8, "NODIR\\F8.SFT"); }, sendThenLeave(fKey(8)),
     {}, 15, "Unable to find PATH specified", {}},
    {"AddToAPathThroughAFile", 76,
     [](FaultPass& t) {
       t.dir.write("PLAIN.DAT", "plain");
       return addTo(t, 9, "PLAIN.DAT\\F9.SFT");
     },
     sendThenLeave(fKey(9)), {}, 15, "Unable to find PATH specified", {}},
    {"AddToADirectory", 64,
     [](FaultPass& t) {
       t.dir.makeDirectory("ADDDIR");
       return addTo(t, 10, "ADDDIR");
     },
     sendThenLeave(fKey(10)), {}, 3, "Illegal FILENAME (too many or improper characters)", {}},
    // A pipe nobody reads would hold the open for good; one read would take the message.
    {"AddToAFifo", 64,
     [](FaultPass& t) { return ::mkfifo((t.dir / "FIFO.TXT").c_str(), 0600) == 0 && addTo(t, 6, "FIFO.TXT"); },
     sendThenLeave(fKey(6)), {}, 3, "Illegal FILENAME (too many or improper characters)", {}},
    {"BookmarkFileIsAFifo", 64,
     [](FaultPass& t) {
       t.writeCapture("MSGS!.TXT");
       t.h.app.settings.findBookmark = FindBookmark::yes;
       return ::mkfifo((t.dir / "MSGS$.TXT").c_str(), 0600) == 0;
     },
     keysOf("\rMy"), {}, 3, "Illegal FILENAME (too many or improper characters)", {}, "MSGS!.TXT"},
    // A file the failed add made goes again.
    {"AddToANewFileThatFailsLeavesNoFile", 57, [](FaultPass& t) { return addTo(t, 4, "F4.SFT"); },
     sendThenLeave(fKey(4)), Injection{"write", EIO, "F4.SFT"}, 8, "I/O Error...check for unformatted DISK!", {}},
    // What only the write-back finds (a network disk, say) undoes the add too.
    {"AddWhoseWriteBackFailsLeavesTheFileAsItWas", 57,
     [](FaultPass& t) {
       t.dir.write("F4.SFT", "earlier\r\n");
       return addTo(t, 4, "F4.SFT");
     },
     sendThenLeave(fKey(4)), Injection{"fsync", EIO, "F4.SFT"}, 8, "I/O Error...check for unformatted DISK!", {}},
    {"AddToADriveWithoutItsDisk", 71, [](FaultPass& t) { return addTo(t, 4, "F4.SFT"); }, sendThenLeave(fKey(4)),
     Injection{"open", ENOMEDIUM, "F4.SFT"}, 5, "DISK MISSING from drive or drive DOOR is OPEN", {}},
    {"CaptureOnAFlawedDisk", 72, [](FaultPass&) { return true; }, keysOf("\r"), Injection{"read", EUCLEAN, "MSGS.TXT"},
     13, "DISK in specified drive is FLAWED", {}},
    {"CaptureThatCannotBeOpened", 70, [](FaultPass&) { return true; }, keysOf("\r"),
     Injection{"open", EACCES, "MSGS.TXT"}, 7, "DISK in specified drive is WRITE PROTECTED", {}},
    {"CaptureOnAPathThroughAFile", 76,
     [](FaultPass& t) {
       t.dir.write("PLAIN.DAT", "plain");
       return true;
     },
     keysOf("\r"), {}, 13, "DRIVE or PATH specified is INVALID!", {}, "PLAIN.DAT\\MSGS.TXT"},
    {"CaptureRemovedWhileReadThenBookmarked", 53,
     [](FaultPass& t) {
       t.h.keys->beforeWait = [&t](size_t n) {
         if (n == 0) fs::remove(t.dir / "MSGS.TXT");
       };
       return true;
     },
     keysOf("By\r"), {}, 15, "Unable to find FILE specified", {{"MSGS.TXT", ""}}},
    {"BookmarkOntoAMarkedNameThatIsTaken", 58,
     [](FaultPass& t) {
       t.dir.write("MSGS!.TXT", "another file");
       t.dir.write("MSGS$.TXT", std::string("\x07\0\0\0", 4));
       return true;
     },
     kBookmark, {}, 8, "Attempt to ReName - File Already Exists!", {}},
    {"BookmarkFileIsADirectory", 64,
     [](FaultPass& t) {
       t.dir.makeDirectory("MSGS$.TXT");
       return true;
     },
     kBookmark, {}, 3, "Illegal FILENAME (too many or improper characters)", {}},
    {"BookmarkOnAFullDisk", 61,
     [](FaultPass& t) {
       if (!t.mountTmpfs("FULL", "size=64k")) return false;
       t.writeCapture("FULL/MSGS.TXT");
       fill(t.dir / "FULL");
       return true;
     },
     kBookmark, {}, 12, "DISK in specified drive is FULL", {}, "FULL\\MSGS.TXT"},
    {"BookmarkOnAReadOnlyMount", 70,
     [](FaultPass& t) {
       if (!t.mountTmpfs("RO", "size=64k")) return false;
       t.writeCapture("RO/MSGS.TXT");
       return t.remountReadOnly("RO");
     },
     kBookmark, {}, 7, "DISK in specified drive is WRITE PROTECTED", {}, "RO\\MSGS.TXT"},
    {"BookmarkWhoseRenameFails", 57, [](FaultPass&) { return true; }, keysOf("By\r"),
     Injection{"rename", EIO, "MSGS!.TXT"}, 8, "I/O Error...check for unformatted DISK!", {}},
};

class Faults : public FaultPass, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(Faults, ShowTheirMessageGoOnAndLoseNothing) {
  const FaultRow& row = GetParam();
  if (row.injected && !faultLibraryLoaded()) GTEST_SKIP() << "the fault library is not preloaded";
  writeCapture();
  if (!row.arrange(*this)) GTEST_SKIP() << "cannot mount a tmpfs here";
  EXPECT_EQ(pass(row.keys, row.injected, row.file), -1) << "error " << row.number;
  Shown shown = shownMessage();
  EXPECT_EQ(shown.column, row.column);
  EXPECT_EQ(shown.text, row.message);
  expectDiskIs(row.changes);
  EXPECT_FALSE(messageScreenUp(h.app.phase));  // back to the menus
}

INSTANTIATE_TEST_SUITE_P(Rows, Faults, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The read of the download file's second block fails while the pass looks for the
// next message (the reads before it succeed: the file's start at open, the start
// that tells its character set, the rest of its first block): the message on the
// message screen, then the menus, the file as it was.
TEST_F(FaultPass, ACaptureThatFailsToReadInThePassEndsThePass) {
  if (!faultLibraryLoaded()) GTEST_SKIP() << "the fault library is not preloaded";
  std::string bytes = capturedMessage(1);
  const std::string without = "Msg #0\r\nFrom: Sam\r\nTo: All\r\n\r\nnobody here\r\n * Origin: Test\r\n\r\n";
  while (bytes.size() < (size_t(3) << 19)) bytes += without;
  dir.write("MSGS.TXT", bytes + capturedMessage(2));
  EXPECT_EQ(pass(keysOf("N\rMy"), Injection{"read", EIO, "MSGS.TXT", 3}), -1);
  ASSERT_GE(h.keys->atWaits.size(), 2u);
  const TextScreen& failed = h.atWait(1);
  EXPECT_EQ(rowText(failed, failed.visiblePage, 1).substr(0, 6), "Msg #1");  // still on the message screen
  Shown shown = shownMessage();
  EXPECT_EQ(shown.column, 8);
  EXPECT_EQ(shown.text, "I/O Error...check for unformatted DISK!");
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
  expectDiskIs({});
}

// A configuration that cannot be read for a reason of its own: the message, then the
// program ends as without a configuration.
TEST_F(FaultPass, AConfigurationThatCannotBeReadIsToldThenTheProgramEnds) {
  if (!faultLibraryLoaded()) GTEST_SKIP() << "the fault library is not preloaded";
  dir.write("MAILSIFT.DAT", goodConfiguration());
  h.app.phase = phase::startUp;
  EXPECT_EQ(run(keysOf("x\r"), Injection{"read", EIO, "MAILSIFT.DAT"}, startUp), kExitStartUpFailed);
  Shown shown = shownMessage();
  EXPECT_EQ(shown.column, 8);
  EXPECT_EQ(shown.text, "I/O Error...check for unformatted DISK!");
  EXPECT_EQ(h.keys->atWaits.size(), 2u);  // x did not end the message
  expectDiskIs({});
}

// lp that takes the job and never ends: the wait for it runs its full time.
TEST_F(FaultPass, APrinterThatNeverAnswersIsTurnedOff) {
  writeCapture();
  fakeLp().hangs(600);
  EXPECT_EQ(pass(sendThenLeave(chr('P'))), -1);
  Shown shown = shownMessage();
  EXPECT_EQ(shown.column, 14);
  EXPECT_EQ(shown.text, "PRINTER is probably turned OFF");
  expectDiskIs({});
}

// A fault of the program itself (no memory to read into): the final report, the end.
TEST_F(FaultPass, WhatCannotGoOnEndsWithTheFinalReport) {
  if (!faultLibraryLoaded()) GTEST_SKIP() << "the fault library is not preloaded";
  writeCapture();
  EXPECT_EQ(pass(keysOf("x"), Injection{"read", ENOMEM, "MSGS.TXT"}), kExitFatalError);
  const TextScreen& s = h.keys->atWaits.back();
  EXPECT_EQ(rowText(s, s.visiblePage, 24).substr(10, 31), " Error value  1012  - Press a k");
  EXPECT_EQ(rowText(s, s.visiblePage, 25).substr(11, 56), "Report error message to programmer...unable to continue!");
  expectDiskIs({});
}

}  // namespace
}  // namespace ms
