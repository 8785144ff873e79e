// The pieces the drawing, group and file selection services share (not
// exported): the retained settings of the two views of a drawing
// selection, the directory service's list memory held for one selection,
// the bracket of the dialogue service around a selection window, and fixed
// copies into the caller's location fields.
//
// Workload: one selection window per call; lists of a few hundred entries.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzidm.h"

namespace qz::drm::selection {

// Sizes of the caller's location fields, terminator included.
inline constexpr std::size_t kGroupBytes = 5;
inline constexpr std::size_t kUserBytes = 7;
inline constexpr std::size_t kDirectoryBytes = 256;
inline constexpr std::size_t kNameBytes = 21;

// The answer of the directory service's selection windows when an entry
// was chosen.
inline constexpr int kWindowChosen = 1;

// The retained-settings functions of one view of the drawing selection.
struct View {
  int (*wild_get)(int, void*);
  int (*wild_put)(int, const void*);
  int (*opt_get)(int, void*);
  int (*opt_put)(int, const void*);
  int list_kind;  // list memory kind and descriptor type: 1 native, 3 directory
};
inline constexpr View kNative{C_flut_wildrtrv, C_flut_wildrplc, C_flut_optrtrv, C_flut_optrplc, 1};
inline constexpr View kOs{C_flut_wildrtrv_os, C_flut_wildrplc_os, C_flut_optrtrv_os, C_flut_optrplc_os, 3};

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
