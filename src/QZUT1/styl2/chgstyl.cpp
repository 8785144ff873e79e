// Changes an element's line style, keeping its user style data item and the
// line-end marks of style 7 in step.
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "width_table.h"

namespace s2 = qz::styl2;

namespace {
constexpr int kMarkedStyle = 7;  // style whose elements carry line-end mark 5 at both ends
constexpr int kStyle7Mark = 5;
}  // namespace

QZ_EXTERN_C QZ_API int C_styl2_chgstyl(const ElementPointer* e, int style, int32_t data1, int32_t data2) {
  if (C_mltmi_micrnt(MD.active()) != 0) return 1;
  int old = -1;
  int32_t old_data[2] = {};
  int dead = 1;
  C_mgqry_ptrchk(e, &dead);
  if (dead == 0) C_styl2_getstyl(e, &old, old_data);
  if (style >= s2::kUserStyle) {
    const int32_t data[2] = {data1, data2};
    const int r = C_mgrpl_repadta(e, 1, s2::kStyleItem, 2, data);
    if (r != 0) return r;
  } else if (old >= s2::kUserStyle) {
    if (C_meers_deladta(e, 1, s2::kStyleItem) != 0) return 1;
  }
  if (style != old) {
    C_mgrpl_chghls(e, style);
    if (style == kMarkedStyle) {
      C_mgrpl_chghend1(e, kStyle7Mark);
      C_mgrpl_chghend2(e, kStyle7Mark);
    }
    if (old == kMarkedStyle) {
      C_mgrpl_chghend1(e, 0);
      C_mgrpl_chghend2(e, 0);
    }
  }
  return 0;
}
