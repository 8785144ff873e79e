// The outputs of a qzhost run (outputs.h), recognising them: which
// output is a stream of the host's own (by the spelling of its name or by
// the file of a descriptor the user opened), the descriptors open at the
// start, and the checks of the command line (a descriptor not open or not
// open for writing, two outputs on one file, an output that is an input
// or not writable). Writing and putting them is outputs.cpp.
//
// Workload: three outputs per run, each checked once.
#include "outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <string_view>
#include <system_error>

namespace qz::host {
namespace {

namespace fs = std::filesystem;

// True when `files` holds the file (device and inode) `file`.
bool among_files(const std::vector<std::pair<dev_t, ino_t>>& files, const std::pair<dev_t, ino_t>& file) {
  return std::ranges::find(files, file) != files.end();
}

constexpr std::array<const char*, 3> kOptions = {"--transcript", "--dump", "--svg"};

// The descriptor a path names as a stream of the host's own by its name:
// "-", "/dev/stdout" and the like, or a number in the process's own
// descriptor folder (/dev/fd, /proc/self/fd, /proc/thread-self/fd, however
// spelt: the folder is the one /proc gives this process or one of its
// threads); -1 for any other path.
int spelled_descriptor(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  if (path == "/dev/stdin") return 0;
  const fs::path p(path);
  const std::string digits = p.filename().string();
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  // The two common spellings stand without /proc (a system without it).
  if (path == "/dev/fd/" + digits || path == "/proc/self/fd/" + digits) return std::stoi(digits);
  std::error_code ec;
  const fs::path folder = fs::canonical(p.parent_path(), ec);
  if (ec) return -1;
  const fs::path own = fs::path("/proc") / std::to_string(::getpid());
  const bool process = folder == own / "fd";
  const bool thread = folder.parent_path().parent_path() == own / "task" && folder.filename() == "fd";
  return process || thread ? std::stoi(digits) : -1;
}

// The device and inode of the file `path` names (links followed); false
// when there is none.
bool file_of(const std::string& path, dev_t& dev, ino_t& ino) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

// True when `path` names the file that descriptor `fd` writes (by device
// and inode).
bool names_descriptor(const std::string& path, int fd) {
  struct stat out {};
  dev_t dev = 0;
  ino_t ino = 0;
  return ::fstat(fd, &out) == 0 && file_of(path, dev, ino) && out.st_dev == dev && out.st_ino == ino;
}

// The path as one file is named: absolute and without "." and "..".
fs::path spelled(const std::string& path) {
  std::error_code ec;
  const fs::path a = fs::absolute(path, ec);
  return (ec ? fs::path(path) : a).lexically_normal();
}

// Whether two paths name one file: spelled alike, the same file on disk, or
// links to one file (that may not be there yet).
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return spelled(a) == spelled(b) || (fs::equivalent(a, b, ec) && !ec) || link_target(a) == link_target(b);
}

// True when the output path names the file of an input (the same file by
// any name, a link included).
bool names_an_input(const std::string& output, const std::vector<std::string>& inputs) {
  return std::ranges::any_of(inputs, [&](const std::string& input) { return same_file(output, input); });
}

// True when descriptor `fd` writes the file of an input (by device and
// inode).
bool descriptor_is_an_input(int fd, const std::vector<std::string>& inputs) {
  struct stat out {};
  if (::fstat(fd, &out) != 0) return false;
  return std::ranges::any_of(inputs, [&](const std::string& input) {
    struct stat in {};
    return ::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
  });
}

// True when `path` names an existing regular file (a link followed) that
// the process could not open for writing; errno says why. Opening it
// without cutting leaves it as it is.
bool not_writable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

}  // namespace

std::filesystem::path link_target(const std::string& path) {
  std::filesystem::path p = spelled(path);
  for (int k = 0; k < 40; ++k) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) || ec) break;
    const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = (to.is_absolute() ? to : p.parent_path() / to).lexically_normal();
  }
  std::error_code ec;
  const std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
  return ec ? p : c;
}

OutputSet::OutputSet() {
  for (std::size_t k = 0; k < outputs_.size(); ++k) {
    outputs_[k].option = kOptions[k];
    outputs_[k].slot = k;
  }
}

std::vector<OpenDescriptor> open_descriptors(const std::array<bool, 3>& closed_at_start) {
  std::vector<int> numbers;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
      const int fd = std::stoi(std::string(name));
      if (fd != own) numbers.push_back(fd);
    }
    ::closedir(d);
  } else {
    for (int fd = 0; fd < 1024; ++fd) numbers.push_back(fd);
  }
  std::ranges::sort(numbers);
  std::vector<OpenDescriptor> out;
  for (const int fd : numbers) {
    if (fd <= 2 && closed_at_start[static_cast<std::size_t>(fd)]) continue;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fstat(fd, &st) != 0) continue;
    const int access = flags & O_ACCMODE;
    out.push_back({fd, st.st_dev, st.st_ino, access == O_WRONLY || access == O_RDWR});
  }
  return out;
}

bool OutputSet::check_names(std::vector<OpenDescriptor> open_at_start) {
  open_at_start_ = std::move(open_at_start);
  const auto open_at = [&](int fd) {
    return std::ranges::find(open_at_start_, fd, &OpenDescriptor::fd) != open_at_start_.end();
  };
  // Streams of the host's own: their descriptors must be ones the user
  // opened. A path that names none by its spelling is one where its file
  // is that of a descriptor open for writing: 1 first, then 2, then the
  // lowest.
  for (Output& o : outputs_) {
    if (o.path.empty()) continue;
    int fd = spelled_descriptor(o.path);
    if (fd >= 0 && !open_at(fd)) {
      std::cerr << "qzhost: " << (o.path == "-" ? "- (standard output)" : o.path) << " names descriptor " << fd
                << ", which is not open; it is not written\n";
      return false;
    }
    // One open for reading only (`5< f`, `/dev/stdin` as the shell left
    // it) could take no byte: refused before anything runs, not failed at
    // the end.
    if (fd >= 0 && !std::ranges::find(open_at_start_, fd, &OpenDescriptor::fd)->writes) {
      std::cerr << "qzhost: " << (o.path == "-" ? "- (standard output)" : o.path) << " names descriptor " << fd
                << ", which is not open for writing; it is not written\n";
      return false;
    }
    dev_t dev = 0;
    ino_t ino = 0;
    if (fd < 0 && file_of(o.path, dev, ino)) {
      for (const int preferred : {1, 2, -1}) {
        for (const OpenDescriptor& d : open_at_start_) {
          if (fd < 0 && d.writes && d.dev == dev && d.ino == ino && (preferred < 0 || d.fd == preferred)) fd = d.fd;
        }
      }
    }
    o.stream = fd;
  }
  // Two outputs in one file would cut each other: refused, by spelling and
  // by the file itself. "-" may take several, but no file named otherwise
  // that standard output writes.
  const Output* standard = nullptr;
  for (const Output& o : outputs_) {
    if (o.path == "-" && standard == nullptr) standard = &o;
  }
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    Output& o = outputs_[i];
    const std::string& a = o.path;
    if (a.empty()) continue;
    if (a == "-") {
      if (standard != &o) o.shares = static_cast<int>(standard->slot);
      continue;
    }
    if (standard != nullptr && (o.stream == 1 || names_descriptor(a, 1))) {
      std::cerr << "qzhost: " << o.option << " " << a << " and " << standard->option << " - name the same file\n";
      return false;
    }
    for (std::size_t j = i + 1; j < outputs_.size(); ++j) {
      const std::string& b = outputs_[j].path;
      if (b.empty() || b == "-") continue;
      if (same_file(a, b) || (o.stream >= 0 && o.stream == outputs_[j].stream)) {
        std::cerr << "qzhost: " << o.option << " " << a << " and " << outputs_[j].option << " " << b
                  << " name the same file\n";
        return false;
      }
    }
  }
  return true;
}

bool OutputSet::check_against_inputs(const std::vector<std::string>& inputs) {
  for (const Output& o : outputs_) {
    if (o.path.empty()) continue;
    // A stream of the host's own is the file its descriptor writes, by
    // whatever name the output gives it ("-" none).
    const bool named = o.path != "-" && names_an_input(o.path, inputs);
    if (named || (o.stream >= 0 && descriptor_is_an_input(o.stream, inputs))) {
      std::cerr << "qzhost: " << (o.path == "-" ? "- (standard output)" : o.path)
                << " is an input of the scenario; it is not written\n";
      return false;
    }
  }
  // An existing output that the user could not write is not replaced by
  // another file, whatever its folder allows.
  for (const Output& o : outputs_) {
    if (!o.path.empty() && o.stream < 0 && not_writable(o.path)) {
      std::cerr << "qzhost: " << o.path << " is not writable\n";
      return false;
    }
  }
  return true;
}

std::vector<std::pair<dev_t, ino_t>> OutputSet::output_files() const {
  std::vector<std::pair<dev_t, ino_t>> files;
  for (const Output& o : outputs_) {
    struct stat st {};
    if (o.path.empty()) continue;
    if (o.stream >= 0 ? ::fstat(o.stream, &st) == 0 : ::stat(o.path.c_str(), &st) == 0) {
      files.emplace_back(st.st_dev, st.st_ino);
    }
  }
  return files;
}

bool OutputSet::holds_output(int fd) const {
  const auto d = std::ranges::find(open_at_start_, fd, &OpenDescriptor::fd);
  return d != open_at_start_.end() && among_files(output_files(), std::pair{d->dev, d->ino});
}

bool OutputSet::writes_descriptor(int fd) const {
  return std::ranges::any_of(outputs_, [&](const Output& o) { return !o.path.empty() && o.stream == fd; });
}

std::vector<int> OutputSet::descriptors_on_outputs() const {
  const auto files = output_files();
  std::vector<int> fds;
  for (const OpenDescriptor& d : open_at_start_) {
    if (among_files(files, std::pair{d.dev, d.ino})) fds.push_back(d.fd);
  }
  return fds;
}

}  // namespace qz::host
