// The runner's side of the report channel (records in report_records.h):
// the one place where the process that runs the scenario speaks to its
// supervisor. The runner holds no output: each output's bytes go out as
// records through an OutputChannelBuf (the supervisor opened the outputs
// before it made the runner), and the ends of the runner (process_ends.h)
// send their verdict or signal here.
//
// Before each write the channel is checked: a call from a process other
// than the runner (a child a called function forked) sends nothing; a
// descriptor that no longer holds the channel made for the run (a called
// function closed it and opened a file that took its number) is never
// written: the runner says so and ends at once with 1; a supervisor that
// is gone (the runner is its child no longer, or the channel has no
// reader) ends the runner at once, silently and without writing anything.
// The channel's descriptor lies far above those a library opens first.
// No record is dropped: a full channel is waited for, whatever mode a
// called function gave the descriptor (O_NONBLOCK), and a record that
// cannot go whole ends the runner at once without a verdict (said, 1).
//
// The runner also holds the run's end claim (report_records.h), which it
// shares with its supervisor.
//
// Workload: one channel per run; a record per 4 KiB of output.
#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>

#include "report_records.h"

namespace qz::host {

// Takes over the runner's end of the channel right after the fork:
// `reports`, moved to a high descriptor, the run's `key`, the
// supervisor's process id and the run's end claim `claim` (memory shared
// with the supervisor).
void open_runner_channel(int reports, std::uint64_t key, pid_t supervisor, std::atomic<std::uint32_t>* claim) noexcept;

// Claims the run's end on the word shared with the supervisor
// (claim_run_end of report_records.h); the claim that stands. Without a
// channel, `claim`. Safe in a signal handler.
std::uint32_t claim_run_end(std::uint32_t claim) noexcept;

// The end signal the supervisor passed on before the verdict (its claim of
// the run's end), 0 none. Safe in a signal handler.
int passed_on_signal() noexcept;

// Sends one record (payload at most kMaxRecordPayload bytes; `flags` as
// RecordHead::flags says) as above. Safe in a signal handler. Nothing is
// sent outside the runner or without a channel.
void send_record(RecordKind kind, std::size_t slot, int value, std::span<const unsigned char> payload = {},
                 std::uint16_t flags = 0) noexcept;

// Ends the runner at once, silently, when its supervisor is gone (it is no
// longer the supervisor's child), and arms again the death signal that
// ends it with the supervisor (a called function may have cleared it).
// Nothing without a channel.
void check_supervisor() noexcept;

// The stream buffer of one output in the runner: its bytes go to the
// supervisor as records of kMaxRecordPayload bytes at most.
class OutputChannelBuf : public std::streambuf {
 public:
  explicit OutputChannelBuf(std::size_t slot) : slot_(slot) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~OutputChannelBuf() override { send_buffered(); }
  OutputChannelBuf(const OutputChannelBuf&) = delete;
  OutputChannelBuf& operator=(const OutputChannelBuf&) = delete;

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  void send_buffered();

  std::size_t slot_;  // the output's slot
  std::array<char, kMaxRecordPayload> buffer_{};
};

}  // namespace qz::host
