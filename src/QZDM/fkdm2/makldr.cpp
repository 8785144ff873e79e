// Leader maker: the two segments that lead from a dimension to its text
// placed aside, bent where the line from the dimension at the first angle
// meets the line from the text at the second, added to the set or
// rewritten in place.
//
// Workload: one call per leader change.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr double kShortSecondResolutions = 10.0;

std::array<double, 5> line_at(const double* p, double angle) {
  const double nx = -std::sin(angle), ny = std::cos(angle);
  return {nx, ny, nx * p[0] + ny * p[1], 0.0, 0.0};
}

void erase_new(ElementPointer& e) {
  if (e.index != 0 && live(e)) {
    int st = 0;
    C_mgers_erasee(&e, &st);
  }
  e.index = 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makldr(const ElementPointer* set, const double* leader, int* justification,
                                       int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  const double* text_side = leader;
  const double* dim_side = leader + 2;
  const auto a = line_at(dim_side, leader[4]);
  const auto b = line_at(text_side, leader[5]);
  double bend[2] = {};
  st = 0;
  C_intsc_lnxln(a.data(), b.data(), bend, &st);
  if (st != 0) return;

  std::array<double, 5> first{}, second{};
  C_geom_ptlpt(dim_side, bend, first.data(), &st);
  if (st != 0) return;
  int none = 0;
  C_geom_ptlpt(bend, text_side, second.data(), &none);
  if (none != 0) {
    const double far[2] = {text_side[0] + kShortSecondResolutions * setting::resolution(), text_side[1]};
    C_geom_ptlpt(bend, far, second.data(), &st);
    if (st != 0) return;
  }
  double half = 0.0;
  const ElementPointer text = slot(kSlotText);
  if (text.index != 0) C_fkdm2_dmtlen(&text, &half);
  second[4] += half;
  // Nothing the model cannot hold is stored or rewritten: a kept angle or
  // resolution that is no number, or a text wider than the model, refuses
  // the leader and leaves the set as it was.
  if (!record_within_model(2, first.data()) || !record_within_model(2, second.data())) {
    st = kOutsideModel;
    return;
  }

  const bool user_exit = IUEQZ.word(0) != 0;
  const bool rubber = DMDTA.word(dta::kRubberBandWait) == 1;
  const bool form = DMCM2.word(cm2::kLeaderForm910) != 0 || DMCM2.word(cm2::kLeaderForm56) != 0;
  int mark = user_exit ? DMCM2.word(cm2::kLeaderEndMark) : savldr;
  if (form) mark = 4;

  ElementPointer seg1 = slot(kSlotLeader1), seg2 = slot(kSlotLeader2);
  if (seg1.index == 0) {
    const std::int32_t h1[QZ_HEADER_VALUES] = {2, 4, 1, 1, 0, 0, mark, 0};
    const std::int32_t h2[QZ_HEADER_VALUES] = {2, 5, 1, 1, 0, 0, 0, 0};
    seg2 = ElementPointer{MD.current(), 0};
    C_mgcrt_stoelm(h1, 5, first.data(), qz::vmi::Word{}, &seg1, &st);
    if (st == 0) {
      ElementPointer list[2] = {seg1, {set->model, 0}};
      C_merpl_addmem(set, 1, 1000000, list, &st);
    }
    if (st == 0) C_mgcrt_stoelm(h2, 5, second.data(), qz::vmi::Word{}, &seg2, &st);
    if (st == 0) {
      ElementPointer list[2] = {seg2, {set->model, 0}};
      C_merpl_addmem(set, 1, 1000000, list, &st);
    }
    if (st != 0) {
      erase_new(seg2);
      erase_new(seg1);
      set_slot(kSlotLeader1, ElementPointer{MD.current(), 0});
      set_slot(kSlotLeader2, ElementPointer{MD.current(), 0});
      return;
    }
    set_slot(kSlotLeader1, seg1);
    set_slot(kSlotLeader2, seg2);
    if (C_mgqry_getbrtb(set) == 1) {
      C_mgrpl_setbrtb(1, &seg1);
      C_mgrpl_setbrtb(1, &seg2);
    }
  } else {
    if (!rubber) {
      C_fkdm2_dmssr1(&seg1);
      C_fkdm2_dmssr1(&seg2);
    }
    C_mgrpl_replce(&seg1, 5, 0, first.data());
    C_mgrpl_replce(&seg2, 5, 0, second.data());
    const int subtype = C_mgqry_getsgt(set);
    if (form && (subtype == 5 || subtype == 6 || subtype == 9 || subtype == 10)) C_mgrpl_chghend1(&seg1, 4);
  }
  if (!user_exit && !rubber) {
    C_fkdm2_dmssr0(&seg1);
    C_fkdm2_dmssr0(&seg2);
  }
  int angle = 0, just = 0;
  C_fkdm2_txtang(second[0], second[1], &angle, &just);
  if (justification != nullptr) *justification = 4 - just;
}
