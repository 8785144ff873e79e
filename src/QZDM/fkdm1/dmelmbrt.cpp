// Highlight of one element or of a set through its members, and back.
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut3.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmelmbrt(int mode, const ElementPointer* element) {
  if ((mode != 1 && mode != 2) || element == nullptr || !qz::dm::live(*element)) return;
  if (C_mgqry_getgt(element) >= 3011) {
    C_meers_setutl(element, mode == 1 ? 3 : 8);
  } else {
    C_disp_bright(mode == 1 ? 2 : 1, element);
  }
}
