// qzhost: the stand-in of the host drafting program. Runs a scenario file
// (host settings, a model, module entries and service calls with scripts of
// user actions; format in scenario.h) and writes the transcript, the model
// dump and an SVG picture of the model, each to a file or to standard output.
//
//   qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]
//
// FILE "-" is standard output (several outputs may name it). Without any
// output option the transcript goes to standard output. --records adds the
// raw words and reals of every record to the dump.
//
// Outputs never lose what they held to a refused scenario: every input (the
// scenario, its model description, its scripts, the libraries it loads) is
// read or found first, and an output that names one of them, or names the
// same file as another output, is refused. The outputs are opened only once
// the libraries are loaded, the names found and the model built. A regular
// file (or a new one) is written to a work file beside it, which replaces
// it when the run ends with 0 or 1 and is removed otherwise; standard
// output, a FIFO or a device is written in place. A FIFO or device is
// opened without waiting: one with no reader is refused.
//
// Exit status, the only ones: 0 every run passed its checks, 1 a run failed
// one or crashed (reported on standard error), 2 a bad command line,
// scenario, model description, script, library or output.
//
// Workload: one scenario per process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]\n";
constexpr std::array<const char*, 3> kOptions = {"--transcript", "--dump", "--svg"};

// A stream buffer over a file descriptor it owns; a write that fails marks
// it failed (sync and overflow then report the error to the stream).
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~FdBuf() override { close(); }
  FdBuf(const FdBuf&) = delete;
  FdBuf& operator=(const FdBuf&) = delete;

  // Writes what is buffered and closes the descriptor. False when a write
  // or the close failed.
  bool close() {
    if (fd_ < 0) return !failed_;
    flush_buffer();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
  }
  int fd() const { return fd_; }

 protected:
  int overflow(int c) override {
    if (!flush_buffer()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return flush_buffer() ? 0 : -1; }

 private:
  bool flush_buffer() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && !failed_) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failed_;
  }

  int fd_ = -1;
  bool failed_ = false;
  std::array<char, 1 << 16> buffer_{};
};

// One output of the command line.
struct Output {
  const char* option = nullptr;  // "--dump", ...
  std::string path;              // as given; empty: not written; "-": standard output
  fs::path target;               // a regular file: the file the work file replaces
  fs::path work;                 // its work file beside it, empty when written in place
  std::unique_ptr<FdBuf> buf;    // the open file (none for standard output)
  std::unique_ptr<std::ostream> stream;
};

// The path as one file is named: absolute and without "." and "..".
fs::path spelled(const std::string& path) {
  std::error_code ec;
  const fs::path a = fs::absolute(path, ec);
  return (ec ? fs::path(path) : a).lexically_normal();
}

// Whether two paths name one file: spelled alike, or the same file on disk.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return spelled(a) == spelled(b) || (fs::equivalent(a, b, ec) && !ec);
}

// True when the output path names the file of an input (the same file by
// any name, a link included).
bool names_an_input(const std::string& output, const std::vector<std::string>& inputs) {
  return std::ranges::any_of(inputs, [&](const std::string& input) { return same_file(output, input); });
}

// Opens one output. Standard output is taken as it is; a FIFO or a device
// is opened in place without waiting for a reader (none: refused) and then
// written with blocking writes; a regular or a new file gets a work file
// beside it with the mode the file has (a new one: as the umask gives).
bool open_output(Output& out) {
  if (out.path == "-") {
    out.stream = std::make_unique<std::ostream>(std::cout.rdbuf());
    return true;
  }
  struct stat st {};
  const bool exists = ::stat(out.path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    std::cerr << "qzhost: " << out.path << " is a folder; it is not written\n";
    return false;
  }
  int fd = -1;
  if (exists && !S_ISREG(st.st_mode)) {
    fd = ::open(out.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENXIO) {
        std::cerr << "qzhost: " << out.path << " has no reader; it is not written\n";
      } else {
        std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(errno) << "\n";
      }
      return false;
    }
    // A slow reader must not cut the output short.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd);
      std::cerr << "qzhost: cannot write " << out.path << "\n";
      return false;
    }
  } else {
    // The rename replaces the file a link names, not the link.
    std::error_code ec;
    out.target = fs::weakly_canonical(out.path, ec);
    if (ec) out.target = out.path;
    std::string work = (out.target.parent_path() / ("." + out.target.filename().string() + ".XXXXXX")).string();
    fd = ::mkstemp(work.data());
    if (fd < 0) {
      std::cerr << "qzhost: cannot write " << out.path << ": " << std::strerror(errno) << "\n";
      return false;
    }
    out.work = work;
    mode_t mode = 0;
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
  }
  out.buf = std::make_unique<FdBuf>(fd);
  out.stream = std::make_unique<std::ostream>(out.buf.get());
  return true;
}

// Removes the work files of the outputs (a run that ended with 2).
void discard(std::array<Output, 3>& outputs) {
  for (Output& o : outputs) {
    if (o.buf) o.buf->close();
    if (!o.work.empty()) ::unlink(o.work.c_str());
    o.work.clear();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario;
  std::array<Output, 3> outputs;  // transcript, dump, svg
  for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k].option = kOptions[k];
  bool any = false, records = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    int which = a == "--transcript" ? 0 : a == "--dump" ? 1 : a == "--svg" ? 2 : -1;
    if (which >= 0) {
      if (i + 1 >= argc || !outputs[which].path.empty() || argv[i + 1][0] == '\0') {
        std::cerr << kUsage;
        return qz::host::kHostBadInput;
      }
      outputs[which].path = argv[++i];
      any = true;
    } else if (a == "--records" && !records) {
      records = true;
    } else if (scenario.empty() && !a.empty() && a.front() != '-') {
      scenario = a;
    } else {
      std::cerr << kUsage;
      return qz::host::kHostBadInput;
    }
  }
  if (scenario.empty()) {
    std::cerr << kUsage;
    return qz::host::kHostBadInput;
  }
  if (!any) outputs[0].path = "-";
  // Two outputs in one file would cut each other: refused, by spelling and
  // by the file itself. Standard output may take several.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const std::string &a = outputs[i].path, &b = outputs[j].path;
      if (a.empty() || b.empty() || a == "-" || b == "-") continue;
      if (same_file(a, b)) {
        std::cerr << "qzhost: " << outputs[i].option << " " << a << " and " << outputs[j].option << " " << b
                  << " name the same file\n";
        return qz::host::kHostBadInput;
      }
    }
  }
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  for (const Output& o : outputs) {
    if (!o.path.empty() && o.path != "-" && names_an_input(o.path, loaded.inputs)) {
      std::cerr << "qzhost: " << o.path << " is an input of the scenario; it is not written\n";
      return qz::host::kHostBadInput;
    }
  }
  qz::host::HostOutputs host_outputs;
  host_outputs.records = records;
  host_outputs.open = [&](qz::host::HostOutputs& h) {
    for (Output& o : outputs) {
      if (o.path.empty()) continue;
      if (!open_output(o)) {
        discard(outputs);
        return false;
      }
    }
    h.transcript = outputs[0].stream.get();
    h.dump = outputs[1].stream.get();
    h.svg = outputs[2].stream.get();
    return true;
  };
  int status = qz::host::run_loaded(loaded, host_outputs, std::cerr);
  if (status == qz::host::kHostBadInput) {
    discard(outputs);
    std::cout.flush();
    return status;
  }
  for (Output& o : outputs) {
    if (!o.stream) continue;
    o.stream->flush();
    const bool written = o.buf ? o.buf->close() && *o.stream : static_cast<bool>(*o.stream);
    if (!written) {
      std::cerr << "qzhost: writing " << o.path << " failed\n";
      status = qz::host::kHostBadInput;
    }
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "qzhost: writing standard output failed\n";
    status = qz::host::kHostBadInput;
  }
  if (status == qz::host::kHostBadInput) {
    discard(outputs);
    return status;
  }
  for (Output& o : outputs) {
    if (o.work.empty()) continue;
    if (::rename(o.work.c_str(), o.target.c_str()) != 0) {
      std::cerr << "qzhost: cannot replace " << o.path << ": " << std::strerror(errno) << "\n";
      ::unlink(o.work.c_str());
      status = qz::host::kHostBadInput;
    }
    o.work.clear();
  }
  return status;
}
