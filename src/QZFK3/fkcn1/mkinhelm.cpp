// Inherited attributes of a corner element: the fillet arc or chamfer line
// between two elements takes over the line style, width code, user width,
// colour and attribute elements that both elements share, each only while
// the user's inheritance switch for it is on.
//
// Workload: one call per corner element stored.
#include <cstdint>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
// The inheritance switches of C_styl2_gtinhert.
constexpr int kInheritStyle = 0;
constexpr int kInheritWidth = 1;
constexpr int kInheritTableWidth = 2;
constexpr int kInheritColour = 3;
constexpr int kInheritAttributes = 4;

// A style that is never inherited.
constexpr int kNeverInheritedStyle = 8;
// Width codes inherited as codes.
constexpr int kLastWidthCode = 12;

constexpr int kNotWritten = 100;

bool on(int kind) { return C_styl2_gtinhert(kind) != 0; }

// A width-table entry as the width query gives it: the code and attribute
// take part in the comparison with the width; the entry index does not.
struct TableWidth {
  int code = 0;
  int entry = 0;
  int attribute = 0;
  double width = 0.0;
};
bool read_width(const ElementPointer* e, TableWidth& w) {
  return C_mgqry_getwdth(e, &w.code, &w.entry, &w.attribute, &w.width) == 0;
}
}  // namespace

extern "C" int C_fkcn1_mkinhelm(const ElementPointer* first, const ElementPointer* second,
                                const ElementPointer* target) {
  if (on(kInheritStyle)) {
    const int style = C_mgqry_gethls(first);
    if (style != kNeverInheritedStyle && C_mgqry_gethls(second) == style) {
      int user = 0;
      std::int32_t data[2] = {0, 0};
      if (const int r = C_styl2_getstyl(first, &user, data); r != 0) return r;
      if (C_styl2_chgstyl(target, user, data[0], data[1]) != 0) return kNotWritten;
    }
  }
  const int code = C_mgqry_gethlw(first);
  const bool same_code = code == C_mgqry_gethlw(second);
  if (on(kInheritWidth) && same_code && code >= 0 && code <= kLastWidthCode) C_mgrpl_chghlw(target, code);
  if (on(kInheritTableWidth) && same_code && code == kTableWidth) {
    // A width that cannot be read on either side is not shared.
    TableWidth a, b;
    if (read_width(first, a) && read_width(second, b) && a.code == b.code && a.attribute == b.attribute &&
        a.width == b.width) {
      if (C_styl2_chgwdth(target, a.code, a.width, a.attribute) != 0) return kNotWritten;
    }
  }
  if (on(kInheritColour)) {
    const int colour = C_mgqry_gethcolr(first);
    if (C_mgqry_gethcolr(second) == colour) C_mgrpl_chghcolr(target, colour);
  }
  if (on(kInheritAttributes) && C_fkcn1_cpsameat(first, second, target) == kNotWritten) return kNotWritten;
  return 0;
}
