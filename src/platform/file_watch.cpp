#include "platform/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace ms {

FileWatch::FileWatch(const std::string& path, int stopFd) : stopFd_(stopFd) {
  inotify_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify_.valid()) return;
  fileWatch_ = ::inotify_add_watch(inotify_.get(), path.c_str(),
                                   IN_MODIFY | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB);
  if (fileWatch_ < 0) return;
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  // Without the directory's watch a replacement is still found by the look of every
  // second, and at once when the old file is moved or deleted.
  ::inotify_add_watch(inotify_.get(), directory.c_str(), IN_CREATE | IN_MOVED_TO);
}

bool FileWatch::wait() {
  pollfd fds[2];
  nfds_t count = 0;
  if (watching()) fds[count++] = {inotify_.get(), POLLIN, 0};
  const nfds_t stopAt = count;
  if (stopFd_ >= 0) fds[count++] = {stopFd_, POLLIN, 0};
  // A signal that cuts the wait short is one more wait for nothing: the next one
  // finds the stop, when it was one.
  if (::poll(fds, count, int(lookEvery().count())) <= 0) return true;
  if (stopFd_ >= 0 && (fds[stopAt].revents & POLLIN)) return false;
  if (watching() && (fds[0].revents & POLLIN)) takeEvents();
  return true;
}

void FileWatch::takeEvents() {
  if (!watching()) return;
  // The events only say "look again": they are drained, not read one by one.
  alignas(inotify_event) char drained[4096];
  while (::read(inotify_.get(), drained, sizeof drained) > 0) {
  }
}

}  // namespace ms
