// The records of the report channel from the runner (the process that
// runs the scenario) to its supervisor (the process the user started):
// each output's bytes, an output whose writer crashed, the end signal that ends the runner, the verdict and the
// runner's exit after it. Each record is one write of at most PIPE_BUF
// bytes (so that it arrives whole and no other writer's bytes can come
// inside it): a head with its kind, slot, value and payload length, the
// run's key (random, made by the supervisor for this run alone) and a
// checksum of the head and the payload, then the payload. Stray bytes on
// the channel (a called function's write to a descriptor it does not own,
// a copy of the host that goes on in a child) fail the key or the
// checksum, and the supervisor then trusts nothing of the run. The key
// guards against such careless writes, not against code that reads the
// runner's memory to forge a record.
//
// Besides the channel, the two processes share one word of memory, the
// run's end claim: the runner claims it for its verdict, the supervisor
// for an end signal it passes on, and whichever comes first decides how
// the run ends (claim_run_end).
//
// Workload: a few records per run, and one per 4 KiB of output.
#pragma once

#include <limits.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qz::host {

enum class RecordKind : std::uint8_t {
  output = 'D',   // bytes of the output in `slot` (the payload)
  keep = 'K',     // the writer of the output in `slot` crashed: its earlier file stays
  signal = 'S',   // `value`: the end signal that ends the runner (said by it), before the verdict
  verdict = 'V',  // `value`: the run's status; `flags` kVerdictWritten: its outputs are to be put in place
  ending = 'E',   // `value`: the status the runner's exit() began with after the verdict
};

struct RecordHead {
  std::uint64_t key = 0;       // the run's key
  std::uint32_t checksum = 0;  // record_checksum of the head (this field 0) and the payload
  std::uint16_t length = 0;    // payload bytes that follow
  std::uint8_t kind = 0;       // a RecordKind
  std::uint8_t slot = 0;       // the output (0 transcript, 1 dump, 2 picture); 0 for a record of none
  std::int32_t value = 0;      // as the kind says
  std::uint16_t flags = 0;     // a verdict's kVerdictWritten; 0 for every other record
  std::uint16_t reserved = 0;  // 0
};
static_assert(sizeof(RecordHead) == 24);

inline constexpr std::size_t kMaxRecordBytes = PIPE_BUF;
inline constexpr std::size_t kMaxRecordPayload = kMaxRecordBytes - sizeof(RecordHead);
inline constexpr std::size_t kOutputSlots = 3;

// RecordHead::flags of a verdict whose outputs are to be put in place.
inline constexpr std::uint16_t kVerdictWritten = 1;

// FNV-1a over the head (its checksum field taken as 0) and the payload.
// Safe in a signal handler.
inline std::uint32_t record_checksum(const RecordHead& head, std::span<const unsigned char> payload) noexcept {
  RecordHead h = head;
  h.checksum = 0;
  std::uint32_t sum = 2166136261U;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&h);
  for (std::size_t k = 0; k < sizeof h; ++k) sum = (sum ^ bytes[k]) * 16777619U;
  for (unsigned char b : payload) sum = (sum ^ b) * 16777619U;
  return sum;
}

// The run's end claim: open, the verdict's, or an end signal's
// (kClaimSignal + the signal).
inline constexpr std::uint32_t kClaimOpen = 0;
inline constexpr std::uint32_t kClaimVerdict = 1;
inline constexpr std::uint32_t kClaimSignal = 0x100;
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the claim is shared by two processes");

// Claims the run's end for `claim` unless it is claimed already. Result:
// the claim that stands (`claim` when this one won). Safe in a signal
// handler.
inline std::uint32_t claim_run_end(std::atomic<std::uint32_t>& word, std::uint32_t claim) noexcept {
  std::uint32_t expected = kClaimOpen;
  if (word.compare_exchange_strong(expected, claim)) return claim;
  return expected;
}

}  // namespace qz::host
