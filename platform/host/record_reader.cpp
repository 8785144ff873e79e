// The reader of the report channel (record_reader.h).
//
// Workload: one reader a run; a record per 4 KiB of output and a few more.
#include "record_reader.h"

#include <cstring>

namespace qz::host {

void RecordReader::take(std::span<const char> bytes) {
  if (heard_.damaged) return;
  pending_.append(bytes.data(), bytes.size());
  std::size_t at = 0;
  while (!heard_.damaged && pending_.size() - at >= sizeof(RecordHead)) {
    RecordHead head;
    std::memcpy(&head, pending_.data() + at, sizeof head);
    if (head.key != key_ || head.length > kMaxRecordPayload || head.reserved != 0 ||
        (head.flags != 0 && head.kind != static_cast<std::uint8_t>(RecordKind::verdict))) {
      damage();
      return;
    }
    if (pending_.size() - at < sizeof head + head.length) break;
    const auto* payload = reinterpret_cast<const unsigned char*>(pending_.data() + at + sizeof head);
    if (record_checksum(head, {payload, head.length}) != head.checksum) {
      damage();
      return;
    }
    act(head, {reinterpret_cast<const char*>(payload), head.length});
    at += sizeof head + head.length;
  }
  pending_.erase(0, at);
}

void RecordReader::end() {
  if (!pending_.empty()) damage();
}

void RecordReader::damage() {
  heard_.damaged = true;
  pending_.clear();
}

void RecordReader::act(const RecordHead& head, std::span<const char> payload) {
  const auto kind = static_cast<RecordKind>(head.kind);
  const bool slot_ok = head.slot < kOutputSlots;
  switch (kind) {
    case RecordKind::output:
      if (heard_.verdict || !slot_ok || !sink_.named(head.slot)) return damage();
      sink_.write(head.slot, payload);
      return;
    case RecordKind::keep:
      if (heard_.verdict || !slot_ok) return damage();
      sink_.keep(head.slot);
      return;
    case RecordKind::signal:
      // Said before the verdict, it ends the run; after it, it is one the
      // runner said after the run was over.
      if (!heard_.verdict) {
        heard_.signal = head.value;
      } else if (heard_.late_signal == 0) {
        heard_.late_signal = head.value;
      } else {
        damage();
      }
      return;
    case RecordKind::verdict:
      if (heard_.verdict || head.slot != 0 || head.flags > kVerdictWritten) return damage();
      heard_.verdict = head.value;
      heard_.written = head.flags == kVerdictWritten;
      // What the outputs hold goes to their files while the runner ends.
      if (heard_.written) sink_.flush();
      return;
    case RecordKind::ending:
      if (!heard_.verdict || heard_.ending) return damage();
      heard_.ending = head.value;
      return;
  }
  damage();
}

}  // namespace qz::host
