// Outside system-library services: text files by line, directory listings,
// file deletion, the local date and byte swapping.
//
// Workload: files of a few hundred lines read or written once per command;
// handles are few, so the table of live handles is a short vector.
#include "sysrt_files.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "winkrnl.h"

// Serves text files and directory listings through two tables of live handles, and looks a handle
// up there by address before using it. Paths go to the kernel layer, whose streams are then read
// and written a line at a time. A listing is read whole when it is opened, so later reads only
// step through stored names. Closing erases the table entry, which frees the handle. The date
// comes from the system clock unless a fixed time is set.
struct SysDir {
  std::vector<std::string> names;  // entries in the order they are given
  std::size_t next = 0;            // index of the next entry
};

namespace {

std::vector<std::unique_ptr<SysFile>>& files() {
  static std::vector<std::unique_ptr<SysFile>> live;
  return live;
}

std::vector<std::unique_ptr<SysDir>>& dirs() {
  static std::vector<std::unique_ptr<SysDir>> live;
  return live;
}

// Index of a live handle, compared by address only (never dereferenced
// before it is found).
template <typename T>
std::optional<std::size_t> find_live(const std::vector<std::unique_ptr<T>>& live, const T* p) {
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (live[i].get() == p) return i;
  }
  return std::nullopt;
}

// The order of the tests matters: f is read only after the table search has found it, so a stale
// pointer is not followed.
SysFile* live_file(SysFile* f) {
  if (f == nullptr || !find_live(files(), f) || !f->open || f->stream == nullptr) return nullptr;
  return f;
}

std::optional<std::time_t> fixed_date;

// Works on single bytes, so data needs no alignment. With width 4 the bytes 01 02 03 04 become 04
// 03 02 01.
void swap_each(void* data, int count, std::size_t width) {
  if (data == nullptr || count <= 0) return;
  auto* bytes = static_cast<unsigned char*>(data);
  for (int i = 0; i < count; ++i) {
    std::reverse(bytes, bytes + width);
    bytes += width;
  }
}

}  // namespace

extern "C" {

SysFile* SYS_file_open(const char* path, const char* mode, int /*flag*/) {
  if (path == nullptr || mode == nullptr) return nullptr;
  const char kind = mode[0];
  if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
  // Letters beyond +, b and t are refused here, before the host sees them: "r+b" passes, "rx" does
  // not.
  for (const char* m = mode + 1; *m; ++m) {
    if (*m != '+' && *m != 'b' && *m != 't') return nullptr;
  }
  FILE* stream = qzk_fopen(path, mode);
  if (stream == nullptr) return nullptr;
  auto f = std::make_unique<SysFile>();
  f->stream = stream;
  f->text = std::strchr(mode, 'b') == nullptr ? 1 : 0;
  f->writable = (kind != 'r' || std::strchr(mode, '+') != nullptr) ? 1 : 0;
  f->open = 1;
  files().push_back(std::move(f));
  return files().back().get();
}

int SYS_file_close(SysFile* file) {
  auto& live = files();
  const auto i = find_live(live, file);
  if (!i) return 1;
  int rc = 0;
  // SysFile has no destructor that closes its stream, so the stream must be closed before the
  // entry is erased.
  if (file->open && file->stream != nullptr) rc = std::fclose(file->stream) == 0 ? 0 : 1;
  live.erase(live.begin() + static_cast<std::ptrdiff_t>(*i));
  return rc;
}

int SYS_file_getln(SysFile* file, char* buffer, int size) {
  SysFile* f = live_file(file);
  if (f == nullptr || buffer == nullptr || size < 1) return 2;
  FILE* s = f->stream;
  int n = 0;
  // Read ahead of the loop to tell the end of the file (result 1) from an empty line (result 0
  // with an empty buffer).
  int c = std::getc(s);
  if (c == EOF) {
    buffer[0] = '\0';
    return std::ferror(s) ? 2 : 1;
  }
  for (; c != EOF && c != '\n'; c = std::getc(s)) {
    if (c == '\r' && f->text) {
      // A lone carriage return is part of the text: the character after it is pushed back and the
      // return itself is stored below.
      const int next = std::getc(s);
      if (next == '\n') break;
      if (next != EOF) std::ungetc(next, s);
    }
    // With size 5 the line "abcdefg" stores "abcd"; the loop still reads on to the line end, so
    // the next call starts on the next line.
    if (n < size - 1) buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return std::ferror(s) ? 2 : 0;
}

int SYS_file_putln(SysFile* file, const char* line) {
  SysFile* f = live_file(file);
  if (f == nullptr || line == nullptr || !f->writable) return 1;
  if (std::fputs(line, f->stream) == EOF || std::fputc('\n', f->stream) == EOF) return 1;
  return 0;
}

SysDir* SYS_file_opendir(const char* directory, int /*flag*/) {
  if (directory == nullptr) return nullptr;
  const auto host = qzk::host_path(directory, qzk::Access::Read);
  const auto full = qzk::full_path(directory);
  if (!host || !full) return nullptr;
  DIR* d = ::opendir(host->c_str());
  if (d == nullptr) return nullptr;
  auto listing = std::make_unique<SysDir>();
  // A drive's root is three characters long, as in C:\, so a longer path lies below it.
  if (full->size() > 3) {
    listing->names.emplace_back(".");
    listing->names.emplace_back("..");
  }
  while (dirent* e = ::readdir(d)) {
    // The host's own dot entries are dropped: they were added above where they belong, and a root
    // must not show them.
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    listing->names.emplace_back(e->d_name);
  }
  ::closedir(d);
  dirs().push_back(std::move(listing));
  return dirs().back().get();
}

int SYS_file_readdir(SysDir* dir, SysDirEntry* entry) {
  if (entry == nullptr || !find_live(dirs(), dir)) return 2;
  if (dir->next >= dir->names.size()) return 1;
  const std::string& name = dir->names[dir->next++];
  const std::size_t n = std::min(name.size(), sizeof entry->name - 1);
  std::memcpy(entry->name, name.data(), n);
  entry->name[n] = '\0';
  return 0;
}

int SYS_file_closedir(SysDir* dir) {
  auto& live = dirs();
  const auto i = find_live(live, dir);
  if (!i) return 1;
  live.erase(live.begin() + static_cast<std::ptrdiff_t>(*i));
  return 0;
}

int SYS_file_delete(const char* path, int /*flag*/) { return qzk_unlink(path) == 0 ? 0 : 1; }

void SYS_env_date(int mode, int date[6]) {
  if (date == nullptr) return;
  const std::time_t now = fixed_date ? *fixed_date : std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  date[0] = tm.tm_year + 1900;
  date[1] = tm.tm_mon + 1;
  // tm_yday counts from 0, so 1 February gives 32 in mode 1.
  date[2] = mode == 1 ? tm.tm_yday + 1 : tm.tm_mday;
  date[3] = tm.tm_hour;
  date[4] = tm.tm_min;
  date[5] = tm.tm_sec;
}

void SYS_mem_bsw4(void* data, int count) { swap_each(data, count, 4); }
void SYS_mem_bsw8(void* data, int count) { swap_each(data, count, 8); }

FILE* qz_sysrt_file_stream(const SysFile* file) {
  if (file == nullptr || !find_live(files(), file) || !file->open) return nullptr;
  return file->stream;
}

void qz_sysrt_set_date(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime find out whether summer time applies on that date.
  tm.tm_isdst = -1;
  fixed_date = std::mktime(&tm);
}

void qz_sysrt_use_real_date(void) { fixed_date.reset(); }

}  // extern "C"
