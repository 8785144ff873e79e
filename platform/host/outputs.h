// The outputs of a qzhost run (transcript, dump, picture), owned by the
// process that puts them in place, the supervisor (supervisor.h). The
// runner never holds one.
//
// An output is one of:
// - a stream of the host's own: "-" (standard output), /dev/stdout,
//   /dev/stderr, /dev/stdin, a name of descriptor N in the process's own
//   descriptor folder however it is spelt (/dev/fd/N, /proc/self/fd/N,
//   /proc/thread-self/fd/N, /dev//fd/./N), or a path with the device and
//   inode of a descriptor open for writing when the host started
//   (descriptor 1 first, then 2, then the lowest); a descriptor it names
//   must have been open for writing. It is written to that
//   descriptor in place, never renamed over: at its offset, or at the end
//   where it was opened to append (`>>`). Where the descriptor is a
//   regular file, what is written is gathered in an unnamed temporary file
//   until the end and goes in only when the run ended with a verdict that
//   writes the outputs; a pipe, terminal or device is written as the run
//   goes. Several outputs on one descriptor ("-" given twice) write it in
//   turn. A path naming a descriptor the user did not open (closed when
//   the host started; "-" too) is refused, and so is one on the file of an
//   input of the scenario (by device and inode).
// - a FIFO or a device named by its path: opened without waiting (none
//   reading: refused) and written as the run goes.
// - a regular (or new) file: written to a work file in its folder
//   (work_files.h) and renamed over it at the end; where the folder takes
//   no new file by its permissions, an existing file is written in place at
//   the end, its room taken first (see docs/host.md).
//
// What each output is and the checks of the command line are
// output_names.cpp; their opening, writing and putting in place,
// outputs.cpp.
//
// Workload: three outputs per run, each written once.
#pragma once

#include <sys/types.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace qz::host {

// A stream buffer over a file descriptor it owns; a write that fails marks
// it failed (sync and overflow then report the error to the stream) and
// keeps its errno. A buffer that `waits` (a pipe, terminal, FIFO or device,
// whose reader may stall) waits for room with poll, whatever mode another
// process gave the descriptor (O_NONBLOCK), and gives way once it is told
// to (give_way): a write that finds no room then fails with EINTR, and
// the buffer keeps the signal it gave way to.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd, bool waits = false) : fd_(fd), waits_(waits) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  ~FdBuf() override { close(); }
  FdBuf(const FdBuf&) = delete;
  FdBuf& operator=(const FdBuf&) = delete;

  // Writes what is buffered and closes the descriptor. False when a write
  // or the close failed.
  bool close();
  // Closes the descriptor without writing what is buffered (a copy of the
  // process that must not hold it).
  void abandon();
  // The errno of the write that failed, 0 none.
  int error() const { return error_; }
  // The end signal a write gave way to (the value `*stop` held then), 0
  // none: its error is then EINTR.
  int gave_way_to() const { return gave_way_to_; }
  // Where a buffer that waits gives way: once `*stop` is nonzero (the end
  // signal that came, set in a signal handler, which then makes `wake`
  // readable), a write that finds no room fails at once.
  void give_way(const volatile std::sig_atomic_t* stop, int wake) {
    stop_ = stop;
    wake_ = wake;
  }

 protected:
  int overflow(int c) override;
  int sync() override { return flush_buffer() ? 0 : -1; }

 private:
  bool flush_buffer();

  // Waits until fd_ takes bytes; false when it gave way.
  bool wait_for_room();

  int fd_ = -1;
  bool waits_ = false;                           // a stream whose reader may stall
  const volatile std::sig_atomic_t* stop_ = nullptr;  // give_way
  int wake_ = -1;
  bool failed_ = false;
  int error_ = 0;
  int gave_way_to_ = 0;  // gave_way_to
  // Left unwritten until bytes come: a page of it is touched only when
  // used (a process holds several, most of which take a few lines).
  std::array<char, 1 << 16> buffer_;
};

// A descriptor that was open when the host started (descriptors 0 to 2
// that it found closed are none), as the outputs are recognised by it.
struct OpenDescriptor {
  int fd = -1;
  dev_t dev = 0;        // the device and inode of its file
  ino_t ino = 0;
  bool writes = false;  // opened for writing
};

// Every descriptor open now but those of `closed_at_start` (descriptors 0
// to 2 the host found closed and opened on /dev/null). Read from the
// process's descriptor folder, else by trying each number below 1024.
std::vector<OpenDescriptor> open_descriptors(const std::array<bool, 3>& closed_at_start);

// The file `path` names once its links are followed, made absolute: the
// target of a dangling link too (the file it would make). A loop of links
// ends after 40 of them at a link (the output's opening refuses it).
std::filesystem::path link_target(const std::string& path);

// One output of the command line.
struct Output {
  const char* option = nullptr;  // "--dump", ...
  std::string path;              // as given; empty: not written; "-": standard output
  std::size_t slot = 0;          // its place among the outputs, and its work file's slot
  int stream = -1;               // a stream of the host's own: its descriptor, -1 none
  int shares = -1;               // an earlier output on the same descriptor, whose stream it writes; -1 none
  bool gathered = false;         // a stream on a regular file: held in `scratch` until the end
  std::filesystem::path target;  // a regular file: the file the work file replaces
  bool work = false;             // it has a work file (replace_with_work_file)
  int place = -1;                // an existing file written in place: its descriptor, opened (not
                                 // cut) at the start; what was written goes in only at the end
  int scratch = -1;              // then (or for a gathered stream) the anonymous file that takes it meanwhile
  std::string scratch_folder;    // the temporary folder that holds it, empty: in memory
  bool keep = false;             // its writer crashed: the earlier file stays
  std::unique_ptr<FdBuf> buf;    // the open file
  std::unique_ptr<std::ostream> out;
};

class OutputSet {
 public:
  OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  ~OutputSet();

  // The output of `slot` (0 transcript, 1 dump, 2 picture).
  Output& operator[](std::size_t slot) { return outputs_[slot]; }
  bool named(std::size_t slot) const { return !outputs_[slot].path.empty(); }

  // The checks that need no input, said on standard error when one fails
  // (the run then ends with 2): a path naming a descriptor the user did
  // not open (one not among `open_at_start`, open_descriptors() at the
  // start) or open for reading only, two outputs naming one file ("-" may be given to several, but
  // no other name of the file standard output writes). Each output that
  // is a descriptor of the user's is found here, by name or by its file.
  bool check_names(std::vector<OpenDescriptor> open_at_start);
  // An output that names an input of the scenario, or an existing file the
  // user could not open for writing, is refused alike.
  bool check_against_inputs(const std::vector<std::string>& inputs);

  // Files that no output may be (the report channel's pipes), by device
  // and inode.
  void forbid(dev_t dev, ino_t ino) { forbidden_.emplace_back(dev, ino); }
  // The writes to the open outputs that may stall give way as
  // FdBuf::give_way says.
  void give_way(const volatile std::sig_atomic_t* stop, int wake);

  // True when descriptor `fd` was open at the start on the file of an
  // output (by device and inode).
  bool holds_output(int fd) const;
  // True when an output is written to descriptor `fd` itself (its stream).
  bool writes_descriptor(int fd) const;
  // The descriptors open at the start that hold an output's file (the
  // user's, which a called function must not reach). Call before open().
  std::vector<int> descriptors_on_outputs() const;

  // Opens every output (once); false (said, every output left as it was)
  // when one could not be.
  bool open();
  // In a copy of the process that is not to hold the outputs (the runner
  // the supervisor forked): closes every descriptor of them, its work
  // files' too, without writing, removing or replacing anything; what
  // the outputs are (named, shares, stream) stays known.
  void let_go();
  // An output's bytes, into its stream.
  void write(std::size_t slot, std::span<const char> bytes);
  // Writes what each output's stream holds to its file (a failure is
  // kept for finish).
  void flush();
  // The output whose writer crashed keeps what it held.
  void keep(std::size_t slot);
  // Closes the outputs and puts each in place, each on its own: one that
  // could not be written whole or replaced keeps its earlier file, and the
  // others are put all the same; a gathered stream whose copy failed
  // part-way (a file size limit on `>> log`) keeps what went in, said as
  // such ("part of it was appended"). kHostOk, or kHostBadInput when one
  // could not be put whole (each failure said with its reason, then one
  // line that names the outputs put, those not, and those cut short).
  int finish();
  // Lets every output go: work files removed, every file as it was.
  void discard();

 private:
  // Closes each output; those that could not be written whole (said) are
  // let go, their work files removed, and added to `failed`.
  void close_outputs(std::vector<const Output*>& failed);
  bool replace_outputs(std::vector<const Output*> failed);
  // The device and inode of each named output's file, where it has one.
  std::vector<std::pair<dev_t, ino_t>> output_files() const;
  // The stream an output's bytes go to; nullptr when it is not written.
  std::ostream* stream(std::size_t slot);

  std::array<Output, 3> outputs_;
  std::vector<std::pair<dev_t, ino_t>> forbidden_;
  std::vector<OpenDescriptor> open_at_start_;  // check_names
};

}  // namespace qz::host
