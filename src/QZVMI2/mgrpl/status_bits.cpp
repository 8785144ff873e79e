// Status-bit setters of the element header. Each reads the status word,
// sets one bit of the copy through the bit setter and writes it back; the
// names ending in 2 skip the gate.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_VMI2_STATUS_SETTER(C_mgrpl_setshob, Full, store::kBitShown)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setshob2, None, store::kBitShown)
QZ_VMI2_STATUS_SETTER(C_mgrpl_sethidb, Full, store::kBitHidden)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setbrtb, Full, store::kBitBright)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setbrtb2, None, store::kBitBright)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setnbxb, Full, store::kBitNoBox)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setpshob, Full, store::kBitPartShown)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setpsho2, None, store::kBitPartShown)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setpdb, Full, store::kBitPartDelete)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setwrkb, Full, store::kBitWorkMark)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setinrfb, Full, store::kBitInReference)
QZ_VMI2_STATUS_SETTER(C_mgrpl_setsymb, Current, store::kBitSymbol)

// Display flag n and group g are the setters with a bit argument.
QZ_EXTERN_C QZ_API void C_mgrpl_setdspb(int flag, const ElementPointer* e, int n) {
  qz::vmi2::set_status_bit(qz::vmi2::Gate::Full, e, store::display_flag_bit(n), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setdspb2(int flag, const ElementPointer* e, int n) {
  qz::vmi2::set_status_bit(qz::vmi2::Gate::None, e, store::display_flag_bit(n), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setgrpb(int group, int flag, const ElementPointer* e) {
  qz::vmi2::set_group_bit(qz::vmi2::Gate::Full, e, group, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setgrpb2(int group, int flag, const ElementPointer* e) {
  qz::vmi2::set_group_bit(qz::vmi2::Gate::Active, e, group, flag);
}
