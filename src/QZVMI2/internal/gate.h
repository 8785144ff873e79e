// The shared edit gate of the model writers, the single-field header write
// that every header writer ends with, and the data-record look-up of the
// payload writers.
//
// Gates:
//   Full    - the element must be editable (C_parts_modelm, which admits only
//             elements of the active model); then its model is made current.
//   Current - its model is made current, nothing is checked.
//   Active  - the element's model must be the active model (MD word 3); then
//             its model is made current.
//   None    - no check and no model switch: the element is taken to lie in
//             the current model.
// The data writers (data-record replacement, additional-data items, pattern
// data) take the element's model as the model they write into: an
// ElementModel scope makes it current for the writer's run and makes the
// model that was current before current again when the writer returns, so
// a caller that works on another model (an overlay member, a window's
// model) finds it current still.
// Workload: every header write of every function module passes here.
#pragma once

#include <cstdint>
#include <optional>

#include "qzexport.h"
#include "qztypes.h"

namespace qz::vmi2 {

enum class Gate { Full, Current, Active, None };

// Runs the gate for `e`. False when the writer must write nothing: the gate
// refused, or the pointer is null or names no header slot.
bool pass_gate(Gate gate, const ElementPointer* e);

// Makes the model of `e` current for the lifetime of the scope; the model
// current before is made current again at its end (when it is still open).
class ElementModel {
 public:
  explicit ElementModel(const ElementPointer* e);
  ~ElementModel();
  ElementModel(const ElementModel&) = delete;
  ElementModel& operator=(const ElementModel&) = delete;
  // False when the pointer is null or its model cannot be made current:
  // the writer must then write nothing.
  bool ok() const { return ok_; }

 private:
  int previous_;  // MD word 2 when the scope began
  bool ok_;       // the element's model was made current
};

// Header word h + w of the element in the current model (0 outside).
std::int32_t read_header_word(const ElementPointer* e, int w);
// Writes header word h + w with the grow step; a failed step raises the
// memory-full flag and leaves the word as it was.
void write_header_word(const ElementPointer* e, int w, std::int32_t value);
// Header halfword 2h + k (k = -1, 0, 2, 3, 4) of the element.
std::int16_t read_header_half(const ElementPointer* e, int k);
void write_header_half(const ElementPointer* e, int k, std::int16_t value);

// Writes header word h + w of `e` after the gate (nothing when it refuses).
void write_gated_word(Gate gate, const ElementPointer* e, int w, std::int32_t value);

// Sets bit `bit` (numbered from the most significant bit) of header word
// h + w of `e` to `flag` after the gate: the word is read, one bit of the
// copy set through the bit setter, and the copy written back.
void set_header_bit(Gate gate, const ElementPointer* e, int w, int bit, int flag);
// The same for the element's status word.
void set_status_bit(Gate gate, const ElementPointer* e, int bit, int flag);
// The same for group bit `group` (1 to 4) of the status word; any other
// group writes nothing and runs no gate.
void set_group_bit(Gate gate, const ElementPointer* e, int group, int flag);

// Replaces the high (high = true) or low byte of header halfword 2h + k by
// the low 8 bits of `value`, keeping the other byte, after the full gate.
void write_header_byte(const ElementPointer* e, int k, bool high, int value);

// Data record index of `e` for a payload writer running inside `scope`, the
// ElementModel of `e`: nothing when the scope could not make the element's
// model current, the element may not be edited (C_parts_modelm) or its
// pointers do not check (C_mgqry_ptrchk).
std::optional<std::int64_t> writable_data(const ElementModel& scope, const ElementPointer* e);

}  // namespace qz::vmi2

// The exported entry points that differ only in the status bit they set and
// the gate they pass, and the header-word writers that differ only in the
// word and the gate: each line of their lists defines one of them with its
// exact name, C linkage and the contract its declaration states.
#define QZ_VMI2_STATUS_SETTER(name, gate, bit)                     \
  QZ_EXTERN_C QZ_API void name(int flag, const ElementPointer* e) { \
    qz::vmi2::set_status_bit(qz::vmi2::Gate::gate, e, bit, flag);   \
  }
#define QZ_VMI2_WORD_WRITER(name, gate, w)                          \
  QZ_EXTERN_C QZ_API void name(const ElementPointer* e, int value) { \
    qz::vmi2::write_gated_word(qz::vmi2::Gate::gate, e, w, value);   \
  }
