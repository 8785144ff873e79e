// A system where no process can be made, preloaded into qzhost
// (LD_PRELOAD): fork() fails with EAGAIN, as it does at a process limit.
//
// Workload: the one fork of a qzhost run.
#include <unistd.h>

#include <cerrno>

extern "C" __attribute__((visibility("default"))) pid_t fork(void) {
  errno = EAGAIN;
  return -1;
}
