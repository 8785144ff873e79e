// Model type change of the conversion-library stand-in: the type set is the
// answer of C_sgldbl_qrymtype (qz::cvt::set_model_type).
#include "qzcvt.h"

extern "C" int C_sgldbl_chgmdtyp(int type) {
  if (type < 1 || type > 3) return 1;
  qz::cvt::set_model_type(type);
  return 0;
}
