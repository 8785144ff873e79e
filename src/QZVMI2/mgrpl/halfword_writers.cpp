// Halfword and byte writers of the element header: type, subtype, line
// width, line-end marks, line style and colour. All pass the full gate.
// Halfword 2h - 1 holds subtype (high byte) and width (low byte), 2h the
// type, 2h + 2 the line-end marks (start high, end low), 2h + 3 the line
// style and 2h + 4 the colour.
#include "QZVMI2/internal/gate.h"
#include "qzvmi2.h"

using qz::vmi2::Gate;

namespace {
void write_half(const ElementPointer* e, int k, int value) {
  if (!qz::vmi2::pass_gate(Gate::Full, e)) return;
  qz::vmi2::write_header_half(e, k, static_cast<std::int16_t>(value & 0xFFFF));
}
}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_chggt(const ElementPointer* e, int value) { write_half(e, 0, value); }
QZ_EXTERN_C QZ_API void C_mgrpl_chgsgt(const ElementPointer* e, int value) {
  qz::vmi2::write_header_byte(e, -1, true, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chghlw(const ElementPointer* e, int value) {
  qz::vmi2::write_header_byte(e, -1, false, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chghend1(const ElementPointer* e, int value) {
  qz::vmi2::write_header_byte(e, 2, true, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chghend2(const ElementPointer* e, int value) {
  qz::vmi2::write_header_byte(e, 2, false, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chghls(const ElementPointer* e, int value) { write_half(e, 3, value); }
QZ_EXTERN_C QZ_API void C_mgrpl_chghcolr(const ElementPointer* e, int value) { write_half(e, 4, value); }
