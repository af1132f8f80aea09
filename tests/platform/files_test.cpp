/*
 * Checks errno mapping, name matching, renaming, deleting, replacing and directory listing against
 * real files in scratch directories. Failures are compared as numbers: errorOf runs an operation
 * and turns a thrown DosError into its number, with 0 for no error. Listings go through listAll,
 * which drives one search from findFirst through findNext and hands back both the entries and the
 * first result code. The disk tests build their own scratch directory, so none depends on what
 * another left behind.
 */
#include "platform/files.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::InDirectory;
using testing::ScratchDir;

// Catches DosError alone, so an exception of another type still reaches the test framework as a
// failure.
template <class Op>
int errorOf(Op op) {
  try {
    op();
  } catch (const DosError& e) {
    return e.number;
  }
  return 0;
}

TEST(Files, ErrnoBecomesTheErrorNumber) {
  struct Case {
    int errnoValue;
    bool missingPart;
    int number;
  };
  // The second column matters for ENOENT here: 53 when it is false, 76 when it is true.
  const Case cases[] = {
      {ENOENT, false, 53}, {ENOENT, true, 76}, {ENOTDIR, false, 76}, {EEXIST, false, 58},
      {ENOSPC, false, 61}, {EROFS, false, 70}, {EACCES, false, 70}, {EPERM, false, 70},
      {ENAMETOOLONG, false, 64}, {EINVAL, false, 64}, {EIO, false, 57}, {ENXIO, false, 68},
      {ENODEV, false, 68},
      // What else a user or the machine brings about takes the nearest message.
      {EISDIR, false, 64}, {EILSEQ, false, 64}, {ELOOP, false, 76}, {EXDEV, false, 76},
      {EDQUOT, false, 61}, {EFBIG, false, 61}, {ETXTBSY, false, 70}, {ENOTEMPTY, false, 58},
      {EBUSY, false, 68}, {EMFILE, false, 68}, {ENFILE, false, 68}, {EAGAIN, false, 68},
      {ENOMEDIUM, false, 71}, {ESTALE, false, 71}, {ETIMEDOUT, false, 71},
      {EUCLEAN, false, 72}, {EMEDIUMTYPE, false, 72},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dosErrorOfErrno(c.errnoValue, c.missingPart), c.number) << "errno " << c.errnoValue;
  // A fault of the program itself gets a number that no message table holds.
  EXPECT_EQ(dosErrorOfErrno(EBADF), 1000 + EBADF);
  // On Linux ENOMEM is 12, so this expects 1012.
  EXPECT_EQ(dosErrorOfErrno(ENOMEM), 1000 + ENOMEM);
  EXPECT_EQ(errorOf([] { throwErrno(EEXIST, "x"); }), 58);
}

// The fixture holds two names that differ only in case, so these tests need a file system that
// tells case apart.
class HostPath : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("Mail/Sub/Report.TXT", "r");
    dir.write("mailsift.dat", "m");
    dir.write("Data", "exact");
    dir.write("DATA", "also");
  }
  ScratchDir dir;
};

TEST_F(HostPath, MatchesEachComponentExactlyOrIgnoringCase) {
  // The names below are relative, so the scratch directory must be current before the first
  // lookup.
  InDirectory here(dir.path());
  EXPECT_EQ(hostPath("MAILSIFT.DAT"), "mailsift.dat");
  EXPECT_EQ(hostPath("MAIL\\SUB\\REPORT.TXT"), "Mail/Sub/Report.TXT");
  EXPECT_EQ(hostPath("mail/sub\\"), "Mail/Sub/");
  EXPECT_EQ(hostPath("Data"), "Data");  // the exact name first
  // Capitals sort first by byte value: the second letter of "DATA" is less than that of "Data".
  EXPECT_EQ(hostPath("data"), "DATA");  // of two matches, the smaller name
  // A missing name keeps its components from the missing one on as given.
  EXPECT_EQ(hostPath("MAIL\\NEW#.TXT"), "Mail/NEW#.TXT");
  // The first component is already missing, so nothing after it is matched and only the separators
  // change.
  EXPECT_EQ(hostPath("NOPE\\SUB\\X.TXT"), "NOPE/SUB/X.TXT");
  EXPECT_EQ(hostPath(""), ".");
}

TEST_F(HostPath, AbsoluteNamesAndDriveLetters) {
  // The scratch directory's own path is changed to capitals too, so matching has to work from the
  // root down, not just below the current directory.
  std::string upper = dir.path();
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  std::replace(upper.begin(), upper.end(), '/', '\\');
  EXPECT_EQ(hostPath(upper + "\\MAIL\\SUB\\"), dir.path() + "/Mail/Sub/");
  EXPECT_TRUE(fileExists(upper + "\\MAILSIFT.DAT"));
  // A drive letter yields an empty host name, and fileExists must report that as absent.
  for (const char* drive : {"C:\\MSGS\\", "c:foo.txt", "A:"}) {
    EXPECT_EQ(hostPath(drive), "") << drive;
    EXPECT_FALSE(fileExists(drive));
  }
}

TEST(Files, RenameNeverReplacesAFile) {
  ScratchDir dir;
  dir.write("a.txt", "first");
  dir.write("b.txt", "second");
  EXPECT_EQ(errorOf([&] { renameFile(dir / "a.txt", dir / "b.txt"); }), 58);
  // Under another case the target is the same existing file.
  EXPECT_EQ(errorOf([&] { renameFile(dir / "a.txt", dir / "B.TXT"); }), 58);
  EXPECT_EQ(dir.read("a.txt"), "first");
  EXPECT_EQ(dir.read("b.txt"), "second");

  // The source is found ignoring case, while the target matches nothing and so is created as
  // spelled.
  renameFile(dir / "A.TXT", dir / "a#.txt");
  EXPECT_EQ(dir.read("a#.txt"), "first");
  EXPECT_FALSE(fileExists(dir / "a.txt"));

  // A missing source gives 53, but a missing directory in the target gives 76.
  EXPECT_EQ(errorOf([&] { renameFile(dir / "gone.txt", dir / "c.txt"); }), 53);
  EXPECT_EQ(errorOf([&] { renameFile(dir / "b.txt", dir / "nodir/c.txt"); }), 76);
}

TEST(Files, Delete) {
  ScratchDir dir;
  dir.write("F1.SFT", "one\r\n");
  deleteFile(dir / "f1.SFT");
  EXPECT_FALSE(fileExists(dir / "F1.SFT"));
  // The file went with the first delete, so a second one reports 53.
  EXPECT_EQ(errorOf([&] { deleteFile(dir / "F1.SFT"); }), 53);
  EXPECT_EQ(errorOf([&] { deleteFile(dir / "nodir/F1.SFT"); }), 76);
}

// mktime counts years from 1900 and months from 0, so March 1992 goes in as 92 and 2. With
// tm_isdst at -1 the library works out whether summer time applies; a fixed 0 could shift a summer
// date by an hour.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Sets access and modification time alike. A failed ASSERT leaves only this helper, so the calling
// test runs on.
void setModified(const std::string& path, time_t when) {
  timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

// Any nonzero result ends the loop, so `first` is what tells an empty directory from a missing
// path. If findFirst fails, the list stays empty.
std::vector<DirectoryEntry> listAll(const std::string& pattern, uint8_t mask, int& first) {
  std::vector<DirectoryEntry> entries;
  DirectorySearch search;
  DirectoryEntry e;
  first = search.findFirst(pattern, mask, e);
  for (int r = first; r == 0; r = search.findNext(e)) entries.push_back(e);
  return entries;
}

// The name a whole-file replace by process `pid` gives its temporary.
std::string temporaryName(pid_t pid, unsigned count) {
  char name[40];
  std::snprintf(name, sizeof name, ".ms%x.%x", unsigned(pid), count);
  return name;
}

TEST(DirectorySearch, ATemporaryLeftByAProcessGoneIsRemovedWhenTheDirectoryIsListedOrWritten) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  // Until it is waited for, the exited child is a zombie that still holds its pid.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  ScratchDir dir;
  const std::string stale = temporaryName(gone, 0);
  // Kept: a running process's, this process's own, names only like one, no file.
  const std::vector<std::string> kept = {temporaryName(running, 0), temporaryName(::getpid(), 7), ".msnotes",
                                         stale + ".txt", ".ms.1", ".ms12g.1"};
  for (const std::string& name : kept) dir.write(name, "kept");
  dir.makeDirectory(temporaryName(gone, 1));
  dir.write(stale, "\x2a\0");
  dir.write("DEC14$.MSG", "\x01\0\0\0");

  int first = -1;
  // Mask 2 lets dot-names into the listing, so the stale name's absence means it was removed, not
  // filtered out.
  const std::vector<DirectoryEntry> listed = listAll(dir.path() + "/*.*", 2 | 16, first);
  EXPECT_FALSE(dir.exists(stale));
  EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const DirectoryEntry& e) { return e.name == stale; }));
  // Planted again so that the replace, not the listing above, has to remove it.
  dir.write(stale, "\x2a\0");
  // The explicit length keeps the three zero bytes, where the bare literal would end at the first.
  replaceFileWhole(dir / "DEC14$.MSG", std::string("\x02\0\0\0", 4));
  EXPECT_FALSE(dir.exists(stale));
  EXPECT_EQ(dir.read("DEC14$.MSG"), std::string("\x02\0\0\0", 4));
  for (const std::string& name : kept) EXPECT_EQ(dir.read(name), "kept") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / temporaryName(gone, 1)));
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
}

TEST(DirectorySearch, ReportsTheDiskTransferAreaFields) {
  ScratchDir dir;
  setModified(dir.write("README.TXT", std::string(512, 'x')), localTime(1992, 3, 1, 13, 7, 31));
  setModified(dir.write("old.msg", "o"), localTime(1975, 6, 1, 10, 0, 0));
  setModified(dir.write("A long name.download", ""), localTime(2005, 12, 31, 0, 5, 0));
  dir.write(".hidden", "h");
  std::filesystem::create_directory(dir / "Sub");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  int first = -1;
  std::vector<DirectoryEntry> files = listAll(dir.path() + "\\*.*", 0, first);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(files.size(), 3u);  // no directory, no dot-file, no pipe; sorted by name
  EXPECT_EQ(files[0].name, "A long name.download");
  // Dates pack as years since 1980 times 512, month times 32, plus day: 12800 + 384 + 31 = 13215.
  EXPECT_EQ(files[0].date, (2005 - 1980) * 512 + 12 * 32 + 31);
  EXPECT_EQ(files[0].time, 0 * 2048 + 5 * 32);
  EXPECT_EQ(files[1].name, "README.TXT");
  EXPECT_EQ(files[1].attribute, 0);
  EXPECT_EQ(files[1].size, 512u);
  EXPECT_EQ(files[1].date, 12 * 512 + 3 * 32 + 1);
  // Seconds are stored in units of two, so 31 becomes 15.
  EXPECT_EQ(files[1].time, 13 * 2048 + 7 * 32 + 15);
  EXPECT_EQ(files[2].name, "old.msg");
  EXPECT_EQ(files[2].date, 1 * 32 + 1);  // before 1980: 1 January 1980, midnight
  EXPECT_EQ(files[2].time, 0);

  // Mask 16 adds directories to the plain files; "Sub" sorts after "README.TXT" and before the
  // lower-case "old.msg".
  std::vector<DirectoryEntry> withDirs = listAll(dir.path() + "/*.*", 16, first);
  ASSERT_EQ(withDirs.size(), 4u);
  EXPECT_EQ(withDirs[2].name, "Sub");
  EXPECT_EQ(withDirs[2].attribute, 16);
  std::vector<DirectoryEntry> withHidden = listAll(dir.path() + "/*.*", 2, first);
  ASSERT_EQ(withHidden.size(), 4u);
  EXPECT_EQ(withHidden[0].name, ".hidden");
  EXPECT_EQ(withHidden[0].attribute, 2);
}

TEST(DirectorySearch, EndsAndMissingPaths) {
  ScratchDir dir;
  int first = -1;
  // Even with directories asked for, an empty directory yields no "." or ".." entry, just 18.
  EXPECT_TRUE(listAll(dir.path() + "/*.*", 16, first).empty());
  EXPECT_EQ(first, 18);
  listAll(dir.path() + "/nodir/*.*", 16, first);
  EXPECT_EQ(first, 3);
  listAll("C:\\MSGS\\*.*", 16, first);
  EXPECT_EQ(first, 3);

  // No directory part: the current directory.
  dir.write("here.txt", "");
  InDirectory here(dir.path());
  std::vector<DirectoryEntry> files = listAll("*.*", 16, first);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "here.txt");
  // A search that was never started answers 18, like one that has run out.
  DirectorySearch search;
  DirectoryEntry e;
  EXPECT_EQ(search.findNext(e), 18);
}

TEST(DirectorySearch, SizeClampsTo32Bits) {
  ScratchDir dir;
  std::string big = dir.write("big.msg", "");
  // 5 << 30 is 5368709120 bytes, above the 32-bit limit of 4294967295.
  ASSERT_EQ(::truncate(big.c_str(), off_t(5) << 30), 0);  // sparse
  int first = -1;
  std::vector<DirectoryEntry> files = listAll(dir.path() + "/*.*", 0, first);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].size, UINT32_MAX);
}

}  // namespace
}  // namespace ms
