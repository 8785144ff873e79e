// Curve dimension (subtype 12): the length along an ellipse or spline shown
// by an offset curve of the measured curve through the location, witness
// lines from the measured curve's ends to the offset curve, arrow segments
// at the offset curve's ends and the text at the location; made new or
// rebuilt for a moved location.
//
// Workload: one call per curve dimension made, previewed or moved; the
// foot search is linear in the curve's segments.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kOffsetCurve = 2;
constexpr int kOffsetBracket = 7;
constexpr int kOffsetWords = 11;
constexpr int kFull = 100;

// The measured curve and its own offset, read from a curve or from one of
// the offset curves of the dimension.
struct Measured {
  ElementPointer curve;
  double offset = 0.0;
};

Measured measured_of(const ElementPointer& e) {
  Measured m{e, 0.0};
  if (C_mgqry_getgt(&e) == kCurve && C_mgqry_getsgt(&e) == kOffsetCurve) {
    std::int32_t base = 0;
    C_mgqry_retrve_l(&e, 1, 10, &base);
    m.curve = ElementPointer{e.model, base};
    C_mgqry_retrve(&e, 1, 4, &m.offset);
  }
  return m;
}

// The distance of the location from the curve, signed positive on the left
// of the curve's running direction. Status of the foot search.
int signed_distance(const double* location, const ElementPointer& curve, double* distance) {
  double foot[2] = {}, tangent[2] = {};
  int st = 1;
  C_splin_ptxrp(location, &curve, location, foot, tangent, nullptr, nullptr, &st);
  if (st != 0) return st;
  const double v[2] = {location[0] - foot[0], location[1] - foot[1]};
  const double length = std::hypot(v[0], v[1]);
  *distance = (tangent[0] * v[1] - tangent[1] * v[0]) < 0.0 ? -length : length;
  return 0;
}

// The witness lines, arrow segments and text of the dimension of set type gt
// whose offset curve is in slot 0, d beyond the measured curve's own offset.
int make_ends(int mode, int gt, double d, const double* def) {
  const ElementPointer line = slot(kSlotLine);
  double p1[2] = {}, p2[2] = {}, t1[2] = {}, t2[2] = {};
  int st = 1;
  C_mgqry_endpts(&line, p1, p2, t1, t2, &st);
  if (st != 0) return st;
  const double mm = millimetre();
  const double w1[4] = {p1[0] + d * t1[1], p1[1] - d * t1[0], p1[0], p1[1]};
  const double w2[4] = {p2[0] + d * t2[1], p2[1] - d * t2[0], p2[0], p2[1]};
  const double a1[4] = {p1[0] + t1[0] * mm, p1[1] + t1[1] * mm, p1[0], p1[1]};
  const double a2[4] = {p2[0] - t2[0] * mm, p2[1] - t2[1] * mm, p2[0], p2[1]};
  struct Piece {
    std::size_t slot;
    int kind;
    const double* points;
    bool witness;
  };
  const Piece pieces[] = {{kSlotWitness1, 2, w1, true},
                          {kSlotWitness2, 3, w2, true},
                          {kSlotLeader1, 4, a1, false},
                          {kSlotLeader2, 5, a2, false}};
  for (const Piece& p : pieces) {
    ElementPointer e = slot(p.slot);
    if (p.witness) {
      C_fkdm2_makxtn(mode, p.kind, p.points, &e, &st);
    } else {
      C_fkdm2_makwit(mode, p.kind, 1, p.points, &e, &st);
    }
    if (st != 0) return st;
    set_slot(p.slot, e);
  }
  ElementPointer text = slot(kSlotText);
  if (mode == 1) {
    C_fkdm1_addtxt(1, gt, 12, def, &text, &st);
    if (st != 0) return st;
    set_slot(kSlotText, text);
  } else {
    std::int32_t words[4];
    std::memcpy(words, def, sizeof words);
    C_mgrpl_replce_l(&text, 4, 3, words);
  }
  return 0;
}

int create(double* def, ElementPointer* set, ElementPointer& copy) {
  const int dimension_type = C_utdim_gtdimtyp();
  const int gt = (dimension_type == 1 || dimension_type == 6) ? 3016 : 3015;
  set->index = 0;
  for (std::size_t k = 0; k < spc::kSlots; ++k) set_slot(k, ElementPointer{MD.current(), 0});
  ElementPointer picked{};
  std::memcpy(&picked, def + 7, sizeof picked);
  if (!live(picked)) return 1;
  int st = 0;
  if (picked.model != MD.current() || C_parts_modelm(&picked) == 0) {
    // Measured on a hidden working copy in the current model.
    C_mgcrt_cpyelt(&picked, qz::vmi::HeaderValues{}, &copy, &st);
    if (st != 0) return st;
    C_mgrpl_sho(12, &copy);
    picked = copy;
  }
  const Measured m = measured_of(picked);
  double distance = 0.0;
  st = signed_distance(def, m.curve, &distance);
  if (st != 0) return st;

  std::array<std::int32_t, kOffsetWords> words{};
  const double reals[5] = {def[3], def[4], def[5], def[6], distance};
  std::memcpy(words.data(), reals, sizeof reals);
  words[10] = m.curve.index;
  const std::int32_t header[QZ_HEADER_VALUES] = {kCurve, kOffsetCurve, 1, 1, 0, 0, 0, 0};
  for (std::size_t k : {kSlotLine, kSlotExtension}) {
    ElementPointer e{};
    C_mgoper_modset(1, kOffsetBracket);
    C_mgcrt_stoelm_l(header, kOffsetWords, words.data(), qz::vmi::Word{}, &e, &st);
    C_mgoper_modset(2, kOffsetBracket);
    if (st != 0) return st;
    set_slot(k, e);
    C_merpl_addosp(&e, &st);
    if (st != 0) return st;
  }
  const double d = distance - m.offset;
  st = make_ends(1, gt, d, def);
  if (st != 0) return st;
  // What the makers stored must lie within the model, as in the builders'
  // frame; the creation is discarded otherwise.
  if (!members_within_model()) return kOutsideModel;
  DMSPC.set_real(spc::kArcRadiusByte, d);
  C_fkdm2_stodim(1, gt, 12, &def[2], set, &st);
  return st;
}

int rebuild(double* def, ElementPointer* set) {
  const ElementPointer line = slot(kSlotLine);
  double last = 0.0;
  if (!live(*set) || !live(line) || C_meqry_getsdt(set, 1, 6, &last) != 0) return 1;
  Measured m = measured_of(line);
  m.offset -= last;
  double distance = 0.0;
  int st = signed_distance(def, m.curve, &distance);
  if (st != 0) return st;
  double bounds[4] = {};
  if (C_meqry_getsdt(set, 4, 2, bounds) != 0) return 1;
  const SlotSnapshot found;
  for (std::size_t k : {kSlotLine, kSlotExtension}) {
    const ElementPointer e = slot(k);
    if (e.index == 0) continue;
    C_mgrpl_replce(&e, 4, 0, bounds);
    C_mgrpl_replce(&e, 1, 4, &distance);
  }
  const double d = distance - m.offset;
  st = make_ends(2, C_mgqry_getgt(set), d, def);
  if (st == 0 && !members_within_model()) st = kOutsideModel;
  if (st != 0) {
    found.restore();
    return st;
  }
  const double value[1] = {d};
  return replace_special(*set, 6, value);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdms(int mode, double* definition, ElementPointer* set, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (definition == nullptr || set == nullptr || (mode != 1 && mode != 2)) {
    st = 9;
    return;
  }
  ElementPointer copy{MD.current(), 0};
  st = mode == 1 ? create(definition, set, copy) : rebuild(definition, set);
  if (st == 0) {
    int cleared = 0;
    C_fkdm2_isoans(set, &cleared);
    if (mode == 1) C_utdim_st5dimgt(set, static_cast<short>(type_code_of_dimension_type(C_utdim_gtdimtyp())));
    return;
  }
  if (st != kFull && DMDTA.word(dta::kRubberBandWait) != 1) DLM_msg_pcmsg(99);
  if (mode == 1) {
    // The offset curves leave the measured curve's offset group first.
    for (std::size_t k : {kSlotLine, kSlotExtension}) {
      const ElementPointer e = slot(k);
      int unlinked = 0;
      if (e.index != 0 && live(e)) C_meers_delosp(&e, &unlinked);
    }
    discard_creation(set);
    if (copy.index != 0 && live(copy)) {
      int erased = 0;
      C_mgers_erasee(&copy, &erased);
    }
  }
}
