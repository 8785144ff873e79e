// Aborting and clearing groups: a group's members lose their header group
// bit and the group is emptied; preparing the temporary list at the start of
// a command; the current group.
#include <algorithm>

#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

using namespace qz::group;

namespace {

// Clears the header bit of group g of every member of the current group,
// walking it in group mode; `checked` uses the writer with the edit gate.
void clear_member_bits(int g, bool checked) {
  const int mode = GPCOM2.word(kMode);
  GPCOM2.word(kMode) = 1;
  ElementPointer previous{0, 0}, next{0, 0};
  for (;;) {
    C_group_nxttmp(&previous, &next);
    if (next.index == 0) break;
    if (checked) {
      C_mgrpl_setgrpb(g, 0, &next);
    } else {
      C_mgrpl_setgrpb2(g, 0, &next);
    }
    previous = next;
  }
  GPCOM2.word(kMode) = mode;
}

// View mode of group g of the drawing's model.
int view_mode(int g) {
  const int saved = GPCOM2.word(kCurrentGroup);
  GPCOM2.word(kCurrentGroup) = g;
  const int mode = C_group_grpvumod();
  GPCOM2.word(kCurrentGroup) = saved;
  return mode;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_group_abtcurgp(void) {
  const int g = current_group();
  if (!valid_group(g)) return 0;
  clear_member_bits(g, false);
  C_group_clrgpbit();
  return C_group_setgrpmd(1, g);
}

QZ_EXTERN_C QZ_API int C_group_chkgrpmd(void) {
  int flag = 0;
  ElementPointer view{0, 0};
  C_meqry_getvdt(&flag, &view);
  if (flag != 0) return 0;
  if (C_parts_ckpartmd(2, view.model) == 1) return 0;
  return C_group_grpvumod() == 0 ? 1 : 0;
}

QZ_EXTERN_C QZ_API void C_group_grpabt(void) {
  int r = 0;
  C_group_chktmp(&r);
  if (r == 1 || r == 0 || C_group_chkgrpmd() == 1) {
    C_group_abtcurgp();
    C_group_intstr();
    GPCOM.word(35) = 0;
  }
}

QZ_EXTERN_C QZ_API void C_group_grpvuabt(void) {
  const int saved = GPCOM2.word(kCurrentGroup);
  for (int g = 1; g <= 4; ++g) {
    if (view_mode(g) != 0) continue;
    GPCOM2.word(kCurrentGroup) = g;
    C_group_grpabt();
  }
  GPCOM2.word(kCurrentGroup) = saved;
}

QZ_EXTERN_C QZ_API void C_group_clralgrp(void) {
  const int model = MD.current();
  const int group = GPCOM2.word(kCurrentGroup);
  const int seeded = GPCOM2.word(kSeededGroup);
  const int mode = GPCOM2.word(kMode);
  C_mltmi_micrnt(MD.active());
  GPCOM2.word(kMode) = 1;
  for (int g = 1; g <= 4; ++g) {
    if (GPCOM2.word(group_list(g).count) <= 0) continue;
    GPCOM2.word(kCurrentGroup) = g;
    clear_member_bits(g, false);
  }
  C_group_clrgplst();
  C_group_intcurgp();
  GPCOM2.word(kMode) = mode;
  GPCOM2.word(kCurrentGroup) = group;
  GPCOM2.word(kSeededGroup) = seeded;
  C_mltmi_micrnt(model);
}

QZ_EXTERN_C QZ_API int C_group_gpbitoff(void) {
  const int g = current_group();
  const int mode = GPCOM2.word(kMode);
  if (valid_group(g)) clear_member_bits(g, true);
  C_group_clrgpbit();
  C_group_cltmplst();
  GPCOM2.word(kMode) = mode;
  return 0;
}

QZ_EXTERN_C QZ_API void C_group_intcurgp(void) {
  GPCOM2.word(kCurrentGroup) = 1;
  GPCOM2.word(kSeededGroup) = 1;
  const int m = MD.current();
  if (m >= 1 && m <= qz::kMaxModel) GPCOM2.word(kGroupSaved + m) = 1;
}

QZ_EXTERN_C QZ_API void C_group_inttmp(void) {
  if (GPCOM2.word(kHold) == 1) return;
  C_group_cltmplst();
  if (GPCOM2.word(kAbortSwitch) == 1 && current_group() == 1) {
    C_group_grpabt();
  } else {
    C_group_cptmpbit();
  }
}

QZ_EXTERN_C QZ_API void C_group_intcptmp(void) {
  if (GPCOM2.word(kHold) != 1) {
    C_group_cltmplst();
    C_group_cptmpbit();
  }
  GPCOM.word(35) = 0;
  C_group_intstr();
}

QZ_EXTERN_C QZ_API void C_group_intstr(void) {
  // The table holds at most 200 entries (words 200 to 399), whatever its
  // count word says.
  const int entries = std::min(STRTBL.word(601), 200);
  for (int i = 0; i < entries; ++i) {
    const int h = STRTBL.word(200 + static_cast<std::size_t>(i));
    if (h == 0) continue;
    const ElementPointer e{MD.active(), h};
    int status = 0;
    C_mgers_erasee(&e, &status);
  }
  STRTBL.word(601) = 0;
  STRTBL.word(600) = -1;
  for (std::size_t w = 0; w < 400; ++w) STRTBL.word(w) = 0;
  STRTBL.word(1003) = 0;
  STRTBL.word(1002) = -1;
  for (std::size_t w = 602; w <= 801; ++w) STRTBL.word(w) = 0;
}

QZ_EXTERN_C QZ_API void C_group_intset(void) {
  GPCOM.word(33) = 0;
  GPCOM.word(78) = 0;
  GPCOM.word(79) = 0;
}
