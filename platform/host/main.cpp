// qzhost: the stand-in of the host drafting program. Runs a scenario file
// (host settings, a model, module entries and service calls with scripts of
// user actions; format in scenario.h) and writes the transcript, the model
// dump and an SVG picture of the model, each to a file or to standard output.
//
//   qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]
//
// FILE "-" is standard output (several outputs may name it). Without any
// output option the transcript goes to standard output. --records adds the
// raw words and reals of every record to the dump.
//
// Outputs never lose what they held to a refused scenario: every input (the
// scenario, its model description, its scripts, the libraries it loads) is
// read or found first, and an output that names one of them, or names the
// same file as another output (standard output by any name, such as
// /dev/stdout, included: device and inode are compared), or an existing
// file that the user could not open for writing ("PATH is not writable"),
// is refused. The outputs are opened only once the libraries are loaded,
// the names found and the model built. A regular file (or a new one) is
// written to a work file in its folder, which has no name there until the
// run ends with 0 or 1 (O_TMPFILE); it is then linked beside the file as
// ".qzhostXXXXXX" and renamed over it, so that the file's other hard
// links keep what it held. Where the folder's file system has no such
// files, the work file is a named ".qzhostXXXXXX" from the start; it is
// removed when the run ends otherwise. A link's target is the file
// replaced (a dangling link's target is made). Where the folder refuses a
// new file by its permissions (EACCES, EPERM, EROFS), an existing file is
// written in place, but only once the run is over (with 0 or 1): until
// then the output goes to an unnamed temporary file (in TMPDIR, else /tmp,
// else in memory) and the file keeps what it held; its new length is
// taken first (posix_fallocate), so that a disk without room leaves it
// whole. A folder without room for a work file (ENOSPC, EDQUOT) refuses
// the output. A link whose links never end (a loop) is refused. Standard
// output, a FIFO or a device is written in place; a FIFO or device is
// opened without waiting: one with no reader is refused. The dump or
// picture whose writer crashed keeps its earlier file. Descriptors 0 to 2
// that are closed at the start are opened on /dev/null, so that no output
// takes one of them.
//
// The process started supervises the one that runs the scenario (host.h,
// start_supervised): an end of that one that no handler sees (_exit(), a
// signal on a thread without a signal stack, SIGKILL, a load-time
// constructor's exit()) is said by it ("the run ended without a verdict
// (signal S)" or "(status N)") with 1 and every output as it was; once the
// run's verdict is given, it ends with the run's status whatever the
// process does afterwards.
//
// Exit status:
//   0    every run passed its checks;
//   1    a run failed one or crashed, an output's writer crashed, or the
//        run was ended early by a called function's exit(), quick_exit(),
//        _exit() or exception ("call N NAME (line L) threw ..."), by a
//        fault the process cannot go on from (an abort; a fault outside
//        the project's code, or in the host's own code between the calls,
//        or on a thread the host did not start; in the sanitizer build a
//        memory error it reports) or by an end no handler sees: said on
//        standard error, no output file replaced in those early ends;
//   2    a bad command line, scenario, model description, script, library
//        (or one a library brings in) or output, or an output that could
//        not be written or replaced (a write to a reader that left:
//        "writing ... failed"; a disk without room);
//   128+N (as the shell shows it) ended by signal N, any whose default
//        action ends the process (SIGINT, SIGTERM, SIGHUP: 130, 143, 129;
//        SIGQUIT, SIGALRM, SIGXFSZ, SIGUSR1, ...): says so, removes the
//        work files and leaves every output file as it was (a signal sent
//        to the process started goes on to the one that runs the
//        scenario).
// A fault or exit() after the outputs are replaced (a library's
// destructor) is said and leaves the run's status.
//
// Workload: one scenario per process.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]\n";
constexpr std::array<const char*, 3> kOptions = {"--transcript", "--dump", "--svg"};

// A stream buffer over a file descriptor it owns; a write that fails marks
// it failed (sync and overflow then report the error to the stream) and
// keeps its errno.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~FdBuf() override { close(); }
  FdBuf(const FdBuf&) = delete;
  FdBuf& operator=(const FdBuf&) = delete;

  // Writes what is buffered and closes the descriptor. False when a write
  // or the close failed.
  bool close() {
    if (fd_ < 0) return !failed_;
    flush_buffer();
    if (::close(fd_) != 0 && !failed_) {
      failed_ = true;
      error_ = errno;
    }
    fd_ = -1;
    return !failed_;
  }
  int fd() const { return fd_; }
  // The errno of the write that failed, 0 none.
  int error() const { return error_; }

 protected:
  int overflow(int c) override {
    if (!flush_buffer()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return flush_buffer() ? 0 : -1; }

 private:
  bool flush_buffer() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && !failed_) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        error_ = n < 0 ? errno : EIO;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failed_;
  }

  int fd_ = -1;
  bool failed_ = false;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

// One output of the command line.
struct Output {
  const char* option = nullptr;  // "--dump", ...
  std::string path;              // as given; empty: not written; "-": standard output
  std::size_t slot = 0;          // its work file's slot (make_work_file)
  fs::path target;               // a regular file: the file the work file replaces
  bool work = false;             // it has a work file (replace_with_work_file), none when written in place
  int place = -1;                // an existing file written in place: its descriptor, opened (not
                                 // cut) at the start; what was written goes in only at the end
  int scratch = -1;              // then the anonymous file that takes the output meanwhile
  std::string scratch_folder;    // the temporary folder that holds it, empty: in memory
  bool keep = false;             // its writer crashed: the earlier file stays
  std::unique_ptr<FdBuf> buf;    // the open file (none for standard output)
  std::unique_ptr<std::ostream> stream;
};

// The path as one file is named: absolute and without "." and "..".
fs::path spelled(const std::string& path) {
  std::error_code ec;
  const fs::path a = fs::absolute(path, ec);
  return (ec ? fs::path(path) : a).lexically_normal();
}

fs::path link_target(const std::string& path);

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

// True when `path` names the file that standard output writes (by device
// and inode, so /dev/stdout and /proc/self/fd/1 too).
bool names_standard_output(const std::string& path) {
  struct stat out {}, named {};
  return ::fstat(1, &out) == 0 && ::stat(path.c_str(), &named) == 0 && out.st_dev == named.st_dev &&
         out.st_ino == named.st_ino;
}

// The file a path names once its links are followed, made absolute: the
// target of a dangling link too (the file it would make). A loop of links
// ends after 40 of them at a link (open_output refuses it).
fs::path link_target(const std::string& path) {
  fs::path p = spelled(path);
  for (int k = 0; k < 40; ++k) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = (to.is_absolute() ? to : p.parent_path() / to).lexically_normal();
  }
  std::error_code ec;
  const fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p : c;
}

// An unnamed file for an output written in place: in the temporary
// folder (TMPDIR, else /tmp; `folder` set to it), else in memory
// (`folder` empty). Nothing is left behind whatever ends the process. Its
// descriptor, or -1 with errno set.
int anonymous_file(std::string& folder) {
  const char* tmp = std::getenv("TMPDIR");
  for (const char* dir : {tmp, "/tmp"}) {
    if (dir == nullptr || *dir == '\0') continue;
    const int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      folder = dir;
      return fd;
    }
  }
  folder.clear();
  return ::memfd_create("qzhost-output", MFD_CLOEXEC);
}

// How writing an output in place ended.
enum class InPlace {
  written,    // the file holds the output
  kept,       // no room for it: the file holds what it held
  cut,        // the copy failed midway: the file may be cut short
};

// Puts what an output written in place gathered into its file: the room
// for its new length is taken first (posix_fallocate), so that a disk
// without room leaves the file whole; then it is overwritten from its
// start and cut to that length. errno is set when it was not written.
InPlace write_in_place(const Output& o) {
  struct stat st {};
  if (::fstat(o.scratch, &st) != 0) return InPlace::kept;
  if (st.st_size > 0) {
    if (const int e = ::posix_fallocate(o.place, 0, st.st_size); e != 0) {
      errno = e;
      return InPlace::kept;
    }
  }
  off_t at = 0;
  while (at < st.st_size) {
    const ssize_t n = ::sendfile(o.place, o.scratch, &at, static_cast<std::size_t>(st.st_size - at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return InPlace::cut;
    if (n == 0) {
      errno = EIO;
      return InPlace::cut;
    }
  }
  return ::ftruncate(o.place, st.st_size) == 0 ? InPlace::written : InPlace::cut;
}

// Opens one output. Standard output is taken as it is; a FIFO or a device
// is opened in place without waiting for a reader (none: refused) and then
// written with blocking writes; a regular or a new file gets a work file
// beside it with the mode the file has (a new one: as the umask gives), or
// where none can be made, an existing file is opened in place and the
// output goes to an anonymous file until the end (write_in_place).
bool open_output(Output& out) {
  if (out.path == "-") {
    out.stream = std::make_unique<std::ostream>(std::cout.rdbuf());
    return true;
  }
  struct stat st {};
  const bool exists = ::stat(out.path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    std::cerr << "qzhost: " << out.path << " is a folder; it is not written\n";
    return false;
  }
  int fd = -1;
  if (exists && !S_ISREG(st.st_mode)) {
    fd = ::open(out.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENXIO) {
        std::cerr << "qzhost: " << out.path << " has no reader; it is not written\n";
      } else {
        std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(errno) << "\n";
      }
      return false;
    }
    // A slow reader must not cut the output short.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd);
      std::cerr << "qzhost: cannot write " << out.path << "\n";
      return false;
    }
  } else {
    // The rename replaces the file a link names, not the link. The work
    // name is short, so that an output of the longest name gets one.
    out.target = link_target(out.path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(out.target, ec)) && !ec) {
      std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(ELOOP) << "\n";
      return false;
    }
    // A work file with no name where the folder's file system has them
    // (nothing is left of it whatever ends the process), else a named one.
    fd = qz::host::make_unnamed_work_file(out.slot, out.target.parent_path().string());
    if (fd < 0 && errno == EOPNOTSUPP) {
      std::string named;
      fd = qz::host::make_work_file(out.slot, (out.target.parent_path() / ".qzhostXXXXXX").string(), named);
    }
    out.work = fd >= 0;
    if (fd < 0) {
      const int why = errno;
      // A folder that takes no new file by its permissions: an existing
      // file is written in place, but only once the run is over; until
      // then it is left as it is and the output gathered in an anonymous
      // file. A disk without room is no reason to: that output is refused.
      const bool closed = why == EACCES || why == EPERM || why == EROFS;
      if (exists && closed) out.place = ::open(out.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (out.place < 0) {
        std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(why) << "\n";
        return false;
      }
      fd = anonymous_file(out.scratch_folder);
      if (fd < 0 || (out.scratch = ::fcntl(fd, F_DUPFD_CLOEXEC, 3)) < 0) {
        std::cerr << "qzhost: cannot write " << out.path << ": no room for its output meanwhile: "
                  << std::strerror(errno) << "\n";
        if (fd >= 0) ::close(fd);
        return false;
      }
    } else {
      mode_t mode = 0;
      if (exists) {
        mode = st.st_mode & 07777;
      } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
      ::fchmod(fd, mode);
    }
  }
  out.buf = std::make_unique<FdBuf>(fd);
  out.stream = std::make_unique<std::ostream>(out.buf.get());
  return true;
}

// Closes the descriptors of an output written in place.
void close_place(Output& o) {
  if (o.place >= 0) ::close(o.place);
  if (o.scratch >= 0) ::close(o.scratch);
  o.place = o.scratch = -1;
}

// Removes the work files of the outputs (a run that ended with 2); a file
// written in place is left as it was.
void discard(std::array<Output, 3>& outputs) {
  for (Output& o : outputs) {
    if (o.buf) o.buf->close();
    close_place(o);
  }
  qz::host::discard_work_files();
  for (Output& o : outputs) o.work = false;
  qz::host::set_run_in_progress(false);
}

// Descriptors 0 to 2 that are closed get /dev/null, so that no file the
// program opens takes the place of standard output or error.
void fill_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int n = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (n >= 0 && n != fd) {
      ::dup2(n, fd);
      ::close(n);
    }
  }
}

// Closes the outputs; false when one of them was not written whole (said).
bool close_outputs(std::array<Output, 3>& outputs) {
  bool ok = true, standard_failed = false;
  for (Output& o : outputs) {
    if (!o.stream) continue;
    o.stream->flush();
    if (!o.buf) {
      standard_failed = standard_failed || !*o.stream;
      continue;
    }
    const bool closed = o.buf->close();
    if (!closed || !*o.stream) {
      std::cerr << "qzhost: writing " << o.path << " failed";
      // An output written in place is gathered elsewhere first: that is
      // what had no room.
      if (o.place >= 0) {
        std::cerr << (o.scratch_folder.empty() ? std::string(": its copy in memory until the end could not be written")
                                               : ": its copy in the temporary folder " + o.scratch_folder +
                                                     " until the end could not be written");
      }
      if (o.buf->error() != 0) std::cerr << ": " << std::strerror(o.buf->error());
      std::cerr << "\n";
      ok = false;
    }
  }
  std::cout.flush();
  if (standard_failed || !std::cout) {
    std::cerr << "qzhost: writing standard output failed\n";
    ok = false;
  }
  return ok;
}

// Replaces each output's file by its work file (not the one whose writer
// crashed, whose earlier file stays). When a replacing fails, the others
// are still replaced and the message says which were. False then.
bool replace_outputs(std::array<Output, 3>& outputs) {
  const qz::host::EndSignalsHeld held;
  std::vector<const Output*> replaced, failed;
  bool cut = false;  // an output written in place may be cut short
  for (Output& o : outputs) {
    if (o.place >= 0) {
      if (o.keep) {
        // Its writer crashed: the file stays as it was.
      } else if (const InPlace how = write_in_place(o); how == InPlace::written) {
        replaced.push_back(&o);
      } else if (how == InPlace::kept) {
        std::cerr << "qzhost: cannot write " << o.path << " in place: " << std::strerror(errno)
                  << "; it keeps what it held\n";
        failed.push_back(&o);
      } else {
        std::cerr << "qzhost: writing " << o.path << " in place failed (it may be cut short): "
                  << std::strerror(errno) << "\n";
        failed.push_back(&o);
        cut = true;
      }
      close_place(o);
      continue;
    }
    if (!o.work) continue;
    if (o.keep) {
      qz::host::discard_work_file(o.slot);
    } else if (qz::host::replace_with_work_file(o.slot, o.target.string())) {
      replaced.push_back(&o);
    } else {
      std::cerr << "qzhost: cannot replace " << o.path << ": " << std::strerror(errno) << "\n";
      qz::host::discard_work_file(o.slot);
      failed.push_back(&o);
    }
    o.work = false;
  }
  qz::host::set_run_in_progress(false);
  if (failed.empty()) return true;
  std::cerr << "qzhost: ";
  if (replaced.empty()) {
    std::cerr << (cut ? "no output file was replaced whole\n" : "no output file was replaced\n");
  } else {
    std::cerr << "replaced:";
    for (const Output* o : replaced) std::cerr << " " << o->option << " " << o->path;
    std::cerr << "; not replaced:";
    for (const Output* o : failed) std::cerr << " " << o->option << " " << o->path;
    std::cerr << "\n";
  }
  return false;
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

// The program but for its supervision; the run's verdict is told once its
// outputs are replaced, or by main for every other end.
int run_host(int argc, char** argv) {
  std::string scenario;
  std::array<Output, 3> outputs;  // transcript, dump, svg
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    outputs[k].option = kOptions[k];
    outputs[k].slot = k;
  }
  bool any = false, records = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    int which = a == "--transcript" ? 0 : a == "--dump" ? 1 : a == "--svg" ? 2 : -1;
    if (which >= 0) {
      if (i + 1 >= argc || !outputs[which].path.empty() || argv[i + 1][0] == '\0') {
        std::cerr << kUsage;
        return qz::host::kHostBadInput;
      }
      outputs[which].path = argv[++i];
      any = true;
    } else if (a == "--records" && !records) {
      records = true;
    } else if (scenario.empty() && !a.empty() && a.front() != '-') {
      scenario = a;
    } else {
      std::cerr << kUsage;
      return qz::host::kHostBadInput;
    }
  }
  if (scenario.empty()) {
    std::cerr << kUsage;
    return qz::host::kHostBadInput;
  }
  if (!any) outputs[0].path = "-";
  // Two outputs in one file would cut each other: refused, by spelling and
  // by the file itself. "-" may take several, but no file named otherwise
  // that standard output writes.
  const Output* standard = nullptr;
  for (const Output& o : outputs) {
    if (o.path == "-" && standard == nullptr) standard = &o;
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& a = outputs[i].path;
    if (a.empty() || a == "-") continue;
    if (standard != nullptr && names_standard_output(a)) {
      std::cerr << "qzhost: " << outputs[i].option << " " << a << " and " << standard->option
                << " - name the same file\n";
      return qz::host::kHostBadInput;
    }
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const std::string& b = outputs[j].path;
      if (b.empty() || b == "-") continue;
      if (same_file(a, b)) {
        std::cerr << "qzhost: " << outputs[i].option << " " << a << " and " << outputs[j].option << " " << b
                  << " name the same file\n";
        return qz::host::kHostBadInput;
      }
    }
  }
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  for (const Output& o : outputs) {
    if (!o.path.empty() && o.path != "-" && names_an_input(o.path, loaded.inputs)) {
      std::cerr << "qzhost: " << o.path << " is an input of the scenario; it is not written\n";
      return qz::host::kHostBadInput;
    }
  }
  // An existing output that the user could not write is not replaced by
  // another file, whatever its folder allows.
  for (const Output& o : outputs) {
    if (!o.path.empty() && o.path != "-" && not_writable(o.path)) {
      std::cerr << "qzhost: " << o.path << " is not writable\n";
      return qz::host::kHostBadInput;
    }
  }
  qz::host::HostOutputs host_outputs;
  host_outputs.records = records;
  host_outputs.open = [&](qz::host::HostOutputs& h) {
    qz::host::set_run_in_progress(true);
    for (Output& o : outputs) {
      if (o.path.empty()) continue;
      if (!open_output(o)) {
        discard(outputs);
        return false;
      }
    }
    h.transcript = outputs[0].stream.get();
    h.dump = outputs[1].stream.get();
    h.svg = outputs[2].stream.get();
    return true;
  };
  host_outputs.crashed = [&](std::ostream& cut) {
    for (Output& o : outputs) {
      if (o.stream.get() == &cut) o.keep = true;
    }
  };
  int status = qz::host::kHostOk;
  try {
    status = qz::host::run_loaded(loaded, host_outputs, std::cerr);
  } catch (const qz::host::RunThrew& e) {
    // A called function (or a writer) that threw: what it left half done
    // is not written.
    std::cerr << "qzhost: " << e.where() << " threw an exception";
    if (*e.what() != '\0') std::cerr << " (" << e.what() << ")";
    std::cerr << "; no output file is replaced\n";
    discard(outputs);
    return qz::host::kHostRunFailed;
  } catch (const std::exception& e) {
    // A called function that threw: what it left half done is not written.
    std::cerr << "qzhost: a called function ended the run with an exception (" << e.what()
              << "); no output file is replaced\n";
    discard(outputs);
    return qz::host::kHostRunFailed;
  } catch (...) {
    std::cerr << "qzhost: a called function ended the run with an exception; no output file is replaced\n";
    discard(outputs);
    return qz::host::kHostRunFailed;
  }
  if (status == qz::host::kHostBadInput) {
    discard(outputs);
    std::cout.flush();
    return status;
  }
  if (!close_outputs(outputs)) {
    discard(outputs);
    return qz::host::kHostBadInput;
  }
  qz::host::report_replacing();
  if (!replace_outputs(outputs)) {
    qz::host::report_verdict(qz::host::kHostBadInput, true);
    return qz::host::kHostBadInput;
  }
  qz::host::report_verdict(status, true);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  fill_standard_descriptors();
  // The process started supervises the one that runs the scenario, and
  // ends as its verdict says (or says that it gave none).
  // It has nothing to flush or destroy: it ends at once, as the runner's
  // libraries' destructors would cost it as long again.
  if (const int status = qz::host::start_supervised(); status >= 0) ::_exit(status);
  qz::host::install_process_ends();
  const int status = run_host(argc, argv);
  qz::host::report_verdict(status, false);
  return status;
}
