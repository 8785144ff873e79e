// A drawing name typed as a comma-separated list of its fields, turned into
// the 20-character name; fields left empty keep the current name's.
// Workload: one call per name typed into a dialog.
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/name_fields.h"
#include "qzdrm1.h"

// Cuts the current name into the group's fields, lays the typed values over them and joins the
// result. text is input and output alike, needs room for kNameWidth + 1 bytes, and is changed only
// on success. A failed layout lookup returns 1; a null or overlong text, too many commas, a value
// wider than its field or an unusable layout returns 2.
QZ_EXTERN_C QZ_API int C_flut_pnfnlex(int volume, const char* group, const char* current, char* text) {
  using namespace qz::drm;
  if (text == nullptr) return 2;
  const std::size_t length = strnlen(text, kMaxFieldText + 1);
  if (length > static_cast<std::size_t>(kMaxFieldText)) return 2;
  NameLayout layout;
  if (C_flut_ptnflds(volume, group, layout.lengths.data(), layout.codes.data()) != 0) return 1;
  int n = 0;
  bool fills = false;
  const auto used = used_fields(layout, n, fills);
  if (!fills) return 2;

  // the current name's fields, blank-padded
  std::string name(kNameWidth, ' ');
  if (current != nullptr) name.replace(0, strnlen(current, kNameWidth), current, strnlen(current, kNameWidth));
  std::array<std::string, kMaxFields> fields;
  for (int i = 0, at = 0; i < n; at += used[static_cast<std::size_t>(i)], ++i) {
    fields[static_cast<std::size_t>(i)] = name.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(used[static_cast<std::size_t>(i)]));
  }
  const std::string typed(text, length);
  int commas = 0;
  for (char c : typed) commas += c == ',' ? 1 : 0;
  if (commas >= n) return 2;

  auto put = [&](int i, const std::string& value) {
    const auto width = static_cast<std::size_t>(used[static_cast<std::size_t>(i)]);
    if (value.size() > width) return false;
    fields[static_cast<std::size_t>(i)] = value + std::string(width - value.size(), ' ');
    return true;
  };
  // Without a comma the whole text is the first field, so an empty text blanks that field instead
  // of keeping it.
  if (commas == 0) {
    if (!put(0, typed)) return 2;
  } else {
    std::array<char, kMaxFieldText + 1> token{};
    const char* p = typed.c_str();
    for (int i = 0; i <= commas; ++i) {
      const int k = C_flut_token(p, ",", token.data());
      if (k > 0 && !put(i, std::string(token.data(), static_cast<std::size_t>(k)))) return 2;
      p += k + (i < commas ? 1 : 0);
    }
    // A trailing comma blanks the rest: with four fields, "AB,C," has two commas and clears fields
    // 2 and 3 (counted from 0), while "AB,C" keeps them.
    if (typed.back() == ',') {
      for (int i = commas; i < n; ++i) put(i, "");
    }
  }
  std::string joined;
  for (int i = 0; i < n; ++i) joined += fields[static_cast<std::size_t>(i)];
  std::memcpy(text, joined.data(), kNameWidth);
  text[kNameWidth] = '\0';
  return 0;
}
