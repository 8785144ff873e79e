// The runner's side of the report channel (runner_channel.h): the checks
// before each write, the records sent and the stream buffer of each
// output.
//
// Workload: a record per 4 KiB of output and a few more per run.
#include "runner_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "coverage.h"
#include "host.h"
#include "process_ends.h"

namespace qz::host {
namespace {

// One end of the channel as the runner took it over.
struct ChannelEnd {
  int fd = -1;
  dev_t dev = 0;  // the pipe it was made as
  ino_t ino = 0;
};

ChannelEnd g_reports;
std::uint64_t g_key = 0;
pid_t g_supervisor = 0;
std::atomic<std::uint32_t>* g_claim = nullptr;  // the run's end claim, shared with the supervisor

// A descriptor at least this high, where the host's own file opening and
// a called function's first ones never come.
int high_descriptor(int fd) noexcept {
  rlimit limit{};
  int lowest = 64;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 1024 + 16) lowest = 1000;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, lowest);
  if (moved < 0) return fd;
  ::close(fd);
  return moved;
}

ChannelEnd take_end(int fd) noexcept {
  ChannelEnd end;
  end.fd = high_descriptor(fd);
  struct stat st {};
  if (::fstat(end.fd, &st) == 0) {
    end.dev = st.st_dev;
    end.ino = st.st_ino;
  }
  return end;
}

// The runner's supervisor is gone: nothing it did can be told, and nothing
// is written.
[[noreturn]] void supervisor_gone() noexcept {
  flush_coverage();
  ::_exit(kHostRunFailed);
}

// Ends the runner when `end` no longer holds the channel made for the run.
void check_end(const ChannelEnd& end) noexcept {
  if (::getppid() != g_supervisor) supervisor_gone();
  struct stat st {};
  if (::fstat(end.fd, &st) == 0 && st.st_dev == end.dev && st.st_ino == end.ino) return;
  SignalText t;
  t.add("qzhost: a called function closed the host's report channel (descriptor ")
      .add_number(end.fd)
      .add("); the run ends without a verdict, and no output file is replaced\n");
  t.write_out();
  flush_coverage();
  ::_exit(kHostRunFailed);
}

// A record that could not go whole (`error`: why): the supervisor would
// read a run with a part missing, so the run ends here, without a verdict.
[[noreturn]] void record_not_sent(int error) noexcept {
  SignalText t;
  t.add("qzhost: a report of the run could not be sent whole (").add(strerrordesc_np(error));
  t.add("); the run ends without a verdict, and no output file is replaced\n");
  t.write_out();
  flush_coverage();
  ::_exit(kHostRunFailed);
}

}  // namespace

void open_runner_channel(int reports, std::uint64_t key, pid_t supervisor, std::atomic<std::uint32_t>* claim) noexcept {
  g_key = key;
  g_supervisor = supervisor;
  g_claim = claim;
  g_reports = take_end(reports);
}

std::uint32_t claim_run_end(std::uint32_t claim) noexcept {
  return g_claim != nullptr ? claim_run_end(*g_claim, claim) : claim;
}

int passed_on_signal() noexcept {
  if (g_claim == nullptr) return 0;
  const std::uint32_t claim = g_claim->load();
  return claim >= kClaimSignal ? static_cast<int>(claim - kClaimSignal) : 0;
}

void send_record(RecordKind kind, std::size_t slot, int value, std::span<const unsigned char> payload,
                 std::uint16_t flags) noexcept {
  if (g_reports.fd < 0 || !is_runner()) return;
  if (payload.size() > kMaxRecordPayload) payload = payload.first(kMaxRecordPayload);
  check_end(g_reports);
  std::array<unsigned char, kMaxRecordBytes> buf{};
  RecordHead head;
  head.key = g_key;
  head.kind = static_cast<std::uint8_t>(kind);
  head.slot = static_cast<std::uint8_t>(slot);
  head.value = value;
  head.flags = flags;
  head.length = static_cast<std::uint16_t>(payload.size());
  head.checksum = record_checksum(head, payload);
  std::memcpy(buf.data(), &head, sizeof head);
  if (!payload.empty()) std::memcpy(buf.data() + sizeof head, payload.data(), payload.size());
  const std::size_t n = sizeof head + payload.size();
  for (;;) {
    const ssize_t w = ::write(g_reports.fd, buf.data(), n);
    if (w == static_cast<ssize_t>(n)) return;
    // A write of at most PIPE_BUF bytes to a pipe goes whole or not at all.
    if (w >= 0) record_not_sent(EIO);
    if (errno == EINTR) continue;
    // No reader: the supervisor is gone.
    if (errno == EPIPE) supervisor_gone();
    if (errno == EAGAIN) {
      // A called function made the channel non-blocking: the record waits
      // for room as a blocking write would.
      pollfd p{g_reports.fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) record_not_sent(errno);
      continue;
    }
    const int error = errno;
    check_end(g_reports);
    record_not_sent(error);
  }
}

void check_supervisor() noexcept {
  if (g_reports.fd < 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != g_supervisor) supervisor_gone();
}

int OutputChannelBuf::overflow(int c) {
  send_buffered();
  if (c != traits_type::eof()) {
    *pptr() = static_cast<char>(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int OutputChannelBuf::sync() {
  send_buffered();
  return 0;
}

void OutputChannelBuf::send_buffered() {
  const auto n = static_cast<std::size_t>(pptr() - pbase());
  if (n != 0) {
    send_record(RecordKind::output, slot_, 0,
                std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(pbase()), n));
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

}  // namespace qz::host
