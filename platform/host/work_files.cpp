// The work files of the outputs (work_files.h): unnamed until the end
// where the file system allows, else named from the start, every named one
// kept in a slot an end of the process reaches.
//
// Workload: at most three files per process.
#include "work_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "end_signals.h"

namespace qz::host {
namespace {

// One work file: its path, and whether it exists.
struct WorkFile {
  std::array<char, PATH_MAX> path{};    // zero-ended
  volatile std::sig_atomic_t made = 0;  // 1 while the file exists under that path
  int unnamed = -1;                     // a file with no name yet: a descriptor of it, -1 none
};
std::array<WorkFile, kMaxWorkFiles> g_work;

// Lets go of the slot's file with no name, if it holds one.
void close_unnamed(WorkFile& w) {
  if (w.unnamed >= 0) ::close(w.unnamed);
  w.unnamed = -1;
}

// Removes the slot's named work file, if it has one. Call with the end
// signals held.
void remove_named(std::size_t slot) {
  WorkFile& w = g_work[slot];
  if (w.made != 0) ::unlink(w.path.data());
  w.made = 0;
}

// A name ".qzhostXXXXXX" in `folder` with six random letters or digits.
std::string random_name(const std::string& folder) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, 6> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    const auto t = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(t >> (8 * k));
  }
  std::string name = folder + "/.qzhost";
  for (unsigned char b : bytes) name += kLetters[b % kLetters.size()];
  return name;
}

}  // namespace

void forget_work_files() noexcept {
  for (WorkFile& w : g_work) {
    if (w.unnamed >= 0) ::close(w.unnamed);
    w.unnamed = -1;
    w.made = 0;
  }
}

int make_unnamed_work_file(std::size_t slot, const std::string& folder) {
  if (slot >= g_work.size()) {
    errno = EINVAL;
    return -1;
  }
  // The file gets its name through its entry in /proc (a link from a
  // descriptor itself needs a capability): without /proc there is none.
  static const bool can_link = ::access("/proc/self/fd", X_OK) == 0;
  if (!can_link) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const EndSignalsHeld held;
  WorkFile& w = g_work[slot];
  remove_named(slot);
  close_unnamed(w);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without such files says so in one of these ways.
    if (errno == EISDIR || errno == EINVAL) errno = EOPNOTSUPP;
    return -1;
  }
  w.unnamed = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (w.unnamed < 0) {
    const int why = errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

int make_work_file(std::size_t slot, const std::string& name_template, std::string& path) {
  if (slot >= g_work.size()) {
    errno = EINVAL;
    return -1;
  }
  WorkFile& w = g_work[slot];
  if (name_template.size() >= w.path.size()) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const EndSignalsHeld held;
  remove_named(slot);
  close_unnamed(w);
  std::memcpy(w.path.data(), name_template.c_str(), name_template.size() + 1);
  const int fd = ::mkostemp(w.path.data(), O_CLOEXEC);
  if (fd >= 0) {
    w.made = 1;
    path = w.path.data();
  }
  return fd;
}

bool replace_with_work_file(std::size_t slot, const std::string& target) {
  if (slot >= g_work.size()) return false;
  WorkFile& w = g_work[slot];
  const EndSignalsHeld held;
  if (w.unnamed >= 0) {
    // Named beside the target (a link cannot replace a file), then renamed
    // over it. The descriptor is the process's own, made by it: its entry
    // in /proc names that file and no other.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const std::string from = "/proc/self/fd/" + std::to_string(w.unnamed);
    for (int tries = 0;; ++tries) {
      const std::string name = random_name(folder.empty() ? "." : folder);
      if (name.size() >= w.path.size()) {
        errno = ENAMETOOLONG;
        return false;
      }
      if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        std::memcpy(w.path.data(), name.c_str(), name.size() + 1);
        w.made = 1;
        break;
      }
      if (errno != EEXIST || tries >= 100) return false;
    }
    close_unnamed(w);
  }
  if (w.made == 0) return false;
  if (::rename(w.path.data(), target.c_str()) != 0) return false;
  w.made = 0;
  return true;
}

void discard_work_file(std::size_t slot) {
  if (slot >= g_work.size()) return;
  const EndSignalsHeld held;
  remove_named(slot);
  close_unnamed(g_work[slot]);
}

void discard_work_files() {
  const EndSignalsHeld held;
  for (std::size_t k = 0; k < g_work.size(); ++k) {
    remove_named(k);
    close_unnamed(g_work[k]);
  }
}

}  // namespace qz::host
