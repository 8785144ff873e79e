// A full disk for the host program's end-to-end tests, preloaded into
// qzhost (LD_PRELOAD): in the folder QZFULL_NO_NEW no file can be made
// (open with O_CREAT of a new file or O_TMPFILE, mkostemp), and a file in
// the folder QZFULL_NO_GROWTH cannot grow (write, pwrite, sendfile,
// fallocate and posix_fallocate past its end fail with ENOSPC, as on a
// disk without room; what stays within its length is written). Either
// variable unset: that part is as the system has it. Paths are compared
// as given (absolute, without "." or "..").
//
// Workload: the few files one qzhost run writes.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The folder an environment variable names, nullptr when it is not set.
const char* folder(const char* variable) {
  const char* f = std::getenv(variable);
  return f != nullptr && *f != '\0' ? f : nullptr;
}

// `path` lies right in `dir`.
bool right_in(std::string_view path, std::string_view dir) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  return path.substr(0, slash) == dir;
}

// `path` is `dir` itself (a slash at its end or not).
bool same_folder(std::string_view path, std::string_view dir) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path == dir;
}

// The file of descriptor `fd` lies in the folder that cannot grow.
bool cannot_grow(int fd) {
  const char* dir = folder("QZFULL_NO_GROWTH");
  if (dir == nullptr) return false;
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  return right_in(std::string_view(target, static_cast<std::size_t>(n)), dir);
}

// How many of `count` bytes written at `offset` stay within the file's
// length.
std::size_t room(int fd, off_t offset, std::size_t count) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || offset >= st.st_size) return 0;
  const auto left = static_cast<std::size_t>(st.st_size - offset);
  return count < left ? count : left;
}

// The bytes a write of `count` at the file's position may put in; 0 with
// errno ENOSPC when none.
std::size_t allowed(int fd, std::size_t count, off_t at) {
  const std::size_t n = room(fd, at, count);
  if (n == 0) errno = ENOSPC;
  return n;
}

off_t position(int fd) {
  if ((::fcntl(fd, F_GETFL) & O_APPEND) != 0) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : 0;
  }
  return ::lseek(fd, 0, SEEK_CUR);
}

// A new file at `path` (opened with `flags`) may not be made.
bool no_new_file(const char* path, int flags) {
  const char* dir = folder("QZFULL_NO_NEW");
  if (dir == nullptr || path == nullptr) return false;
  if ((flags & O_TMPFILE) == O_TMPFILE) return same_folder(path, dir);
  if ((flags & O_CREAT) == 0 || !right_in(path, dir)) return false;
  struct stat st {};
  return ::stat(path, &st) != 0;
}

template <class Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

int open_as(const char* name, int at, const char* path, int flags, mode_t mode) {
  if (no_new_file(path, flags)) {
    errno = ENOSPC;
    return -1;
  }
  if (at == -1) return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
  return next<int (*)(int, const char*, int, ...)>(name)(at, path, flags, mode);
}

mode_t mode_of(int flags, va_list& args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_as("open", -1, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_as("open64", -1, path, flags, mode);
}

int openat(int at, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_as("openat", at, path, flags, mode);
}

int openat64(int at, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_as("openat64", at, path, flags, mode);
}

int mkostemp(char* name_template, int flags) {
  if (no_new_file(name_template, O_CREAT)) {
    errno = ENOSPC;
    return -1;
  }
  return next<int (*)(char*, int)>("mkostemp")(name_template, flags);
}

ssize_t write(int fd, const void* bytes, std::size_t count) {
  if (count != 0 && cannot_grow(fd)) {
    count = allowed(fd, count, position(fd));
    if (count == 0) return -1;
  }
  return next<ssize_t (*)(int, const void*, std::size_t)>("write")(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, std::size_t count, off_t offset) {
  if (count != 0 && cannot_grow(fd)) {
    count = allowed(fd, count, offset);
    if (count == 0) return -1;
  }
  return next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite")(fd, bytes, count, offset);
}

ssize_t sendfile(int out, int in, off_t* offset, std::size_t count) noexcept {
  if (count != 0 && cannot_grow(out)) {
    count = allowed(out, count, position(out));
    if (count == 0) return -1;
  }
  return next<ssize_t (*)(int, int, off_t*, std::size_t)>("sendfile")(out, in, offset, count);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
  if (cannot_grow(fd) && room(fd, offset, static_cast<std::size_t>(length)) < static_cast<std::size_t>(length)) {
    return ENOSPC;
  }
  return next<int (*)(int, off_t, off_t)>("posix_fallocate")(fd, offset, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (cannot_grow(fd) && room(fd, offset, static_cast<std::size_t>(length)) < static_cast<std::size_t>(length)) {
    errno = ENOSPC;
    return -1;
  }
  return next<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, offset, length);
}

}  // extern "C"
