// Removal of one member from the dimension in hand: off the screen, out of
// the set, erased, and its slot emptied.
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut3.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmdelm(const ElementPointer* set, ElementPointer* member) {
  if (set == nullptr || member == nullptr || !qz::dm::live(*member)) return;
  C_fkdm2_dmssr1(member);
  C_disp_shdupelm(0, member, 0);
  int status = 0;
  C_meers_delmem(set, member, &status);
  C_mgers_erasee(member, &status);
  *member = ElementPointer{0, 0};
}
