// State and path building of the drawing-storage stand-in, shared by its
// source files and by the directory-service stand-in (not part of either
// interface).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qznet.h"

namespace qznet::detail {

// One configured host and what the store keeps for it.
struct Host {
  HostConfig cfg;
  std::map<char, char> access_modes;  // drive letter -> access mode '1'..'3'
  // counterpart hosts: the lists as last read
  bool logins_read = false;
  std::vector<std::pair<std::string, std::string>> logins;     // ID, password (8 bytes each)
  std::map<std::string, std::vector<std::string>> drawings;    // "group|user" -> names
};

// An open drawing file or record.
struct Handle {
  bool write = false;
  int fd = -1;
  std::string target;        // host path of the stored file
  std::string work;          // writing: host path of the work file
  int64_t declared = 0;      // writing: length declared at the open
  int64_t written = 0;       // writing: bytes written
  bool failed = false;       // writing: a write failed
  bool drawing_file = true;  // false: an application-data record
  int compress = 0;          // records: the compress flag of the open
};

// A finished store waiting for the end of a compressed-store bracket.
struct Pending {
  std::string work, target;
  bool complete = false;
  bool head_only = false;  // a drawing file of its 424-byte head: needs its records 5001 and 5002
  bool record = false;     // an application-data record
  int compress = 0;        // records: the compress flag it was written with
};

// The compress flag a stored record was written with, and which file that
// was: a record put in place by other means (a file whose identity
// differs) has no known flag.
struct RecordFlag {
  int compress = 0;
  uint64_t device = 0, inode = 0;
  int64_t size = 0, mtime_ns = 0;
};

struct State {
  std::map<std::string, Host> hosts;
  std::map<int32_t, Handle> handles;
  int32_t next_handle = 1;
  bool bracket = false;
  std::vector<Pending> pending;
  std::map<std::string, int> limits;  // "host|directory" -> limit
  int api_major = 4, api_minor = 0;
  bool recording = false;  // the call log records (start_calls)
  std::vector<Call> log;   // the calls recorded, in order
  std::map<Family, std::map<int, int>> faults;  // family -> call number -> code
  std::map<Family, std::map<int, int>> after;   // family -> call number -> answer after the work
  std::map<Family, int> counts;                 // calls of the family so far
  std::map<std::string, int, std::less<>> refused;  // function name -> code every call of it answers
  std::map<int, int> short_writes;              // files call number -> bytes that drawing-file write delivers
  bool disk_full = false;
  unsigned work_counter = 0;
  std::map<std::string, RecordFlag> record_flags;  // host path of a stored record -> its flag
};
State& st();

// The text of a fixed-width field: at most `width` bytes, up to a zero
// byte, trailing blanks cut. A null text is empty.
std::string field(const char* text, std::size_t width);
// A name that may be joined into a path: not empty, not "." or "..", no
// "/", "\" or control character.
bool safe_name(std::string_view name);
// The host of a name when it is configured and reachable, else null.
Host* reachable(const char* host);
// The file name of a drawing name (20 bytes): trailing blanks cut, ".QZD";
// empty when the name is refused.
std::string drawing_file(const char* name);

// Result of resolving a directory: 0 and the host path, or the code of the
// first missing level (41 to 44), 3 for a refused name or a link.
struct Dir {
  int code = 0;
  std::string path;
};
// The drawing directory of a native place; with `user_level` false the
// user level is not looked at (the group directory is the result).
Dir native_dir(Host& host, const char* path, const char* group, const char* user,
               bool user_level = true);
// A whole host directory of an operating-system-directory volume.
Dir os_dir(Host& host, const char* directory);
// The root of the store of a path part (41 when missing).
Dir store_root(Host& host, const char* path);
// Whether a drive of the host leaves out the user level.
bool flat_drive(const Host& host, const char* path);
// The counterpart store directory of a group and user (codes as native).
Dir counterpart_dir(Host& host, const char* group, const char* user);
// Host path of `file` in `dir` (no check).
std::string join(const std::string& dir, std::string_view file);
// True when the host path exists and is a directory that is no link.
bool real_dir(const std::string& path);

// A text argument as the call log shows it: a null text is empty.
inline const char* z(const char* s) { return s == nullptr ? "" : s; }
// Logs a call while the call log records; otherwise does nothing.
void log(const char* name, std::initializer_list<std::string> args);
std::string masked(const char* password);
std::string num(long long value);
// The injected answer of the next call of a family: 0 none.
int injected(Family family);
// The answer set for the current call of a family to give after its work,
// 0 none.
int injected_after(Family family);
// The failure set for every call of the function `name` (fail_every), 0
// none.
int refused(std::string_view name);
// Applies an injected answer to a call's own result: a warning replaces a
// success.
inline int with_warning(int injected_code, int result) {
  return (result == 0 && injected_code >= 100) ? injected_code : result;
}

// One call of a family: logged, then the injected answer of its family
// (a failure instead of the work; a warning replacing the work's success),
// else the body's result.
template <class Body>
int call(Family family, const char* name, std::initializer_list<std::string> args, Body body) {
  log(name, args);
  const int f = injected(family);
  if (f > 0 && f < 100) return f;
  if (const int r = refused(name); r != 0) return r;
  const int r = with_warning(f, body());
  const int after = injected_after(family);
  return after != 0 ? after : r;
}

// Reads a whole regular file (no link) of at most `max` bytes.
bool read_whole(const std::string& path, std::size_t max, std::vector<unsigned char>& out);
// Names of the entries of a directory that are directories (or regular
// files), no links, no hidden names; sorted.
std::vector<std::string> entries_of(const std::string& dir, bool directories);

// Facts of one stored drawing or file, for the lists.
struct Stored {
  std::string name;   // drawing name (20, blank-padded) or file name
  std::string path;   // host path
  unsigned char entry[QZNET_ENTRY_SIZE] = {};  // the native list entry
};
// The drawings of a native directory (sorted by name); entries filled.
std::vector<Stored> drawings_in(const std::string& dir);
// The files of a host directory matching a pattern (sorted).
std::vector<Stored> files_in(const std::string& dir, std::string_view pattern);
// The drawings of a counterpart group and user, from its list as last read.
std::vector<Stored> counterpart_drawings(Host& host, const std::string& group,
                                         const std::string& user);
// Fills a native list entry from a stored file.
void fill_entry(const std::string& path, std::string_view name, unsigned char* entry);
// Wildcard match of "*" and "?", ASCII letters in either case.
bool wild_match(std::string_view name, std::string_view pattern);
// Six values of a file's last write in local time; false when unreadable.
bool file_stamp(const std::string& path, int32_t stamp[6]);

}  // namespace qznet::detail
