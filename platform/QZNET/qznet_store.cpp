// Drawing-storage stand-in: the host configuration, path building with its
// name checks, the call log, fault injection and the directory listings.
//
// Workload: a handful of path resolutions per call, listings of a few
// hundred files.
#include "qznet_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "winkrnl.h"

namespace qznet::detail {

// Everything in the namespace works on this one State, built on first use: the configuration calls
// fill in hosts and faults, path resolution looks hosts up, and each counted call moves the family
// counters. reset assigns a fresh State over it, so a Host pointer from reachable must not be kept
// across a reset.
State& st() {
  static State s;
  return s;
}

// The width is tested before the byte is read, so a field that fills its width needs no
// terminator. "AB  " with width 4 gives "AB", and an all-blank field gives an empty string.
std::string field(const char* text, std::size_t width) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < width && text[n] != '\0') ++n;
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text, n);
}

// Characters are taken as unsigned so that bytes above 0x7f do not turn negative and fall under
// the control-character test; they are accepted.
bool safe_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

// The lookup is exact in case. An unknown name answers null, except QZLOCAL, which is entered with
// default settings the first time it is asked for unless it was configured before. The pointer
// stays good while other hosts are added, since map nodes do not move.
Host* reachable(const char* host) {
  const std::string name = field(host, 256);
  auto it = st().hosts.find(name);
  if (it == st().hosts.end()) {
    if (name != "QZLOCAL") return nullptr;
    HostConfig local;
    local.name = "QZLOCAL";
    it = st().hosts.emplace(local.name, Host{local, {}, false, {}, {}}).first;
  }
  // A host configured as down stays in the table, yet callers get the same null as for an unknown
  // one.
  return it->second.cfg.reachable ? &it->second : nullptr;
}

std::string drawing_file(const char* name) {
  const std::string n = field(name, 20);
  if (!safe_name(n)) return {};
  return n + ".QZD";
}

std::string join(const std::string& dir, std::string_view file) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += file;
  return out;
}

bool real_dir(const std::string& path) {
  // lstat looks at the entry itself, so a link that leads to a directory is not taken for one.
  struct stat s {};
  return ::lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

namespace {

// Splits a text at any of the separators, dropping empty pieces.
std::vector<std::string> split_path(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  std::string piece;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      // Leading, doubled and trailing separators make no piece: "\A\\B\" split at "\" gives A and
      // B. Pieces such as ".." are kept here and refused later by walk.
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return out;
}

// The host directory of a drive's root ("" when the drive is not mapped or
// its root is missing).
std::string drive_root(char letter) {
  const std::string root = std::string(1, letter) + ":\\";
  auto host = qzk::host_path(root, qzk::Access::Query);
  if (!host) return {};
  struct stat s {};
  // stat follows links, so a drive root may itself be a link; only the levels below it are held to
  // real directories by walk.
  if (::stat(host->c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) return {};
  return *host;
}

// Walks `levels` below `base`; each level's name must be safe and its
// directory a real one. The first missing level gives its code.
Dir walk(std::string base, const std::vector<std::pair<std::string, int>>& levels) {
  Dir d;
  d.path = std::move(base);
  for (const auto& [name, code] : levels) {
    // The name is checked before it is joined, so ".." or an embedded separator cannot lead out of
    // the base. An empty name, as from a blank group field, also ends here with 3.
    if (!safe_name(name)) return {3, {}};
    const std::string next = join(d.path, name);
    struct stat s {};
    // The path returned with a code is that of the level that failed, not of the last good one.
    if (::lstat(next.c_str(), &s) != 0) return {code, next};
    // A link in place of a level answers 3, while a plain file there counts as a missing level and
    // answers that level's code.
    if (!S_ISDIR(s.st_mode)) return {S_ISLNK(s.st_mode) ? 3 : code, next};
    d.path = next;
  }
  return d;
}

// Base directory and the levels of a path part (41 when missing).
bool path_part(const Host& host, const char* path, std::string& base,
               std::vector<std::pair<std::string, int>>& levels) {
  const std::string p = field(path, 512);
  if (host.cfg.style == Style::drive) {
    if (p.size() < 2 || p[1] != ':' || !std::isalpha(static_cast<unsigned char>(p[0]))) return false;
    base = drive_root(p[0]);
    if (base.empty()) return false;
    // Only the backslash separates here, so a "/" stays inside its piece and makes walk answer 3.
    // "C:\A\B" gives the root of C and the levels A and B, both with code 41.
    for (auto& piece : split_path(p.substr(2), "\\")) levels.emplace_back(piece, 41);
    return true;
  }
  base = host.cfg.root;
  if (!real_dir(base)) return false;
  // An empty path part adds no levels, which leaves the configured root itself as the start.
  for (auto& piece : split_path(p, "/")) levels.emplace_back(piece, 41);
  return true;
}

}  // namespace

bool flat_drive(const Host& host, const char* path) {
  const std::string p = field(path, 512);
  if (host.cfg.style != Style::drive || p.size() < 2 || p[1] != ':') return false;
  // Both letters are raised to upper case, so "c:" matches a flat_drives text of "CD" and the
  // other way round.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  for (char c : host.cfg.flat_drives)
    if (std::toupper(static_cast<unsigned char>(c)) == letter) return true;
  return false;
}

Dir store_root(Host& host, const char* path) {
  std::string base;
  std::vector<std::pair<std::string, int>> levels;
  if (!path_part(host, path, base, levels)) return {41, {}};
  return walk(base, levels);
}

// The levels are tried in the order path pieces (41), QZHOME (42), group (43), user (44), and walk
// stops at the first that fails. Path "C:\A", group "G1" and user "U1" give A/QZHOME/G1/U1 below
// the root of C; on a flat drive the result ends at G1.
Dir native_dir(Host& host, const char* path, const char* group, const char* user,
               bool user_level) {
  std::string base;
  std::vector<std::pair<std::string, int>> levels;
  if (!path_part(host, path, base, levels)) return {41, {}};
  levels.emplace_back("QZHOME", 42);
  levels.emplace_back(field(group, 4), 43);
  if (user_level && !flat_drive(host, path)) levels.emplace_back(field(user, 6), 44);
  return walk(base, levels);
}

Dir os_dir(Host& host, const char* directory) {
  const std::string d = field(directory, 1024);
  std::string base;
  std::vector<std::pair<std::string, int>> levels;
  if (host.cfg.style == Style::drive) {
    if (d.size() < 2 || d[1] != ':') return {3, {}};
    base = drive_root(d[0]);
    if (base.empty()) return {41, {}};
    // Unlike the path part of a native place, a directory here may mix both separators, and each
    // of its levels answers 44 when missing.
    for (auto& piece : split_path(d.substr(2), "\\/")) levels.emplace_back(piece, 44);
  } else {
    if (d.empty() || d[0] != '/') return {3, {}};
    base = host.cfg.root;
    if (!real_dir(base)) return {41, {}};
    for (auto& piece : split_path(d, "/")) levels.emplace_back(piece, 44);
  }
  return walk(base, levels);
}

Dir counterpart_dir(Host& host, const char* group, const char* user) {
  if (!real_dir(host.cfg.root)) return {41, {}};
  // Group and user lie directly below the root, with no QZHOME level between them.
  return walk(host.cfg.root, {{field(group, 4), 43}, {field(user, 6), 44}});
}

// ----------------------------------------------------------------- log --

void log(const char* name, std::initializer_list<std::string> args) {
  State& s = st();
  if (s.recording) s.log.push_back({name, std::vector<std::string>(args)});
}

// The argument is ignored, so the log shows neither the password nor its length.
std::string masked(const char*) { return "********"; }

std::string num(long long value) { return std::to_string(value); }

int injected_after(Family family) {
  State& s = st();
  auto f = s.after.find(family);
  if (f == s.after.end()) return 0;
  // This reads the count without raising it, so injected must already have counted the call. A
  // further counted call of the same family made inside the body would move the number looked up
  // here.
  auto it = f->second.find(s.counts[family]);
  if (it == f->second.end()) return 0;
  const int code = it->second;
  f->second.erase(it);
  return code;
}

// Unlike the numbered faults, this answer is not used up; it stays until fail_every clears it or
// reset runs.
int refused(std::string_view name) {
  const State& s = st();
  const auto it = s.refused.find(name);
  return it == s.refused.end() ? 0 : it->second;
}

int injected(Family family) {
  State& s = st();
  // The count goes up whether or not a fault is set, as the fault tables are keyed by it. With 3
  // calls made, fail_nth with n = 2 stores its code under 5, and the second call from then on gets
  // it.
  const int n = ++s.counts[family];
  auto f = s.faults.find(family);
  if (f == s.faults.end()) return 0;
  auto it = f->second.find(n);
  if (it == f->second.end()) return 0;
  const int code = it->second;
  // The entry is removed once delivered, so each planned fault strikes one call.
  f->second.erase(it);
  return code;
}

// ------------------------------------------------------------ listings --

bool wild_match(std::string_view name, std::string_view pattern) {
  // star holds the place of the last "*" seen and mark the place in the name up to which that star
  // has matched; together they allow going back without recursion.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    // A "*" in the pattern is kept out of the literal comparison, so it acts as a wildcard even
    // when the name has a "*" at that place.
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the pattern resumes just after
      // it. For "AAB" against "*AB", the second A fails against B, mark moves to 1, and "AB" then
      // matches from there. Earlier stars need no second try.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over once the name is used up; an empty pattern therefore matches only
  // an empty name.
  return p == pattern.size();
}

bool file_stamp(const std::string& path, int32_t stamp[6]) {
  struct stat s {};
  if (::lstat(path.c_str(), &s) != 0) return false;
  std::tm t{};
  const time_t when = s.st_mtime;
  if (::localtime_r(&when, &t) == nullptr) return false;
  // The C library counts years from 1900 and months from 0, so both are shifted to calendar
  // values.
  stamp[0] = t.tm_year + 1900;
  stamp[1] = t.tm_mon + 1;
  stamp[2] = t.tm_mday;
  stamp[3] = t.tm_hour;
  stamp[4] = t.tm_min;
  stamp[5] = t.tm_sec;
  return true;
}

// The caller supplies QZNET_ENTRY_SIZE bytes. A file that cannot be opened still gives an entry,
// with its name, blanks for the parameter values and a zero size, so no failure is reported.
void fill_entry(const std::string& path, std::string_view name, unsigned char* entry) {
  std::memset(entry, 0, QZNET_ENTRY_SIZE);
  std::memset(entry, ' ', 20);
  // Longer names are cut at 20 bytes and shorter ones keep the blanks set above.
  std::memcpy(entry, name.data(), std::min<std::size_t>(name.size(), 20));
  unsigned char head[424];
  std::memset(head, ' ', sizeof head);
  std::size_t got = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    while (got < sizeof head) {
      // One read may deliver fewer bytes than asked for, so the loop goes on until the head is
      // full or the file ends; an error is treated like the end.
      const ssize_t r = ::read(fd, head + got, sizeof head - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    struct stat s {};
    if (::fstat(fd, &s) == 0) {
      // The entry has four bytes for the size, so a file of 3,000,000,000 bytes is shown as
      // 2147483647.
      const int32_t size = static_cast<int32_t>(std::min<off_t>(s.st_size, INT32_MAX));
      std::memcpy(entry + 28, &size, 4);
    }
    ::close(fd);
  }
  int32_t stamp[6] = {};
  // Six values of four bytes fill bytes 32 to 55, just up to the block copied to byte 56. A failed
  // stamp leaves them zero.
  if (file_stamp(path, stamp)) std::memcpy(entry + 32, stamp, sizeof stamp);
  // The parameter block begins at byte 20 of the file; a shorter file keeps
  // the blanks.
  const unsigned char* block = head + 20;
  // block points into head, so blanking head after the pointer is taken blanks the block too. A
  // file of 419 bytes loses all its parameter values here, but keeps its size and time.
  if (got < 420) std::memset(head, ' ', sizeof head);
  entry[21] = block[65];
  entry[22] = block[66];
  entry[23] = block[67];
  entry[24] = block[64];
  std::memcpy(entry + 56, block + 84, 100);
  std::memcpy(entry + 156, block + 184, 8);
  std::memcpy(entry + 164, block + 204, 8);
  std::memcpy(entry + 172, block + 216, 8);
  std::memcpy(entry + 180, block + 212, 4);
  std::memcpy(entry + 184, block + 60, 4);
  std::memcpy(entry + 192, block + 8, 8);
}

namespace {

std::vector<std::string> regular_files(const std::string& dir) { return entries_of(dir, false); }

}  // namespace

std::vector<std::string> entries_of(const std::string& dir, bool directories) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  // A directory that cannot be opened looks the same to the caller as an empty one.
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat s {};
    // With lstat a link is neither a directory nor a regular file, so it appears in neither kind
    // of list.
    if (::lstat(join(dir, name).c_str(), &s) == 0 && (directories ? S_ISDIR(s.st_mode) : S_ISREG(s.st_mode)))
      out.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order; sorting by byte value makes the listings repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool read_whole(const std::string& path, std::size_t max, std::vector<unsigned char>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat s {};
  // The checks use the open descriptor, so they hold for the very file that is read, and the limit
  // is tested before memory is taken.
  bool ok = ::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && static_cast<std::size_t>(s.st_size) <= max;
  if (ok) {
    out.resize(static_cast<std::size_t>(s.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    // A file that became shorter during the read gives false; out then has its full size but only
    // its first part filled, so callers must not use it.
    ok = got == out.size();
  }
  ::close(fd);
  return ok;
}

std::vector<Stored> drawings_in(const std::string& dir) {
  std::vector<Stored> out;
  for (const std::string& file : regular_files(dir)) {
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".QZD") != 0) continue;
    Stored s;
    s.name = file.substr(0, file.size() - 4);
    s.name.resize(20, ' ');
    // A longer stem could not be reached by name, since drawing_file uses only the first 20 bytes,
    // so it is left out of the list.
    if (file.size() - 4 > 20) continue;
    s.path = join(dir, file);
    fill_entry(s.path, s.name, s.entry);
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Stored> files_in(const std::string& dir, std::string_view pattern) {
  std::vector<Stored> out;
  for (const std::string& file : regular_files(dir)) {
    if (!pattern.empty() && !wild_match(file, pattern)) continue;
    if (file.find(".R") != std::string::npos && file.size() > 2) {
      // application-data records lie beside the files: "<file>.R<number>"
      const auto at = file.rfind(".R");
      const std::string digits = file.substr(at + 2);
      // Only digits after the last ".R" mark a record: "A.TXT.R12" is skipped, while "A.R1.TXT"
      // and "A.R" are listed.
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
    }
    Stored s;
    s.name = file;
    s.path = join(dir, file);
    // The name bytes of the entry stay blank; the file name, which may exceed 20 bytes, is carried
    // in Stored::name.
    fill_entry(s.path, "", s.entry);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace qznet::detail

// ------------------------------------------------------ configuration API --

namespace qznet {

void set_host(const HostConfig& host) {
  detail::Host h;
  h.cfg = host;
  // The whole Host is replaced, so access modes and lists kept for an earlier host of that name
  // are dropped with it.
  detail::st().hosts[host.name] = std::move(h);
}

// Entries are parted by ";" and read as name=kind,attribute,... so
// "A=drive,flat=CD;B=slash:/srv,down" adds two hosts. A malformed entry is passed over whole and
// the rest still load. The result counts accepted entries, so a name given twice counts twice
// though the later one wins.
int load_hosts(std::string_view text) {
  int added = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    HostConfig cfg;
    cfg.name = std::string(entry.substr(0, eq));
    std::string_view rest = entry.substr(eq + 1);
    const std::size_t comma = rest.find(',');
    const std::string_view kind = rest.substr(0, comma);
    bool ok = true;
    if (kind == "drive") {
      cfg.style = Style::drive;
    } else if (kind.rfind("slash:/", 0) == 0) {
      cfg.style = Style::slash;
      // The cut falls before the slash that the prefix test included, so "slash:/srv" gives the
      // root "/srv".
      cfg.root = std::string(kind.substr(6));
    } else if (kind.rfind("counterpart:/", 0) == 0) {
      cfg.style = Style::counterpart;
      cfg.root = std::string(kind.substr(12));
    } else {
      ok = false;
    }
    std::string_view attrs = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    while (ok && !attrs.empty()) {
      const std::size_t c = attrs.find(',');
      const std::string_view a = attrs.substr(0, c);
      attrs = c == std::string_view::npos ? std::string_view{} : attrs.substr(c + 1);
      auto number = [&](std::string_view v, long long& out) {
        auto r = std::from_chars(v.data(), v.data() + v.size(), out);
        // The number must take up the whole text; "12x" or an empty value fails.
        return r.ec == std::errc() && r.ptr == v.data() + v.size();
      };
      long long v = 0;
      if (a == "down") {
        cfg.reachable = false;
      } else if (a.rfind("server=", 0) == 0) {
        const std::string_view s = a.substr(7);
        const std::size_t d1 = s.find('.'), d2 = s.rfind('.');
        long long t = 0, ma = 0, mi = 0;
        // Two different dots are required: "5.4.2" gives 5, 4 and 2, while "5.4" finds the same
        // dot from both ends and fails.
        ok = d1 != std::string_view::npos && d2 != d1 && number(s.substr(0, d1), t) &&
             number(s.substr(d1 + 1, d2 - d1 - 1), ma) && number(s.substr(d2 + 1), mi);
        cfg.server_type = static_cast<int>(t);
        cfg.server_major = static_cast<int>(ma);
        cfg.server_minor = static_cast<int>(mi);
      } else if (a.rfind("home=", 0) == 0 && a.size() == 6) {
        cfg.home_drive = a[5];
      } else if (a.rfind("flat=", 0) == 0) {
        cfg.flat_drives = std::string(a.substr(5));
      } else if (a.rfind("free=", 0) == 0 && number(a.substr(5), v) && v >= 0) {
        cfg.free_bytes = v;
      } else if (a.rfind("limit=", 0) == 0 && number(a.substr(6), v)) {
        cfg.limit = static_cast<int>(v);
      } else {
        // A known attribute with an unfit value also lands here, such as "free=-1" or "home=CD",
        // and drops the entire entry.
        ok = false;
      }
    }
    if (!ok) continue;
    set_host(cfg);
    ++added;
  }
  return added;
}

void set_limit(std::string_view host, std::string_view directory, int limit) {
  detail::st().limits[std::string(host) + "|" + std::string(directory)] = limit;
}

void set_api_version(int major, int minor) {
  detail::st().api_major = major;
  detail::st().api_minor = minor;
}

// n counts from now, with 1 meaning the next call of the family. In call this answer replaces the
// body's result even if that was a failure, but it is not reached when an injected or refused
// failure skips the body.
void answer_nth_after_work(Family family, int n, int code) {
  if (n < 1) return;
  detail::st().after[family][detail::st().counts[family] + n] = code;
}

// In call, a code from 1 to 99 is returned without doing the work, while one of 100 or more lets
// the work run and replaces only a success.
void fail_nth(Family family, int n, int code) {
  if (n < 1) return;
  detail::st().faults[family][detail::st().counts[family] + n] = code;
}

// A code outside 1 to 99, such as 0, removes the setting.
void fail_every(std::string_view function, int code) {
  if (code > 0 && code < 100) {
    detail::st().refused[std::string(function)] = code;
  } else {
    detail::st().refused.erase(std::string(function));
  }
}

void short_write_nth(int n, int bytes) {
  if (n < 1) return;
  // The number is that of the files family, so other calls of that family use up n as well, not
  // just writes.
  detail::st().short_writes[detail::st().counts[Family::files] + n] = bytes;
}

void set_disk_full(bool full) { detail::st().disk_full = full; }

// This is the live log, not a copy; clearing it or recording further calls changes what the caller
// sees.
const std::vector<Call>& calls() { return detail::st().log; }
void clear_calls() { detail::st().log.clear(); }
void start_calls() {
  detail::st().log.clear();
  detail::st().recording = true;
}
// The recorded calls stay readable after the stop; start_calls is what empties them.
void stop_calls() { detail::st().recording = false; }
int open_handles() { return static_cast<int>(detail::st().handles.size()); }

void reset() {
  detail::State& s = detail::st();
  // Descriptors and work files are released before the State is overwritten, because their numbers
  // and paths are held there. Only work files are removed; stored targets are left alone.
  for (auto& [id, h] : s.handles) {
    if (h.fd >= 0) ::close(h.fd);
    if (h.write) ::unlink(h.work.c_str());
  }
  for (const detail::Pending& p : s.pending) ::unlink(p.work.c_str());
  s = detail::State{};
  // The environment is read last so that its hosts go into the fresh State instead of being wiped
  // with the old one.
  if (const char* env = std::getenv("QZ_HOSTS")) load_hosts(env);
}

}  // namespace qznet
