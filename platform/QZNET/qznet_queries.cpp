// Drawing-storage stand-in: store queries (lists, time stamps, drawing
// counts, free space, directory checks and creation, file names, control
// mode) and the version queries.
//
// Workload: one query per dialog step; lists of a few hundred drawings.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "qznet_store.h"
#include "winkrnl.h"

using namespace qznet::detail;

namespace {

// Decides in give_range between pattern matching and plain equality, and whether finding nothing
// is an error.
bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Gives the range [*first, *first + *number) of the matches.
int give_range(const std::vector<Stored>& all, std::string_view name, std::size_t entry_size,
               std::size_t shift, bool file_names, int32_t* first, int32_t* number, int32_t* count,
               void* entries) {
  // Pointers into all, which must therefore stay unchanged until the entries have been copied.
  std::vector<const Stored*> hits;
  for (const Stored& s : all) {
    // Drawing names are compared through the same 20-character field as the name asked for; file
    // names are compared whole.
    const std::string key = file_names ? s.name : field(s.name.c_str(), 20);
    if (has_wildcard(name) ? wild_match(key, name) : key == name) hits.push_back(&s);
  }
  *count = static_cast<int32_t>(hits.size());
  // Only a plain name that is not there gives 2. A pattern without matches goes on and yields an
  // empty range.
  if (!has_wildcard(name) && hits.empty()) {
    *number = 0;
    return 2;
  }
  // Both are read before *number is overwritten with the count of entries given.
  const int32_t from = *first, wanted = *number;
  int32_t given = 0;
  auto* out = static_cast<unsigned char*>(entries);
  // *first counts from 1. With 5 matches, *first 4 and *number 10, the loop starts at index 3 and
  // gives 2 entries. A *first beyond the last match gives none.
  for (int32_t i = from - 1; i < static_cast<int32_t>(hits.size()) && given < wanted; ++i, ++given) {
    unsigned char* e = out + static_cast<std::size_t>(given) * entry_size;
    std::memset(e, 0, entry_size);
    // The stored entry goes in after shift bytes, so shift + QZNET_ENTRY_SIZE must not exceed
    // entry_size.
    std::memcpy(e + shift, hits[static_cast<std::size_t>(i)]->entry, QZNET_ENTRY_SIZE);
    if (file_names) {
      // For file lists the first 40 bytes hold the name. They are cleared after the entry was
      // copied, and at most 39 characters are written, so the name always ends in a zero.
      std::memset(e, 0, 40);
      std::memcpy(e, hits[static_cast<std::size_t>(i)]->name.data(),
                  std::min<std::size_t>(hits[static_cast<std::size_t>(i)]->name.size(), 39));
    }
  }
  *number = given;
  // 40 tells that the list ended before the range was full. A range filled by exactly the last
  // matches gives 0, so a caller compares with *count to see whether more follow. A request for 0
  // entries also gives 0.
  return given < wanted ? 40 : 0;
}

bool list_args(int form, int order, const int32_t* first, const int32_t* number,
               const int32_t* count, const void* entries) {
  // A null entries is allowed when *number is 0, which lets a caller ask for the count alone. The
  // pointers are tested before they are read, and *first >= 1 keeps the index in give_range from
  // going negative.
  return (form == 11 || form == 111) && order == 1 && first != nullptr && number != nullptr &&
         count != nullptr && *first >= 1 && *number >= 0 && (entries != nullptr || *number == 0);
}

int native_list(const char* host, const char* path, const char* group, const char* user,
                const char* name, int form, int order, int32_t* first, int32_t* number,
                int32_t* count, void* entries) {
  // Must precede the write to *count, which may be null until this has passed.
  if (!list_args(form, order, first, number, count, entries)) return 1;
  *count = 0;
  Host* h = reachable(host);
  if (h == nullptr) return 60;
  const std::string pattern = field(name, 20);
  if (h->cfg.style == qznet::Style::counterpart) {
    const Dir d = counterpart_dir(*h, group, user);
    // Directory code 3 is reported as a bad argument (1), and each other directory failure as 3.
    // The queries below fold the codes in the same way unless noted.
    if (d.code == 3) return 1;
    if (d.code != 0) return 3;
    return give_range(counterpart_drawings(*h, field(group, 4), field(user, 6)), pattern,
                      QZNET_ENTRY_SIZE, 0, false, first, number, count, entries);
  }
  const Dir d = native_dir(*h, path, group, user);
  if (d.code == 3) return 1;
  if (d.code != 0) return 3;
  // The vector made here lives until give_range returns, so the pointers that it keeps stay valid.
  return give_range(drawings_in(d.path), pattern, QZNET_ENTRY_SIZE, 0, false, first, number, count,
                    entries);
}

// The stored file of a drawing, or its code.
int native_file(const char* host, const char* path, const char* group, const char* user,
                const char* name, std::string& out) {
  // Only works out the path. Whether the drawing exists is left to the caller, as stamp_of does.
  Host* h = reachable(host);
  if (h == nullptr) return 60;
  // An empty result marks a name that cannot be used. The test applies to counterpart hosts too,
  // although their path is built from the plain name.
  const std::string file = drawing_file(name);
  if (file.empty()) return 1;
  if (h->cfg.style == qznet::Style::counterpart) {
    const Dir d = counterpart_dir(*h, group, user);
    if (d.code != 0) return 3;
    // Counterpart hosts keep a drawing under its own name, not under the name that drawing_file
    // forms.
    out = join(d.path, field(name, 20));
    return 0;
  }
  const Dir d = native_dir(*h, path, group, user);
  if (d.code != 0) return d.code == 3 ? 1 : 3;
  out = join(d.path, file);
  return 0;
}

int os_file(const char* host, const char* directory, const char* file, std::string& out) {
  Host* h = reachable(host);
  if (h == nullptr) return 60;
  const std::string f = field(file, 256);
  // The name is joined to the directory as it is, so it has to pass safe_name first. Counterpart
  // hosts have no operating-system files to offer and give 1.
  if (!safe_name(f) || h->cfg.style == qznet::Style::counterpart) return 1;
  const Dir d = os_dir(*h, directory);
  if (d.code != 0) return d.code == 3 ? 1 : 3;
  out = join(d.path, f);
  return 0;
}

int stamp_of(const std::string& path, int mode, int32_t stamp[6]) {
  // 1 is the only mode supported.
  if (mode != 1 || stamp == nullptr) return 1;
  struct stat s {};
  // lstat does not follow links, so a symbolic link counts as not found (2), just like a
  // directory.
  if (::lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return 2;
  // 65 stands for a system failure on a file that was there a moment before.
  return file_stamp(path, stamp) ? 0 : 65;
}

int limit_of(const Host& h, const std::string& directory, int32_t counts[2]) {
  // A limit set for this very directory wins over the host's general one. The key starts with the
  // host name, so equal directories on two hosts stay apart.
  auto it = st().limits.find(h.cfg.name + "|" + directory);
  if (it != st().limits.end()) {
    counts[1] = it->second;
    return 0;
  }
  if (h.cfg.limit) {
    counts[1] = *h.cfg.limit;
    return 0;
  }
  // No limit is known: the second count is 0 and the code 2, while counts[0], filled by the caller
  // beforehand, remains usable.
  counts[1] = 0;
  return 2;
}

int free_of(const Host& h, const std::string& dir, int64_t* free_bytes) {
  if (free_bytes == nullptr) return 1;
  // The sources are tried in a fixed order: the full-disk state, the host's configured figure, the
  // drive's figure, then the file system itself.
  if (st().disk_full) {
    *free_bytes = 0;
    return 0;
  }
  if (h.cfg.free_bytes) {
    *free_bytes = *h.cfg.free_bytes;
    return 0;
  }
  if (h.cfg.style == qznet::Style::drive) {
    // the drive's own figure (an override of the drive map included)
    if (auto drive = qzk::windows_path(dir); drive && drive->size() >= 2) {
      // The first two characters are the drive and its colon, so a path on C: is asked about as
      // C:\.
      const std::string root = drive->substr(0, 2) + "\\";
      uint32_t spc = 0, bps = 0, free_clusters = 0, total = 0;
      // Zero means failure and falls through to statvfs. The product is widened to 64 bits from
      // its first factor on: 8 sectors of 512 bytes and 1000 free clusters give 4096000, and large
      // drives do not overflow.
      if (GetDiskFreeSpace(root.c_str(), &spc, &bps, &free_clusters, &total) != 0) {
        *free_bytes = static_cast<int64_t>(spc) * bps * free_clusters;
        return 0;
      }
    }
  }
  struct statvfs v {};
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. On failure
  // *free_bytes is left unwritten.
  if (::statvfs(dir.c_str(), &v) != 0) return 65;
  *free_bytes = static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
  return 0;
}

}  // namespace

extern "C" {

int C_dwg_list(const char* host, const char* path, const char* group, const char* user,
               const char* name, int form, int order, int32_t* first, int32_t* number,
               int32_t* count, void* entries) {
  return call(qznet::Family::queries, "C_dwg_list", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20), num(form),
                     num(order)}, [&]() -> int {
    return native_list(host, path, group, user, name, form, order, first, number,
                                       count, entries);
  });
}

int C_dwg_list2(const char* host, const char* path, const char* group, const char* user,
                const char* name, int form, int order, int32_t* first, int32_t* number,
                int32_t* count, void* entries) {
  return call(qznet::Family::queries, "C_dwg_list2", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20),
                      num(form), num(order)}, [&]() -> int {
    // Shares native_list with C_dwg_list, so a change there affects both calls.
    return native_list(host, path, group, user, name, form, order, first, number,
                                       count, entries);
  });
}

int C_dwg_c_list2(const char* host, const char* directory, const char* name, int form, int order,
                  int32_t* first, int32_t* number, int32_t* count, void* entries) {
  return call(qznet::Family::queries, "C_dwg_c_list2", {z(host), z(directory), z(name), num(form), num(order)}, [&]() -> int {
    if (!list_args(form, order, first, number, count, entries)) return 1;
    *count = 0;
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    // The arguments come first, then the host, then its style: an unreachable host gives 60 even
    // where the style would give 1.
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = os_dir(*h, directory);
    if (d.code == 3) return 1;
    if (d.code != 0) return 3;
    const std::string pattern = field(name, 256);
    // These entries are larger: the name lies in front and the drawing entry follows after
    // QZNET_C_SHIFT bytes. give_range applies the pattern, to whole file names.
    return give_range(files_in(d.path, {}), pattern, QZNET_C_ENTRY_SIZE,
                                      QZNET_C_SHIFT, true, first, number, count, entries);
  });
}

int C_dwg_time(const char* host, const char* path, const char* group, const char* user,
               const char* name, int mode, int32_t stamp[6]) {
  return call(qznet::Family::queries, "C_dwg_time", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20), num(mode)}, [&]() -> int {
    std::string file;
    // The place is resolved before the mode and stamp are checked, so an unreachable host gives 60
    // even with a wrong mode.
    const int r = native_file(host, path, group, user, name, file);
    if (r != 0) return r;
    return stamp_of(file, mode, stamp);
  });
}

int C_dwg_c_time(const char* host, const char* directory, const char* file, int mode,
                 int32_t stamp[6]) {
  return call(qznet::Family::queries, "C_dwg_c_time", {z(host), z(directory), z(file), num(mode)}, [&]() -> int {
    std::string path;
    const int r = os_file(host, directory, file, path);
    if (r != 0) return r;
    // Uses the same stamp rules as C_dwg_time, so links and directories give 2 here as well.
    return stamp_of(path, mode, stamp);
  });
}

int C_dwg_dwgcnt(const char* host, const char* path, const char* group, const char* user,
                 int32_t counts[2]) {
  return call(qznet::Family::queries, "C_dwg_dwgcnt", {z(host), z(path), field(group, 4), field(user, 6)}, [&]() -> int {
    if (counts == nullptr) return 1;
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = native_dir(*h, path, group, user);
    if (d.code != 0) return d.code == 3 ? 1 : 3;
    // Set before the limit is looked up, so the number of drawings is valid even when limit_of
    // returns 2.
    counts[0] = static_cast<int32_t>(drawings_in(d.path).size());
    // limit_of puts the host name in front, so the full key has the form host|path|group|user. A
    // limit must be registered under exactly this text to be found.
    const std::string key = field(path, 512) + "|" + field(group, 4) + "|" + field(user, 6);
    return limit_of(*h, key, counts);
  });
}

int C_dwg_c_dwgcnt(const char* host, const char* directory, const char* pattern,
                   int32_t counts[2]) {
  return call(qznet::Family::queries, "C_dwg_c_dwgcnt", {z(host), z(directory), z(pattern)}, [&]() -> int {
    if (counts == nullptr) return 1;
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = os_dir(*h, directory);
    if (d.code != 0) return d.code == 3 ? 1 : 3;
    // Only files that fit the pattern are counted, but the limit below is that of the directory
    // whatever the pattern is.
    counts[0] = static_cast<int32_t>(files_in(d.path, field(pattern, 256)).size());
    return limit_of(*h, field(directory, 1024), counts);
  });
}

int C_dwg_dspace(const char* host, const char* path, int64_t* free_bytes) {
  return call(qznet::Family::queries, "C_dwg_dspace", {z(host), z(path)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = store_root(*h, path);
    // Unlike the drawing queries, this gives 3 for each directory failure, a malformed path
    // included.
    if (d.code != 0) return 3;
    // A null free_bytes is noticed only in free_of, after the host and the path have been checked.
    return free_of(*h, d.path, free_bytes);
  });
}

int C_gfl_dspace(const char* host, const char* directory, int64_t* free_bytes) {
  return call(qznet::Family::queries, "C_gfl_dspace", {z(host), z(directory)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = os_dir(*h, directory);
    // Folds all directory codes into 3, as C_dwg_dspace does.
    if (d.code != 0) return 3;
    return free_of(*h, d.path, free_bytes);
  });
}

int C_dwg_ckdir(const char* host, const char* path, const char* group, const char* name) {
  return call(qznet::Family::queries, "C_dwg_ckdir", {z(host), z(path), field(group, 4), field(name, 6)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    // The directory code is returned as it is, since telling the failures apart is the purpose of
    // this call.
    if (h->cfg.style == qznet::Style::counterpart) return counterpart_dir(*h, group, name).code;
    return native_dir(*h, path, group, name).code;
  });
}

int C_gfl_ckdir(const char* host, const char* directory) {
  return call(qznet::Family::queries, "C_gfl_ckdir", {z(host), z(directory)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    // Counterpart hosts have no such directories, so the answer is the code for a bad directory.
    if (h->cfg.style == qznet::Style::counterpart) return 3;
    return os_dir(*h, directory).code;
  });
}

int C_dwg_mkdir(const char* host, const char* path, const char* group, const char* name) {
  return call(qznet::Family::queries, "C_dwg_mkdir", {z(host), z(path), field(group, 4), field(name, 6)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    Dir d = native_dir(*h, path, group, name);
    // 80 reports that the directory is already there, so the caller can tell it from one just
    // made.
    if (d.code == 0) return 80;
    // Codes 3 and 41 do not stand for a level that mkdir could supply.
    if (d.code == 3 || d.code == 41) return d.code;
    // make QZHOME, the group and the user as far as they are missing
    for (int guard = 0; guard < 3 && d.code >= 42 && d.code <= 44; ++guard) {
      // For codes 42 to 44, d.path names the missing level, so each pass makes one directory and
      // then looks again. If only the store root exists, three passes make all three. Levels
      // already made stay in place when a later one fails.
      if (::mkdir(d.path.c_str(), 0755) != 0) return 65;
      d = native_dir(*h, path, group, name);
    }
    // A code still left after the last pass is handed to the caller.
    return d.code == 0 ? 0 : d.code;
  });
}

int C_gfl_mkdir(const char* host, const char* directory) {
  return call(qznet::Family::queries, "C_gfl_mkdir", {z(host), z(directory)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (h->cfg.style == qznet::Style::counterpart) return 1;
    const Dir d = os_dir(*h, directory);
    if (d.code == 0) return 80;
    // Only 44, a missing directory, can be cured here; each other code goes back unchanged.
    if (d.code != 44) return d.code;
    // only the last level is made: the level above must be there
    const std::string above = d.path.substr(0, d.path.find_last_of('/'));
    // Keeps mkdir from being tried, and failing with 65, where the parent is missing.
    if (!real_dir(above)) return 44;
    if (::mkdir(d.path.c_str(), 0755) != 0) return 65;
    // Looks the whole request up again, because d.path may name a level above the one asked for.
    if (os_dir(*h, directory).code == 0) return 0;
    // the walk stopped at a missing level above the last one: take the
    // level just made back, so that a refused request leaves no directory
    ::rmdir(d.path.c_str());
    return 44;
  });
}

int C_dwg_gtfnm(const char* host, const char* path, const char* group, const char* user,
                const char* name, char* file) {
  return call(qznet::Family::queries, "C_dwg_gtfnm", {z(host), z(path), field(group, 4), field(user, 6), field(name, 20)}, [&]() -> int {
    if (file == nullptr) return 1;
    // The host only has to be reachable. Path, group and user do not influence the name.
    if (reachable(host) == nullptr) return 60;
    const std::string n = drawing_file(name);
    if (n.empty()) return 1;
    // Copies the closing zero as well. No buffer size is passed, so the caller must have room for
    // the longest name that drawing_file can form.
    std::memcpy(file, n.c_str(), n.size() + 1);
    return 0;
  });
}

int C_dwg_sctlmd(const char* host, char* record) {
  // Two characters are read before any check inside the call, so a record that is not null must
  // hold at least those. Null is handled here because a string cannot be built from it.
  return call(qznet::Family::queries, "C_dwg_sctlmd", {z(host), record == nullptr ? "" : std::string(record, 2)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    if (record == nullptr || h->cfg.style != qznet::Style::drive ||
        !std::isalpha(static_cast<unsigned char>(record[0])))
      return 1;
    // Folded to upper case so that "c" and "C" share one entry in access_modes. The casts keep
    // negative char values out of the character functions.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(record[0])));
    // '1' to '3' set the mode; any other character only asks for the present one. "d2" sets drive
    // D to '2', and a later "D0" changes nothing and reads '2' back.
    if (record[1] >= '1' && record[1] <= '3') h->access_modes[letter] = record[1];
    const char drive[3] = {letter, ':', '\0'};
    record[2] = flat_drive(*h, drive) ? '1' : '0';
    auto it = h->access_modes.find(letter);
    // Read after the update above, so a mode just set is reported at once; '0' means none was set.
    // Positions 2 and 3 are written, so the record needs four characters.
    record[3] = it == h->access_modes.end() ? '0' : it->second;
    return 0;
  });
}

int C_dwg_apiver(int32_t* major, int32_t* minor) {
  return call(qznet::Family::versions, "C_dwg_apiver", {}, [&]() -> int {
    // Either both numbers are given or neither is.
    if (major == nullptr || minor == nullptr) return 1;
    *major = st().api_major;
    *minor = st().api_minor;
    return 0;
  });
}

int C_dwg_getsvtp2(const char* host, int32_t* type, int32_t* major, int32_t* minor) {
  return call(qznet::Family::versions, "C_dwg_getsvtp2", {z(host)}, [&]() -> int {
    Host* h = reachable(host);
    if (h == nullptr) return 60;
    // Tested after the host, so an unreachable host gives 60 even with null outputs. Nothing is
    // written unless all three pointers are there.
    if (type == nullptr || major == nullptr || minor == nullptr) return 1;
    *type = h->cfg.server_type;
    *major = h->cfg.server_major;
    *minor = h->cfg.server_minor;
    return 0;
  });
}

}  // extern "C"
