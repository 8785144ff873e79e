// Drawing-storage stand-in: drawing files and application-data records,
// written through work files that replace the stored file only when the
// store is complete, and the compressed-store bracket. A record keeps the
// compress flag it was written with (in memory, for the run) and is read
// only with that flag, as a service that stores the two forms apart would.
//
// Workload: one drawing of some megabytes per filing, written in a few
// large writes; reads of the same size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "qznet_store.h"
#include "sysrt_files.h"

using namespace qznet::detail;

namespace {

// Where a drawing or a record of a native or directory place lies.
struct Target {
  // With code 0, dir and file are set. Otherwise both are empty and code is what the caller
  // returns.
  int code = 0;
  std::string dir, file;
};

// Finds a drawing by group, user and name. It gives 60 for a host that is not reachable, 1 for a
// counterpart host or a name without a drawing file, and 3 when the directory cannot be had.
Target native_target(const char* host, const char* path, const char* group, const char* user,
                     const char* name) {
  Host* h = reachable(host);
  if (h == nullptr) return {60, {}, {}};
  if (h->cfg.style == qznet::Style::counterpart) return {1, {}, {}};
  const std::string file = drawing_file(name);
  if (file.empty()) return {1, {}, {}};
  const Dir d = native_dir(*h, path, group, user);
  if (d.code != 0) return {3, {}, {}};
  return {0, d.path, file};
}

// The same for a directory and file name given directly, with the same codes; a name that
// safe_name refuses gives 1.
Target os_target(const char* host, const char* directory, const char* file) {
  Host* h = reachable(host);
  if (h == nullptr) return {60, {}, {}};
  if (h->cfg.style == qznet::Style::counterpart) return {1, {}, {}};
  const std::string f = field(file, 256);
  if (!safe_name(f)) return {1, {}, {}};
  const Dir d = os_dir(*h, directory);
  if (d.code != 0) return {3, {}, {}};
  return {0, d.path, f};
}

// Record 5001 of "A.QZD" becomes "A.QZD.R5001". C_dwg_v4dwgend looks for this very spelling, so
// the two must change together.
std::string record_file(const std::string& file, int record) {
  return file + ".R" + std::to_string(record);
}

// Sets the last write time of an open file to the local time now as the
// system library gives it (tests fix that date).
void stamp_now(int fd) {
  int t[6] = {};
  SYS_env_date(0, t);
  std::tm tm{};
  // The tm structure counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  tm.tm_year = t[0] - 1900;
  tm.tm_mon = t[1] - 1;
  tm.tm_mday = t[2];
  tm.tm_hour = t[3];
  tm.tm_min = t[4];
  tm.tm_sec = t[5];
  // Leaves it to mktime to find out whether summer time applies.
  tm.tm_isdst = -1;
  const time_t when = std::mktime(&tm);
  // A date that cannot be converted leaves the time the file already has.
  if (when == static_cast<time_t>(-1)) return;
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ::futimens(fd, times);
}

// The identity of a stored file, for its record flag.
bool identity_of(const std::string& path, RecordFlag& id) {
  struct stat s {};
  // lstat does not follow links, so a link put in place of the record has no identity.
  if (::lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
  id.device = static_cast<uint64_t>(s.st_dev);
  id.inode = static_cast<uint64_t>(s.st_ino);
  id.size = static_cast<int64_t>(s.st_size);
  // Seconds and nanoseconds become one number, so 2 s and 5 ns give 2000000005, and two stores
  // within one second can still differ.
  id.mtime_ns = static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
  return true;
}

// Notes the flag of a record that has just replaced its stored file.
void note_record_flag(const std::string& target, int compress) {
  RecordFlag f;
  // Must run after the rename, since the identity is taken from the target's path. Without an
  // identity the old flag is dropped, so that it is not applied to another file.
  if (!identity_of(target, f)) {
    st().record_flags.erase(target);
    return;
  }
  f.compress = compress;
  st().record_flags[target] = f;
}

// True when the stored record was written with another compress flag than
// `compress`: a record is read as it was written. A record the service did
// not write itself carries no known flag and is read with either.
bool other_flag(const std::string& target, int compress) {
  auto it = st().record_flags.find(target);
  if (it == st().record_flags.end()) return false;
  RecordFlag now;
  const RecordFlag& was = it->second;
  // If any part of the identity differs, the file was replaced or changed by other means. The
  // noted flag no longer describes it, so it is forgotten and the read is allowed.
  if (!identity_of(target, now) || now.device != was.device || now.inode != was.inode || now.size != was.size ||
      now.mtime_ns != was.mtime_ns) {
    st().record_flags.erase(it);
    return false;
  }
  return was.compress != compress;
}

// Opens the stored file for reading or a work file beside it for writing.
int open_at(const Target& t, bool write, int64_t declared, bool drawing_file, int32_t* handle,
            int compress = 0) {
  if (handle == nullptr) return 1;
  Handle h;
  h.write = write;
  h.target = join(t.dir, t.file);
  h.drawing_file = drawing_file;
  h.compress = compress;
  if (write) {
    struct stat s {};
    // Only a regular file may be replaced; a link or directory of that name gives 1. A missing
    // target is normal for a first store.
    if (::lstat(h.target.c_str(), &s) == 0 && !S_ISREG(s.st_mode)) return 1;
    // For "A.QZD" this gives a name like ".A.QZD.w812-3". It lies in the target's directory so
    // that the later rename can replace the stored file in one step.
    h.work = join(t.dir, "." + t.file + ".w" + std::to_string(::getpid()) + "-" +
                             std::to_string(++st().work_counter));
    h.fd = ::open(h.work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (h.fd < 0) return 65;
    // The promised length. close_handle compares it with the bytes really written and keeps the
    // old file if they differ.
    h.declared = declared;
  } else {
    // Only records carry a compress flag; drawings skip this check.
    if (!drawing_file && other_flag(h.target, compress)) return 1;
    h.fd = ::open(h.target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Missing gives 2. ELOOP gives 1, as O_NOFOLLOW reports a link in the last place that way. Any
    // other error gives 65.
    if (h.fd < 0) return errno == ENOENT ? 2 : (errno == ELOOP ? 1 : 65);
    struct stat s {};
    // A directory can be opened for reading too, so the type is checked on the open descriptor,
    // which is also the file that will be read.
    if (::fstat(h.fd, &s) != 0 || !S_ISREG(s.st_mode)) {
      ::close(h.fd);
      return 2;
    }
  }
  // Drawings and records share one table and one number sequence. The numbers only go up here, so
  // a closed handle's number is not given out again by this function.
  const int32_t id = st().next_handle++;
  st().handles.emplace(id, std::move(h));
  *handle = id;
  return 0;
}

Handle* handle_of(int32_t id) {
  auto it = st().handles.find(id);
  return it == st().handles.end() ? nullptr : &it->second;
}

// Reads until count is reached or the file ends. From a file of 1000 bytes, two reads of 600 give
// 0 with 600 bytes, then 4 with 400. After a read error got stays 0, although the file position
// may have moved.
int read_from(int32_t id, void* buffer, int count, int32_t* got) {
  if (got != nullptr) *got = 0;
  Handle* h = handle_of(id);
  if (h == nullptr || h->write || count < 0 || (buffer == nullptr && count > 0)) return 1;
  std::size_t done = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (done < static_cast<std::size_t>(count)) {
    const ssize_t r = ::read(h->fd, out + done, static_cast<std::size_t>(count) - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return 65;
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  if (got != nullptr) *got = static_cast<int32_t>(done);
  return done == static_cast<std::size_t>(count) ? 0 : 4;
}

// Writes all of count or fails. A failure marks the handle, so that its close drops the store even
// if later writes succeed. Wrong arguments give 1 and leave the handle unmarked.
int write_to(int32_t id, const void* buffer, int count, int32_t* written) {
  if (written != nullptr) *written = 0;
  Handle* h = handle_of(id);
  if (h == nullptr || !h->write || count < 0 || (buffer == nullptr && count > 0)) return 1;
  if (st().disk_full) {
    h->failed = true;
    return 65;
  }
  std::size_t done = 0;
  const auto* in = static_cast<const unsigned char*>(buffer);
  while (done < static_cast<std::size_t>(count)) {
    const ssize_t r = ::write(h->fd, in + done, static_cast<std::size_t>(count) - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      h->failed = true;
      return 65;
    }
    done += static_cast<std::size_t>(r);
  }
  // The sum over all writes, which close_handle checks against the declared length.
  h->written += count;
  if (written != nullptr) *written = count;
  return 0;
}

// Closes a handle; a write store replaces its stored file when complete
// (or waits for the end of the bracket).
int close_handle(int32_t id) {
  auto it = st().handles.find(id);
  if (it == st().handles.end()) return 1;
  // The handle leaves the table before anything can fail, so its number is gone whatever the
  // result, and a second close gives 1.
  Handle h = std::move(it->second);
  st().handles.erase(it);
  if (!h.write) {
    ::close(h.fd);
    return 0;
  }
  bool complete = !h.failed;
  // Inside a bracket a drawing may also end after 424 bytes. Declared 1000000 and written 424 is
  // complete here and becomes head_only below; outside a bracket the same store fails with 65.
  if (st().bracket && h.drawing_file)
    complete = complete && (h.written == h.declared || h.written == 424);
  else
    complete = complete && h.written == h.declared;
  if (complete) {
    // The time is set after the last write, which would change it again, and before fsync, so that
    // it is flushed with the data.
    stamp_now(h.fd);
    complete = ::fsync(h.fd) == 0;
  }
  complete = (::close(h.fd) == 0) && complete;
  if (st().bracket) {
    const bool head_only = h.drawing_file && h.written == 424 && h.declared != 424;
    // An incomplete store is queued too: C_dwg_v4dwgend needs it to see the failure and to remove
    // its work file.
    st().pending.push_back({h.work, h.target, complete, head_only, !h.drawing_file, h.compress});
    return complete ? 0 : 65;
  }
  if (!complete || ::rename(h.work.c_str(), h.target.c_str()) != 0) {
    ::unlink(h.work.c_str());
    return 65;
  }
  // After the rename, because the flag is tied to the file now at the target.
  if (!h.drawing_file) note_record_flag(h.target, h.compress);
  return 0;
}

// For read handles only. Whence 0, 1 and 2 count from the start, the current position and the end;
// other values, or a position before the start, give 1.
int seek_in(int32_t id, int whence, int offset, int32_t* position) {
  Handle* h = handle_of(id);
  if (h == nullptr || h->write) return 1;
  const int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
  if (w < 0) return 1;
  const off_t at = ::lseek(h->fd, offset, w);
  if (at < 0) return 1;
  if (position != nullptr) *position = static_cast<int32_t>(at);
  return 0;
}

// Fills 10 characters, which the caller's buffer must hold: bytes 24, 21, 22 and 23 of the
// directory entry, in that order, then six dots.
void attributes_out(const std::string& path, char* attributes) {
  if (attributes == nullptr) return;
  unsigned char entry[QZNET_ENTRY_SIZE];
  fill_entry(path, "", entry);
  attributes[0] = static_cast<char>(entry[24]);
  attributes[1] = static_cast<char>(entry[21]);
  attributes[2] = static_cast<char>(entry[22]);
  attributes[3] = static_cast<char>(entry[23]);
  std::memset(attributes + 4, '.', 6);
}

// For drawings, access 1 stores and 2 reads; the record functions use the two the other way round.
// Attributes are filled only when a read open succeeds.
int open_drawing(const Target& t, int access, char* attributes, int length, int32_t* handle) {
  if (t.code != 0) return t.code;
  if (access == 1) return open_at(t, true, length, true, handle);
  if (access != 2) return 1;
  const int r = open_at(t, false, 0, true, handle);
  if (r == 0) attributes_out(join(t.dir, t.file), attributes);
  return r;
}

// Works out version and lengths from the first 20 bytes and the file's size, then closes the file
// again. A file shorter than that is not an error: the missing bytes count as zero and the version
// becomes 2.
int dwg_version(const Target& t, int32_t* version, int32_t information[2]) {
  if (t.code != 0) return t.code;
  int32_t h = 0;
  int r = open_at(t, false, 0, true, &h);
  if (r != 0) return r;
  unsigned char head[20] = {};
  int32_t got = 0;
  read_from(h, head, 20, &got);
  int32_t size = 0;
  // Seeking to the end gives the file's real size.
  seek_in(h, 2, 0, &size);
  close_handle(h);
  // The length is stored high byte first in either byte order. Its top bit is not part of it but
  // tells the order of the words that follow, so it is masked off: 80 00 01 00 gives 256.
  const uint32_t total = (static_cast<uint32_t>(head[0] & 0x7f) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
  const bool little = (head[0] & 0x80) != 0;
  // In low-byte-first order the bytes 90 01 00 00 give 400; in the other order 00 00 01 90 do.
  const uint32_t param = little ? (head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<uint32_t>(head[7]) << 24))
                                : ((static_cast<uint32_t>(head[4]) << 24) | (head[5] << 16) | (head[6] << 8) | head[7]);
  const uint32_t reserved = little ? (head[16] | (head[17] << 8) | (head[18] << 16) | (static_cast<uint32_t>(head[19]) << 24))
                                   : ((static_cast<uint32_t>(head[16]) << 24) | (head[17] << 16) | (head[18] << 8) | head[19]);
  // The older format keeps the current layout with its format version in
  // the reserved word (qz::cvt::kOlderFormatVersion of the conversion stand-in).
  if (version != nullptr) *version = (got == 20 && param == 400 && reserved != 2) ? 3 : 2;
  // The length the head claims, then the size on disk. The two differ when only the head was
  // stored.
  if (information != nullptr) {
    information[0] = static_cast<int32_t>(total);
    information[1] = size;
  }
  return 0;
}

// Length of an application-data record of a drawing.
int record_info(const Target& t, int record, int32_t information[2]) {
  if (t.code != 0) return t.code;
  struct stat s {};
  // The record is not opened, so its compress flag plays no part: the length can be had even where
  // a read with the wrong flag would give 1.
  if (::lstat(join(t.dir, record_file(t.file, record)).c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return 2;
  if (information != nullptr) {
    information[0] = static_cast<int32_t>(s.st_size);
    information[1] = 1;
  }
  return 0;
}

}  // namespace

extern "C" {

// For a store, length is the exact number of bytes that must be written before the close; a read
// ignores it. The mode is only passed along with the call's other arguments.
int C_dwg_open(const char* host, const char* path, const char* group, const char* user,
               const char* name, int access, char* attributes, int mode, int length,
               int32_t* handle) {
  return call(qznet::Family::files, "C_dwg_open", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20),
                     num(access), num(mode), num(length)}, [&]() -> int {
    return open_drawing(native_target(host, path, group, user, name), access,
                                        attributes, length, handle);
  });
}

int C_dwg_c_open(const char* host, const char* directory, const char* file, int access,
                 char* attributes, int mode, int length, int32_t* handle) {
  return call(qznet::Family::files, "C_dwg_c_open", {z(host), z(directory), z(file), num(access), num(mode), num(length)}, [&]() -> int {
    return open_drawing(os_target(host, directory, file), access, attributes,
                                        length, handle);
  });
}

int C_dwg_read(int32_t handle, void* buffer, int count, int32_t* got) {
  return call(qznet::Family::files, "C_dwg_read", {num(handle), num(count)}, [&]() -> int {
    return read_from(handle, buffer, count, got);
  });
}
// Goes through C_dwg_read, so the call is noted under that name and not a second time under this
// one.
int C_dwg_c_read(int32_t handle, void* buffer, int count, int32_t* got) {
  return C_dwg_read(handle, buffer, count, got);
}

// Handles injected results itself, because an injected failure must also mark the handle;
// otherwise the close could still put the store in place.
int C_dwg_write(int32_t handle, const void* buffer, int count, int32_t* written) {
  log("C_dwg_write", {num(handle), num(count)});
  const int f = injected(qznet::Family::files);
  // Codes 1 to 99 are failures and nothing is written. Any other value lets the write happen and
  // is combined with its result.
  if (f > 0 && f < 100) {
    if (Handle* h = handle_of(handle)) h->failed = true;
    return f;
  }
  auto& shorts = st().short_writes;
  if (auto it = shorts.find(st().counts[qznet::Family::files]); it != shorts.end()) {
    // A planned short write is used once and kept within 0 and count: 300 planned of 1000 writes
    // 300, 5000 planned writes 1000. The result can still be 0, so only written tells the caller
    // that bytes are missing.
    const int part = std::clamp(it->second, 0, std::max(count, 0));
    shorts.erase(it);
    return write_to(handle, buffer, part, written);
  }
  return with_warning(f, write_to(handle, buffer, count, written));
}
int C_dwg_c_write(int32_t handle, const void* buffer, int count, int32_t* written) {
  return C_dwg_write(handle, buffer, count, written);
}

int C_dwg_seek(int32_t handle, int whence, int offset, int32_t* position) {
  return call(qznet::Family::files, "C_dwg_seek", {num(handle), num(whence), num(offset)}, [&]() -> int {
    return seek_in(handle, whence, offset, position);
  });
}

// Even an injected failure closes the descriptor and frees the handle. Inside a bracket the failed
// store is still queued and makes the whole bracket fail.
int C_dwg_close(int32_t handle) {
  log("C_dwg_close", {num(handle)});
  const int f = injected(qznet::Family::files);
  if (f > 0 && f < 100) {
    // A failing close keeps the stored file: the store is dropped.
    if (Handle* h = handle_of(handle)) h->failed = true;
    close_handle(handle);
    return f;
  }
  return with_warning(f, close_handle(handle));
}
int C_dwg_c_close(int32_t handle) { return C_dwg_close(handle); }

int C_dwg_getdwgv(const char* host, const char* path, const char* group, const char* user,
                  const char* name, int32_t* version, int32_t information[2]) {
  return call(qznet::Family::files, "C_dwg_getdwgv", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20)}, [&]() -> int {
    return dwg_version(native_target(host, path, group, user, name), version, information);
  });
}

int C_dwg_c_getdwgv(const char* host, const char* directory, const char* file,
                    int32_t* version, int32_t information[2]) {
  return call(qznet::Family::files, "C_dwg_c_getdwgv", {z(host), z(directory), z(file)}, [&]() -> int {
    return dwg_version(os_target(host, directory, file), version, information);
  });
}

// Brackets do not nest: a second begin gives 1 and leaves the stores already queued alone.
int C_dwg_v4dwgbgn(int mode) {
  log("C_dwg_v4dwgbgn", {num(mode)});
  if (st().bracket) return 1;
  st().bracket = true;
  st().pending.clear();
  return 0;
}

// Puts all stores of the bracket in place, or none if one is incomplete. Close the handles first:
// a store still open is not in the queue, and its later close replaces the file by itself.
int C_dwg_v4dwgend(int mode) {
  log("C_dwg_v4dwgend", {num(mode)});
  if (!st().bracket) return 1;
  st().bracket = false;
  std::vector<Pending> pending = std::move(st().pending);
  st().pending.clear();
  bool all = true;
  // With a drawing and two records of which one is short, all three work files are removed, the
  // stored files stay as they were and the result is 65.
  for (const Pending& p : pending) all = all && p.complete;
  // A head alone names records that must come with it.
  const auto has = [&](const std::string& target) {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& q) { return q.target == target; });
  };
  // For a head alone of "A.QZD", both "A.QZD.R5001" and "A.QZD.R5002" must be queued in this same
  // bracket. Records stored earlier do not count, since the new head would then name old data.
  for (const Pending& p : pending)
    if (p.head_only) all = all && has(p.target + ".R5001") && has(p.target + ".R5002");
  // Records first, the drawing file (whose head names the records) last.
  std::stable_partition(pending.begin(), pending.end(),
                        [](const Pending& p) { return p.target.size() < 4 || p.target.compare(p.target.size() - 4, 4, ".QZD") != 0; });
  int result = all ? 0 : 65;
  for (const Pending& p : pending) {
    if (all && ::rename(p.work.c_str(), p.target.c_str()) == 0) {
      // Left until now because the file gets its final path, and so its flag entry, only with the
      // rename.
      if (p.record) note_record_flag(p.target, p.compress);
      continue;
    }
    ::unlink(p.work.c_str());
    if (all) result = 65;
  }
  return result;
}

// ------------------------------------------------------------- records --

int C_apl_opnapd(const char* host, const char* path, const char* group, const char* user,
                 const char* name, int record, int access, int compress, int length,
                 int32_t* handle) {
  return call(qznet::Family::records, "C_apl_opnapd", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20),
                       num(record), num(access), num(compress), num(length)}, [&]() -> int {
    Target t = native_target(host, path, group, user, name);
    if (t.code != 0) return t.code;
    // Here access 1 reads and 2 writes, the reverse of C_dwg_open.
    if (record < 0 || (access != 1 && access != 2)) return 1;
    t.file = record_file(t.file, record);
    return open_at(t, access == 2, length, false, handle, compress);
  });
}

int C_apl_c_opnapd(const char* host, const char* directory, const char* file, int record,
                   int access, int compress, int length, int32_t* handle) {
  return call(qznet::Family::records, "C_apl_c_opnapd", {z(host), z(directory), z(file), num(record), num(access),
                         num(compress), num(length)}, [&]() -> int {
    Target t = os_target(host, directory, file);
    if (t.code != 0) return t.code;
    if (record < 0 || (access != 1 && access != 2)) return 1;
    t.file = record_file(t.file, record);
    return open_at(t, access == 2, length, false, handle, compress);
  });
}

// As for drawings, a record that ends before count gives 4, with the bytes read in got.
int C_apl_redapd(int32_t handle, void* buffer, int count, int32_t* got) {
  return call(qznet::Family::records, "C_apl_redapd", {num(handle), num(count)}, [&]() -> int {
    return read_from(handle, buffer, count, got);
  });
}

// There is no count of written bytes to return, and planned short writes do not apply here. An
// injected failure marks the handle, as in C_dwg_write.
int C_apl_wrtapd(int32_t handle, const void* buffer, int count) {
  log("C_apl_wrtapd", {num(handle), num(count)});
  const int f = injected(qznet::Family::records);
  if (f > 0 && f < 100) {
    if (Handle* h = handle_of(handle)) h->failed = true;
    return f;
  }
  return with_warning(f, write_to(handle, buffer, count, nullptr));
}

// The handle is closed in both branches, so an injected failure drops the store but leaks nothing.
// The status, if wanted, gets the same value as the return code.
int C_apl_clsapd(int32_t handle, int32_t* status) {
  log("C_apl_clsapd", {num(handle)});
  const int f = injected(qznet::Family::records);
  int r = 0;
  if (f > 0 && f < 100) {
    if (Handle* h = handle_of(handle)) h->failed = true;
    close_handle(handle);
    r = f;
  } else {
    r = with_warning(f, close_handle(handle));
  }
  if (status != nullptr) *status = r;
  return r;
}

// Gives 2 when the record does not exist. Otherwise information holds its length in bytes and a
// fixed 1.
int C_apl_getcmi(const char* host, const char* path, const char* group, const char* user,
                 const char* name, int record, int32_t information[2]) {
  return call(qznet::Family::records, "C_apl_getcmi",
              {z(host), z(path), field(group, 4), field(user, 6), field(name, 20), num(record)},
              [&] { return record_info(native_target(host, path, group, user, name), record, information); });
}

int C_apl_c_getcmi(const char* host, const char* directory, const char* file, int record,
                   int32_t information[2]) {
  return call(qznet::Family::records, "C_apl_c_getcmi", {z(host), z(directory), z(file), num(record)},
              [&] { return record_info(os_target(host, directory, file), record, information); });
}

}  // extern "C"
