// Reads an element's line style with its user style data. A user style
// whose data item is missing reads as the style 100 lower.
#include "qzut1.h"
#include "qzvmi1.h"
#include "width_table.h"

namespace s2 = qz::styl2;

QZ_EXTERN_C QZ_API int C_styl2_getstyl(const ElementPointer* e, int* style, int32_t* data) {
  int st = C_mgqry_gethls(e);
  int32_t d[2] = {0, 0};
  if (st >= s2::kUserStyle && C_mgqry_retadta(e, 2, 1, s2::kStyleItem, C_mgqry_getdlen(e), d) != 0) {
    st -= 100;
    d[0] = d[1] = 0;
  }
  if (style != nullptr) *style = st;
  if (data != nullptr) {
    data[0] = d[0];
    data[1] = d[1];
  }
  return 0;
}
