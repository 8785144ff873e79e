// Prepares a set for deletion with its members: asks the erase state of
// every member, takes the set out of the sets that hold it, clears its
// erase mark and runs the set checks. The set and its members stay; the
// caller empties it next.
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_meers_setdel(const ElementPointer* set) {
  if (set == nullptr || C_mltmi_micrnt(MD.active()) != 0) return;
  int type = 0, c = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &type, &c, &parents, &attributes) != 0 || type == 0) return;
  std::vector<ElementPointer> members(static_cast<std::size_t>(c));
  if (c > 0 && C_meqry_getmem(set, c, 0, members.data()) == 0) {
    for (const ElementPointer& m : members) {
      int x = 0;
      C_meqry_seters(&m, set, &x);
    }
  }
  // The number of holding sets is read once: each removal takes the first.
  const int holders = C_meqry_qrymem(set);
  for (int i = 0; i < holders; ++i) {
    ElementPointer parent{};
    if (C_mgqry_getpar(set, 1, 0, &parent) != 0 || parent.index == 0) break;
    int x = 0;
    C_meers_delmem(&parent, set, &x);
  }
  if (C_mgqry_getersb(set) != 0) C_merpl_setersb(0, set);
  int x = 0, st = 0;
  C_meqry_setchk(1, set, &x, &st);
  if (st == 0) C_meqry_setchk(4, set, &x, &st);
}
