// Removal of the dimension line extension (slot 1 of the dimension in
// hand) from the dimension and the model.
//
// Workload: one call per leader change, re-fit or text put back.
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API void C_fkdm1_delwit(const ElementPointer* dimension) {
  ElementPointer member = qz::dm::slot(qz::dm::kSlotExtension);
  C_fkdm1_dmdelm(dimension, &member);
  qz::dm::set_slot(qz::dm::kSlotExtension, member);
}
