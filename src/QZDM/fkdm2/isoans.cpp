// Text clearance of a dimension: the dimension line (and the tail line that
// leads to the text of radius, diameter, chamfer and datum-variant
// dimensions) never runs through the box around the dimension text. The
// line is cut at the box, runs on past it to reach a text that stands
// outside, or shrinks to two stubs that still carry the arrows (turned
// outward) when the dimension is too short for its text.
//
// The members are those the caller loaded into the DMSPC slots: 0 the
// dimension line (first piece), 1 its second piece, 2 the tail of subtypes
// 25 and 26, 4 the text, 7 the additional line of subtypes 27 to 30. Only
// ranges, header values and hide bits of existing members change; nothing
// is created, erased or drawn.
//
// The text is only read. Its data word 2 packs the text angle, the
// justification and flags (C_meqry_txtp2); the clearance leaves that word as
// it is by design and measures the text as it stands, because giving it a
// fixed value first would leave a rotated or centred dimension text
// horizontal and start-justified after the call.
//
// Workload: called after every change of a dimension's geometry or text;
// four box sides and at most two passes per call.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut2.h"
#include "qzut2_lnxrp.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

bool my_in(int v, std::initializer_list<int> set) {
  for (int s : set) {
    if (v == s) return true;
  }
  return false;
}

int my_type(const ElementPointer& e) { return C_mgqry_getgt(&e); }

MemberRecord my_record(const ElementPointer& e) {
  MemberRecord r{};
  C_mgqry_retrve(&e, 5, 0, r.data());
  return r;
}

Point my_start(const ElementPointer& e) {
  Point p1{}, p2{};
  C_fkdm1_dmendp(&e, p1.data(), p2.data());
  return p1;
}

double my_distance(const Point& p, const Point& q) { return C_geom_v2dist(p.data(), q.data()); }

// A curve place written as (segment, fraction); a whole number n that ends a
// piece is written as segment n - 1 at fraction 1.
void my_place(double v, bool end, double* out) {
  const double whole = std::floor(v);
  if (end && v == whole) {
    out[0] = whole - 1.0;
    out[1] = 1.0;
  } else {
    out[0] = whole;
    out[1] = v - whole;
  }
}

class Clearance {
 public:
  Clearance(const ElementPointer& set, int* status) : set_(set), status_(status) {}
  void run();

 private:
  enum class Next { kReturn, kTail };
  bool prepare_range();
  Next pass(bool tail);
  Next classify(bool tail, int member_type, const ElementPointer& member, PieceRecord& m, const Point& p1,
                const Point& p2, double q1, double q2);
  int adjust(int code, int member_type, PieceRecord& m);
  Next write_back(int code, const PieceRecord& m);
  void store_subdata_range(double lo, double hi);

  ElementPointer set_;
  int* status_;
  ElementPointer line_{}, second_{}, text_{};
  bool has_second_ = false;
  int subtype_ = 0;
  TextBox box_{};
  double u_ = 0.0;
  double lo_ = 0.0, hi_ = 0.0;  // the full range of the dimension line
  double length_ = 0.0;         // L
  bool skip_first_ = false;
};

void Clearance::store_subdata_range(double lo, double hi) {
  std::int32_t first_member = 0;
  if (C_mgqry_retrve_l(&set_, 1, 1, &first_member) != 0 || first_member == 0) return;
  const ElementPointer sub{set_.model, first_member};
  const double pair[2] = {lo, hi};
  C_mgrpl_replce(&sub, 2, 2, pair);
}

bool Clearance::prepare_range() {
  if (subtype_ == 12) {
    double sd[4] = {};
    if (C_meqry_getsdt(&set_, 4, 2, sd) != 0) return false;
    C_mgrpl_replce(&line_, 4, 0, sd);
    if (has_second_) C_mgrpl_replce(&second_, 4, 0, sd);
    lo_ = sd[0] + sd[1];
    hi_ = sd[2] + sd[3];
    length_ = hi_ - lo_;
    return true;
  }
  if (subtype_ == 5 && has_second_ && C_mgqry_gethidb(&second_) == 1) {
    C_mgrpl_chghend2(&second_, C_mgqry_gethend2(&line_));
    C_mgrpl_chghend2(&line_, 0);
  }
  const bool radius = subtype_ == 25 || subtype_ == 26;
  if (has_second_) {
    double sd[2] = {};
    if (C_meqry_getsdt(&set_, 2, 2, sd) != 0) return false;
    lo_ = sd[0];
    hi_ = sd[1];
  } else if (radius) {
    const MemberRecord r = my_record(line_);
    lo_ = r[3];
    hi_ = r[4];
    skip_first_ = true;
  } else {
    const MemberRecord r = my_record(line_);
    // The text's place along the line: its parameter on a straight line,
    // its angle about the centre on an arc.
    double tp = 0.0;
    if (my_type(line_) == 3) {
      tp = C_func1_atanx(box_.centre[1] - r[1], box_.centre[0] - r[0]);
    } else {
      tp = line_param(r.data(), box_.centre);
    }
    if (subtype_ == 11 || subtype_ == 27) {
      lo_ = r[3];
      hi_ = tp;
    } else {
      lo_ = tp;
      hi_ = r[4];
    }
    store_subdata_range(lo_, hi_);
  }
  if (!radius) {
    const double pair[2] = {lo_, hi_};
    C_mgrpl_replce(&line_, 2, 3, pair);
  }
  length_ = hi_ - lo_;
  return true;
}

void Clearance::run() {
  *status_ = 0;
  u_ = 2.0 * setting::millimetre();
  text_ = slot(kSlotText);
  line_ = slot(kSlotLine);
  second_ = slot(kSlotExtension);
  C_mgqry_ptrchk(&text_, status_);
  if (*status_ != 0) return;
  C_mgqry_ptrchk(&line_, status_);
  if (*status_ != 0) return;
  has_second_ = second_.index != 0;
  if (!text_box(text_, box_)) return;
  subtype_ = C_mgqry_getsgt(&set_);
  if (!prepare_range()) return;
  const bool has_tail = subtype_ == 25 || subtype_ == 26 || (subtype_ >= 27 && subtype_ <= 30);
  if (!skip_first_ && pass(false) != Next::kTail) return;
  if (has_tail) pass(true);
}

Clearance::Next Clearance::pass(bool tail) {
  const ElementPointer member =
      tail ? slot(subtype_ == 25 || subtype_ == 26 ? kSlotWitness1 : kSlotAdditional) : line_;
  const int type = my_type(member);
  if (tail && C_mgqry_getdtptr(&member) == 0) return Next::kReturn;
  PieceRecord m{};
  std::array<Point, 2> x{};
  double q[2] = {0.0, 0.0};
  int held = 0;
  bool to_classify = false;
  if (type == 15) {
    // A curve member: its crossings with the box as places along it.
    double range[4] = {};
    C_mgqry_retrve(&line_, 4, 0, range);
    for (int k = 0; k < 4 && held < 2; ++k) {
      double side[5] = {};
      if (!box_side(box_, k, side)) continue;
      Point p{};
      double along = 0.0, fraction = 0.0;
      int segment = 0;
      int st = 1;
      C_intsc_lnxrp(1, side, &line_, range, p.data(), &along, &segment, &fraction, &st);
      if (st != 0) continue;
      x[static_cast<std::size_t>(held)] = p;
      q[held++] = segment + fraction;
    }
  } else {
    const MemberRecord r = my_record(member);
    std::memcpy(m.data(), r.data(), sizeof r);
    if (!tail && subtype_ >= 27 && subtype_ <= 30) {
      // Shortcut: a text that stands off the crossing of the dimension line
      // with the additional line leaves the line to be split where the
      // additional line starts. Lines that do not cross (parallel) have no
      // crossing to measure from: the box sides decide instead.
      const ElementPointer extra = slot(kSlotAdditional);
      const MemberRecord e = my_record(extra);
      Point cross{};
      int st = 1;
      if (live(extra)) C_intsc_lnxln(r.data(), e.data(), cross.data(), &st);
      if (st == 0 && my_distance(box_.centre, cross) > box_.hx) {
        x[0] = x[1] = my_start(extra);
        to_classify = true;
      }
    }
    if (!to_classify) {
      if (!has_second_ && subtype_ == 9) m[3] -= length_;
      MemberRecord work{};
      std::memcpy(work.data(), m.data(), sizeof work);
      const bool arc = type == 3;
      if (!arc) {
        work[3] -= kLineReach;
        work[4] += kLineReach;
        if (subtype_ == 6 || subtype_ == 16) length_ *= 2.0;
      } else {
        length_ = work[2] * length_;
        work[3] = 0.0;
        work[4] = kTwoPi;
      }
      held = box_crossings(box_, work.data(), arc, x);
    }
  }
  if (!to_classify && held < 2) {
    if (has_second_ && subtype_ >= 28 && subtype_ <= 30) {
      x[0] = x[1] = my_start(slot(kSlotAdditional));
      to_classify = true;
    } else {
      if (has_second_) {
        C_mgrpl_sethidb(1, &second_);
        const int end = C_mgqry_gethend2(&second_);
        if (end != 0) C_mgrpl_chghend2(&line_, end);
      }
      return (!tail && (subtype_ == 25 || subtype_ == 26 || subtype_ == 27)) ? Next::kTail : Next::kReturn;
    }
  }
  return classify(tail, type, member, m, x[0], x[1], q[0], q[1]);
}

Clearance::Next Clearance::classify(bool tail, int type, const ElementPointer& member, PieceRecord& m,
                                    const Point& p1, const Point& p2, double q1, double q2) {
  int code = 0;
  if (type == 15) {
    m = {0.0, 0.0, 0.0, lo_, hi_, 0.0, 0.0, 0.0, 0.0, 0.0};
    code = C_fkdm2_answitx(m.data(), q1, q2, 12);
    double first[4] = {}, second[4] = {};
    my_place(m[3], false, first);
    my_place(m[4], true, first + 2);
    my_place(m[8], false, second);
    my_place(m[9], true, second + 2);
    C_mgrpl_replce(&line_, 4, 0, first);
    if (has_second_) C_mgrpl_replce(&second_, 4, 0, second);
  } else if (type == 3) {
    code = C_fkdm2_answitc(m.data(), p1.data(), p2.data(), subtype_);
  } else if (tail) {
    anstail(m.data(), line_param(m.data(), p1), line_param(m.data(), p2));
    C_mgrpl_replce(&member, 5, 0, m.data());
    return Next::kReturn;
  } else if (subtype_ == 11 || subtype_ == 27) {
    const Point s = my_start(line_);
    const double d1 = my_distance(s, p1), d2 = my_distance(s, p2), d12 = my_distance(p1, p2);
    if (d1 < d12 && d2 < d12) {
      C_mgrpl_sethidb(1, &line_);
    } else {
      const Point& nearer = d1 < d2 ? p1 : p2;
      double rebuilt[5] = {};
      int st = 1;
      C_geom_ptlpt(s.data(), nearer.data(), rebuilt, &st);
      if (st == 0) C_mgrpl_replce(&line_, 5, 0, rebuilt);
      C_mgrpl_sethidb(0, &line_);
    }
    return subtype_ == 27 ? Next::kTail : Next::kReturn;
  } else {
    code = C_fkdm2_answitl(m.data(), p1.data(), p2.data(), subtype_);
  }
  if (!has_second_) {
    if (type != 15) {
      const double range[2] = {tail ? m[3] : m[8], tail ? m[4] : m[9]};
      C_mgrpl_replce(tail ? &member : &line_, 2, 3, range);
    }
    return Next::kReturn;
  }
  if (tail) {
    C_mgrpl_replce(&member, 5, 0, m.data());
    return Next::kReturn;
  }
  code = adjust(code, type, m);
  return write_back(code, m);
}

// The rules run in sequence: a code 5 is settled into 0 or 3 first, and that
// code then meets the rules of a short dimension like any other, so that a
// short dimension whose text covers one end gets the stubs and outward
// arrows too.
int Clearance::adjust(int code, int type, PieceRecord& m) {
  const bool excluded = subtype_ == 12 || subtype_ == 5 || subtype_ == 9 || subtype_ == 11;
  if (code == 5) {
    if (type == 2) {
      const double cp = line_param(m.data(), box_.centre);
      const double lo = m[3] <= m[8] ? m[3] : m[8];
      const double hi = m[3] <= m[8] ? m[9] : m[4];
      code = (cp >= lo && cp <= hi) ? 0 : 3;
    } else if (type == 3) {
      // Whether the box centre lies within the arc's span from the first
      // piece's start to the second piece's end.
      const double lo = m[3];
      double hi = m[9];
      if (!std::isfinite(lo) || !std::isfinite(hi)) {
        code = 3;
      } else {
        if (hi < lo) hi += kTwoPi;
        // The centre's angle brought into lo .. lo + 2 pi.
        double g = std::fmod(C_func1_atanx(box_.centre[1] - m[1], box_.centre[0] - m[0]) - lo, kTwoPi);
        if (g < 0.0) g += kTwoPi;
        code = lo + g <= hi ? 0 : 3;
      }
    } else {
      return code;
    }
  }
  if (code == 0 && !excluded) {
    const double big = std::fmax(2.0 * box_.hx, 2.0 * box_.hy), small = std::fmin(2.0 * box_.hx, 2.0 * box_.hy);
    const double room = length_ - 3.0 * u_;
    if (room < big) {
      const double nx = std::fabs(m[0]);
      if (room < small || (type == 2 && nx > 0.000001 && small / nx > room)) {
        m[4] = m[3] + kStub;
        m[8] = m[9] - kStub;
        return 1;
      }
    }
    return 0;
  }
  if ((code == 2 || code == 3) && !excluded && length_ <= 3.0 * u_) return code == 2 ? 6 : 1;
  return code;
}

Clearance::Next Clearance::write_back(int code, const PieceRecord& m) {
  std::int32_t v0[QZ_HEADER_VALUES] = {}, v1[QZ_HEADER_VALUES] = {};
  int words = 0;
  C_mgqry_retrvh(&line_, v0, &words);
  C_mgqry_retrvh(&second_, v1, &words);
  const int e0 = v0[7], e1 = v1[6];
  if (subtype_ == 5 && code == 1) {
    code = 3;
  } else if (subtype_ != 12) {
    const double r0[2] = {m[3], m[4]}, r1[2] = {m[8], m[9]};
    C_mgrpl_replce(&line_, 2, 3, r0);
    C_mgrpl_replce(&second_, 2, 3, r1);
    v0[1] = 1;
    v1[1] = 6;
  }
  v0[5] = 0;
  v1[5] = 0;
  v0[7] = 0;
  v1[6] = 0;
  if (e0 != 0) v1[7] = e0;
  if (e1 != 0) v0[6] = e1;
  switch (code) {
    case 1:
      v0[6] = outward_end(v0[6]);
      v1[7] = outward_end(v1[7]);
      if (my_in(subtype_, {1, 2, 3, 4, 7, 28, 29, 30})) {
        v0[3] = is_outward_end(v0[6]) ? 9 : 1;
        v1[3] = is_outward_end(v1[7]) ? 9 : 1;
      }
      break;
    case 2:
      v0[7] = v1[7];
      v1[7] = 0;
      break;
    case 6:
      v0[7] = v1[7];
      v0[6] = outward_end(v0[6]);
      v0[7] = outward_end(v0[7]);
      v1[7] = 0;
      break;
    default: break;
  }
  if (subtype_ == 5) v0[6] = 0;
  if (code == 0 || code == 1 || code == 3 || code == 5) {
    v1[3] = (v0[3] == 9 && is_outward_end(v1[7])) ? 9 : 1;
  } else if (code == 2 || code == 6) {
    if (v1[3] == 9) v1[3] = 1;
  }
  C_mgrpl_replch(&line_, v0);
  C_mgrpl_replch(&second_, v1);
  C_mgrpl_sethidb(0, &line_);
  C_mgrpl_sethidb(0, &second_);
  return (subtype_ >= 27 && subtype_ <= 30) ? Next::kTail : Next::kReturn;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_isoans(const ElementPointer* set, int* status) {
  int local = 0;
  int* st = status != nullptr ? status : &local;
  *st = 0;
  if (set == nullptr) return;
  Clearance(*set, st).run();
}
