// Adding to, removing from, testing and walking the selection: the
// temporary list in mode 0, the current group in group mode (GPCOM2 word 17
// = 1), where the element's header group bit is kept in step.
#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi2.h"

using namespace qz::group;

namespace {

// Both words must be 1. Only the temporary list is frozen; in group mode the current group still
// changes.
bool frozen() { return GPCOM2.word(kHold) == 1 && GPCOM2.word(kFreeze) == 1; }

// The temporary list follows the current group: when another group was
// copied last, the list is seeded again from the current one.
void reseed_if_stale() {
  C_group_cltmplst();
  // This also records the current group as the seeded one, so the next add or delete does not seed
  // again.
  C_group_cptmpbit();
}

// The first and last marks of the selection.
int selection_first() {
  // group_list does not check its argument, so in group mode the current group must be valid.
  // C_group_nxttmp makes sure of this by testing selection_empty first.
  return GPCOM2.word(kMode) == 1 ? GPCOM2.word(group_list(current_group()).first) : GPCOM2.word(kTempFirst);
}
int selection_last() {
  return GPCOM2.word(kMode) == 1 ? GPCOM2.word(group_list(current_group()).last) : GPCOM2.word(kTempLast);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_group_addgpbit(const ElementPointer* e) {
  const std::int32_t s = slot_of(e);
  if (!covered(s)) return;
  // Seeding has to come before the add, because it overwrites the whole temporary list and would
  // lose the new element.
  if (GPCOM2.word(kSeededGroup) != GPCOM2.word(kCurrentGroup) && GPCOM2.word(kHold) != 1) reseed_if_stale();
  if (!frozen()) add_to(kTempList, s);
  const int g = current_group();
  // In group mode the element goes into both the temporary list and the current group, and its
  // header bit is set even if the slot was already listed.
  if (GPCOM2.word(kMode) == 1 && valid_group(g)) {
    add_to(group_list(g), s);
    C_mgrpl_setgrpb(g, 1, e);
  }
}

QZ_EXTERN_C QZ_API void C_group_addtmp(const ElementPointer* e) {
  if (e == nullptr || e->index == 0) return;
  int status = 0;
  C_mgqry_ptrchk(e, &status);
  if (status != 0) return;
  // Bitmaps hold slots without a model number, so a selection can cover one model only. The first
  // element fixes that model, and elements of another are ignored until the selection is empty
  // again.
  if (selection_empty()) {
    if (C_parts_modelm(e) == 0) return;
    GPCOM2.word(kTempModel) = e->model;
  } else if (e->model != GPCOM2.word(kTempModel)) {
    return;
  }
  C_group_addgpbit(e);
}

QZ_EXTERN_C QZ_API void C_group_delgpbit(const ElementPointer* e) {
  const std::int32_t s = slot_of(e);
  if (!covered(s)) return;
  // Unlike adding, deleting seeds a stale list again only in mode 0.
  if (GPCOM2.word(kSeededGroup) != GPCOM2.word(kCurrentGroup) && GPCOM2.word(kMode) == 0 &&
      GPCOM2.word(kHold) != 1) {
    reseed_if_stale();
  }
  if (!frozen()) remove_from(kTempList, s);
  const int g = current_group();
  if (GPCOM2.word(kMode) == 1 && valid_group(g)) {
    remove_from(group_list(g), s);
    C_mgrpl_setgrpb(g, 0, e);
  }
}

QZ_EXTERN_C QZ_API void C_group_deltmp(const ElementPointer* e) {
  if (e == nullptr || e->model != GPCOM2.word(kTempModel) || selection_empty()) return;
  C_group_delgpbit(e);
}

// Removes the element from all four groups in group mode, otherwise from the temporary list only.
QZ_EXTERN_C QZ_API void C_group_aldeltmp(const ElementPointer* e) {
  if (e == nullptr || e->model != GPCOM2.word(kTempModel)) return;
  if (GPCOM2.word(kMode) == 1) {
    const int saved_group = GPCOM2.word(kCurrentGroup);
    const int saved_seed = GPCOM2.word(kSeededGroup);
    for (int g = 1; g <= 4; ++g) {
      // C_group_delgpbit works on the current group, so each group is made current in turn and the
      // caller's group is put back afterwards.
      GPCOM2.word(kCurrentGroup) = g;
      if (GPCOM2.word(group_list(g).count) > 0) C_group_delgpbit(e);
    }
    GPCOM2.word(kCurrentGroup) = saved_group;
    GPCOM2.word(kSeededGroup) = saved_seed;
  } else if (GPCOM2.word(kTempCount) > 0) {
    C_group_delgpbit(e);
  }
  const int g = current_group();
  // The current group may have just lost its last element; if its view mode is 0, its mode is then
  // set to 1.
  if (valid_group(g) && GPCOM2.word(group_list(g).count) <= 0 && C_group_grpvumod() == 0) {
    C_group_setgrpmd(1, g);
  }
}

QZ_EXTERN_C QZ_API int C_group_chkgpbit(const ElementPointer* e) {
  const std::int32_t s = slot_of(e);
  switch (GPCOM2.word(kMode)) {
    // An element without a slot gives s = 0, which test reports as not set.
    case 0: return test(kTemp, s) ? 1 : 0;
    case 1: return valid_group(current_group()) && test(group_list(current_group()).map, s) ? 1 : 0;
    default: return 0;
  }
}

QZ_EXTERN_C QZ_API int C_group_chkgrp(const ElementPointer* e) {
  const std::int32_t s = slot_of(e);
  if (!covered(s)) return 0;
  switch (GPCOM2.word(kMode)) {
    case 0: return test(kTemp, s) ? 1 : 0;
    // Here group mode asks the element's header, whereas C_group_chkgpbit asks the bitmap.
    case 1: return C_mgqry_getgrpb(current_group(), e) != 0 ? 1 : 0;
    default: return 0;
  }
}

QZ_EXTERN_C QZ_API void C_group_inqtmp(const ElementPointer* e, int* in) {
  if (in == nullptr) return;
  *in = 0;
  // The model is compared because the same slot number exists in every model.
  if (e == nullptr || e->index == 0 || selection_empty() || e->model != GPCOM2.word(kTempModel)) return;
  *in = C_group_chkgpbit(e);
}

// Steps through the selection in rising header order: index 0 in `previous` asks for the first
// element, and index 0 in `next` means the end. No position is kept between calls.
QZ_EXTERN_C QZ_API void C_group_nxttmp(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  const ElementPointer none{0, 0};
  const int mode = GPCOM2.word(kMode);
  if ((mode != 0 && mode != 1) || selection_empty() || previous == nullptr) {
    *next = none;
    return;
  }
  if (previous->index == 0) {
    // This reverses slot_of: slot 3 becomes index 25, and (25 - 1) / 12 + 1 is 3 again.
    const int f = selection_first();
    *next = f >= 1 ? ElementPointer{GPCOM2.word(kTempModel), 12 * f - 11} : none;
    return;
  }
  const std::int64_t bound = 12 * std::int64_t{selection_last()} - 11;
  // Only an index that starts a slot (1, 13, 25, ...) can use the bitmap search; any other takes
  // the stepping walk below, which keeps its offset.
  if (mode == 0 && previous->index >= 1 && (previous->index - 1) % 12 == 0) {
    // In mode 0 the test is the temporary bit itself, so the next candidate
    // is the next set bit: found word by word instead of slot by slot. The
    // first candidate is tested whatever the header end; later ones only
    // below it, as in the slot-by-slot walk.
    const std::int64_t first = std::int64_t{previous->index} + 12;
    const std::int32_t s = next_set(kTemp, slot_of(previous));
    const std::int64_t index = 12 * std::int64_t{s} - 11;
    if (s != 0 && index <= bound && (index == first || index < MODEL.word(4))) {
      *next = {GPCOM2.word(kTempModel), static_cast<std::int32_t>(index)};
    } else {
      *next = none;
    }
    return;
  }
  // Group mode cannot skip ahead by bitmap, since membership is read from each element's header.
  ElementPointer at{previous->model, previous->index + 12};
  while (at.index <= bound) {
    if (C_group_chkgrp(&at) != 0) {
      *next = {GPCOM2.word(kTempModel), at.index};
      return;
    }
    at.index += 12;
    if (at.index >= MODEL.word(4)) break;
  }
  *next = none;
}

QZ_EXTERN_C QZ_API void C_group_nxttmp2(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  ElementPointer at = previous != nullptr ? *previous : ElementPointer{0, 0};
  for (;;) {
    C_group_nxttmp(&at, next);
    // Elements for which C_pdu_pdelm returns nonzero are passed over but stay in the selection.
    if (next->index == 0 || C_pdu_pdelm(next, 1, 1, 0) == 0) return;
    at = *next;
  }
}

QZ_EXTERN_C QZ_API void C_group_nxttmp3(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  ElementPointer at = previous != nullptr ? *previous : ElementPointer{0, 0};
  for (;;) {
    C_group_nxttmp(&at, next);
    if (next->index == 0 || C_pdu_pdelm(next, 1, 1, 0) == 0) return;
    const ElementPointer refused = *next;
    if (C_mgqry_getbrtb(&refused) != 0 && C_mgqry_getshob(&refused) != 0) C_disp_compbr(1, &refused);
    // Outside group mode a refused element also leaves the temporary list. The walk can still go
    // on from it, because the search needs only its position, not its bit.
    if (GPCOM2.word(kMode) != 1) C_group_deltmp(&refused);
    at = refused;
  }
}
