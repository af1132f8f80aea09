/*
 * Words the stderr lines for a configuration that is missing, broken off or unreadable. The three
 * notes share two helpers: one makes a path absolute so the user sees which directory was meant,
 * the other finds an example to copy. The std::filesystem queries take an error_code, so a failed
 * one gives an empty or false result instead of throwing.
 */
#include "app/startup_notes.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ms {
namespace {

namespace fs = std::filesystem;

std::string absolute(const std::string& path) {
  std::error_code ignored;
  // fs::absolute yields an empty path on failure, and the path then goes out as given. Normalizing
  // works on the text alone: /a/./b/../c becomes /a/c, and symbolic links stay unresolved.
  fs::path full = fs::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

// The examples installed beside the program (PREFIX/bin/mailsift and
// PREFIX/share/doc/mailsift/examples), when it runs from an installation.
std::string exampleConfiguration() {
  std::error_code ignored;
  const fs::path program = fs::read_symlink("/proc/self/exe", ignored);
  // Two steps up from the program: /usr/bin/mailsift gives /usr. If the link could not be read
  // this path is relative, which is why the test below asks for a non-empty `program` first.
  const fs::path installed = program.parent_path().parent_path() / "share/doc/mailsift/examples/MAILSIFT.DAT";
  if (!program.empty() && fs::is_regular_file(installed, ignored)) return installed.string();
  return "examples/MAILSIFT.DAT in the MAILSIFT sources";
}

}  // namespace

std::string missingConfigurationNote() {
  std::error_code ignored;
  return "no MAILSIFT.DAT or MAILDRAW.DAT in " + fs::current_path(ignored).string() +
         " (the directory it was started in); an example configuration is " + exampleConfiguration();
}

std::string badConfigurationNote(const Configuration& config) {
  return absolute(hostPath(config.configFileName)) + ": bad format: " + whereTheFileEnded(config);
}

std::string unreadableConfigurationNote(const Configuration& config, const std::string& failure) {
  const std::string host = hostPath(config.configFileName);
  std::string why = failure;
  // The failure text may open with the path itself. It is cut off with its ": " so that the path,
  // printed absolute below, does not appear twice.
  if (!host.empty() && why.starts_with(host + ": ")) why.erase(0, host.size() + 2);
  return absolute(host.empty() ? config.configFileName : host) + ": cannot be read: " + why;
}

}  // namespace ms
