// Kernel-services stand-in: drive table, drive paths, code pages, current
// and Windows directories, file attributes and times, child processes, the
// debug output.
//
// Workload: a few calls per user action; path resolution reads one
// directory per component only when the exact name is missing (case
// differences), so it stays cheap for the short paths the system uses.
#include "winkrnl.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <thread>

// Offers drive-letter file, directory and process calls on top of a POSIX host. A path is split
// into a drive and components, the drive is looked up and checked for readiness and write access,
// and the components are matched against the host's names before the host call is made. Drives,
// code pages, current directory, open handles, children and the last error sit in one Kernel
// object, which is set up from the environment on first use and has no locking. Failures go
// through fail(), which records both the platform's error number and errno.
extern char** environ;

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;      // file time units per second
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

// An open file handle of CreateFile.
struct OpenFile {
  int fd = -1;                  // host descriptor
  std::string host;             // host path, for delete-on-close
  bool delete_on_close = false; // unlink at CloseHandle
};

// A child started with qzk_spawnv and not yet collected by qzk_cwait.
struct Child {
  pid_t pid = 0;       // host process id
  bool ended = false;  // status already collected from the host
  uint32_t code = 0;   // exit code once ended
};

struct Kernel {
  std::array<std::optional<qzk::DriveConfig>, 26> drives;  // by letter - 'A'
  uint32_t oem_cp = 437;                                   // OEM code page
  uint32_t ansi_cp = 1252;                                 // ANSI code page
  std::string windows_dir = "C:\\WINDOWS";                 // Windows directory
  // cur_drive and cur_dir belong together: parse joins them to complete a relative path, so a
  // change of directory must set both.
  char cur_drive = 'C';                                    // current drive letter
  std::vector<std::string> cur_dir;                        // components below its root
  uint32_t last_error = 0;                                 // GetLastError
  uint32_t error_mode = 0;                                 // SetErrorMode
  std::map<QzkHandle, OpenFile> files;                     // CreateFile handles
  QzkHandle next_file = 0x100;                             // next file handle value
  std::map<QzkHandle, Child> children;                     // by handle (the pid)
  std::string last_command_line;                           // of the last qzk_spawnv
  std::vector<qzk::Creation> creations;                    // creations asked of the host
  std::deque<std::string> debug_lines;                     // OutputDebugString, newest last
  std::vector<std::string> debug_view;                     // debug_lines as debug_output() gives them
};

void configure_from_environment(Kernel& k);
void set_current_from_host(Kernel& k);

// The one kernel state. It is configured on first use, from the environment;
// the current directory is derived once the drive table exists.
Kernel& kernel() {
  static Kernel k;
  static bool configured = false;
  if (!configured) {
    // Set before the two calls below, because set_current_from_host comes back into kernel()
    // through windows_path and parse; that inner call must get the object being filled, not
    // configure it again.
    configured = true;
    configure_from_environment(k);
    set_current_from_host(k);
  }
  return k;
}

// The false result lets a caller write "return fail(...)" for a 0 result, or "fail(...), -1" and
// "fail(...), nullptr" for the C run-time calls. errno is passed in by value, so a caller's
// reading of it is taken before anything here can change it.
bool fail(uint32_t error, int err_no) {
  kernel().last_error = error;
  errno = err_no;
  return false;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }
bool ascii_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Host errno to the platform's error number.
uint32_t error_from_errno(int e) {
  switch (e) {
    case 0: return QZK_ERROR_SUCCESS;
    case ENOENT: return QZK_ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return QZK_ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: return QZK_ERROR_ACCESS_DENIED;
    case EEXIST: return QZK_ERROR_FILE_EXISTS;
    case ENOSPC: case EDQUOT: return QZK_ERROR_DISK_FULL;
    case EMFILE: case ENFILE: return QZK_ERROR_TOO_MANY_OPEN_FILES;
    case EROFS: return QZK_ERROR_WRITE_PROTECT;
    case ENOMEM: return QZK_ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: case ETXTBSY: return QZK_ERROR_SHARING_VIOLATION;
    case EINVAL: case ENAMETOOLONG: return QZK_ERROR_INVALID_PARAMETER;
    default: return QZK_ERROR_GEN_FAILURE;
  }
}

std::string join_host(const std::string& dir, std::string_view name) {
  std::string out = dir;
  // Keeps the host root from doubling its slash: "/" and "a" give "/a", "/srv" and "a" give
  // "/srv/a".
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

bool host_is_dir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Names equal but for the case of single-byte letters; the bytes of a
// double-byte character compare exactly.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The second byte of a pair can lie in the range of ASCII letters without being one. In code
    // page 932 the pairs 83 41 and 83 61 are different characters, though 41 and 61 alone are A
    // and a.
    if (qzk::is_lead_byte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

std::optional<std::string> find_ignoring_case(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    // The first match in the host's listing order wins when several names differ only in case.
    if (same_name_ignoring_case(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// A drive path taken apart: drive letter and the components below its root.
struct Parsed {
  char drive = 'C';
  std::vector<std::string> components;
};

// Works on the text alone; neither the drive nor the components need to exist. With the current
// directory C:\A\B, both "x" and "C:x" give C:\A\B\x, "\x" gives C:\x, and "D:x" gives D:\x,
// because a current directory is kept for the current drive only.
std::optional<Parsed> parse(std::string_view p) {
  Kernel& k = kernel();
  if (p.empty()) {
    fail(QZK_ERROR_PATH_NOT_FOUND, ENOENT);
    return std::nullopt;
  }
  Parsed r;
  std::size_t i = 0;
  if (p.size() >= 2 && ascii_alpha(p[0]) && p[1] == ':') {
    r.drive = ascii_upper(p[0]);
    i = 2;
    if ((i >= p.size() || !is_sep(p[i])) && r.drive == k.cur_drive) r.components = k.cur_dir;
  } else if (is_sep(p[0])) {
    // Two leading separators start a network path, which has no drive letter to look up.
    if (p.size() >= 2 && is_sep(p[1])) {
      fail(QZK_ERROR_BAD_NETPATH, ENOENT);
      return std::nullopt;
    }
    r.drive = k.cur_drive;
  } else {
    r.drive = k.cur_drive;
    r.components = k.cur_dir;
  }
  std::string comp;
  auto flush = [&] {
    // Going up from the root stays at the root: C:\..\a becomes C:\a.
    if (comp == "..") {
      if (!r.components.empty()) r.components.pop_back();
    } else if (!comp.empty() && comp != ".") {
      r.components.push_back(comp);
    }
    comp.clear();
  };
  while (i < p.size()) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    // The second byte of a pair can be 0x5C, the code of the backslash. Copying both bytes at once
    // keeps such a character from splitting the name.
    if (qzk::is_lead_byte(c) && i + 1 < p.size()) {
      comp += p[i];
      comp += p[i + 1];
      i += 2;
      continue;
    }
    if (is_sep(p[i])) {
      flush();
    } else {
      comp += p[i];
    }
    ++i;
  }
  // The last component has no separator after it. When the path did end in one, comp is empty and
  // nothing is added.
  flush();
  return r;
}

// A root keeps its backslash, as in "C:\", while a longer path ends without one; SYS_file_opendir
// tells a root by that length of three.
std::string format(const Parsed& r) {
  std::string out{r.drive, ':', '\\'};
  for (std::size_t i = 0; i < r.components.size(); ++i) {
    if (i) out += '\\';
    out += r.components[i];
  }
  return out;
}

// The table entry of a letter whose host root exists, or null (last error 3).
const qzk::DriveConfig* usable_drive(char letter) {
  Kernel& k = kernel();
  letter = ascii_upper(letter);
  // The range test comes first, since the letter is used as an index into the table.
  if (letter < 'A' || letter > 'Z' || !k.drives[letter - 'A'] ||
      !host_is_dir(k.drives[letter - 'A']->root)) {
    fail(QZK_ERROR_PATH_NOT_FOUND, ENOENT);
    return nullptr;
  }
  // Points into the drive table, so the pointer must not be kept across a call that maps, unmaps
  // or clears drives.
  return &*k.drives[letter - 'A'];
}

bool drive_read_only(const qzk::DriveConfig& d) {
  // A CD-ROM drive is read-only even when the ro attribute was not given.
  return d.read_only || d.type == QZK_DRIVE_CDROM;
}

// Refuses a drive that is not ready or unformatted, and writing on a
// read-only one.
bool drive_allows(const qzk::DriveConfig& d, qzk::Access access) {
  // The first two tests refuse Query as well as Read and Write; the write-protect test applies to
  // Write alone.
  if (d.not_ready) return fail(QZK_ERROR_NOT_READY, EACCES);
  if (d.unformatted) return fail(QZK_ERROR_NOT_DOS_DISK, EACCES);
  if (access == qzk::Access::Write && drive_read_only(d)) return fail(QZK_ERROR_WRITE_PROTECT, EACCES);
  return true;
}

// A resolved drive path: host path and its drive.
struct Resolved {
  std::string host;
  const qzk::DriveConfig* drive = nullptr;
  std::string name;  // last component as given ("" at a root)
};

// Walks down from the drive's root and takes each name as the host spells it. From the first
// missing name on, the rest is appended as given, so a new file lands in the directory that was
// found. With C: at /srv holding only "data", C:\DATA\New.txt gives /srv/data/New.txt. A result
// therefore does not mean that the file exists; callers find that out with their own host call.
std::optional<Resolved> resolve(std::string_view path, qzk::Access access) {
  auto parsed = parse(path);
  if (!parsed) return std::nullopt;
  const qzk::DriveConfig* d = usable_drive(parsed->drive);
  if (d == nullptr || !drive_allows(*d, access)) return std::nullopt;
  Resolved r;
  r.drive = d;
  r.host = d->root;
  bool exists = true;
  for (const std::string& comp : parsed->components) {
    if (exists) {
      std::string next = join_host(r.host, comp);
      struct stat st;
      // lstat does not follow links, so a link whose target is gone still counts as an existing
      // name.
      if (::lstat(next.c_str(), &st) == 0) {
        r.host = std::move(next);
        continue;
      }
      // Reached only when the exact spelling is missing, so an exact match wins over one that
      // differs in case, and the directory is listed only here.
      if (auto match = find_ignoring_case(r.host, comp)) {
        r.host = join_host(r.host, *match);
        continue;
      }
      // Nothing can exist below a missing name, so the remaining components skip the host lookups.
      exists = false;
    }
    r.host = join_host(r.host, comp);
  }
  // Keeps the caller's spelling, not the host's; GetFileAttributes looks at its first character.
  if (!parsed->components.empty()) r.name = parsed->components.back();
  return r;
}

// Error of a failed host call on a resolved path: a missing file is 2 when
// its directory exists, else 3.
bool fail_from_host(const Resolved& r, int e) {
  if (e == ENOENT) {
    const std::size_t slash = r.host.find_last_of('/');
    // A slash at position 0 means the parent is the host root; substr would give an empty string
    // there.
    const std::string parent = slash == 0 ? "/" : r.host.substr(0, slash);
    return fail(host_is_dir(parent) ? QZK_ERROR_FILE_NOT_FOUND : QZK_ERROR_PATH_NOT_FOUND, ENOENT);
  }
  return fail(error_from_errno(e), e);
}

bool file_read_only(const struct stat& st, const qzk::DriveConfig& d) {
  // Goes by the owner's write bit, whoever runs the process. A file of mode 0444 is read-only here
  // even for root, whom the host itself would let write.
  return drive_read_only(d) || (st.st_mode & S_IWUSR) == 0;
}

std::string host_cwd() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // ERANGE means that the buffer was too small, so it is doubled and tried again, up to 2 MiB.
    // An empty result tells of failure, and windows_path answers nullopt to it.
    if (errno != ERANGE || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

uint32_t env_number(const char* name, uint32_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long n = std::strtoul(v, &end, 10);
  // The text must be a whole number from 1 to 65535: "932x", "0" and "70000" each give the
  // fallback.
  if (errno != 0 || *end != '\0' || n == 0 || n > 65535) return fallback;
  return static_cast<uint32_t>(n);
}

void set_current_from_host(Kernel& k) {
  k.cur_drive = 'C';
  k.cur_dir.clear();
  // Sets the fallback first: the root of the first mapped drive, or C: when none is mapped. It
  // stands when the host's working directory lies under no mapped root.
  for (int i = 0; i < 26; ++i) {
    if (k.drives[i]) {
      k.cur_drive = static_cast<char>('A' + i);
      break;
    }
  }
  if (auto win = qzk::windows_path(host_cwd())) {
    if (auto p = parse(*win)) {
      k.cur_drive = p->drive;
      k.cur_dir = p->components;
    }
  }
}

// The size test keeps the host root itself: "/srv//" becomes "/srv", while "/" stays "/".
std::string normal_root(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Parses one attribute of a drive entry into `d`; false when unknown or bad.
bool apply_attribute(qzk::DriveConfig& d, std::string_view a) {
  static const std::pair<std::string_view, uint32_t> types[] = {
      {"fixed", QZK_DRIVE_FIXED}, {"removable", QZK_DRIVE_REMOVABLE}, {"remote", QZK_DRIVE_REMOTE},
      {"cdrom", QZK_DRIVE_CDROM}, {"ramdisk", QZK_DRIVE_RAMDISK}};
  for (const auto& [word, type] : types) {
    if (a == word) {
      d.type = type;
      return true;
    }
  }
  // These three are assignments, not comparisons: each sets its flag and returns the true it has
  // just stored.
  if (a == "ro") return d.read_only = true;
  if (a == "notready") return d.not_ready = true;
  if (a == "unformatted") return d.unformatted = true;
  const std::size_t eq = a.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = a.substr(0, eq);
  // The copy supplies the terminating zero that strtoull needs and a string_view does not promise.
  const std::string value{a.substr(eq + 1)};
  if (key == "fs") {
    d.file_system = value;
    return true;
  }
  if (key == "label") {
    d.label = value;
    return true;
  }
  if (key == "serial" || key == "free") {
    // Digits alone: strtoull would also take blanks, a sign (a negative
    // number wraps to a huge one) and a "0x" prefix.
    const bool hex = key == "serial";
    if (value.empty() || value.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
      return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(value.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0') return false;
    if (key == "serial") {
      // A serial number has 32 bits: FFFFFFFF is taken, 100000000 is refused and the entry with
      // it.
      if (n > 0xFFFFFFFFull) return false;
      d.serial = static_cast<uint32_t>(n);
    } else {
      d.free_bytes = n;
    }
    return true;
  }
  return false;
}


// Fills the drive table of `k` from a QZ_DRIVES text (see qzk::load_drives).
int load_into(Kernel& k, std::string_view text) {
  int added = 0;
  while (!text.empty()) {
    const std::size_t semi = text.find(';');
    std::string_view entry = text.substr(0, semi);
    text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    // A host root must be absolute. An entry that fails this test is passed over, and the entries
    // after it are still read.
    if (entry.size() < 3 || !ascii_alpha(entry[0]) || entry[1] != '=' || entry[2] != '/') continue;
    qzk::DriveConfig d;
    d.letter = ascii_upper(entry[0]);
    std::string_view rest = entry.substr(2);
    const std::size_t comma = rest.find(',');
    d.root = normal_root(std::string{rest.substr(0, comma)});
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    bool good = true;
    while (good && !rest.empty()) {
      const std::size_t c = rest.find(',');
      good = apply_attribute(d, rest.substr(0, c));
      rest = c == std::string_view::npos ? std::string_view{} : rest.substr(c + 1);
    }
    // One bad attribute drops the entire entry, so a drive is never mapped with half of its
    // settings.
    if (!good) continue;
    k.drives[d.letter - 'A'] = d;
    ++added;
  }
  return added;
}

void configure_from_environment(Kernel& k) {
  // Emptied first, so that reset() also removes drives that were mapped by hand.
  k.drives = {};
  k.oem_cp = env_number("QZ_OEMCP", 437);
  k.ansi_cp = env_number("QZ_ACP", 1252);
  const char* windir = std::getenv("QZ_WINDIR");
  k.windows_dir = (windir && *windir) ? windir : "C:\\WINDOWS";
  // The kernel object is being built: fill it directly, not through kernel().
  const char* drives = std::getenv("QZ_DRIVES");
  // A variable that is set but empty leaves the table without drives; only an unset one maps C: to
  // the host root.
  if (drives != nullptr) {
    load_into(k, drives);
  } else {
    qzk::DriveConfig c;
    c.letter = 'C';
    c.root = "/";
    k.drives[2] = c;
  }
}

}  // namespace

// ---- qzk:: ----

namespace qzk {

bool is_lead_byte(unsigned char byte) {
  switch (kernel().ansi_cp) {
    // Code page 932 has two ranges because the bytes between them, 0xA0 to 0xDF, do not start a
    // pair; the half-width katakana are among them.
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
  }
}

// A result may name a missing file, and nullopt leaves the reason in the last error. The access
// kind decides whether a read-only drive refuses.
std::optional<std::string> host_path(std::string_view path, Access access) {
  auto r = resolve(path, access);
  if (!r) return std::nullopt;
  return std::move(r->host);
}

// Needs no mapped drive, as it only completes the text. With the current directory C:\A, "..\b"
// gives C:\b.
std::optional<std::string> full_path(std::string_view path) {
  auto p = parse(path);
  if (!p) return std::nullopt;
  return format(*p);
}

// Chooses the drive whose root covers the longest leading part of the path. With C: at / and D: at
// /srv, /srv/a/b gives D:\a\b and /etc gives C:\etc. Links are not followed, and nullopt without a
// match sets no last error.
std::optional<std::string> windows_path(std::string_view host_in) {
  Kernel& k = kernel();
  std::string host{host_in};
  if (host.empty()) return std::nullopt;
  if (host[0] != '/') host = join_host(host_cwd(), host);
  // Lexical clean-up: repeated slashes, "." and "..".
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < host.size()) {
    // find gives npos after the last slash; min turns that into the end of the text, so i then
    // passes the end and the loop stops.
    const std::size_t j = std::min(host.find('/', i), host.size());
    const std::string part = host.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  int best = -1;
  std::size_t best_len = 0;
  for (int d = 0; d < 26; ++d) {
    if (!k.drives[d]) continue;
    std::vector<std::string> root_parts;
    const std::string& root = k.drives[d]->root;
    std::size_t a = 0;
    while (a < root.size()) {
      const std::size_t b = std::min(root.find('/', a), root.size());
      if (b > a) root_parts.push_back(root.substr(a, b - a));
      a = b + 1;
    }
    // The length test must stay ahead of std::equal, which reads as many items from parts as the
    // root has. Comparing components rather than characters keeps /srv from matching /srv2.
    if (root_parts.size() > parts.size() || (best >= 0 && root_parts.size() < best_len)) continue;
    if (!std::equal(root_parts.begin(), root_parts.end(), parts.begin())) continue;
    // A strict comparison, so of two drives with equally long matching roots the lower letter is
    // kept.
    if (best < 0 || root_parts.size() > best_len) {
      best = d;
      best_len = root_parts.size();
    }
  }
  if (best < 0) return std::nullopt;
  Parsed r;
  r.drive = static_cast<char>('A' + best);
  r.components.assign(parts.begin() + static_cast<std::ptrdiff_t>(best_len), parts.end());
  return format(r);
}

const std::string& last_command_line() { return kernel().last_command_line; }

const std::vector<Creation>& creations() { return kernel().creations; }
void clear_creations() { kernel().creations.clear(); }

const std::vector<std::string>& debug_output() {
  Kernel& k = kernel();
  // The deque is copied into a vector for the caller. The reference stays usable, but the next
  // call overwrites what it shows.
  k.debug_view.assign(k.debug_lines.begin(), k.debug_lines.end());
  return k.debug_view;
}
void clear_debug_output() { kernel().debug_lines.clear(); }

// Takes the first word as the program name, where a backslash is plain text, and applies the
// backslash rules to the words after it. An empty line still gives one empty word.
std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> args;
  std::size_t p = 0;
  // Gives zero past the end, so the look-ahead to p and p + 1 below needs no range test.
  const auto at = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // Program name: quotes group, no escapes.
  {
    std::string name;
    bool inquote = false;
    while (p < line.size() && (inquote || !blank(line[p]))) {
      if (line[p] == '"') {
        inquote = !inquote;
      } else {
        name += line[p];
      }
      ++p;
    }
    args.push_back(name);
  }
  for (;;) {
    while (blank(at(p))) ++p;
    if (p >= line.size()) break;
    std::string arg;
    bool inquote = false;
    for (;;) {
      bool copy = true;
      std::size_t slashes = 0;
      while (at(p) == '\\') {
        ++p;
        ++slashes;
      }
      if (at(p) == '"') {
        // An even run of backslashes leaves the quote as a delimiter, an odd run makes it text,
        // and half of the run is kept in both cases. Two backslashes and a quote give one
        // backslash and switch quoting; three and a quote give one backslash and a quote
        // character.
        if (slashes % 2 == 0) {
          if (inquote && at(p + 1) == '"') {
            ++p;  // a pair inside quotes: one literal quote
          } else {
            copy = false;
          }
          // A doubled quote switches quoting off too: "a""b c" gives the word a"b and then c.
          inquote = !inquote;
        }
        slashes /= 2;
      }
      arg.append(slashes, '\\');
      if (p >= line.size() || (!inquote && blank(line[p]))) break;
      if (copy) arg += line[p];
      ++p;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

void map_drive(const DriveConfig& drive) {
  if (!ascii_alpha(drive.letter)) return;
  // Works on a copy, so that letter and root are stored in the form the lookups expect: upper
  // case, and without a closing slash. The current directory is not changed by mapping.
  DriveConfig d = drive;
  d.letter = ascii_upper(d.letter);
  d.root = normal_root(d.root);
  kernel().drives[d.letter - 'A'] = d;
}

void unmap_drive(char letter) {
  // The current drive may be the one removed; relative paths then fail in usable_drive until
  // another directory is set.
  if (ascii_alpha(letter)) kernel().drives[ascii_upper(letter) - 'A'].reset();
}

void clear_drives() { kernel().drives = {}; }

int load_drives(std::string_view text) { return load_into(kernel(), text); }

void set_code_pages(uint32_t oem, uint32_t ansi) {
  kernel().oem_cp = oem;
  kernel().ansi_cp = ansi;
}

void set_windows_directory(std::string_view path) { kernel().windows_dir = std::string{path}; }

// Goes back to the environment's drives, code pages and directories and drops the debug lines.
// Open handles, children, recorded creations and the last error stay as they are.
void reset() {
  Kernel& k = kernel();
  configure_from_environment(k);
  set_current_from_host(k);
  k.debug_lines.clear();
}

}  // namespace qzk

// ---- kernel calls ----

namespace {

std::optional<char> root_letter(const char* root) {
  if (root == nullptr) return kernel().cur_drive;
  // Only the letter and colon count; text after them is ignored. An empty string fails the letter
  // test on its terminator, so root[1] is not read.
  if (ascii_alpha(root[0]) && root[1] == ':') return ascii_upper(root[0]);
  return std::nullopt;
}

// The drive of a root argument for a volume query: 3 unknown, 21 not ready,
// 1785 unformatted.
const qzk::DriveConfig* volume_drive(const char* root) {
  const auto letter = root_letter(root);
  if (!letter) {
    fail(QZK_ERROR_PATH_NOT_FOUND, ENOENT);
    return nullptr;
  }
  const qzk::DriveConfig* d = usable_drive(*letter);
  if (d == nullptr) return nullptr;
  if (d->not_ready) {
    fail(QZK_ERROR_NOT_READY, EACCES);
    return nullptr;
  }
  // Volume queries report an unformatted disk with another error number than drive_allows gives to
  // the file calls.
  if (d->unformatted) {
    fail(QZK_ERROR_UNRECOGNIZED_MEDIA, EACCES);
    return nullptr;
  }
  return d;
}

// Cuts a text that is too long: "ARCHIVE" in a buffer of 5 bytes becomes "ARCH".
void copy_text(const std::string& s, char* out, uint32_t size) {
  if (out == nullptr || size == 0) return;
  const std::size_t n = std::min<std::size_t>(s.size(), size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

// Gives the text whole or not at all. When it fits, the result is the length without the
// terminator, else the size needed with it. For "C:\" a size of 4 returns 3, and a size of 3
// returns 4 and writes nothing.
uint32_t give_text(const std::string& s, char* out, uint32_t size) {
  if (out != nullptr && size > s.size()) {
    std::memcpy(out, s.c_str(), s.size() + 1);
    return static_cast<uint32_t>(s.size());
  }
  return static_cast<uint32_t>(s.size() + 1);
}

uint64_t to_file_time(const struct timespec& ts) {
  // Shifts the start of the count from 1970 to 1601: 1 January 1970, 00:00 UTC gives
  // 116444736000000000. Times before 1601 have no unsigned value and become 0.
  const int64_t secs = static_cast<int64_t>(ts.tv_sec) + kSecondsFrom1601To1970;
  if (secs < 0) return 0;
  return static_cast<uint64_t>(secs) * kTicksPerSecond + static_cast<uint64_t>(ts.tv_nsec) / 100;
}

uint32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<uint32_t>(WEXITSTATUS(status));
  // A child ended by a signal gets 128 plus its number, the way shells report it: signal 9 gives
  // 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<uint32_t>(WTERMSIG(status));
  return 0;
}

// The handle the next started child gets instead of its process id
// (qzk::hand_out_next_child); empty: its process id.
std::optional<QzkHandle>& next_child_handle() {
  static std::optional<QzkHandle> handle;
  return handle;
}

}  // namespace

extern "C" {

uint32_t GetLastError(void) { return kernel().last_error; }
void SetLastError(uint32_t error) { kernel().last_error = error; }

uint32_t SetErrorMode(uint32_t mode) {
  const uint32_t previous = kernel().error_mode;
  kernel().error_mode = mode;
  return previous;
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void OutputDebugString(const char* text) {
  if (text == nullptr) return;
  std::deque<std::string>& lines = kernel().debug_lines;
  // strnlen bounds both the stored text and how far the input is read. The loop below then drops
  // the oldest lines.
  lines.emplace_back(text, ::strnlen(text, QZK_DEBUG_LINE_BYTES));
  while (lines.size() > QZK_DEBUG_LINES) lines.pop_front();
}

uint32_t GetOEMCP(void) { return kernel().oem_cp; }
uint32_t GetACP(void) { return kernel().ansi_cp; }

uint32_t GetLogicalDrives(void) {
  uint32_t bits = 0;
  for (int i = 0; i < 26; ++i) {
    // Bit 0 stands for A, so drives A and C give 5. Drives count by their table entry alone, even
    // when not ready.
    if (kernel().drives[i]) bits |= 1u << i;
  }
  return bits;
}

uint32_t GetDriveType(const char* root) {
  const auto letter = root_letter(root);
  if (!letter) return QZK_DRIVE_NO_ROOT_DIR;
  // usable_drive records an error for a missing drive, but here a missing drive is an answer and
  // not a failure, so the caller's last error is put back.
  const uint32_t saved = kernel().last_error;
  const qzk::DriveConfig* d = usable_drive(*letter);
  kernel().last_error = saved;
  return d == nullptr ? static_cast<uint32_t>(QZK_DRIVE_NO_ROOT_DIR) : d->type;
}

int GetVolumeInformation(const char* root, char* label, uint32_t label_size, uint32_t* serial,
                         uint32_t* max_component_length, uint32_t* file_system_flags,
                         char* file_system_name, uint32_t file_system_name_size) {
  // The drive is checked before any output is written, so a refusal leaves the caller's variables
  // untouched. Each output may be null.
  const qzk::DriveConfig* d = volume_drive(root);
  if (d == nullptr) return 0;
  copy_text(d->label, label, label_size);
  if (serial) *serial = d->serial;
  if (max_component_length) *max_component_length = 255;
  if (file_system_flags) *file_system_flags = 0;
  copy_text(d->file_system, file_system_name, file_system_name_size);
  return 1;
}

int GetDiskFreeSpace(const char* root, uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector,
                     uint32_t* free_clusters, uint32_t* total_clusters) {
  const qzk::DriveConfig* d = volume_drive(root);
  if (d == nullptr) return 0;
  struct statvfs vfs;
  if (::statvfs(d->root.c_str(), &vfs) != 0) return fail(error_from_errno(errno), errno);
  // Sizes are reported in fixed clusters of 4096 bytes, whatever block size the host uses.
  constexpr uint64_t kCluster = 8 * 512;
  const auto clusters = [](uint64_t bytes) {
    // Clamped because the counts have 32 bits; at 4096 bytes per cluster that limit is about 16
    // TiB.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes / kCluster, 0xFFFFFFFFull));
  };
  const uint64_t total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  // A configured free size replaces the host's figure. Otherwise f_bavail is used, the space open
  // to ordinary users.
  const uint64_t avail = d->free_bytes ? *d->free_bytes : static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  if (sectors_per_cluster) *sectors_per_cluster = 8;
  if (bytes_per_sector) *bytes_per_sector = 512;
  if (free_clusters) *free_clusters = clusters(avail);
  // A configured free size can exceed the host's disk; the maximum keeps the total from falling
  // below the free count.
  if (total_clusters) *total_clusters = clusters(std::max(total, avail));
  return 1;
}

uint32_t GetFileAttributes(const char* path) {
  if (path == nullptr) {
    fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
    return QZK_INVALID_FILE_ATTRIBUTES;
  }
  auto r = resolve(path, qzk::Access::Query);
  if (!r) return QZK_INVALID_FILE_ATTRIBUTES;
  struct stat st;
  // stat follows links, so a link without a target is found by resolve and still reported as
  // missing here.
  if (::stat(r->host.c_str(), &st) != 0) {
    fail_from_host(*r, errno);
    return QZK_INVALID_FILE_ATTRIBUTES;
  }
  uint32_t attrs = S_ISDIR(st.st_mode) ? QZK_FILE_ATTRIBUTE_DIRECTORY : QZK_FILE_ATTRIBUTE_ARCHIVE;
  if (!r->name.empty() && r->name[0] == '.') attrs |= QZK_FILE_ATTRIBUTE_HIDDEN;
  if (file_read_only(st, *r->drive)) attrs |= QZK_FILE_ATTRIBUTE_READONLY;
  return attrs;
}

QzkHandle CreateFile(const char* path, uint32_t access, uint32_t /*share*/, uint32_t disposition,
                     uint32_t flags) {
  if (path == nullptr || disposition < QZK_CREATE_NEW || disposition > QZK_TRUNCATE_EXISTING) {
    fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
    return QZK_INVALID_HANDLE;
  }
  auto r = resolve(path, qzk::Access::Query);
  if (!r) return QZK_INVALID_HANDLE;
  struct stat st;
  const bool exists = ::stat(r->host.c_str(), &st) == 0;
  const bool writes = (access & QZK_GENERIC_WRITE) != 0;
  // OPEN_ALWAYS counts as creating only while the file is missing, so an existing file can be
  // opened this way for reading on a read-only drive. That is why resolve was asked for Query and
  // the write check is made below.
  const bool creates = disposition == QZK_CREATE_NEW || disposition == QZK_CREATE_ALWAYS ||
                       disposition == QZK_TRUNCATE_EXISTING ||
                       (disposition == QZK_OPEN_ALWAYS && !exists);
  if ((writes || creates) && !drive_allows(*r->drive, qzk::Access::Write)) return QZK_INVALID_HANDLE;
  // Must be tested here, since the host would open a directory for reading without complaint.
  if (exists && S_ISDIR(st.st_mode)) {
    fail(QZK_ERROR_ACCESS_DENIED, EACCES);
    return QZK_INVALID_HANDLE;
  }
  if (exists && writes && file_read_only(st, *r->drive)) {
    fail(QZK_ERROR_ACCESS_DENIED, EACCES);
    return QZK_INVALID_HANDLE;
  }
  // Close-on-exec keeps these descriptors out of the children that qzk_spawnv starts.
  int oflag = O_CLOEXEC;
  if (writes && (access & QZK_GENERIC_READ)) oflag |= O_RDWR;
  else if (writes) oflag |= O_WRONLY;
  else oflag |= O_RDONLY;
  switch (disposition) {
    case QZK_CREATE_NEW: oflag |= O_CREAT | O_EXCL; break;
    case QZK_CREATE_ALWAYS: oflag |= O_CREAT | O_TRUNC; break;
    case QZK_OPEN_ALWAYS: oflag |= O_CREAT; break;
    case QZK_TRUNCATE_EXISTING: oflag |= O_TRUNC; break;
    default: break;
  }
  const int fd = ::open(r->host.c_str(), oflag, 0666);
  if (fd < 0) {
    fail_from_host(*r, errno);
    return QZK_INVALID_HANDLE;
  }
  Kernel& k = kernel();
  const QzkHandle h = k.next_file;
  // Handles go up in steps of four, 0x100, 0x104 and so on, and a closed one is not put back into
  // use.
  k.next_file += 4;
  k.files[h] = OpenFile{fd, r->host, (flags & QZK_FILE_FLAG_DELETE_ON_CLOSE) != 0};
  return h;
}

int CloseHandle(QzkHandle handle) {
  Kernel& k = kernel();
  auto it = k.files.find(handle);
  if (it == k.files.end()) return fail(QZK_ERROR_INVALID_HANDLE, EBADF);
  ::close(it->second.fd);
  // Deletes by the host path noted when the file was opened, so a later change of the current
  // directory or of the drives has no effect on it.
  if (it->second.delete_on_close) ::unlink(it->second.host.c_str());
  k.files.erase(it);
  return 1;
}

int GetFileTime(QzkHandle file, uint64_t* creation, uint64_t* last_access, uint64_t* last_write) {
  Kernel& k = kernel();
  auto it = k.files.find(file);
  if (it == k.files.end()) return fail(QZK_ERROR_INVALID_HANDLE, EBADF);
  struct stat st;
  if (::fstat(it->second.fd, &st) != 0) return fail(error_from_errno(errno), errno);
  // The creation value comes from st_ctim, which the host also moves when a file's status changes,
  // for instance by chmod.
  if (creation) *creation = to_file_time(st.st_ctim);
  if (last_access) *last_access = to_file_time(st.st_atim);
  if (last_write) *last_write = to_file_time(st.st_mtim);
  return 1;
}

int FileTimeToLocalFileTime(const uint64_t* file_time, uint64_t* local_time) {
  if (file_time == nullptr || local_time == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  const time_t t = static_cast<time_t>(static_cast<int64_t>(*file_time / kTicksPerSecond) - kSecondsFrom1601To1970);
  struct tm tm;
  // The zone offset is the one in force at the file's own time, not now, so a July time keeps its
  // summer offset when it is converted in January.
  if (::localtime_r(&t, &tm) == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  // At one hour ahead of UTC this adds 36000000000 units. The addition is signed, so an early time
  // west of UTC shows up as negative and is refused.
  const int64_t shifted = static_cast<int64_t>(*file_time) + static_cast<int64_t>(tm.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
  if (shifted < 0) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  *local_time = static_cast<uint64_t>(shifted);
  return 1;
}

int FileTimeToDosDateTime(const uint64_t* file_time, uint16_t* dos_date, uint16_t* dos_time) {
  if (file_time == nullptr || dos_date == nullptr || dos_time == nullptr) {
    return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  }
  const time_t t = static_cast<time_t>(static_cast<int64_t>(*file_time / kTicksPerSecond) - kSecondsFrom1601To1970);
  struct tm tm;
  // No zone shift is made here: to get local fields the caller passes the time through
  // FileTimeToLocalFileTime first.
  if (::gmtime_r(&t, &tm) == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  const int year = tm.tm_year + 1900;
  // The year has 7 bits counted from 1980, hence the limit of 2107. 12 March 1995, 14:30:10 gives
  // the date 0x1E6C and the time 0x73C5; seconds are halved, so an odd second is rounded down.
  if (year < 1980 || year > 2107) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  *dos_date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  *dos_time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return 1;
}

uint32_t GetCurrentDirectory(uint32_t size, char* buffer) {
  Parsed cur;
  cur.drive = kernel().cur_drive;
  cur.components = kernel().cur_dir;
  return give_text(format(cur), buffer, size);
}

int SetCurrentDirectory(const char* path) {
  if (path == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
  auto parsed = parse(path);
  if (!parsed) return 0;
  auto r = resolve(path, qzk::Access::Query);
  if (!r) return 0;
  struct stat st;
  if (::stat(r->host.c_str(), &st) != 0) return fail_from_host(*r, errno);
  if (!S_ISDIR(st.st_mode)) return fail(QZK_ERROR_DIRECTORY, ENOTDIR);
  // Set only after the checks have passed, so a failure keeps the old directory. The components
  // keep the caller's spelling. The host process itself does not change directory; qzk_spawnv
  // passes this one on to its children.
  kernel().cur_drive = parsed->drive;
  kernel().cur_dir = parsed->components;
  return 1;
}

uint32_t GetWindowsDirectory(char* buffer, uint32_t size) {
  return give_text(kernel().windows_dir, buffer, size);
}

uint32_t GetCurrentProcessId(void) { return static_cast<uint32_t>(::getpid()); }

int GetExitCodeProcess(QzkHandle process, uint32_t* exit_code) {
  Kernel& k = kernel();
  auto it = k.children.find(process);
  if (it == k.children.end() || exit_code == nullptr) return fail(QZK_ERROR_INVALID_HANDLE, ECHILD);
  Child& c = it->second;
  if (!c.ended) {
    int status = 0;
    // WNOHANG asks without waiting; a result of 0 means that the child is still running.
    const pid_t r = ::waitpid(c.pid, &status, WNOHANG);
    if (r == 0) {
      *exit_code = QZK_STILL_ACTIVE;
      return 1;
    }
    if (r < 0) return fail(QZK_ERROR_INVALID_HANDLE, errno);
    // The host hands out an exit status once, so it is kept for later calls here and for
    // qzk_cwait.
    c.ended = true;
    c.code = exit_code_of(status);
  }
  *exit_code = c.code;
  return 1;
}

// ---- C run-time calls ----

QzkHandle qzk_spawnv(const char* program, const char* const* argv) {
  if (program == nullptr || argv == nullptr || argv[0] == nullptr) {
    fail(QZK_ERROR_INVALID_PARAMETER, EINVAL);
    return QZK_INVALID_HANDLE;
  }
  Kernel& k = kernel();
  std::string line;
  // The arguments are joined with single blanks and no quoting, then split again for the child.
  // The argument "a b" thus arrives as two words unless it carries its own quotes.
  for (const char* const* a = argv; *a != nullptr; ++a) {
    if (a != argv) line += ' ';
    line += *a;
  }
  // Stored before the program is looked up, so last_command_line() also shows a start that failed.
  k.last_command_line = line;
  std::vector<std::string> args = qzk::split_command_line(line);
  if (args.empty()) args.emplace_back(program);
  auto r = resolve(program, qzk::Access::Read);
  if (!r) return QZK_INVALID_HANDLE;
  std::vector<char*> child_argv;
  // These pointers lead into the strings of args, which must stay unchanged until posix_spawn has
  // returned.
  for (std::string& a : args) child_argv.push_back(a.data());
  child_argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  Parsed cur;
  cur.drive = k.cur_drive;
  cur.components = k.cur_dir;
  // A current directory that cannot be resolved does not stop the start: the last error is put
  // back and the child begins in the host process's own directory.
  const uint32_t saved = k.last_error;
  auto cwd = resolve(format(cur), qzk::Access::Query);
  k.last_error = saved;
  if (cwd) posix_spawn_file_actions_addchdir_np(&actions, cwd->host.c_str());
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, r->host.c_str(), &actions, nullptr, child_argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno, so err is passed on.
  if (err != 0) {
    fail_from_host(*r, err);
    return QZK_INVALID_HANDLE;
  }
  auto handle = static_cast<QzkHandle>(pid);
  // A preset handle is used up by the first child that starts, even when it is not taken. If it is
  // the invalid value or already belongs to a child, the process id serves instead.
  if (std::optional<QzkHandle>& next = next_child_handle(); next) {
    if (*next != QZK_INVALID_HANDLE && !k.children.contains(*next)) handle = *next;
    next.reset();
  }
  // The process id is stored beside the handle, because waitpid needs it when a preset handle was
  // given out.
  k.children[handle] = Child{pid, false, 0};
  return handle;
}

QzkHandle qzk_cwait(int* termstat, QzkHandle process) {
  Kernel& k = kernel();
  auto it = k.children.find(process);
  if (it == k.children.end()) {
    fail(QZK_ERROR_INVALID_HANDLE, ECHILD);
    return QZK_INVALID_HANDLE;
  }
  // Copied before the entry is erased. The handle is gone from here on, even if the wait fails, so
  // a second wait on it answers ECHILD.
  Child c = it->second;
  k.children.erase(it);
  // GetExitCodeProcess may have collected the status already; waiting again would then fail.
  if (!c.ended) {
    int status = 0;
    pid_t r;
    do {
      // A signal can interrupt the wait, which is then simply taken up again.
      r = ::waitpid(c.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
      fail(QZK_ERROR_INVALID_HANDLE, ECHILD);
      return QZK_INVALID_HANDLE;
    }
    c.code = exit_code_of(status);
  }
  if (termstat) *termstat = static_cast<int>(c.code);
  return process;
}

int qzk_stat(const char* path, QzkStat* st) {
  if (path == nullptr || st == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  auto r = resolve(path, qzk::Access::Query);
  if (!r) return -1;
  struct stat hs;
  if (::stat(r->host.c_str(), &hs) != 0) return fail_from_host(*r, errno), -1;
  // Reading is reported for whatever exists; the write bit follows the drive and the owner's
  // permission.
  uint32_t mode = QZK_S_IREAD;
  if (S_ISDIR(hs.st_mode)) mode |= QZK_S_IFDIR | QZK_S_IEXEC;
  else if (S_ISREG(hs.st_mode)) mode |= QZK_S_IFREG | ((hs.st_mode & S_IXUSR) ? QZK_S_IEXEC : 0);
  if (!file_read_only(hs, *r->drive)) mode |= QZK_S_IWRITE;
  st->mode = mode;
  st->size = static_cast<int64_t>(hs.st_size);
  st->mtime = static_cast<int64_t>(hs.st_mtim.tv_sec);
  return 0;
}

int qzk_access(const char* path, int mode) {
  QzkStat st;
  if (qzk_stat(path, &st) != 0) return -1;
  // Only the write bit of mode, 2, needs a test of its own; the other values pass once qzk_stat
  // has found the path.
  if ((mode & 2) && !(st.mode & QZK_S_IWRITE)) return fail(QZK_ERROR_ACCESS_DENIED, EACCES), -1;
  return 0;
}

// A string_view cannot be built from a null pointer; the empty text makes qzk::open refuse with an
// invalid-parameter error.
int qzk_open(const char* path, int oflag, int pmode) { return qzk::open(path ? path : "", oflag, pmode, {}); }

FILE* qzk_fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), nullptr;
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  auto r = resolve(path, writes ? qzk::Access::Write : qzk::Access::Read);
  if (!r) return nullptr;
  struct stat st;
  // Must come before fopen, since mode "w" empties an existing file and root would pass the host's
  // own permission check.
  if (writes && ::stat(r->host.c_str(), &st) == 0 && file_read_only(st, *r->drive)) {
    return fail(QZK_ERROR_ACCESS_DENIED, EACCES), nullptr;
  }
  // Drop the platform's text/binary letters; the host has no such modes.
  std::string host_mode;
  for (const char* m = mode; *m; ++m) {
    if (*m != 't' && *m != 'b') host_mode += *m;
  }
  // The letter e opens the stream close-on-exec, so that children do not inherit it.
  host_mode += 'e';
  // "w" and "a" create a missing file (with the host's default 0666 before
  // the file-mode mask); record it as qzk_open records its creations.
  const bool creates = std::strpbrk(mode, "wa") != nullptr && ::stat(r->host.c_str(), &st) != 0 && errno == ENOENT;
  // Recorded before the host is asked, so an attempt that then fails is listed too.
  if (creates) kernel().creations.push_back(qzk::Creation{r->host, 0666});
  FILE* f = ::fopen(r->host.c_str(), host_mode.c_str());
  if (f == nullptr) fail_from_host(*r, errno);
  return f;
}

int qzk_unlink(const char* path) {
  if (path == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  auto r = resolve(path, qzk::Access::Write);
  if (!r) return -1;
  struct stat st;
  if (::stat(r->host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(QZK_ERROR_ACCESS_DENIED, EACCES), -1;
    // The host would delete a read-only file as long as its directory is writable; the platform's
    // rule is applied here instead.
    if (file_read_only(st, *r->drive)) return fail(QZK_ERROR_ACCESS_DENIED, EACCES), -1;
  }
  if (::unlink(r->host.c_str()) != 0) return fail_from_host(*r, errno), -1;
  return 0;
}

int qzk_rename(const char* old_path, const char* new_path) {
  if (old_path == nullptr || new_path == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  auto from = resolve(old_path, qzk::Access::Write);
  if (!from) return -1;
  auto to = resolve(new_path, qzk::Access::Write);
  if (!to) return -1;
  struct stat st;
  // The platform's rename does not replace an existing file.
  if (::lstat(to->host.c_str(), &st) == 0) return fail(QZK_ERROR_ALREADY_EXISTS, EACCES), -1;
  // A move between two host file systems fails with EXDEV, which reaches the caller as
  // QZK_ERROR_GEN_FAILURE.
  if (::rename(from->host.c_str(), to->host.c_str()) != 0) return fail_from_host(*from, errno), -1;
  return 0;
}

int qzk_mkdir(const char* path) {
  if (path == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  auto r = resolve(path, qzk::Access::Write);
  if (!r) return -1;
  // resolve also finds a directory whose name differs only in case, so mkdir then fails with
  // EEXIST instead of making a second one beside it.
  if (::mkdir(r->host.c_str(), 0777) != 0) return fail_from_host(*r, errno), -1;
  return 0;
}

int qzk_rmdir(const char* path) {
  if (path == nullptr) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  auto r = resolve(path, qzk::Access::Write);
  if (!r) return -1;
  // A directory that still has entries is refused by the host and ends as QZK_ERROR_GEN_FAILURE.
  if (::rmdir(r->host.c_str()) != 0) return fail_from_host(*r, errno), -1;
  return 0;
}

int qzk_chdir(const char* path) {
  if (SetCurrentDirectory(path)) return 0;
  if (GetLastError() == QZK_ERROR_DIRECTORY) errno = ENOTDIR;
  return -1;
}

char* qzk_getcwd(char* buffer, size_t size) {
  if (buffer == nullptr) return errno = EINVAL, nullptr;
  char dummy = 0;
  // A size of 0 fits no text, so this returns the size needed with the terminator and writes
  // nothing to dummy.
  const uint32_t needed = GetCurrentDirectory(0, &dummy);
  if (size < needed) return errno = ERANGE, nullptr;
  GetCurrentDirectory(static_cast<uint32_t>(size), buffer);
  return buffer;
}

}  // extern "C"

namespace qzk {

// The handle stays pending through failed starts, since qzk_spawnv takes it only once a child
// runs.
void hand_out_next_child(QzkHandle handle) { next_child_handle() = handle; }

int open(std::string_view path_in, int oflag, int pmode, const OpenOptions& options) {
  if (path_in.empty()) return fail(QZK_ERROR_INVALID_PARAMETER, EINVAL), -1;
  const std::string path{path_in};
  const int rw = oflag & 3;
  // Creating counts as writing, so QZK_O_CREAT is refused on a read-only drive even when the file
  // exists and is opened for reading.
  const bool writes = rw == QZK_O_WRONLY || rw == QZK_O_RDWR || (oflag & (QZK_O_CREAT | QZK_O_TRUNC));
  auto r = resolve(path, writes ? qzk::Access::Write : qzk::Access::Read);
  if (!r) return -1;
  struct stat st;
  // On a writable drive an existing read-only file may still be opened with QZK_O_CREAT for
  // reading, as its content is not changed.
  if (::stat(r->host.c_str(), &st) == 0 && (rw != QZK_O_RDONLY || (oflag & QZK_O_TRUNC)) &&
      file_read_only(st, *r->drive)) {
    return fail(QZK_ERROR_ACCESS_DENIED, EACCES), -1;
  }
  int host_flags = O_CLOEXEC | (rw == QZK_O_WRONLY ? O_WRONLY : rw == QZK_O_RDWR ? O_RDWR : O_RDONLY);
  if (oflag & QZK_O_APPEND) host_flags |= O_APPEND;
  if (oflag & QZK_O_CREAT) host_flags |= O_CREAT;
  if (oflag & QZK_O_TRUNC) host_flags |= O_TRUNC;
  if (oflag & QZK_O_EXCL) host_flags |= O_EXCL;
  if (options.no_follow) host_flags |= O_NOFOLLOW;
  if (options.no_block) host_flags |= O_NONBLOCK;
  // The platform's permission: 0x80 writable; reading is always allowed.
  const mode_t perm = options.create_mode != 0 ? static_cast<mode_t>(options.create_mode & 0777)
                                               : (pmode & 0x80) ? 0666 : 0444;
  // Recorded for each call that asks for creation and gets this far, whether or not the file
  // exists already; qzk_fopen records only missing files.
  if (oflag & QZK_O_CREAT) kernel().creations.push_back(Creation{r->host, static_cast<uint32_t>(perm)});
  const int fd = ::open(r->host.c_str(), host_flags, perm);
  if (fd < 0) return fail_from_host(*r, errno), -1;
  // The non-blocking flag is meant for the open alone, where a FIFO without a partner could hang.
  // It is taken off again so that later reads and writes wait as usual.
  if (options.no_block) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
      // Saved first, because close may overwrite errno.
      const int e = errno;
      ::close(fd);
      return fail_from_host(*r, e), -1;
    }
  }
  return fd;
}

}  // namespace qzk

