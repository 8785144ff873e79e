// Status-bit setters of the set and model-header writers: erase mark,
// delete mark and the has-hidden-data mark.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

using qz::vmi2::Gate;
using qz::vmi2::set_status_bit;
namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_merpl_setersb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitErase, flag);
}
QZ_EXTERN_C QZ_API void C_merpl_setdelb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitDelete, flag);
}
QZ_EXTERN_C QZ_API void C_merpl_setdelb2(int flag, const ElementPointer* e) {
  set_status_bit(Gate::None, e, store::kBitDelete, flag);
}
QZ_EXTERN_C QZ_API void C_merpl_sthiden(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Current, e, store::kBitHasHidden, flag);
}
