// The second temporary list: its own bitmap, marks (GPCOM2 words 20 to 22)
// and model (word 26), used to save and restore a selection.
#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzut1.h"

using namespace qz::group;

QZ_EXTERN_C QZ_API void C_group_sbaddgpb(const ElementPointer* e) { add_to(kSecondList, slot_of(e)); }

// The first element admitted fixes the list's model and must pass the edit gate; later ones need
// only lie in that same model. Elements that fail a test are dropped silently.
QZ_EXTERN_C QZ_API void C_group_sbaddtmp(const ElementPointer* e) {
  if (e == nullptr || e->index == 0) return;
  int status = 0;
  C_mgqry_ptrchk(e, &status);
  if (status != 0) return;
  if (GPCOM2.word(kSecondCount) <= 0) {
    if (C_parts_modelm(e) == 0) return;
    GPCOM2.word(kSecondModel) = e->model;
  } else if (e->model != GPCOM2.word(kSecondModel)) {
    return;
  }
  C_group_sbaddgpb(e);
}

QZ_EXTERN_C QZ_API void C_group_sbdelgpb(const ElementPointer* e) { remove_from(kSecondList, slot_of(e)); }

QZ_EXTERN_C QZ_API void C_group_sbdeltmp(const ElementPointer* e) {
  if (e == nullptr || e->model != GPCOM2.word(kSecondModel) || GPCOM2.word(kSecondCount) <= 0) return;
  C_group_sbdelgpb(e);
}

QZ_EXTERN_C QZ_API int C_group_sbchkgpb(const ElementPointer* e) { return test(kSecond, slot_of(e)) ? 1 : 0; }

// The answer is set to 0 before the tests, so each early return reports "not in the list".
QZ_EXTERN_C QZ_API void C_group_sbinqtmp(const ElementPointer* e, int* in) {
  if (in == nullptr) return;
  *in = 0;
  // C_group_sbclrtmp leaves the model word standing, so the count test is what keeps an emptied
  // list from matching on a stale model.
  if (e == nullptr || e->index == 0 || GPCOM2.word(kSecondCount) <= 0 || e->model != GPCOM2.word(kSecondModel)) {
    return;
  }
  *in = C_group_sbchkgpb(e);
}

// Walks the list in slot order. A previous index of 0 asks for the first member, and an answer
// with index 0 means the end.
QZ_EXTERN_C QZ_API void C_group_sbnxttmp(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  const ElementPointer none{0, 0};
  if (GPCOM2.word(kSecondCount) <= 0 || previous == nullptr) {
    *next = none;
    return;
  }
  if (previous->index == 0) {
    // Slot s has its header at index 12 s - 11, so slot 1 gives 1 and slot 3 gives 25.
    const int f = GPCOM2.word(kSecondFirst);
    *next = f >= 1 ? ElementPointer{GPCOM2.word(kSecondModel), 12 * f - 11} : none;
    return;
  }
  // Index of the last member's slot, computed in 64 bits so the product cannot overflow. With last
  // slot 4 the bound is 37, and a walk from index 1 tests 13, 25 and 37.
  const std::int64_t bound = 12 * std::int64_t{GPCOM2.word(kSecondLast)} - 11;
  ElementPointer at{previous->model, previous->index + 12};
  while (at.index <= bound) {
    if (C_group_sbchkgpb(&at) != 0) {
      *next = {GPCOM2.word(kSecondModel), at.index};
      return;
    }
    at.index += 12;
    if (at.index >= MODEL.word(4)) break;
  }
  *next = none;
}

// Steps over members for which C_pdu_pdelm answers nonzero, but leaves them in the list, unlike
// C_group_sbnxtmp3.
QZ_EXTERN_C QZ_API void C_group_sbnxtmp2(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  ElementPointer at = previous != nullptr ? *previous : ElementPointer{0, 0};
  for (;;) {
    C_group_sbnxttmp(&at, next);
    if (next->index == 0 || C_pdu_pdelm(next, 1, 1, 0) == 0) return;
    at = *next;
  }
}

QZ_EXTERN_C QZ_API void C_group_sbnxtmp3(const ElementPointer* previous, ElementPointer* next) {
  if (next == nullptr) return;
  ElementPointer at = previous != nullptr ? *previous : ElementPointer{0, 0};
  for (;;) {
    C_group_sbnxttmp(&at, next);
    if (next->index == 0 || C_pdu_pdelm(next, 1, 1, 0) == 0) return;
    const ElementPointer refused = *next;
    if (C_mgqry_getbrtb(&refused) != 0 && C_mgqry_getshob(&refused) != 0) C_disp_compbr(1, &refused);
    // Removing the member does not disturb the walk: C_group_sbnxttmp goes on from the index alone
    // and does not ask whether that slot is still set.
    C_group_sbdeltmp(&refused);
    if (GPCOM2.word(kMode) != 1) C_group_deltmp(&refused);
    at = refused;
  }
}

QZ_EXTERN_C QZ_API void C_group_sbclrtmp(void) {
  clear_map(kSecond);
  GPCOM2.word(kSecondFirst) = 0;
  GPCOM2.word(kSecondLast) = 0;
  GPCOM2.word(kSecondCount) = 0;
}

QZ_EXTERN_C QZ_API void C_group_sbcptmpb(void) {
  const int g = current_group();
  // Without a valid current group the second list keeps its former contents.
  if (!valid_group(g)) return;
  const ListWords from = group_list(g);
  copy_map(from.map, kSecond);
  GPCOM2.word(kSecondFirst) = GPCOM2.word(from.first);
  GPCOM2.word(kSecondLast) = GPCOM2.word(from.last);
  GPCOM2.word(kSecondCount) = GPCOM2.word(from.count);
}

QZ_EXTERN_C QZ_API void C_group_sbinttmp(void) {
  // Clearing first matters when no group is valid: the copy then returns early and the list ends
  // up empty.
  C_group_sbclrtmp();
  C_group_sbcptmpb();
}

QZ_EXTERN_C QZ_API void C_group_sbcptlst(void) {
  copy_map(kTemp, kSecond);
  GPCOM2.word(kSecondFirst) = GPCOM2.word(kTempFirst);
  GPCOM2.word(kSecondLast) = GPCOM2.word(kTempLast);
  GPCOM2.word(kSecondCount) = GPCOM2.word(kTempCount);
  GPCOM2.word(kSecondModel) = GPCOM2.word(kTempModel);
}

// Leaves the temporary list's model word alone; C_group_tlstcpsb copies that as well.
QZ_EXTERN_C QZ_API void C_group_sblstcpt(void) {
  copy_map(kSecond, kTemp);
  GPCOM2.word(kTempFirst) = GPCOM2.word(kSecondFirst);
  GPCOM2.word(kTempLast) = GPCOM2.word(kSecondLast);
  GPCOM2.word(kTempCount) = GPCOM2.word(kSecondCount);
}

QZ_EXTERN_C QZ_API void C_group_tlstcpsb(void) {
  C_group_sblstcpt();
  GPCOM2.word(kTempModel) = GPCOM2.word(kSecondModel);
}
