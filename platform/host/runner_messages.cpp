// The runner's own messages through a descriptor of the host's own
// (runner_messages.h).
//
// Workload: one stream per runner; a few messages per run.
#include "runner_messages.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>
#include <optional>
#include <streambuf>

namespace qz::host {
namespace {

// A copy of `fd` at least this high, where the host's own file opening
// and a called function's first ones never come; -1 when none could be
// made.
int high_copy(int fd) noexcept {
  rlimit limit{};
  int lowest = 64;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 1024 + 16) lowest = 1000;
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, lowest);
  return copy >= 0 ? copy : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

// True when `fd` holds the file `dev`, `ino`.
bool holds(int fd, dev_t dev, ino_t ino) noexcept {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

// The stream buffer of the runner's messages: what a message writes is
// buffered until std::cerr flushes (after every insertion: it is unit
// buffered), then written as runner_messages.h says.
class MessageBuf final : public std::streambuf {
 public:
  // `fd`: the host's copy of the pipe, whose file is `dev`, `ino`.
  MessageBuf(int fd, dev_t dev, ino_t ino) : fd_(fd), dev_(dev), ino_(ino) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    previous_ = std::cerr.rdbuf(this);
  }
  MessageBuf(const MessageBuf&) = delete;
  MessageBuf& operator=(const MessageBuf&) = delete;
  ~MessageBuf() override {
    sync();
    if (std::cerr.rdbuf() == this) std::cerr.rdbuf(previous_);
    if (fd_ >= 0) ::close(fd_);
  }

 protected:
  int overflow(int c) override {
    if (sync() != 0) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const bool whole = write_out(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return whole ? 0 : -1;
  }

 private:
  // The descriptor to write: the host's copy while it holds the pipe, a
  // new copy of descriptor 2 where that holds it, else descriptor 2.
  int target() noexcept {
    if (holds(fd_, dev_, ino_)) return fd_;
    // The number is no longer the host's: it is not closed again.
    fd_ = -1;
    if (holds(2, dev_, ino_)) fd_ = high_copy(2);
    return fd_ >= 0 ? fd_ : 2;
  }

  bool write_out(const char* p, std::size_t left) noexcept {
    while (left > 0) {
      const int fd = target();
      const ssize_t n = ::write(fd, p, std::min<std::size_t>(left, PIPE_BUF));
      if (n > 0) {
        p += n;
        left -= static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        // Made non-blocking by a called function: wait as a blocking
        // write would.
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, -1) < 0 && errno != EINTR) return false;
        continue;
      }
      return false;
    }
    return true;
  }

  int fd_;
  dev_t dev_;
  ino_t ino_;
  std::streambuf* previous_ = nullptr;  // what std::cerr wrote before
  std::array<char, 1024> buffer_{};
};

// The runner's buffer: destroyed with the process's static objects.
std::optional<MessageBuf> g_messages;

}  // namespace

void route_runner_messages() {
  struct stat st {};
  if (g_messages || ::fstat(2, &st) != 0) return;
  const int fd = high_copy(2);
  if (fd < 0) return;
  std::cerr.flush();
  g_messages.emplace(fd, st.st_dev, st.st_ino);
}

}  // namespace qz::host
