// Test support: a scratch folder of the process's own in the temporary
// folder (TMPDIR, else /tmp), removed on every way out of the process that
// made it.
//
// A test that runs its body in a re-executed copy of the test program ends
// that copy with std::exit from inside the body, so the fixture that made
// the folder is never destroyed there; every folder still held is therefore
// also removed when the process exits (a folder is removed only by the
// process that made it, never by a forked child ending with exit()). The
// name is made unique by mkdtemp, so processes running the same test at
// once never share a folder. Workload: a few folders per test.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// The folders a process made and has not removed yet; whatever is left
// when the process exits is removed then.
class ScratchRegistry {
 public:
  static ScratchRegistry& instance() {
    static ScratchRegistry registry;
    return registry;
  }
  void add(const std::filesystem::path& p) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(p);
  }
  // Removes p (when this process made it) and forgets it.
  void remove(const std::filesystem::path& p) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_.erase(std::remove(held_.begin(), held_.end(), p), held_.end());
    if (::getpid() == owner_) {
      std::error_code ec;
      std::filesystem::remove_all(p, ec);
    }
  }
  ~ScratchRegistry() {
    if (::getpid() != owner_) return;  // a forked child leaves its parent's folders alone
    for (const std::filesystem::path& p : held_) {
      std::error_code ec;
      std::filesystem::remove_all(p, ec);
    }
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

 private:
  ScratchRegistry() = default;
  std::mutex mutex_;
  std::vector<std::filesystem::path> held_;  // folders made and not yet removed
  pid_t owner_ = ::getpid();                 // the process whose folders these are
};

// A mkdtemp template "<temporary folder>/<prefix>XXXXXX", for tests that
// make and remove their folders themselves.
inline std::string scratch_template(const std::string& prefix) {
  return (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
}

// Makes a new folder "<prefix>XXXXXX" in the temporary folder and returns
// its path; the folder is removed by remove_scratch_folder or at the
// process's exit. Throws std::runtime_error when it cannot be made.
inline std::filesystem::path make_scratch_folder(const std::string& prefix) {
  ScratchRegistry& registry = ScratchRegistry::instance();  // built before any folder, so destroyed after
  std::string name = scratch_template(prefix);
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + name);
  registry.add(name);
  return name;
}

// Removes a folder made by make_scratch_folder (and all it holds).
inline void remove_scratch_folder(const std::filesystem::path& p) { ScratchRegistry::instance().remove(p); }

// A scratch folder held for the object's lifetime.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) : path_(make_scratch_folder(prefix)) {}
  ~ScratchFolder() { remove_scratch_folder(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;  // the folder, made by mkdtemp
};

// Sets the last-write time of a file to a local date and time (month 1 to
// 12); false when the time cannot be set.
inline bool set_local_mtime(const std::filesystem::path& p, int year, int month, int day, int hour, int minute,
                            int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  return utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

}  // namespace qz::test
