// Readers of the code tables, the stroke pair table and the user code
// files.
//
// Code table: 256 text lines, line i one hexadecimal number, the stroke
// code of single-byte character i (kept with its bytes exchanged, as
// characters travel). Stroke pairs: lines of two decimal positions. User
// code table: binary, four range bytes then 16-bit codes; user conversion
// tables: binary, read whole; user code pairs: lines of two hexadecimal
// codes.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "QZNLS/nls/font_data.h"
#include "QZNLS/nls/font_readers.h"
#include "qzincl_nls.h"
#include "sysrt_files.h"

namespace qz::nls::fonts {
namespace {

struct TextFile {
  SysFile* f;
  explicit TextFile(const std::string& path) : f(path.empty() ? nullptr : SYS_file_open(path.c_str(), "r", 0)) {}
  ~TextFile() {
    if (f != nullptr) SYS_file_close(f);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
};

// Splits a line at blanks into numbers of the base; false when a field is
// no number or above 99,999,999.
bool numbers(const char* line, int base, std::vector<long>& out) {
  out.clear();
  const char* p = line;
  while (*p != '\0') {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    const unsigned long v = std::strtoul(p, &end, base);
    if (end == p || (*end != '\0' && *end != ' ' && *end != '\t') || v > 99999999ul) return false;
    out.push_back(static_cast<long>(v));
    p = end;
  }
  return true;
}

}  // namespace

CodeTable read_code_table(const std::string& path) {
  CodeTable t;
  TextFile file(path);
  if (file.f == nullptr) return t;
  char line[128];
  std::vector<long> v;
  for (int i = 0; i < 256; ++i) {
    if (SYS_file_getln(file.f, line, sizeof line) != 0) return t;
    if (!numbers(line, kCodeTableBase, v) || v.size() != 1 || v[0] > 0xFFFF) return t;
    t.codes[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(swap16(static_cast<unsigned>(v[0])));
  }
  t.loaded = true;
  return t;
}

StrokePairs read_stroke_pairs(const std::string& path) {
  StrokePairs pairs;
  TextFile file(path);
  if (file.f == nullptr) return pairs;
  char line[256];
  std::vector<long> v;
  while (pairs.size() < kMaxStrokePairs && SYS_file_getln(file.f, line, sizeof line) == 0) {
    if (line[0] != ' ' && !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    bool digits = true;
    for (const char* p = line; *p != '\0'; ++p)
      if (*p != ' ' && *p != '\t' && !std::isdigit(static_cast<unsigned char>(*p))) digits = false;
    if (!digits || !numbers(line, 10, v) || v.size() != 2) continue;
    pairs.emplace_back(static_cast<int>(v[0]), static_cast<int>(v[1]));
  }
  return pairs;
}

int read_user_code_table(const std::string& path) {
  File f = open_read(path);
  if (!f) return -4;
  std::uint8_t range[4];
  if (std::fread(range, 1, 4, f.get()) != 4) return -5;
  const int rows = range[1] - range[0] + 1, columns = range[3] - range[2] + 1;
  if (rows <= 0 || columns <= 0) return -5;
  const int entries = rows * columns;
  if (entries > 12300) return -1005;
  std::vector<std::uint8_t> codes(2 * static_cast<std::size_t>(entries));
  if (std::fread(codes.data(), 1, codes.size(), f.get()) != codes.size()) return -5;
  auto block = NLSUCD.bytes(20, 4);
  std::memcpy(block.data(), range, 4);
  std::memcpy(NLSUCD.bytes(24, codes.size()).data(), codes.data(), codes.size());
  NLSUCD.word(3) = columns;
  NLSUCD.word(4) = entries;
  NLSUCD.word(0) = 1;
  return 0;
}

int read_user_tables(const std::string& first, const std::string& second, Bytes (&tables)[2]) {
  const std::string* paths[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    switch (read_whole(*paths[i], tables[i], 1u << 20)) {
      case ReadStatus::kOk: break;
      case ReadStatus::kMissing: return -4;
      case ReadStatus::kNoMemory: return -3;
      default: return -5;
    }
  }
  NLSUCD.word(1) = 1;
  return 0;
}

int read_user_pairs(const std::string& path) {
  TextFile file(path);
  if (file.f == nullptr) return -4;
  char line[256];
  std::vector<long> v;
  int count = 0;
  while (count < 2632 && SYS_file_getln(file.f, line, sizeof line) == 0) {
    if (!numbers(line, kCodeTableBase, v) || v.size() != 2 || v[0] > 0xFFFF || v[1] > 0xFFFF) break;
    NLSUCD.set_half(24624 + 2 * static_cast<std::size_t>(count), static_cast<std::int16_t>(v[0]));
    NLSUCD.set_half(30624 + 2 * static_cast<std::size_t>(count),
                    static_cast<std::int16_t>(swap16(static_cast<unsigned>(v[1]))));
    ++count;
  }
  NLSUCD.word(2) = count;
  return 0;
}

}  // namespace qz::nls::fonts
