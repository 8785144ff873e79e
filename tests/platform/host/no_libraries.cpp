// An installation whose project libraries are missing, preloaded into
// qzhost (LD_PRELOAD): the runner's dlopen of the object that brings in the
// project's libraries (libqzhost_libraries.so) looks for it where no file
// is, and fails as it does when the file is gone; every other dlopen goes
// on as ever.
//
// Workload: the few dlopen calls of a qzhost run.
#include <dlfcn.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "libqzhost_libraries.so") != nullptr) {
    file = "/nonexistent/libqzhost_libraries.so";
  }
  return real(file, mode);
}
