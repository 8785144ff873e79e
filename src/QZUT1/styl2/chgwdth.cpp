// Changes an element's line width. A user width (code 100) lives in the
// model's width table, shared through use counts; the element's item 5002
// names its entry and carries the width attribute.
//
// The use counts follow what the element's item names once the write is
// over: after a successful write the old entry loses a use and the new one
// gains it; after a failed write the counts change only when the item was
// written all the same (the writer can write in place and then fail to move
// the record), so a width still in use can never be freed.
#include <cmath>

#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "width_table.h"

namespace s2 = qz::styl2;

namespace {
int32_t my_item(int entry, int attribute) {
  return static_cast<int32_t>((static_cast<uint32_t>(entry) & 0xFFFF) |
                              (static_cast<uint32_t>(attribute) << 16));
}
}  // namespace

QZ_EXTERN_C QZ_API int C_styl2_chgwdth(const ElementPointer* e, int code, double width, int attribute) {
  if (C_parts_modelm(e) == 0) return 9;
  int old = -1, old_entry = 0, old_attribute = 0;
  double old_width = 0.0;
  if (C_mgqry_getwdth(e, &old, &old_entry, &old_attribute, &old_width) != 0) old = -1;

  bool take_new = false, release_old = false, rewrite_attribute = false;
  if (code == old) {
    if (code != s2::kUserWidth) return 0;
    take_new = release_old = std::fabs(width - old_width) > QZ_WIDTH_TOLERANCE;
    rewrite_attribute = attribute != old_attribute;
    if (!take_new && !rewrite_attribute) return 0;
  } else {
    release_old = old == s2::kUserWidth;
    take_new = code == s2::kUserWidth;
  }

  if (take_new) {
    int entry = 0, count = 0;
    const int r = C_merpl_addwdth(width, &entry, &count);
    if (r != 0) return r;
    const int32_t item = my_item(entry, attribute);
    const int w = C_mgrpl_repadta(e, 1, s2::kWidthItem, 1, &item);
    bool written = w == 0;
    if (!written) {
      int now = -1, now_entry = 0, now_attribute = 0;
      double now_width = 0.0;
      written = C_mgqry_getwdth(e, &now, &now_entry, &now_attribute, &now_width) == 0 && now_entry == entry;
    }
    if (written) {
      if (release_old) C_merpl_addwcnt(old_entry, -1);
      C_merpl_addwcnt(entry, 1);
    }
    if (w != 0) return w;
  } else if (release_old) {
    if (C_meers_deladta(e, 1, s2::kWidthItem) != 0) return 1;
    C_merpl_addwcnt(old_entry, -1);
  } else if (rewrite_attribute) {
    const int32_t item = my_item(old_entry, attribute);
    const int w = C_mgrpl_repadta(e, 1, s2::kWidthItem, 1, &item);
    if (w != 0) return w;
  }
  if (code != old) C_mgrpl_chghlw(e, code);
  return 0;
}
