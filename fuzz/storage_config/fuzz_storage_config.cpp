// Fuzz target of the configuration readers of the storage stand-ins: the
// input is read as a volume table file (then every volume's items are
// asked) and as a host text (then every host answers a version query).
//
// The volume table is judged against a plain reading of its form, written
// here: one volume a line ("\n" ends a line, the last may lack it), twelve
// fields separated by tabs: the ID, kind, socket item, access mode and
// registration as decimal numbers (an optional "-" and digits, within the
// range of an int), then the seven texts (display name, host, path part,
// counterpart login, password, group, user). A line with another number of
// fields, a field that is no such number, an ID outside 1 to 255 or a zero
// byte is skipped; a later line of an ID replaces an earlier one. The
// volumes listed, their items and their texts (an empty text: none) must be
// those of that reading.
//
// Workload: a few kilobytes of text; one table and one host list per input.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qzidm.h"
#include "qznet.h"

namespace {

struct PlainVolume {
  std::array<int, 5> numbers{};       // ID, kind, socket, access, registration
  std::array<std::string, 7> texts;   // display, host, path, login, password, group, user
};

std::optional<int> plain_number(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::map<int, PlainVolume> plain_table(std::string_view text) {
  std::map<int, PlainVolume> table;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.find('\0') != std::string_view::npos) continue;
    std::vector<std::string_view> fields;
    for (std::size_t f = 0;;) {
      const std::size_t tab = line.find('\t', f);
      fields.push_back(line.substr(f, tab == std::string_view::npos ? std::string_view::npos : tab - f));
      if (tab == std::string_view::npos) break;
      f = tab + 1;
    }
    if (fields.size() != 12) continue;
    PlainVolume v;
    bool good = true;
    for (std::size_t i = 0; i < 5 && good; ++i) {
      const auto n = plain_number(fields[i]);
      good = n.has_value();
      if (good) v.numbers[i] = *n;
    }
    if (!good || v.numbers[0] < 1 || v.numbers[0] > 255) continue;
    for (std::size_t i = 0; i < 7; ++i) v.texts[i] = std::string(fields[5 + i]);
    table[v.numbers[0]] = v;
  }
  return table;
}

void expect_volumes(std::string_view text) {
  const auto plain = plain_table(text);
  auto want = plain.begin();
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v), ++want) {
    if (want == plain.end() || want->first != v)
      qz::fuzz::finding("volume %d listed where the table's plain reading gives %d", v, want == plain.end() ? 0 : want->first);
    const PlainVolume& p = want->second;
    static constexpr int items[] = {0, 1, 4, 5};
    for (std::size_t i = 0; i < 4; ++i)
      if (IDM_idm_vvtbl_vvtype(v, items[i]) != p.numbers[1 + i])
        qz::fuzz::finding("volume %d item %d is %d, the plain reading %d", v, items[i], IDM_idm_vvtbl_vvtype(v, items[i]),
                          p.numbers[1 + i]);
    for (int item = 0; item < 7; ++item) {
      const char* t = IDM_idm_vvtbl_vvname(v, item);
      const std::string& w = p.texts[static_cast<std::size_t>(item)];
      if (w.empty() ? t != nullptr : (t == nullptr || w != t))
        qz::fuzz::finding("volume %d text %d is \"%s\", the plain reading \"%s\"", v, item, t == nullptr ? "(none)" : t, w.c_str());
    }
    if (IDM_idm_vvtbl_vvtype(v, 2) != 0 || IDM_idm_vvtbl_vvname(v, 7) != nullptr)
      qz::fuzz::finding("volume %d answers an item it has not", v);
  }
  if (want != plain.end()) qz::fuzz::finding("volume %d of the plain reading is not listed", want->first);
  // The IDs next to the limits, which a walk from 0 does not show, are no
  // volumes either.
  for (const int v : {-1, 0, 256, 257}) {
    for (const int item : {0, 1, 4, 5})
      if (IDM_idm_vvtbl_vvtype(v, item) != 0) qz::fuzz::finding("volume %d answers item %d", v, item);
    for (int item = 0; item < 7; ++item)
      if (IDM_idm_vvtbl_vvname(v, item) != nullptr) qz::fuzz::finding("volume %d answers text %d", v, item);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qz::fuzz::scratch_root() + "/VOLUMES";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  qzidm::reset();
  if (!qzidm::load_volume_file(path)) std::abort();
  const std::string text(reinterpret_cast<const char*>(data), size);
  expect_volumes(text);
  qznet::reset();
  const int hosts = qznet::load_hosts(text);
  if (hosts < 0 || static_cast<size_t>(hosts) > size) std::abort();
  int32_t type = 0, major = 0, minor = 0;
  C_dwg_getsvtp2(text.substr(0, text.find('=')).c_str(), &type, &major, &minor);
  qznet::reset();
  qzidm::reset();
  return 0;
}
