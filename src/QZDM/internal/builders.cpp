// The steps the dimension builders share: witness lines with their retry
// and alignment, plain line members, the text member and line-record
// geometry.
//
// Workload: a handful of calls per dimension built or previewed.
#include "QZDM/internal/builders.h"

#include <cmath>
#include <cstdint>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::dm {

Point foot_on(const double* line, const double* p) {
  Point f{};
  C_intsc_ptxln(p, line, f.data());
  return f;
}

// A record running from parameter 2 to 8 then runs from -2 to -8, so its start lies above its end;
// code that needs them ascending must swap them.
void negate(LineRec& rec) {
  for (double& v : rec) v = -v;
}

bool read_slot(std::size_t k, double* out, int n) {
  const ElementPointer e = slot(k);
  return e.index != 0 && live(e) && C_mgqry_retrve(&e, n, 0, out) == 0;
}

// The command's values are captured once, and for_line reads these copies rather than the globals
// it overwrites, so the lines can be set up in either order.
WitnessAlignment::WitnessAlignment()
    : saved_switch_(ext_line_data_exist), saved_first_(ext_line), saved_second_(ext_line2) {}

WitnessAlignment::~WitnessAlignment() {
  ext_line_data_exist = saved_switch_;
  ext_line = saved_first_;
  ext_line2 = saved_second_;
}

void WitnessAlignment::for_line(int which) {
  // 1 aligns only the first line, 2 only the second, any other non-zero
  // value both, each with its own reference.
  const bool aligned = saved_switch_ != 0 && !(saved_switch_ == 1 && which != 1) &&
                       !(saved_switch_ == 2 && which != 2);
  ext_line_data_exist = aligned ? saved_switch_ : 0;
  ext_line = which == 2 ? saved_second_ : saved_first_;
}

void WitnessAlignment::off() { ext_line_data_exist = 0; }

int slot_member(int maker_mode, int kind, int subtype, const double* data, std::size_t k) {
  ElementPointer e = slot(k);
  int st = 0;
  C_fkdm2_makwit(maker_mode, kind, subtype, data, &e, &st);
  if (st == 0) set_slot(k, e);
  return st;
}

int witness(int maker_mode, int kind, const double* point, const double* foot, const double* away, std::size_t k,
            WitnessAlignment* alignment, int which) {
  if (alignment != nullptr) alignment->for_line(which);
  ElementPointer e = slot(k);
  int st = 0;
  const double pts[4] = {point[0], point[1], foot[0], foot[1]};
  C_fkdm2_makxtn(maker_mode, kind, pts, &e, &st);
  // Only a line that cannot be built is retried: a refused store (100) is
  // no reason to make the line elsewhere.
  if (st != 0 && st != 100 && maker_mode == 1) {
    // At point (6.0e6, 5.0e6) the sum is 1.1e7, so the foot moves by 1100 instead of one
    // millimetre, a step that stays in proportion to large coordinates.
    const double sum = std::fabs(point[0]) + std::fabs(point[1]);
    const double step = sum <= 1.0e7 ? millimetre() : sum * 0.0001;
    const double retry[4] = {point[0], point[1], point[0] + step * away[0], point[1] + step * away[1]};
    if (alignment != nullptr) alignment->off();
    // The failed call had the handle by address, so the retry starts from the slot's own element
    // again.
    e = slot(k);
    C_fkdm2_makxtn(maker_mode, kind, retry, &e, &st);
  }
  if (st == 0) set_slot(k, e);
  return st;
}

// A rebuild overwrites the five doubles of the element the slot already names, so the slot must be
// filled beforehand; only the creation path assigns it.
int plain_line(bool store_new, const double* rec, std::size_t k) {
  if (!store_new) {
    const ElementPointer e = slot(k);
    C_mgrpl_replce(&e, 5, 0, rec);
    return 0;
  }
  const std::int32_t header[QZ_HEADER_VALUES] = {2, 12, 1, 1, 0, 0, 0, 0};
  ElementPointer e{MD.current(), 0};
  int st = 0;
  C_mgcrt_stoelm(header, 5, rec, qz::vmi::Word{}, &e, &st);
  if (st == 0) set_slot(k, e);
  return st;
}

int text_member(int mode, int type, int subtype, const double* point, double value, const double* vector) {
  if (mode != 1 && mode != 9) return 0;
  const double record[5] = {point[0], point[1], value, vector[0], vector[1]};
  ElementPointer text = slot(kSlotText);
  int st = 0;
  C_fkdm1_addtxt(mode, type, subtype, record, &text, &st);
  // A maker may succeed and still hand back index 0; the slot then keeps its former entry.
  if (st == 0 && text.index != 0) set_slot(kSlotText, text);
  return st;
}

double text_half_width() {
  const ElementPointer text = slot(kSlotText);
  double half = 0.0;
  if (text.index != 0 && live(text)) C_fkdm2_dmtlen(&text, &half);
  return half;
}

// Only the fifth double is read and written, so normal, distance and start stay as they are: an
// end of 40 lengthened by 3 becomes 43. An empty or unreadable slot is left alone.
void lengthen_end(std::size_t k, double length) {
  const ElementPointer e = slot(k);
  double end = 0.0;
  if (e.index == 0 || C_mgqry_retrve(&e, 1, 4, &end) != 0) return;
  end += length;
  C_mgrpl_replce(&e, 1, 4, &end);
}

}  // namespace qz::dm
