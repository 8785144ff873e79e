// Clearing and copying whole lists: the temporary list, the current group
// and all lists together; seeding the temporary list from the current group.
#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzut1.h"

using namespace qz::group;

namespace {
void copy_list(const ListWords& from, const ListWords& to) {
  copy_map(from.map, to.map);
  GPCOM2.word(to.first) = GPCOM2.word(from.first);
  GPCOM2.word(to.last) = GPCOM2.word(from.last);
  GPCOM2.word(to.count) = GPCOM2.word(from.count);
}
void clear_list(const ListWords& list) {
  clear_map(list.map);
  GPCOM2.word(list.first) = 0;
  GPCOM2.word(list.last) = 0;
  GPCOM2.word(list.count) = 0;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_group_cptmpbit(void) {
  const int g = current_group();
  if (valid_group(g)) {
    copy_list(group_list(g), kTempList);
  } else {
    clear_list(kTempList);  // no current group: nothing to seed from
  }
  GPCOM2.word(kSeededGroup) = g;
}

QZ_EXTERN_C QZ_API void C_group_inttmp2(void) {
  C_group_cltmplst();
  C_group_cptmpbit();
}

QZ_EXTERN_C QZ_API void C_group_intcptm2(void) {
  if (GPCOM2.word(kHold) == 1) return;
  C_group_inttmp2();
}

QZ_EXTERN_C QZ_API void C_group_cltmplst(void) { clear_list(kTempList); }

QZ_EXTERN_C QZ_API void C_group_clrgpbit(void) {
  const int g = current_group();
  if (valid_group(g)) clear_list(group_list(g));
}

QZ_EXTERN_C QZ_API void C_group_clrgplst(void) {
  for (int g = 1; g <= 4; ++g) clear_list(group_list(g));
  clear_list(kTempList);
  GPCOM2.word(kMode) = 0;
  C_mnbar_setgpbar();
}
