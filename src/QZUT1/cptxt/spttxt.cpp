// Splits a text element or leader note into its text member and its leader
// members.
#include "cptxt_internal.h"
#include "qzut1.h"
#include "qzvmi1.h"

using namespace qz::cptxt;

// Sorts an element into its text and its leader members by walking the note's member list in
// order. A plain text is its own text member and has no leaders.
QZ_EXTERN_C QZ_API void C_cptxt_spttxt(const ElementPointer* element, int* kind, int* count,
                                       ElementPointer* members, ElementPointer* text, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (element == nullptr || kind == nullptr || count == nullptr || members == nullptr || text == nullptr) {
    st = 1;
    return;
  }
  *count = 0;
  *text = {element->model, 0};
  const int type = C_mgqry_getgt(element);
  kind[0] = type;
  kind[1] = C_mgqry_getsgt(element);
  if (type == kText) {
    *text = *element;
    st = 0;
    return;
  }
  if (type != kNote) {
    st = 1;
    return;
  }
  const bool skip_lines = kind[1] == 2 || kind[1] == 3;
  for (int i = 0;; ++i) {
    ElementPointer m{element->model, 0};
    if (C_meqry_getmem(element, 1, i, &m) != 0 || m.index == 0) break;
    const int t = C_mgqry_getgt(&m);
    if (t == kText) {
      *text = m;
    } else if (skip_lines && t == kLine) {
      // Lines of subtype 2 and 3 notes are not counted, so they cannot take the slot where
      // C_cptxt_modtxt expects the circle or marker.
      continue;
    } else if (*count == 2) {
      *count = 3;
      // A third leader member is reported by count 3 but not stored, and a text after it is not
      // reached.
      break;
    } else {
      members[(*count)++] = m;
    }
  }
  st = (*count == 2 && text->index == 0) ? 1 : 0;
}
