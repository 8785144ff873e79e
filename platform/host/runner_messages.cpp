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

// The host's copy of the pipe and the pipe's file; -1 none (yet).
volatile int g_copy = -1;
dev_t g_dev = 0;
ino_t g_ino = 0;

// A copy of `fd` at least this high, where the host's own file opening
// and a called function's first ones never come; -1 when none could be
// made. Safe in a signal handler.
int high_copy(int fd) noexcept {
  rlimit limit{};
  int lowest = 64;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 1024 + 16) lowest = 1000;
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, lowest);
  return copy >= 0 ? copy : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

// True when `fd` holds the pipe.
bool holds_pipe(int fd) noexcept {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == g_dev && st.st_ino == g_ino;
}

// The descriptor to write: the host's copy while it holds the pipe, a new
// copy of descriptor 2 where that holds it, else descriptor 2.
int target() noexcept {
  if (g_copy < 0) return 2;
  if (holds_pipe(g_copy)) return g_copy;
  // The number is no longer the host's (a called function closed it, and
  // may have opened a file of its own there): it is left alone.
  g_copy = holds_pipe(2) ? high_copy(2) : -1;
  return g_copy >= 0 ? g_copy : 2;
}

// The stream buffer of std::cerr in the runner: what a message writes is
// buffered until std::cerr flushes (after every insertion: it is unit
// buffered), then written by write_runner_message.
class MessageBuf final : public std::streambuf {
 public:
  MessageBuf() {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    previous_ = std::cerr.rdbuf(this);
  }
  MessageBuf(const MessageBuf&) = delete;
  MessageBuf& operator=(const MessageBuf&) = delete;
  ~MessageBuf() override {
    sync();
    if (std::cerr.rdbuf() == this) std::cerr.rdbuf(previous_);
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
    const bool whole = write_runner_message({pbase(), static_cast<std::size_t>(pptr() - pbase())});
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return whole ? 0 : -1;
  }

 private:
  std::streambuf* previous_ = nullptr;  // what std::cerr wrote before
  std::array<char, 1024> buffer_{};
};

// The runner's buffer: destroyed with the process's static objects.
std::optional<MessageBuf> g_messages;

}  // namespace

void route_runner_messages() {
  struct stat st {};
  if (g_messages || ::fstat(2, &st) != 0) return;
  std::cerr.flush();
  g_dev = st.st_dev;
  g_ino = st.st_ino;
  g_copy = high_copy(2);
  g_messages.emplace();
}

bool write_runner_message(std::span<const char> bytes) noexcept {
  const int saved = errno;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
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
      // Made non-blocking by a called function: wait as a blocking write
      // would.
      pollfd room{fd, POLLOUT, 0};
      if (::poll(&room, 1, -1) < 0 && errno != EINTR) break;
      continue;
    }
    break;
  }
  errno = saved;
  return left == 0;
}

}  // namespace qz::host
