// The supervisor's reader of the report channel (supervisor.h): the
// records the runner sends (report_records.h), taken in whatever pieces
// the channel brings them, each checked (the run's key, its length and
// checksum, its place among the others) and acted on at once: an output's
// bytes and the keeping of one whose writer crashed go to a RecordSink,
// the verdict, the end signals and the ending the runner reported to
// Heard (end_decision.h). Bytes that are no record of the run mark the
// reports damaged, and nothing after them is acted on.
//
// Workload: one reader a run; a record per 4 KiB of output and a few more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "end_decision.h"
#include "report_records.h"

namespace qz::host {

// What the records of a run act on: its outputs (the supervisor's, or a
// test's own).
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // True when the output of `slot` (0 transcript, 1 dump, 2 picture) is
  // written; bytes for one that is not are damage.
  virtual bool named(std::size_t slot) const = 0;
  // The next bytes of the output of `slot`.
  virtual void write(std::size_t slot, std::span<const char> bytes) = 0;
  // The writer of the output of `slot` crashed: it keeps its earlier file.
  virtual void keep(std::size_t slot) = 0;
  // A verdict that writes the outputs came: what they hold goes to their
  // files while the runner ends.
  virtual void flush() = 0;
};

class RecordReader {
 public:
  // `key`: the run's key, in every record; `sink`: what the records act on
  // (it outlives the reader).
  RecordReader(std::uint64_t key, RecordSink& sink) : key_(key), sink_(sink) {}

  // Takes the next bytes of the channel: every record they complete is
  // checked and acted on in order; a part record waits for the rest. Once
  // the reports are damaged, nothing more is read.
  void take(std::span<const char> bytes);
  // The channel brought its end: a part record left over is damage.
  void end();

  // What was heard so far.
  const Heard& heard() const { return heard_; }

 private:
  void damage();
  void act(const RecordHead& head, std::span<const char> payload);

  std::uint64_t key_;
  RecordSink& sink_;
  Heard heard_;
  std::string pending_;  // the bytes of a record not whole yet
};

}  // namespace qz::host
