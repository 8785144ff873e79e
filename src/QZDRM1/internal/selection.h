// The pieces the drawing, group and file selection services share (not
// exported): the directory service's list memory held for one selection,
// the bracket of the dialogue service around a selection window, and fixed
// copies into the caller's location fields.
//
// Workload: one selection window per call; lists of a few hundred entries.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "qzdlm.h"
#include "qzidm.h"

namespace qz::drm::selection {

// Sizes of the caller's location fields, terminator included.
inline constexpr std::size_t kGroupBytes = 5;
inline constexpr std::size_t kUserBytes = 7;
inline constexpr std::size_t kDirectoryBytes = 256;
inline constexpr std::size_t kNameBytes = 21;

// List memory of one selection: prepared on construction, its list freed on
// every path out.
class ListMemory {
 public:
  explicit ListMemory(int kind) { IDM_idm_idmmem_init(&mem_, kind); }
  ~ListMemory() { IDM_idm_idmmem_free(&mem_); }
  ListMemory(const ListMemory&) = delete;
  ListMemory& operator=(const ListMemory&) = delete;
  // True when the list could be given its memory.
  bool allocate() { return IDM_idm_idmmem_allocate(&mem_, 1) == 1; }
  IdmListMemory* get() { return &mem_; }

 private:
  IdmListMemory mem_{};
};

// Runs a selection window between the dialogue service's two calls.
template <typename Window>
int bracketed(Window window) {
  DLM_attn_mqzdbefr();
  const int answer = window();
  DLM_attn_mqzdaftr();
  return answer;
}

// Copies a zero-terminated text into a field, cut to the field's size less
// one and always terminated (null text: empty).
inline void copy_field(std::span<char> field, const char* text) {
  if (field.empty()) return;
  std::size_t n = 0;
  if (text != nullptr)
    while (n + 1 < field.size() && text[n] != '\0') ++n;
  if (n > 0) std::memcpy(field.data(), text, n);
  field[n] = '\0';
}

}  // namespace qz::drm::selection
