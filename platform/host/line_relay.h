// The supervisor's relay of the runner's standard output and error
// (supervisor.h) to the user's streams, and those streams.
//
// What the runner writes to either pipe (a library's debugging lines, the
// runner's own messages) is passed on in whole lines, each ending with a
// line end:
// - a line is passed on once its line end came; one that grows past
//   64 KiB without one is passed on in pieces of 64 KiB, a line end added
//   after each, so that it becomes several lines;
// - a part line left when the pipe brings its end (the runner ended after
//   a printf without its line end) is passed on with a line end added.
// Where the user's stream a relay writes has the file of an output that is
// written as the run goes (same device and inode: `qzhost s.scn 2>&1 |
// tee ci.log`, a terminal that shows both), that output passes only whole
// lines too (SharedLines: its part line waits for its line end, up to
// 64 KiB), and a relayed line is written only while the output stands
// between two of its lines. While it stands inside one (a line of its own
// over 64 KiB), the relayed lines wait, in memory, until it ends that line
// or the outputs are finished.
//
// Workload: one relay for each of the runner's two pipes; lines of a few
// hundred bytes, now and then.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "outputs.h"
#include "record_reader.h"

namespace qz::host {

// The longest line a relay or a shared output holds whole: a longer one
// is passed on in pieces this long.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 16;

// A file by its device and inode.
struct FileId {
  bool known = false;  // false: the descriptor it was taken from was not open
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// The file of descriptor `fd`; not known when it is not open.
FileId descriptor_file(int fd);

// The outputs written as the run goes onto the file of a user's stream
// that a relay writes, each by its stream: their bytes go on up to their
// last line end, and a part line waits for its end (up to kLongestLine,
// then it goes on as it is), so that between two writes each stands
// between two of its lines unless a line of its own is longer.
class SharedLines {
 public:
  // Holds the lines of `stream` (an output's, on `file`) from now on.
  void add(std::ostream* stream, FileId file);
  // True when the lines of `stream` are held here.
  bool holds(const std::ostream* stream) const;
  // The next bytes of `stream` (one held here): what ends with their last
  // line end goes on, the rest waits.
  void write(std::ostream* stream, std::span<const char> bytes);
  // True when every output held here on `file` stands between two of its
  // lines; what their streams buffer is written out first, so that the
  // file holds every byte passed on. True where none is on `file`.
  bool between_lines(FileId file);
  // Passes on every part line that waits (the verdict, the run's end).
  void pass_all();

 private:
  // One output's stream.
  struct Held {
    std::ostream* stream = nullptr;
    FileId file;          // the file it writes
    std::string part;     // a part line, waiting for its end
    bool inside = false;  // what it passed on last ended inside a line
  };
  void pass(Held& h, std::size_t n);

  std::vector<Held> held_;
};

// The run's outputs as its records reach them, those on a relay's file
// through `shared`.
class OutputsSink final : public RecordSink {
 public:
  OutputsSink(OutputSet& outputs, SharedLines& shared) : outputs_(outputs), shared_(shared) {}
  bool named(std::size_t slot) const override { return outputs_.named(slot); }
  void write(std::size_t slot, std::span<const char> bytes) override;
  void keep(std::size_t slot) override { outputs_.keep(slot); }
  void flush() override;

 private:
  OutputSet& outputs_;
  SharedLines& shared_;
};

// Adds to `shared` each output of `outputs` (opened) that is written as the
// run goes, a stream of the user's that no scratch file gathers, whose
// file is `file`.
void share_lines(OutputSet& outputs, FileId file, SharedLines& shared);

// The user's standard streams in the supervisor, written through buffers
// that give way to an end signal as the outputs' do (where they may
// stall), so that neither the supervisor's messages nor the runner's lines
// hold an end back.
struct UserStreams {
  std::unique_ptr<FdBuf> err;                // standard error: std::cerr writes it
  std::unique_ptr<FdBuf> out;                // standard output, where it takes the runner's lines
  std::unique_ptr<std::ostream> out_stream;  // over `out`
};

// A buffer over a copy of descriptor `fd` that waits for room where `fd`
// may stall (anything but a regular file), whatever mode another process
// gave the file (O_NONBLOCK); nullptr when no copy could be made.
std::unique_ptr<FdBuf> user_stream(int fd);

// Passes on what the runner writes to one of its standard descriptors (a
// pipe) to a stream of the user's, in whole lines as this file's opening
// says.
class LineRelay {
 public:
  // `from`: the pipe's end to read (the caller closes it); `to`: the
  // user's stream, nullptr where the lines are dropped; `file`: the file
  // `to` writes; `shared`: the outputs whose lines a relayed line must not
  // land inside, nullptr none (it outlives the relay).
  LineRelay(int from, std::ostream* to, FileId file, SharedLines* shared)
      : from_(from), to_(to), file_(file), shared_(shared) {}
  int fd() const { return from_; }
  // Reads at most `limit` bytes the pipe holds and passes on the whole
  // lines among them. Result: the bytes read, 0 none now (interrupted, or
  // nothing there), -1 when the pipe brought its end (a part line left is
  // then passed on) or failed.
  ssize_t read_some(std::size_t limit);
  // What the runner left in the pipe once it ended (no more than the pipe
  // holds: a process it started may still hold it and write on), then a
  // part line left.
  void drain();
  // Writes the lines that wait where the outputs on the file now stand
  // between two lines.
  void release();
  // Writes the lines that wait, wherever the outputs stand (they are
  // finished).
  void release_all();

 private:
  // Passes on `lines` (whole lines), or adds them to those that wait.
  void pass(std::string_view lines);
  // Passes on what `pending_` holds up to its last line end, and the
  // pieces of a line over kLongestLine; `all`: a part line too.
  void pass_pending(bool all);

  int from_;
  std::ostream* to_;     // nullptr: dropped
  FileId file_;          // the file `to_` writes
  SharedLines* shared_;  // nullptr: no output on it
  std::string pending_;  // a part line, waiting for its end
  std::string waiting_;  // whole lines, waiting for the outputs on the file to stand between lines
};

}  // namespace qz::host
