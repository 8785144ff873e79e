// Low-level and buffered file wrappers of qzprvgen: one small operation per
// primitive, each 0 for success and 1 for failure, with the count of bytes
// done in an out-parameter, and the byte scramble of the privilege file
// (C_prv_encode, C_prv_decode). Paths are drive paths ("D:\QZHOME\X").
//
// Sharing modes are accepted and have no effect: the kernel services here
// do not enforce sharing, so an open never fails, nor is retried, for a
// sharing violation.
//
// Workload: every byte the tool reads or writes passes here; reads and writes
// are a few kilobytes at a time.
#include "qzprvgen/prv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qzprvfile.h"
#include "qzprvgen/prvsys.h"

namespace {

mode_t posix_mode(int perm)
{
    mode_t m = 0;
    if (perm & kPmRead) m |= S_IRUSR;
    if (perm & kPmWrite) m |= S_IWUSR;
    if (perm & kPmExec) m |= S_IXUSR;
    if (perm & kPmGroupRead) m |= S_IRGRP;
    if (perm & kPmOtherRead) m |= S_IROTH;
    return m;
}

}  // namespace

// Opens a file (a drive path). flags: 0 read only, 1 write only, 2 read and write, plus 8
// append, 0x100 create, 0x200 truncate, 0x400 exclusive (the file must not
// exist), 0x4000 text, 0x8000 binary (no difference here). perm gives the
// permission of a created file: the file has no wider permission at any
// moment (the process's file-mode mask may only narrow it at creation), and
// a file created exclusively ends with exactly that permission. An open
// for writing never follows a symbolic link at the path; an open for
// reading never waits (a FIFO or device opens at once; the readers refuse
// what is not a regular file). Result 0 and the handle, or 1 (handle -1)
// when the path is null, its drive unmapped or the open fails.
int C_prv_open(const char* path, int flags, int /*share*/, int perm, int* handle)
{
    *handle = -1;
    if (path == nullptr) return 1;
    flags &= ~kOpNoRetry;
    const bool writes = (flags & 3) != kOpRead || (flags & (kOpCreate | kOpTrunc | kOpAppend)) != 0;
    const int fd = prvsys::open(path, flags, posix_mode(perm), writes, !writes);
    if (fd < 0) return 1;
    if ((flags & kOpCreate) && (flags & kOpExcl) && fchmod(fd, posix_mode(perm)) != 0) {
        ::close(fd);
        prvsys::unlink(path);
        return 1;
    }
    *handle = fd;
    return 0;
}

// Reads up to n bytes. 0 when at least one byte was read (or n is 0); 1 on a
// read error or when nothing was read at the end of the file.
int C_prv_read(int handle, int n, void* buffer, int* count)
{
    *count = 0;
    if (handle < 0 || n < 0) return 1;
    auto* p = static_cast<char*>(buffer);
    while (*count < n) {
        ssize_t r = ::read(handle, p + *count, static_cast<size_t>(n - *count));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return 1;
        if (r == 0) break;
        *count += static_cast<int>(r);
    }
    return (*count == 0 && n > 0) ? 1 : 0;
}

// C_prv_read, then undoes the byte scramble on the bytes read.
int C_prv_readx(int handle, int n, void* buffer, int* count)
{
    int rc = C_prv_read(handle, n, buffer, count);
    C_prv_decode(static_cast<unsigned char*>(buffer), *count);
    return rc;
}

// Like C_prv_read, but 99 at the end of the file (0 bytes) and 1 on error.
int C_prv_lread(int handle, int n, void* buffer, int* count)
{
    *count = 0;
    if (handle < 0 || n < 0) return 1;
    ssize_t r;
    do {
        r = ::read(handle, buffer, static_cast<size_t>(n));
    } while (r < 0 && errno == EINTR);
    if (r < 0) return 1;
    *count = static_cast<int>(r);
    return (r == 0 && n > 0) ? 99 : 0;
}

// Writes n bytes; 0 when all were written.
int C_prv_write(int handle, int n, const void* data, int* count)
{
    *count = 0;
    if (handle < 0 || n < 0) return 1;
    const auto* p = static_cast<const char*>(data);
    while (*count < n) {
        ssize_t w = ::write(handle, p + *count, static_cast<size_t>(n - *count));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return 1;
        *count += static_cast<int>(w);
    }
    return 0;
}

// Writes n bytes and a line end (CR LF, the line end of the tool's text files).
int C_prv_lwrite(int handle, int n, const void* data, int* count)
{
    if (C_prv_write(handle, n, data, count) != 0) return 1;
    int done = 0;
    if (C_prv_write(handle, 2, "\r\n", &done) != 0) return 1;
    *count += done;
    return 0;
}

// Moves the position (origin 0 start, 1 current, 2 end); the new position out.
int C_prv_seek(int handle, long offset, int origin, long* position)
{
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(handle, offset, whence);
    if (r < 0) return 1;
    *position = static_cast<long>(r);
    return 0;
}

int C_prv_tell(int handle, long* position) { return C_prv_seek(handle, 0, 1, position); }

// Closes a handle; 1 for an invalid handle or a failed close.
int C_prv_close(int handle)
{
    if (handle < 0) return 1;
    return ::close(handle) == 0 ? 0 : 1;
}

// Reads up to n bytes from a stream: 0 when at least one was read, 1 at the
// end of the file or on error.
int C_prv_fread(std::FILE* stream, int n, void* buffer, int* count)
{
    *count = 0;
    if (stream == nullptr || n < 0) return 1;
    size_t r = std::fread(buffer, 1, static_cast<size_t>(n), stream);
    *count = static_cast<int>(r);
    return (r == 0 && n > 0) ? 1 : 0;
}

// Writes n bytes to a stream; 0 when all were accepted.
int C_prv_fwrite(std::FILE* stream, int n, const void* data, int* count)
{
    *count = 0;
    if (stream == nullptr || n < 0) return 1;
    size_t w = std::fwrite(data, 1, static_cast<size_t>(n), stream);
    *count = static_cast<int>(w);
    return w == static_cast<size_t>(n) ? 0 : 1;
}

// Scrambles the n bytes in place, then writes them: every byte of the
// privilege file is written through here.
int C_prv_fwritex(std::FILE* stream, int n, void* data, int* count)
{
    if (n < 0) {
        *count = 0;
        return 1;
    }
    C_prv_encode(static_cast<unsigned char*>(data), n);
    return C_prv_fwrite(stream, n, data, count);
}

int C_prv_fseek(std::FILE* stream, long offset, int origin, long* position)
{
    if (stream == nullptr) return 1;
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (std::fseek(stream, offset, whence) != 0) return 1;
    return C_prv_ftell(stream, position);
}

int C_prv_ftell(std::FILE* stream, long* position)
{
    if (stream == nullptr) return 1;
    long p = std::ftell(stream);
    if (p < 0) return 1;
    *position = p;
    return 0;
}

// Flushes and closes a stream; 1 when the buffered data could not be written.
int C_prv_fclose(std::FILE* stream)
{
    if (stream == nullptr) return 1;
    int bad = std::fflush(stream) != 0;
    bad |= std::fclose(stream) != 0;
    return bad ? 1 : 0;
}

// The byte scramble of the privilege file (the fixed bit permutation shared
// with every reader of the file): scrambles, or undoes the scramble of, n
// bytes in place; nothing for n <= 0.
void C_prv_encode(unsigned char* bytes, int n)
{
    if (bytes != nullptr && n > 0) qzprv_scramble(bytes, static_cast<size_t>(n));
}

void C_prv_decode(unsigned char* bytes, int n)
{
    if (bytes != nullptr && n > 0) qzprv_unscramble(bytes, static_cast<size_t>(n));
}

int C_prv_unlink(const char* path) { return (path && prvsys::unlink(path) == 0) ? 0 : 1; }

// Renames a file; an existing target is replaced in one step, so it is
// either the old file or the new one, never missing.
int C_prv_rename(const char* oldpath, const char* newpath)
{
    if (oldpath == nullptr || newpath == nullptr) return 1;
    return prvsys::replace(oldpath, newpath) == 0 ? 0 : 1;
}
