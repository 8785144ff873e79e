// The element data of the fillet command: where the data an element had
// before its corner are kept, their write-back when a corner is withdrawn
// or fails, the rewrite of an element with its new or old data (the
// continuous mode's withdraw and restore), the highlight step of a slot
// that may hold a working copy, and the working-copy flags of both slots.
//
// Workload: a few element reads and writes per corner.
#include <algorithm>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_fillet.h"
#include "qzincl_corner.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;

constexpr int kSegmentCountMode = 2;
static_assert(qz::fk3::kSavedReals * 8 == static_cast<int>(cn::kSavedBytes), "seven reals fill a saved-data area");

qz::fk3::FilletCopies slot_copies;

// The number of segments of a multi-line, 0 when it cannot be read.
int segments_of(const ElementPointer& e) {
  double work[2] = {0.0, 0.0}, line[5] = {};
  int n = 0, st = 0;
  C_meqry_mlmkln(kSegmentCountMode, &e, work, &n, line, &st);
  return st == 1 ? n : 0;
}

// Writes the saved data of CNCOM area `byte` back into one trimmed element.
void restore_one(const ElementPointer& e, int count, std::size_t byte, int segment, int changed) {
  const qz::fk3::SavedPlace place = qz::fk3::saved_place(e, C_mgqry_getgt(&e), count, segment, true);
  double values[qz::fk3::kSavedReals] = {};
  for (int k = 0; k < place.count; ++k) values[k] = CNCOM.real(byte + 8 * static_cast<std::size_t>(k));
  C_mgrpl_sho(2, &e);
  C_mgrpl_replce(&e, place.count, place.first, values);
  if (changed == 0) {
    C_disp_shdupelm(1, &e, 0);
    C_mgrpl_sho(1, &e);
  }
}

bool names_element(const ElementPointer* e) { return e != nullptr && (e->model != 0 || e->index != 0); }

}  // namespace

qz::fk3::FilletCopies& qz::fk3::fillet_copies() { return slot_copies; }

qz::fk3::SavedPlace qz::fk3::saved_place(const ElementPointer& element, int type, int count, int segment,
                                         bool restoring) {
  if (type == kMultiLine) {
    if (segment > 1) return {2 * segment + 1, 2};
    if (restoring && segments_of(element) != 1) return {1, 2};
    return {1, 4};
  }
  if (type == kCurve) return {0, 4};
  return {0, std::clamp(count, 0, qz::fk3::kSavedReals)};
}

extern "C" void C_fkcn1_corner_restor_elm(const ElementPointer* trimmed1, int count1, const ElementPointer* trimmed2,
                                          int count2) {
  if (names_element(trimmed1))
    restore_one(*trimmed1, count1, cn::kFirstSavedByte, CNCOM.word(cn::kFirstSegment), slot_copies.change1);
  if (names_element(trimmed2))
    restore_one(*trimmed2, count2, cn::kSecondSavedByte, CNCOM.word(cn::kSecondSegment), slot_copies.change2);
}

extern "C" void C_fkcn1_corner_replce(int which, ElementPointer* element, int n, const double* newData,
                                      const double* oldData, int segment) {
  const qz::fk3::SavedPlace place = qz::fk3::saved_place(*element, C_mgqry_getgt(element), n, segment, true);
  C_mgrpl_sho(2, element);
  C_mgrpl_replce(element, place.count, place.first, which != 0 ? newData : oldData);
  C_disp_shdupelm(1, element, 0);
  C_mgrpl_sho(1, element);
}

extern "C" void C_cnbright(int mode, ElementPointer* element, int showMode, const int* changed) {
  C_disp_bright(mode, element);
  if (*changed != 0) C_mgrpl_sho(showMode, element);
}
