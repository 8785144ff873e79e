// A drawing name divided into its fields: the fields at their full widths
// joined by ','.
// Workload: one call per dialog that shows a name for editing.
#include <cstring>
#include <string>

#include "QZDRM1/internal/name_fields.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_pnfndiv(int volume, const char* group, const char* name, char* text) {
  using namespace qz::drm;
  if (text == nullptr) return 1;
  const std::size_t length = name == nullptr ? 0 : strnlen(name, kNameWidth + 1);
  if (length > static_cast<std::size_t>(kNameWidth)) return 2;
  NameLayout layout;
  if (C_flut_ptnflds(volume, group, layout.lengths.data(), layout.codes.data()) != 0) return 1;
  int n = 0;
  bool fills = false;
  const auto used = used_fields(layout, n, fills);
  if (!fills) return 1;
  std::string padded(kNameWidth, ' ');
  if (length > 0) padded.replace(0, length, name, length);
  std::string out;
  for (int i = 0, at = 0; i < n; at += used[static_cast<std::size_t>(i)], ++i) {
    if (i > 0) out += ',';
    out += padded.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(used[static_cast<std::size_t>(i)]));
  }
  std::memcpy(text, out.data(), out.size());
  text[out.size()] = '\0';
  return 0;
}
