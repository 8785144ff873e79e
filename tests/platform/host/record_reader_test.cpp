// The supervisor's reader of the report channel
// (platform/host/record_reader.h) as one table: records of the run's key
// taken whole, split across reads at any byte, damaged (another key, a
// checksum that fails, a length over a record's room, a kind or place no
// runner sends) or cut short at the channel's end, each with what the
// outputs got and what was heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/record_reader.h"
#include "host/report_records.h"

namespace {

using qz::host::RecordHead;
using qz::host::RecordKind;

constexpr std::uint64_t kKey = 0x5eed'1234'abcd'0042ULL;

// One record as the runner frames it (runner_channel.cpp), with `key`.
std::string record(RecordKind kind, std::uint8_t slot, int value, const std::string& payload = "",
                   std::uint64_t key = kKey, std::uint16_t flags = 0) {
  RecordHead head;
  head.key = key;
  head.kind = static_cast<std::uint8_t>(kind);
  head.slot = slot;
  head.value = value;
  head.flags = flags;
  head.length = static_cast<std::uint16_t>(payload.size());
  head.checksum = qz::host::record_checksum(
      head, {reinterpret_cast<const unsigned char*>(payload.data()), payload.size()});
  std::string bytes(sizeof head, '\0');
  std::memcpy(bytes.data(), &head, sizeof head);
  return bytes + payload;
}

std::string output(std::uint8_t slot, const std::string& bytes) { return record(RecordKind::output, slot, 0, bytes); }
std::string verdict(int status, bool written) {
  return record(RecordKind::verdict, 0, status, "", kKey, written ? qz::host::kVerdictWritten : 0);
}

// A record whose payload byte was changed after its checksum was made.
std::string flipped(std::string r) {
  r.back() ^= 1;
  return r;
}

// A record whose head says more bytes follow than a record may hold.
std::string overlong() {
  std::string r = output(0, "x");
  RecordHead head;
  std::memcpy(&head, r.data(), sizeof head);
  head.length = static_cast<std::uint16_t>(qz::host::kMaxRecordPayload + 1);
  std::memcpy(r.data(), &head, sizeof head);
  return r;
}

// The outputs as a test sees them: slots 0 and 2 are named, 1 is not; each
// call is logged.
class LoggingSink final : public qz::host::RecordSink {
 public:
  bool named(std::size_t slot) const override { return slot != 1; }
  void write(std::size_t slot, std::span<const char> bytes) override {
    log += "write " + std::to_string(slot) + " " + std::string(bytes.data(), bytes.size()) + "|";
  }
  void keep(std::size_t slot) override { log += "keep " + std::to_string(slot) + "|"; }
  void flush() override { log += "flush|"; }
  std::string log;
};

struct Case {
  const char* what;
  std::string bytes;  // what the channel brings
  std::string log;    // what the outputs got
  bool damaged = false;
  std::optional<int> verdict = std::nullopt;
  bool written = false;
  int signal = 0;
  int late_signal = 0;
  std::optional<int> ending = std::nullopt;
};

TEST(RecordReader, TakesWholeRecordsInAnyPiecesAndTrustsNothingAfterDamage) {
  const std::string run = output(0, "call 1 toy\n") + output(2, "<svg/>") + output(0, "  passed\n") +
                          verdict(0, true) + record(RecordKind::ending, 0, 0);
  const std::string passed_log = "write 0 call 1 toy\n|write 2 <svg/>|write 0   passed\n|flush|";
  const Case cases[] = {
      {"a whole run", run, passed_log, false, 0, true, 0, 0, 0},
      {"an empty payload", output(0, "") + verdict(1, true), "write 0 |flush|", false, 1, true},
      {"a writer that crashed", output(2, "<sv") + record(RecordKind::keep, 2, 0) + verdict(1, true),
       "write 2 <sv|keep 2|flush|", false, 1, true},
      {"a verdict that writes nothing", verdict(2, false), "", false, 2, false},
      {"an end signal the runner said", output(0, "a") + record(RecordKind::signal, 0, 15), "write 0 a|", false,
       std::nullopt, false, 15},
      {"an end signal after the verdict", verdict(0, true) + record(RecordKind::signal, 0, 9), "flush|", false, 0,
       true, 0, 9},
      {"a record of another key", output(0, "a") + record(RecordKind::output, 0, 0, "b", kKey ^ 1) + verdict(0, true),
       "write 0 a|", true},
      {"a checksum that fails", output(0, "a") + flipped(output(0, "b")) + verdict(0, true), "write 0 a|", true},
      {"a length over a record's room", overlong() + verdict(0, true), "", true},
      {"a record cut short at the channel's end", output(0, "a") + output(0, "bcd").substr(0, 26), "write 0 a|", true},
      {"a head cut short at the channel's end", output(0, "a") + verdict(0, true).substr(0, 10), "write 0 a|", true},
      {"bytes for an output not named", output(1, "a") + verdict(0, true), "", true},
      {"an output after the verdict", verdict(0, true) + output(0, "a"), "flush|", true, 0, true},
      {"a keep after the verdict", verdict(1, true) + record(RecordKind::keep, 0, 0), "flush|", true, 1, true},
      {"a second verdict", verdict(0, true) + verdict(1, true), "flush|", true, 0, true},
      {"a verdict with no such flag", record(RecordKind::verdict, 0, 0, "", kKey, 2), "", true},
      {"a verdict of an output", record(RecordKind::verdict, 1, 0, "", kKey, qz::host::kVerdictWritten), "", true},
      {"a flag on an output's bytes", output(0, "a") + record(RecordKind::output, 0, 0, "b", kKey, 1) + verdict(0, true),
       "write 0 a|", true},
      {"an ending before the verdict", record(RecordKind::ending, 0, 0) + verdict(0, true), "", true},
      {"a second ending", verdict(0, true) + record(RecordKind::ending, 0, 0) + record(RecordKind::ending, 0, 0),
       "flush|", true, 0, true, 0, 0, 0},
      {"a second late signal", verdict(0, true) + record(RecordKind::signal, 0, 9) + record(RecordKind::signal, 0, 15),
       "flush|", true, 0, true, 0, 9},
      {"a kind no runner sends", record(static_cast<RecordKind>('Z'), 0, 0) + verdict(0, true), "", true},
      {"an output slot past the outputs", output(3, "a") + verdict(0, true), "", true},
  };
  // Each channel in one read, byte by byte, and in pieces that cut heads
  // and payloads at other places.
  for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{25}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      LoggingSink sink;
      qz::host::RecordReader reader(kKey, sink);
      const std::size_t step = piece == 0 ? c.bytes.size() : piece;
      for (std::size_t at = 0; at < c.bytes.size(); at += step) {
        reader.take(std::span<const char>(c.bytes).subspan(at, std::min(step, c.bytes.size() - at)));
      }
      reader.end();
      EXPECT_EQ(sink.log, c.log);
      const qz::host::Heard& h = reader.heard();
      EXPECT_EQ(h.damaged, c.damaged);
      EXPECT_EQ(h.verdict, c.verdict);
      EXPECT_EQ(h.written, c.written);
      EXPECT_EQ(h.signal, c.signal);
      EXPECT_EQ(h.late_signal, c.late_signal);
      EXPECT_EQ(h.ending, c.ending);
    }
  }
}

}  // namespace
