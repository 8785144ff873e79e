// The shared edit gate of the model writers and the single-field header
// write that every header writer ends with.
//
// Gates:
//   Full    - the element must be editable (C_parts_modelm, which admits only
//             elements of the active model); then its model is made current.
//   Current - its model is made current, nothing is checked.
//   Active  - the element's model must be the active model (MD word 3); then
//             its model is made current.
//   None    - no check and no model switch: the element is taken to lie in
//             the current model.
// Workload: every header write of every function module passes here.
#pragma once

#include <cstdint>

#include "qztypes.h"

namespace qz::vmi2 {

enum class Gate { Full, Current, Active, None };

// Runs the gate for `e`. False when the writer must write nothing: the gate
// refused, or the pointer is null or names no header slot.
bool pass_gate(Gate gate, const ElementPointer* e);

// Header word h + w of the element in the current model (0 outside).
std::int32_t read_header_word(const ElementPointer* e, int w);
// Writes header word h + w with the grow step; a failed step raises the
// memory-full flag and leaves the word as it was.
void write_header_word(const ElementPointer* e, int w, std::int32_t value);
// Header halfword 2h + k (k = -1, 0, 2, 3, 4) of the element.
std::int16_t read_header_half(const ElementPointer* e, int k);
void write_header_half(const ElementPointer* e, int k, std::int16_t value);

// Sets status bit `bit` (numbered from the most significant bit) of the
// element's status word to `flag` after the gate.
void set_status_bit(Gate gate, const ElementPointer* e, int bit, int flag);

// Replaces the high (high = true) or low byte of header halfword 2h + k by
// the low 8 bits of `value`, keeping the other byte, after the full gate.
void write_header_byte(const ElementPointer* e, int k, bool high, int value);

}  // namespace qz::vmi2
