// One value of the dimension in hand: its text height, its measured value or
// its second special value.
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_fkdm1_dminfo(short code, const ElementPointer* dim, double* value) {
  if (value == nullptr) return 0;
  switch (code) {
    case 1: {
      const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
      *value = 0.0;
      if (text.index == 0) return 0;
      TextParameters p{};
      int kind[2] = {0, 0};
      int status = 1;
      if (C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) return 0;
      qz::dm::set_text_parameters(p);
      *value = static_cast<double>(p.reals[0]);
      return 0;
    }
    case 2:
      *value = 0.0;
      return 0;
    case 3:
    case 4: {
      double v = 0.0;  // stays 0.0 without special data
      if (dim != nullptr) C_meqry_getsdt(dim, 1, code == 3 ? 1 : 0, &v);
      *value = v;
      return 0;
    }
    default:
      return 0;
  }
}
