// Fuzzes the table readers of national language support, one per input so
// that their formats do not collide: byte 0 chooses the code table, the
// stroke pairs, the user code table, the two user conversion tables (split
// as fuzz_input.h splits files) or the user code pairs; the rest is the
// file.
//
// Oracle: what each reader promises. Text tables of plain lines (printable
// characters, short lines) are read line by line here too: the code table
// loads exactly when its first 256 lines are one hexadecimal number each,
// with those codes (bytes exchanged); the stroke pairs are the lines of two
// decimal numbers, at most 100; the user code pairs the leading lines of
// two hexadecimal codes, at most 2,632, target bytes exchanged. The user
// code table keeps its range, counts and codes as the file gives them, at
// most 12,300 entries (-1005 above); the conversion tables are read whole.
//
// Workload: one file of up to some tens of kilobytes per input (2,632 pair
// lines take about 26 KB).
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qzincl_nls.h"

namespace {

using namespace qz::nls::fonts;
using qz::fuzz::finding;

// The lines of a plain text file (the last one may lack its line end);
// none when a byte is not printable or a line is long.
std::optional<std::vector<std::string_view>> plain_lines(std::span<const std::uint8_t> file) {
  std::vector<std::string_view> lines;
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (end - at >= 120) return std::nullopt;
    for (std::size_t i = at; i < end; ++i)
      if (text[i] < 0x20 || text[i] > 0x7E) return std::nullopt;
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The numbers of a line in the base, fields split at blanks and tabs; none
// when a field is no number (a hexadecimal one may begin with 0x) or is
// above 99,999,999.
std::optional<std::vector<long>> fields(std::string_view line, int base) {
  std::vector<long> out;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) return out;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    std::string_view f = line.substr(at, end - at);
    if (base == 16 && f.size() > 2 && f[0] == '0' && (f[1] == 'x' || f[1] == 'X')) f.remove_prefix(2);
    long v = 0;
    for (char c : f) {
      const int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * base + d;
      if (v > 99999999) return std::nullopt;
    }
    out.push_back(v);
    at = end;
  }
}

void code_table(const std::string& path, std::span<const std::uint8_t> file) {
  const CodeTable t = read_code_table(path);
  const auto lines = plain_lines(file);
  if (!lines) return;
  bool loads = lines->size() >= 256;
  for (std::size_t i = 0; loads && i < 256; ++i) {
    const auto v = fields((*lines)[i], 16);
    loads = v && v->size() == 1 && (*v)[0] <= 0xFFFF;
    if (loads && t.loaded && t.codes[i] != swap16(static_cast<unsigned>((*v)[0])))
      finding("code table line %zu gives %04X", i, t.codes[i]);
  }
  if (t.loaded != loads) finding("the code table %s loaded", t.loaded ? "is" : "is not");
}

void stroke_pairs(const std::string& path, std::span<const std::uint8_t> file) {
  const StrokePairs pairs = read_stroke_pairs(path);
  if (pairs.size() > kMaxStrokePairs) finding("%zu stroke pairs", pairs.size());
  const auto lines = plain_lines(file);
  if (!lines) return;
  StrokePairs expected;
  for (std::string_view line : *lines) {
    if (expected.size() == kMaxStrokePairs) break;
    const auto v = fields(line, 10);
    if (v && v->size() == 2) expected.emplace_back(static_cast<int>((*v)[0]), static_cast<int>((*v)[1]));
  }
  if (pairs != expected) finding("%zu stroke pairs read, the file has %zu", pairs.size(), expected.size());
}

void user_code_table(const std::string& path, std::span<const std::uint8_t> file) {
  NLSUCD.word(0) = 0;
  const int r = read_user_code_table(path);
  const int rows = file.size() >= 4 ? file[1] - file[0] + 1 : 0, columns = file.size() >= 4 ? file[3] - file[2] + 1 : 0;
  const long entries = long{rows} * columns;
  int expected = 0;
  if (file.size() < 4 || rows <= 0 || columns <= 0) expected = -5;
  else if (entries > 12300) expected = -1005;
  else if (file.size() < 4 + 2 * static_cast<std::size_t>(entries)) expected = -5;
  if (r != expected) finding("user code table gives %d, not %d", r, expected);
  if (r != 0) {
    if (NLSUCD.word(0) != 0) finding("a refused user code table is marked loaded");
    return;
  }
  if (NLSUCD.word(0) != 1 || NLSUCD.word(3) != columns || NLSUCD.word(4) != entries)
    finding("user code table kept as %d columns, %d entries", NLSUCD.word(3), NLSUCD.word(4));
  if (std::memcmp(NLSUCD.bytes(20, 4).data(), file.data(), 4) != 0 ||
      std::memcmp(NLSUCD.bytes(24, 2 * static_cast<std::size_t>(entries)).data(), file.data() + 4,
                  2 * static_cast<std::size_t>(entries)) != 0)
    finding("user code table kept with other codes");
}

void user_tables(std::span<const std::uint8_t> files) {
  const std::uint8_t* p = files.data();
  const auto parts = qz::fuzz::split_files(p, files.data() + files.size(), 2);
  const std::string first = qz::fuzz::write_file("QZNLS/USRCV1.TBL", parts[0].data(), parts[0].size());
  const std::string second = qz::fuzz::write_file("QZNLS/USRCV2.TBL", parts[1].data(), parts[1].size());
  Bytes tables[2];
  NLSUCD.word(1) = 0;
  if (const int r = read_user_tables(first, second, tables); r != 0 || NLSUCD.word(1) != 1)
    finding("user conversion tables give %d", r);
  for (int i = 0; i < 2; ++i)
    if (tables[i].size != parts[static_cast<std::size_t>(i)].size() ||
        (tables[i].size > 0 && std::memcmp(tables[i].data.get(), parts[static_cast<std::size_t>(i)].data(), tables[i].size) != 0))
      finding("user conversion table %d not read whole", i + 1);
}

void user_pairs(const std::string& path, std::span<const std::uint8_t> file) {
  NLSUCD.word(2) = -1;
  if (const int r = read_user_pairs(path); r != 0) finding("user code pairs give %d", r);
  const int count = NLSUCD.word(2);
  if (count < 0 || count > 2632) finding("%d user code pairs", count);
  const auto lines = plain_lines(file);
  if (!lines) return;
  int expected = 0;
  for (std::string_view line : *lines) {
    const auto v = fields(line, 16);
    if (expected == 2632 || !v || v->size() != 2 || (*v)[0] > 0xFFFF || (*v)[1] > 0xFFFF) break;
    const auto at = 2 * static_cast<std::size_t>(expected);
    if (count > expected && (static_cast<std::uint16_t>(NLSUCD.half(24624 + at)) != (*v)[0] ||
                             static_cast<std::uint16_t>(NLSUCD.half(30624 + at)) != swap16(static_cast<unsigned>((*v)[1]))))
      finding("user code pair %d kept as other codes", expected);
    ++expected;
  }
  if (count != expected) finding("%d user code pairs read, the file has %d", count, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const std::string path = qz::fuzz::write_file("QZNLS/TABLE.DAT", file.data(), file.size());
  switch (data[0] % 5) {
    case 0: code_table(path, file); break;
    case 1: stroke_pairs(path, file); break;
    case 2: user_code_table(path, file); break;
    case 3: user_tables(file); break;
    default: user_pairs(path, file); break;
  }
  return 0;
}
