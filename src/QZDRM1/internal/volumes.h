// Volume families, volume-table texts and fixed-width fields shared by the
// sources of the drawing resource library (not exported).
//
// Workload: a few table reads per drawing operation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "qzidm.h"

namespace qz::drm {

// The three volume families.
enum class Family { native, counterpart, os_directory };

// Counterpart volumes are kinds 8 and 16.
inline bool counterpart_kind(int kind) { return kind == 8 || kind == 16; }

// Family of a volume: counterpart by its kind, else operating-system
// directory by its access mode 4, else native.
inline Family family_of(int volume) {
  if (counterpart_kind(IDM_idm_vvtbl_vvtype(volume, 0))) return Family::counterpart;
  if (IDM_idm_vvtbl_vvtype(volume, 4) == 4) return Family::os_directory;
  return Family::native;
}

// Slash-style host: kind 1.
inline char separator_of(int volume) { return IDM_idm_vvtbl_vvtype(volume, 0) == 1 ? '/' : '\\'; }

// Fills a field with blanks, then copies the first min(length, width)
// characters of a zero-terminated text (null: none).
inline void pad_copy(std::span<char> field, const char* text) {
  std::fill(field.begin(), field.end(), ' ');
  if (text == nullptr) return;
  const std::size_t n = std::min(std::strlen(text), field.size());
  std::memcpy(field.data(), text, n);
}

// A text up to its first blank or zero byte, at most `max` characters.
inline std::string up_to_blank(const char* text, std::size_t max) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < max && text[n] != '\0' && text[n] != ' ') ++n;
  return std::string(text, n);
}

}  // namespace qz::drm
