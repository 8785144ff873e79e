// Status-bit setters of the element header. Each reads the status word,
// sets one bit of the copy through the bit setter and writes it back; the
// names ending in 2 skip the gate.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

using qz::vmi2::Gate;
using qz::vmi2::set_status_bit;
namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_mgrpl_setshob(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitShown, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setshob2(int flag, const ElementPointer* e) {
  set_status_bit(Gate::None, e, store::kBitShown, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_sethidb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitHidden, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setdspb(int flag, const ElementPointer* e, int n) {
  set_status_bit(Gate::Full, e, store::display_flag_bit(n), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setdspb2(int flag, const ElementPointer* e, int n) {
  set_status_bit(Gate::None, e, store::display_flag_bit(n), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setbrtb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitBright, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setbrtb2(int flag, const ElementPointer* e) {
  set_status_bit(Gate::None, e, store::kBitBright, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setnbxb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitNoBox, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setpshob(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitPartShown, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setpsho2(int flag, const ElementPointer* e) {
  set_status_bit(Gate::None, e, store::kBitPartShown, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setpdb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitPartDelete, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setgrpb(int group, int flag, const ElementPointer* e) {
  if (group < 1 || group > 4) return;
  set_status_bit(Gate::Full, e, store::group_bit(group), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setgrpb2(int group, int flag, const ElementPointer* e) {
  if (group < 1 || group > 4) return;
  set_status_bit(Gate::Active, e, store::group_bit(group), flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setwrkb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitWorkMark, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setinrfb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Full, e, store::kBitInReference, flag);
}
QZ_EXTERN_C QZ_API void C_mgrpl_setsymb(int flag, const ElementPointer* e) {
  set_status_bit(Gate::Current, e, store::kBitSymbol, flag);
}
