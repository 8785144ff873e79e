// Line style 1 for the leader lines that must be drawn solid: a line of
// subtype 9 or 10 (text in a gap), and the lines and circles among the first
// three members of a leader note of subtype 1 or 2.
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
void solid(const ElementPointer& e) {
  std::int32_t values[QZ_HEADER_VALUES] = {};
  int length = 0;
  if (C_mgqry_retrvh(&e, values, &length) != 0) return;
  values[3] = 1;
  C_mgrpl_replch(&e, values);
}
}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_lntpch(const ElementPointer* element) {
  if (element == nullptr) return;
  const int type = C_mgqry_getgt(element), subtype = C_mgqry_getsgt(element);
  if (type == 2 && (subtype == 9 || subtype == 10)) {
    solid(*element);
  } else if (type == 3018 && (subtype == 1 || subtype == 2)) {
    ElementPointer members[3] = {};
    if (C_meqry_getmem(element, 3, 0, members) != 0) return;
    for (const ElementPointer& m : members) {
      const int t = m.index != 0 ? C_mgqry_getgt(&m) : 0;
      if (t == 2 || t == 3) solid(m);
    }
  }
}
