// Flag combinations used by erase and display: bright off, and the show,
// bright and display-flag sets by kind. None of them passes the gate.
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_brgtof(const ElementPointer* e) { C_mgrpl_setbrtb2(0, e); }

QZ_EXTERN_C QZ_API void C_mgrpl_flgset(const ElementPointer* e, int kind, int flag) {
  switch (kind) {
    case 1:
      C_mgrpl_setshob2(flag, e);
      break;
    case 2:
      C_mgrpl_setbrtb2(flag, e);
      break;
    case 3:
      C_mgrpl_setshob2(flag, e);
      C_mgrpl_setdspb2(flag, e, 1);
      break;
    case 4:
      C_mgrpl_setshob2(flag, e);
      C_mgrpl_setbrtb2(0, e);
      break;
    default:
      break;
  }
}
