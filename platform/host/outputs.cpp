// The outputs of a qzhost run (outputs.h), writing and putting them: the
// stream buffer over a descriptor, the opening of each output (a stream of
// the host's own, a FIFO or device, a work file or a file written in
// place), the streams that take their bytes, and their putting in place
// at the end, each on its own. What each output is, and the checks of the
// command line, are output_names.cpp.
//
// Workload: three outputs per run, each written once.
#include "outputs.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>

#include "host.h"
#include "end_signals.h"
#include "work_files.h"

namespace qz::host {

bool FdBuf::close() {
  if (fd_ < 0) return !failed_;
  flush_buffer();
  if (::close(fd_) != 0 && !failed_) {
    failed_ = true;
    error_ = errno;
  }
  fd_ = -1;
  return !failed_;
}

void FdBuf::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

int FdBuf::overflow(int c) {
  if (!flush_buffer()) return traits_type::eof();
  if (c != traits_type::eof()) {
    *pptr() = static_cast<char>(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

bool FdBuf::wait_for_room() {
  for (;;) {
    const bool stop = stop_ != nullptr && *stop_ != 0;
    std::array<pollfd, 2> p{pollfd{fd_, POLLOUT, 0}, pollfd{wake_, POLLIN, 0}};
    const int n = ::poll(p.data(), wake_ >= 0 ? 2 : 1, stop ? 0 : -1);
    if (n < 0 && errno != EINTR) return true;  // the write says what is wrong
    // Room, or an end the write reports (no reader, an error).
    if (n > 0 && p[0].revents != 0) return true;
    if (stop) return false;
  }
}

bool FdBuf::flush_buffer() {
  const char* p = pbase();
  std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  while (left > 0 && !failed_) {
    // A stream is written as room comes: no more than a pipe takes whole
    // once poll found room, so that the write itself does not wait.
    if (waits_ && !wait_for_room()) {
      failed_ = true;
      error_ = EINTR;
      gave_way_to_ = static_cast<int>(*stop_);
      break;
    }
    const ssize_t n = ::write(fd_, p, waits_ ? std::min<std::size_t>(left, PIPE_BUF) : left);
    if (n < 0 && (errno == EINTR || (waits_ && errno == EAGAIN))) continue;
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

namespace {

namespace fs = std::filesystem;

// True when `range` holds `value`.
template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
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

// Opens the anonymous file that gathers an output until the run is over,
// with a second descriptor of it in out.scratch to copy it from at the
// end; the descriptor to write, or -1 when there is no room (said).
int open_gathering(Output& out) {
  const int fd = anonymous_file(out.scratch_folder);
  if (fd < 0 || (out.scratch = ::fcntl(fd, F_DUPFD_CLOEXEC, 3)) < 0) {
    std::cerr << "qzhost: cannot write " << out.path << ": no room for its output meanwhile: "
              << std::strerror(errno) << "\n";
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Opens an output that is a stream of the host's own: where its
// descriptor is a regular file, a scratch file gathers what is written
// until the end (replace_outputs); otherwise the bytes go to (a copy of)
// the descriptor as they come. An output that shares an earlier one's
// descriptor writes that one's stream.
bool open_stream(Output& out) {
  if (out.shares >= 0) return true;
  struct stat st {};
  int fd = -1;
  if (::fstat(out.stream, &st) == 0 && S_ISREG(st.st_mode)) {
    if ((fd = open_gathering(out)) < 0) return false;
    out.gathered = true;
  } else {
    fd = ::fcntl(out.stream, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
      std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(errno) << "\n";
      return false;
    }
  }
  out.buf = std::make_unique<FdBuf>(fd, !out.gathered);
  out.out = std::make_unique<std::ostream>(out.buf.get());
  return true;
}

// Writes the whole of `from` (a scratch file) to the descriptor `to` at
// its offset (at its end where it appends), counting in `written` the
// bytes that went in. False with errno set when a write failed (those
// before it stay written).
bool copy_to_descriptor(int from, int to, off_t& written) {
  written = 0;
  std::array<char, 1 << 16> buf{};
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    at += n;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = EIO;
        return false;
      }
      done += w;
      written += w;
    }
  }
}

// Opens one output. A stream of the host's own is taken as open_stream says; a FIFO or a device
// is opened in place without waiting for a reader (none: refused) and then
// written with blocking writes; a regular or a new file gets a work file
// beside it with the mode the file has (a new one: as the umask gives), or
// where none can be made, an existing file is opened in place and the
// output goes to an anonymous file until the end (write_in_place).
bool open_output(Output& out, const std::vector<std::pair<dev_t, ino_t>>& forbidden) {
  if (out.stream >= 0) return open_stream(out);
  struct stat st {};
  const bool exists = ::stat(out.path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    std::cerr << "qzhost: " << out.path << " is a folder; it is not written\n";
    return false;
  }
  int fd = -1;
  const bool stream = exists && !S_ISREG(st.st_mode);
  if (stream) {
    fd = ::open(out.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENXIO) {
        std::cerr << "qzhost: " << out.path << " has no reader; it is not written\n";
      } else {
        std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(errno) << "\n";
      }
      return false;
    }
    // The host's own report channel is no output.
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 &&
        std::ranges::any_of(forbidden, [&](const auto& f) { return f.first == opened.st_dev && f.second == opened.st_ino; })) {
      ::close(fd);
      std::cerr << "qzhost: " << out.path << " is the host's report channel; it is not written\n";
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
    fd = make_unnamed_work_file(out.slot, out.target.parent_path().string());
    if (fd < 0 && errno == EOPNOTSUPP) {
      std::string named;
      fd = make_work_file(out.slot, (out.target.parent_path() / ".qzhostXXXXXX").string(), named);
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
      if ((fd = open_gathering(out)) < 0) return false;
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
  out.buf = std::make_unique<FdBuf>(fd, stream);
  out.out = std::make_unique<std::ostream>(out.buf.get());
  return true;
}

// Closes the descriptors of an output written in place.
void close_place(Output& o) {
  if (o.place >= 0) ::close(o.place);
  if (o.scratch >= 0) ::close(o.scratch);
  o.place = o.scratch = -1;
}

// The message of a write to an output that failed: "-" is standard output.
// A write that gave way to an end signal names it as the reason; `part`,
// where given, says what of the output went in before the write failed.
void say_write_failed(const Output& o, int error, const char* part = nullptr) {
  std::cerr << "qzhost: writing " << (o.path == "-" ? std::string("standard output") : o.path) << " failed";
  if (const int signal = o.buf ? o.buf->gave_way_to() : 0; signal != 0) {
    std::cerr << ": its reader stalled, and the write gave way to signal " << signal << " (" << signal_name(signal)
              << ")\n";
    return;
  }
  // An output written in place is gathered elsewhere first: that is what
  // had no room.
  if (o.place >= 0) {
    std::cerr << (o.scratch_folder.empty() ? std::string(": its copy in memory until the end could not be written")
                                           : ": its copy in the temporary folder " + o.scratch_folder +
                                                 " until the end could not be written");
  }
  if (error != 0) std::cerr << ": " << std::strerror(error);
  if (part != nullptr) std::cerr << "; " << part;
  std::cerr << "\n";
}

}  // namespace

OutputSet::~OutputSet() {
  for (Output& o : outputs_) close_place(o);
}

bool OutputSet::open() {
  for (Output& o : outputs_) {
    if (o.path.empty()) continue;
    if (!open_output(o, forbidden_)) {
      discard();
      return false;
    }
  }
  return true;
}

void OutputSet::give_way(const volatile std::sig_atomic_t* stop, int wake) {
  for (Output& o : outputs_) {
    if (o.buf) o.buf->give_way(stop, wake);
  }
}

void OutputSet::let_go() {
  for (Output& o : outputs_) {
    if (o.buf) o.buf->abandon();
    o.out.reset();
    o.buf.reset();
    for (int* fd : {&o.place, &o.scratch}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    o.work = false;
    o.gathered = false;
  }
  forget_work_files();
}

std::ostream* OutputSet::stream(std::size_t slot) {
  if (slot >= outputs_.size()) return nullptr;
  const Output& o = outputs_[slot];
  if (o.shares >= 0) return outputs_[static_cast<std::size_t>(o.shares)].out.get();
  return o.out.get();
}

void OutputSet::write(std::size_t slot, std::span<const char> bytes) {
  if (std::ostream* s = stream(slot)) s->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void OutputSet::flush() {
  for (Output& o : outputs_) {
    if (o.out) o.out->flush();
  }
}

void OutputSet::keep(std::size_t slot) {
  // A stream shared with another output is written whole.
  if (slot < outputs_.size() && outputs_[slot].shares < 0) outputs_[slot].keep = true;
}

int OutputSet::finish() {
  std::vector<const Output*> failed;
  close_outputs(failed);
  return replace_outputs(std::move(failed)) ? kHostOk : kHostBadInput;
}

void OutputSet::discard() {
  for (Output& o : outputs_) {
    if (o.buf) o.buf->close();
    close_place(o);
  }
  discard_work_files();
  for (Output& o : outputs_) o.work = false;
}

void OutputSet::close_outputs(std::vector<const Output*>& failed) {
  for (Output& o : outputs_) {
    if (!o.out) continue;
    o.out->flush();
    const bool closed = o.buf->close();
    if (closed && *o.out) continue;
    say_write_failed(o, o.buf->error());
    failed.push_back(&o);
    // What it took is not put: its earlier file stays.
    close_place(o);
    if (o.work) discard_work_file(o.slot);
    o.work = false;
    o.gathered = false;
  }
}

// Puts each output in place but those of `failed` (not written whole): its
// work file renamed over its file, a file written in place, a gathered
// stream written to its descriptor (not the one whose writer crashed,
// whose earlier file stays); a stream written as the run went is put
// already. When one fails, the others are still put in place and the
// message says which were. False then.
bool OutputSet::replace_outputs(std::vector<const Output*> failed) {
  const EndSignalsHeld held;
  std::vector<const Output*> replaced;
  std::vector<const Output*> part;  // gathered streams of which only a part went in
  bool cut = false;  // an output written in place may be cut short
  for (Output& o : outputs_) {
    if (o.path.empty() || o.shares >= 0 || contains(failed, &o)) continue;
    if (o.stream >= 0 && !o.gathered) {
      // A stream written as the run went: it holds the whole output.
      if (!o.keep) replaced.push_back(&o);
      continue;
    }
    if (o.gathered) {
      if (o.keep) {
        // Its writer crashed: nothing of it is written.
      } else if (off_t written = 0; copy_to_descriptor(o.scratch, o.stream, written)) {
        replaced.push_back(&o);
      } else if (const int error = errno; written > 0) {
        // A file size limit or a full disk met midway: what went in stays
        // (nothing can take back an append), and is said as it is.
        const int flags = ::fcntl(o.stream, F_GETFL);
        say_write_failed(o, error,
                         flags >= 0 && (flags & O_APPEND) != 0 ? "part of it was appended" : "part of it was written");
        part.push_back(&o);
      } else {
        say_write_failed(o, error);
        failed.push_back(&o);
      }
      close_place(o);
      continue;
    }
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
      discard_work_file(o.slot);
    } else if (replace_with_work_file(o.slot, o.target.string())) {
      replaced.push_back(&o);
    } else {
      std::cerr << "qzhost: cannot replace " << o.path << ": " << std::strerror(errno) << "\n";
      discard_work_file(o.slot);
      failed.push_back(&o);
    }
    o.work = false;
  }
  if (failed.empty() && part.empty()) return true;
  // An output on another's stream went as that one did.
  for (const Output& o : outputs_) {
    if (o.path.empty() || o.shares < 0) continue;
    const Output* with = &outputs_[static_cast<std::size_t>(o.shares)];
    (contains(failed, with) ? failed : contains(part, with) ? part : replaced).push_back(&o);
  }
  for (auto* list : {&replaced, &failed, &part}) std::ranges::sort(*list, {}, &Output::slot);
  std::cerr << "qzhost: ";
  if (replaced.empty() && part.empty()) {
    std::cerr << (cut ? "no output file was replaced whole\n" : "no output file was replaced\n");
    return false;
  }
  // The lists that hold any: "replaced: ...; not replaced: ...; cut short: ...".
  const char* between = "";
  for (const auto& [words, list] : {std::pair{"replaced:", &replaced}, std::pair{"not replaced:", &failed},
                                    std::pair{"cut short:", &part}}) {
    if (list->empty()) continue;
    std::cerr << between << words;
    for (const Output* o : *list) std::cerr << " " << o->option << " " << o->path;
    between = "; ";
  }
  std::cerr << "\n";
  return false;
}

}  // namespace qz::host
