// Sets the current line width (LWLS2 words 1 to 5).
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "width_table.h"

namespace s2 = qz::styl2;

// A standard code clears the attribute, entry and width; a user width must already stand in the
// active model's table, or the current settings stay unchanged.
QZ_EXTERN_C QZ_API int C_styl2_lwmod(int code, int attribute, double width) {
  if (code != s2::kUserWidth) {
    LWLS2.word(1) = code;
    LWLS2.word(2) = 0;
    LWLS2.word(3) = 0;
    LWLS2.set_real(16, 0.0);
    return 0;
  }
  // Freed entries hold width 0.0, so a search for it could match one of them.
  if (width == 0.0) return 9;
  C_mltmi_micrnt(MD.active());
  std::vector<WidthTableEntry> entries(s2::kMaxEntries);
  int count = 0;
  const int r = C_styl2_getwtbl(s2::kMaxEntries, &count, entries.data());
  if (r != 0) return r;
  entries.resize(static_cast<std::size_t>(count < s2::kMaxEntries ? count : s2::kMaxEntries));
  const int i = s2::find_width(entries, width);
  if (i < 0) return 2;
  LWLS2.word(1) = s2::kUserWidth;
  LWLS2.word(2) = attribute;
  // Stored 1-based, since 0 is written for standard codes: position 4 becomes 5.
  LWLS2.word(3) = i + 1;
  LWLS2.set_real(16, width);
  return 0;
}
