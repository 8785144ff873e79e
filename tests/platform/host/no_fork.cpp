// A system where no process can be made, preloaded into qzhost
// (LD_PRELOAD): fork() fails with EAGAIN, as it does at a process limit;
// with QZNOFORK_PIPE set, pipe2() fails with EMFILE instead, as it does
// where the process holds as many descriptors as it may.
//
// Workload: the one fork of a qzhost run, and its pipes.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) pid_t fork(void) {
  errno = EAGAIN;
  return -1;
}

extern "C" __attribute__((visibility("default"))) int pipe2(int fds[2], int flags) {
  if (std::getenv("QZNOFORK_PIPE") == nullptr) {
    // The fork alone fails: pipes are made as ever.
    return static_cast<int>(::syscall(SYS_pipe2, fds, flags));
  }
  errno = EMFILE;
  return -1;
}
