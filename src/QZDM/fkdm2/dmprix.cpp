// The dimension line, text and first leader segment of a dimension set.
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"

// Hands the members back through the pointers and, unlike C_fkdm2_dmprim, fills no member slots
// and creates no blank text.
QZ_EXTERN_C QZ_API void C_fkdm2_dmprix(const ElementPointer* set, ElementPointer* line, ElementPointer* text,
                                       ElementPointer* leader) {
  const int model = MD.current();
  ElementPointer found[3] = {{model, 0}, {model, 0}, {model, 0}};  // line, text, leader
  int type = 0, count = 0, parents = 0, attributes = 0;
  // A null, unreadable or empty set skips the walk, so the outputs still get index 0, meaning not
  // found.
  if (set != nullptr && C_meqry_qryset(set, &type, &count, &parents, &attributes) == 0 && type != 0 && count > 0) {
    std::vector<ElementPointer> members(static_cast<std::size_t>(count));
    C_meqry_getmem(set, count, 0, members.data());
    for (const ElementPointer& m : members) {
      int t = 0, kind = 0, shown = 0, words = 0;
      if (C_mgqry_gethdr(&m, &t, &kind, &shown, &words) != 0) continue;
      // The model comes from MD.current(), not from the member; if several members match, the last
      // one wins.
      if (t == 1000) found[1] = {model, m.index};
      else if ((t == 2 || t == 3) && kind == 1) found[0] = {model, m.index};
      else if ((t == 2 || t == 3) && kind == 4) found[2] = {model, m.index};
    }
  }
  // Callers may pass null for a member they don't need.
  if (line != nullptr) *line = found[0];
  if (text != nullptr) *text = found[1];
  if (leader != nullptr) *leader = found[2];
}
