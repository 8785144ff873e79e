// Completeness check of the dimension in hand.
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"

namespace {

// A failed query, a type of 0 or a set without members also gives false, which the check below
// turns into result 1.
bool my_has_special_data(const ElementPointer* set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &type, &count, &parents, &attributes) != 0 || type == 0 || count < 1) return false;
  std::vector<ElementPointer> members(static_cast<std::size_t>(count));
  C_meqry_getmem(set, count, 0, members.data());
  for (const ElementPointer& m : members) {
    if (C_mgqry_getgt(&m) == 3009) return true;
  }
  return false;
}

}  // namespace

// The slots are read as they stand, not loaded from `set`, so they must already hold this set's
// members. The first failed check decides: with line and text both gone the result is 2.
QZ_EXTERN_C QZ_API int C_fkdm2_dmchck(const ElementPointer* set) {
  using namespace qz::dm;
  if (set == nullptr || !my_has_special_data(set)) return 1;
  if (!live(slot(kSlotLine))) return 2;
  if (!live(slot(kSlotText))) return 3;
  if (DMCM2.word(cm2::kType3Flag) != 0) return 0;
  const int type = C_mgqry_getgt(set), subtype = C_mgqry_getsgt(set);
  // A 3016 of subtype 7 skips both witness tests and yields 0; the subtype 9 and 10 test ignores
  // the type.
  const bool two_witness = type == 3015 && (subtype == 1 || subtype == 2 || subtype == 3 || subtype == 7);
  if (two_witness && !live(slot(kSlotWitness1))) return 4;
  if (two_witness && !live(slot(kSlotWitness2))) return 5;
  if ((subtype == 9 || subtype == 10) && !live(slot(kSlotWitness1))) return 6;
  return 0;
}
