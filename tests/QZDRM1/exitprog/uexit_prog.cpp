// Exit program of the user-exit tests. Each run appends one line to a log
// file: every argument it got (its own name first), separated by tabs; then
// it waits a given time and exits with a given code. Log file, time (ms) and
// code come from the file named after the program with ".cfg" appended
// (three lines), else from the environment (QZ_UEXIT_LOG, QZ_UEXIT_WAIT_MS,
// QZ_UEXIT_CODE), never from the arguments: those are the drawing's. A
// fourth line of the file, when given, names a file whose appearance ends
// the wait early, so that a test can keep a program running for as long as
// it needs, however slow the machine, and then let it go.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  std::string log, wait = "0", code = "0", until;
  if (const char* e = std::getenv("QZ_UEXIT_LOG")) log = e;
  if (const char* e = std::getenv("QZ_UEXIT_WAIT_MS")) wait = e;
  if (const char* e = std::getenv("QZ_UEXIT_CODE")) code = e;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::ifstream cfg(self.string() + ".cfg");
    std::string l;
    if (std::getline(cfg, l)) log = l;
    if (std::getline(cfg, l)) wait = l;
    if (std::getline(cfg, l)) code = l;
    if (std::getline(cfg, l)) until = l;
  }
  if (!log.empty()) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
      if (i > 0) line += '\t';
      line += argv[i];
    }
    line += '\n';
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      const ssize_t n = ::write(fd, line.data(), line.size());
      (void)n;
      ::close(fd);
    }
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(wait.c_str()));
  if (until.empty()) {
    std::this_thread::sleep_until(end);
  } else {
    while (std::chrono::steady_clock::now() < end && !std::filesystem::exists(until, ec))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::atoi(code.c_str());
}
