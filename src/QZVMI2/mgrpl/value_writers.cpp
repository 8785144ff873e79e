// Value writers of the element header: the work word, the status word and
// the pointers, one 32-bit word each.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

using qz::vmi2::Gate;
namespace store = qz::store;

namespace {
void write_word(Gate gate, const ElementPointer* e, int w, int value) {
  if (!qz::vmi2::pass_gate(gate, e)) return;
  qz::vmi2::write_header_word(e, w, value);
}
}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_chgwork(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwWork, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgstats(const ElementPointer* e, int value) {
  write_word(Gate::Current, e, store::kHwStatus, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgvwptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwView, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgd2ptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwAddData, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgdtptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwData, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgstptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwSetList, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgatptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwAttrList, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgupptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwUp, value);
}
QZ_EXTERN_C QZ_API void C_mgrpl_chgdwptr(const ElementPointer* e, int value) {
  write_word(Gate::Full, e, store::kHwDown, value);
}
