/*
 * Runs a step of the program on the headless app with a fault in place, then tells what was shown
 * and what the disk holds. A test arranges its files, mounts or fake printer first; run then
 * queues the keys, takes the snapshot before and switches an injected fault on for the length of
 * the step. shownMessage and expectDiskIs read what that run left, so they belong after it.
 */
#include "fault/fault_fixture.h"

#include <dlfcn.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/error_handler.h"
#include "app/reading_pass.h"

namespace ms {
namespace {

namespace fs = std::filesystem;

constexpr long kAtAWait = 1L << 40;
constexpr std::string_view kAcknowledgement = " - <ENTER> to continue...";

class InjectedWhileAlive {
 public:
  explicit InjectedWhileAlive(const std::optional<Injection>& fault) : on_(fault.has_value()) {
    if (!on_) return;
    using Reset = void (*)();
    // The library's count of passed calls outlives an injection, so it must go back to zero before
    // skip is counted again; the symbol is missing when the library is not preloaded.
    if (auto reset = reinterpret_cast<Reset>(::dlsym(RTLD_DEFAULT, "fail_syscall_reset"))) reset();
    setenv("FAULT_ERRNO", std::to_string(fault->errnoValue).c_str(), 1);
    setenv("FAULT_PATH", fault->pathPart.c_str(), 1);
    setenv("FAULT_SKIP", std::to_string(fault->skip).c_str(), 1);
    setenv("FAULT_CALL", fault->call, 1);  // last: the library acts from here on
  }
  ~InjectedWhileAlive() {
    if (!on_) return;
    // Removed first: with no call named the library matches nothing, so it cannot act on
    // half-removed settings.
    unsetenv("FAULT_CALL");
    unsetenv("FAULT_ERRNO");
    unsetenv("FAULT_PATH");
    unsetenv("FAULT_SKIP");
  }

 private:
  bool on_;
};

}  // namespace

bool faultLibraryLoaded() { return ::dlsym(RTLD_DEFAULT, "fail_syscall_reset") != nullptr; }

DiskContents contentsUnder(const std::string& root) {
  DiskContents contents;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(e.path(), root).string();
    if (e.is_directory()) {
      contents[name].assign(1, '/');
    } else if (!e.is_regular_file()) {
      contents[name].assign(1, '|');  // a pipe or a socket: never read, it could block
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      // Both snapshots are made in one process, where std::hash gives equal strings equal values,
      // so unchanged large files compare equal.
      std::string all = bytes.str();
      // A filler is told by its size and a hash, so that a difference reads short.
      if (all.size() > 8192)
        all = std::to_string(all.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(all));
      contents[name] = all;
    }
  }
  return contents;
}

std::string capturedMessage(int number) {
  return "Msg #" + std::to_string(number) + "\r\nFrom: Sam\r\nTo: All\r\n\r\nGreetings to Ann Ward\r\n * Origin: Test\r\n\r\n";
}

FaultPass::FaultPass() : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
  App& app = h.app;
  app.palette = loadPalette(false);
  app.configuration.nameList = {"Ann Ward"};
  app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };
  app.phase = phase::filePicked;
  app.settings.noEchoMode = NoEchoMode::off;
  app.configuration.addToTable[0] = "LPT1:";
}

FaultPass::~FaultPass() {
  setenv("PATH", savedPath_.c_str(), 1);
  // Latest first, so a mount inside another goes before it. The members, dir among them, are
  // destroyed only after this body.
  for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
}

bool FaultPass::mountTmpfs(const std::string& name, const std::string& options) {
  std::string at = dir / name;
  fs::create_directories(at);
  if (::mount("fault-test", at.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
  mounts_.push_back(at);
  return true;
}

// Files meant to be on the mount must be written before this call. The mount point is already in
// mounts_, so nothing is added there.
bool FaultPass::remountReadOnly(const std::string& name) {
  std::string at = dir / name;
  return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

testing::FakeLp& FaultPass::fakeLp() {
  if (!lp_) lp_.emplace(dir / "bin");
  return *lp_;
}

void FaultPass::writeCapture(const std::string& path, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += capturedMessage(i);
  dir.write(path, bytes);
}

int FaultPass::pass(const std::vector<Key>& keys, const std::optional<Injection>& fault,
                    const std::string& file) {
  return run(keys, fault, [&](App& app) { runPassOnFile(app, file, profile); });
}

int FaultPass::run(const std::vector<Key>& keys, const std::optional<Injection>& fault,
                   const std::function<void(App&)>& step) {
  for (const Key& k : keys) h.keys->pushKey(k, kAtAWait);
  // Taken before the fault is on, since reading the files here could itself fail or use up the
  // skipped calls.
  before = contentsUnder(dir.path());
  // Lives until run returns, so the caller's later look at the disk is free of the fault.
  InjectedWhileAlive injected(fault);
  return h.endStatusOf(step);
}

FaultPass::Shown FaultPass::shownMessage() const {
  for (const TextScreen& s : h.keys->atWaits) {
    std::string row = rowText(s, s.visiblePage, 25);
    size_t ack = row.find(kAcknowledgement);
    if (ack == std::string::npos) continue;
    // The acknowledgement is not blank, so a start is always found; index 11 is reported as column
    // 12.
    size_t start = row.find_first_not_of(' ');
    return {static_cast<int>(start) + 1, row.substr(start, ack - start)};
  }
  return {};
}

void FaultPass::expectDiskIs(const DiskContents& changes) const {
  // The whole map is compared, so a leftover or lost file fails the test just as changed bytes do.
  DiskContents expected = before;
  for (const auto& [name, bytes] : changes) {
    if (bytes.empty()) expected.erase(name);
    else expected[name] = bytes;
  }
  EXPECT_EQ(contentsUnder(dir.path()), expected);
}

}  // namespace ms
