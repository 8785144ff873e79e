// One change to an existing dimension: a witness line shown or hidden or
// given another end mark, an arrow of the dimension line set or all of them
// reversed, the start of a datum dimension line moved, the text height
// changed, the text put back in the middle of the dimension line, or the
// dimension line hidden and shown. The members are loaded in the DMSPC
// slots by the caller; each change takes the members it rewrites off the
// screen, writes them through the model layer and draws them again.
//
// Workload: one call per edit of one dimension; a few element reads and
// writes.
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/member_edit.h"
#include "common/model_range.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kRefused = 9;

// ---- arrow kinds: inward kinds and their outward kinds (inward + 1) ----
bool inward(int k) { return k == 1 || k == 9 || k == 11 || k == 17 || k == 31; }
bool outward(int k) { return inward(k - 1); }
int reversed(int k) { return inward(k) ? k + 1 : outward(k) ? k - 1 : k; }

// ElementHeaderValues of one member.
struct Header {
  std::array<std::int32_t, QZ_HEADER_VALUES> v{};
  bool read(const ElementPointer& e) {
    int n = 0;
    return C_mgqry_retrvh(&e, v.data(), &n) == 0;
  }
  void write(const ElementPointer& e) { C_mgrpl_replch(&e, v.data()); }
  std::int32_t& mark1() { return v[6]; }
  std::int32_t& mark2() { return v[7]; }
};

// The header values of the member in hand, where the edits keep them.
void keep(const Header& h) {
  for (std::size_t i = 0; i < 8; ++i) DMSPC.word(spc::kHeaderBufferWord + i) = h.v[i];
}

bool named(const ElementPointer& e) { return e.index != 0 && live(e); }

// The dimension being changed.
struct Dimension {
  const ElementPointer* set;
  int type;
  int subtype;
  int code;  // the recorded specific type code, 0 when none
  double value;

  // The dimension line is made of two elements (slots 0 and 1).
  bool two_part() const {
    return (type == 3016 && slot(kSlotExtension).index != 0) || subtype == 12 ||
           (type == 3015 && (subtype == 7 || subtype == 8) && code == 3021);
  }
};

std::array<double, 5> reals_of(const ElementPointer& e) {
  std::array<double, 5> r{};
  C_mgqry_retrve(&e, 5, 0, r.data());
  return r;
}

void ends_of(const ElementPointer& e, double* p1, double* p2) {
  p1[0] = p1[1] = p2[0] = p2[1] = 0.0;
  C_fkdm1_dmendp(&e, p1, p2);
}

// Sign of the cosine between the dimension line's direction (b, -a) and
// the vector from `from` to the point: true when below 0.
bool behind(const double* point, const double* from) {
  const std::array<double, 5> l = reals_of(slot(kSlotLine));
  const double dir[2] = {l[1], -l[0]};
  const double v[2] = {point[0] - from[0], point[1] - from[1]};
  return C_geom_v2dot(dir, v) < 0.0;
}

// ---- witness lines (modes 1 and 2) ----

// The reference point of a witness line for the indicated point.
void reference(const Dimension& d, const ElementPointer& w, const double* point, double* out) {
  if (d.subtype == 16) {
    double p1[2], p2[2];
    ends_of(w, p1, p2);
    Header h;
    h.read(w);
    out[0] = h.mark1() == 0 ? p2[0] : p1[0];
    out[1] = h.mark1() == 0 ? p2[1] : p1[1];
    return;
  }
  const std::array<double, 5> line = reals_of(w);
  C_intsc_ptxln(point, line.data(), out);
}

// The slot of the witness line meant by the point, or 0 when refused.
std::size_t choose_witness(const Dimension& d, const double* point) {
  const ElementPointer w1 = slot(kSlotWitness1), w2 = slot(kSlotWitness2);
  const bool ok1 = named(w1), ok2 = named(w2);
  if (!ok1 && !ok2) return 0;
  double r1[2] = {0.0, 0.0}, r2[2] = {0.0, 0.0};
  if (ok1) reference(d, w1, point, r1);
  if (ok2) reference(d, w2, point, r2);
  std::size_t chosen = kSlotWitness1;
  if (ok1 != ok2) {
    chosen = ok1 ? kSlotWitness1 : kSlotWitness2;
  } else if (d.value == 0.0 && (d.subtype == 1 || d.subtype == 2)) {
    chosen = behind(point, r1) ? kSlotWitness1 : kSlotWitness2;
  } else {
    chosen = C_geom_nearpt(r1, r2, point, nullptr) == 1 ? kSlotWitness1 : kSlotWitness2;
  }
  const ElementPointer w = slot(chosen);
  const int kind = C_mgqry_getsgt(&w);
  return (kind == 12 || kind == 13) ? 0 : chosen;
}

int toggle_witness(const Dimension& d, const double* point) {
  const std::size_t k = choose_witness(d, point);
  if (k == 0) return kRefused;
  toggle_hidden(slot(k));
  return 0;
}

int mark_witness(const Dimension& d, const double* point, int* value) {
  const std::size_t k = choose_witness(d, point);
  if (k == 0) return kRefused;
  const ElementPointer w = slot(k);
  Header h;
  if (!h.read(w)) return kRefused;
  C_fkdm2_dmssr1(&w);
  const bool far_end = (d.subtype == 13 || d.subtype == 15 || d.subtype == 16) && h.mark1() == 0;
  std::int32_t& mark = far_end ? h.mark2() : h.mark1();
  value[1] = mark;
  mark = value[0];
  keep(h);
  h.write(w);
  C_fkdm2_dmssr0(&w);
  return 0;
}

// ---- the dimension line ----

// Rewrites the dimension line (and the second part of a two-part line)
// with their new header values and draws them again.
void rewrite_line(const ElementPointer& line, Header& h1, const ElementPointer* second, Header* h2) {
  keep(h1);
  C_fkdm2_dmssr1(&line);
  h1.write(line);
  if (second != nullptr && h2 != nullptr) {
    C_fkdm2_dmssr1(second);
    h2->write(*second);
    C_fkdm2_dmssr0(second);
  }
  C_fkdm2_dmssr0(&line);
}

// Mode 3 on a curve dimension: the nearer of its two further lines gets
// the mark at its second end.
int curve_arrow(const Dimension& d, const double* point, int* value) {
  const ElementPointer a = slot(kSlotLeader2), b = slot(kSlotLeader1);
  if (!named(a) || !named(b)) return kRefused;
  double a1[2], a2[2], b1[2], b2[2];
  ends_of(a, a1, a2);
  ends_of(b, b1, b2);
  const double ma[2] = {(a1[0] + a2[0]) / 2, (a1[1] + a2[1]) / 2};
  const double mb[2] = {(b1[0] + b2[0]) / 2, (b1[1] + b2[1]) / 2};
  const bool first = C_geom_nearpt(ma, mb, point, nullptr) == 1;
  const ElementPointer chosen = first ? a : b, other = first ? b : a;
  Header hc, ho;
  if (!hc.read(chosen) || !ho.read(other)) return kRefused;
  int kind = value[0];
  if (inward(kind) && outward(ho.mark2())) ++kind;
  value[1] = hc.mark2();
  hc.mark2() = kind;
  keep(hc);
  C_fkdm2_dmssr1(&chosen);
  hc.write(chosen);
  C_fkdm2_dmssr0(d.set);
  return 0;
}

int set_arrow(const Dimension& d, const double* point, int* value) {
  if (d.subtype == 12) return curve_arrow(d, point, value);
  const ElementPointer line = slot(kSlotLine);
  if (!named(line)) return kRefused;
  bool two = false, raise = false;
  int end = 1;
  if (d.subtype == 11 || d.subtype == 25 || d.subtype == 26 || d.subtype == 27) {
    end = 1;
  } else if (d.subtype == 14) {
    end = 2;
  } else {
    double p1[2], p2[2];
    ends_of(line, p1, p2);
    if (d.type == 3016 || (d.type == 3015 && (d.subtype == 7 || d.subtype == 8) && d.code == 3021)) {
      if (C_utdim_ckanswit(d.set) == 0) {
        two = true;
        double q1[2];
        ends_of(slot(kSlotExtension), q1, p2);
      }
    }
    end = C_geom_nearpt(p1, p2, point, nullptr) == 1 ? 1 : 2;
    if (d.subtype == 8 && C_fkdm1_dmclsp(p1, p2) == 0) {
      const std::array<double, 5> arc = reals_of(line);
      double a = std::atan2(point[1] - arc[1], point[0] - arc[0]);
      if (a < 0.0) a += kTwoPi;
      const double reach = d.type == 3016 ? kTwoPi - a : arc[4] - a;
      end = reach < std::numbers::pi ? 2 : 1;
    }
    if (d.value == 0.0 && (d.subtype == 1 || d.subtype == 2)) {
      Header h1, h2;
      h1.read(line);
      if (two) h2.read(slot(kSlotExtension));
      const int e1 = h1.mark1(), e2 = two ? h2.mark2() : h1.mark2();
      const bool back = behind(point, p1);
      if (outward(e1) || outward(e2)) {
        end = back ? 1 : 2;
        raise = true;
      } else {
        end = back ? 2 : 1;
      }
    }
  }
  const ElementPointer second = slot(kSlotExtension);
  if (two && !named(second)) two = false;
  Header h1, h2;
  if (!h1.read(line) || (two && !h2.read(second))) return kRefused;
  std::int32_t& m1 = h1.mark1();
  std::int32_t& m2 = two ? h2.mark2() : h1.mark2();
  std::int32_t& target = end == 1 ? m1 : m2;
  const int other = end == 1 ? m2 : m1;
  int kind = value[0];
  if (inward(kind) && (raise || outward(other))) ++kind;
  value[1] = target;
  target = kind;
  rewrite_line(line, h1, two ? &second : nullptr, two ? &h2 : nullptr);
  return 0;
}

// The subtypes whose parts of a type-3016 dimension line show by their
// line style whether they carry an outward arrow.
bool styled(const Dimension& d) {
  if (d.type != 3016) return false;
  switch (d.subtype) {
    case 1: case 2: case 3: case 4: case 7: case 28: case 29: case 30: return true;
    default: return false;
  }
}

int reverse_arrows(const Dimension& d) {
  const ElementPointer saved0 = slot(kSlotLine), saved1 = slot(kSlotExtension);
  if (d.subtype == 12) {
    set_slot(kSlotLine, slot(kSlotLeader1));
    set_slot(kSlotExtension, slot(kSlotLeader2));
  }
  const ElementPointer line = slot(kSlotLine), second = slot(kSlotExtension);
  int status = kRefused;
  Header h1, h2;
  if (named(line) && h1.read(line)) {
    const bool two = d.two_part() && named(second) && h2.read(second);
    for (Header* h : {&h1, two ? &h2 : nullptr}) {
      if (h == nullptr) continue;
      h->mark1() = reversed(h->mark1());
      h->mark2() = reversed(h->mark2());
      if (styled(d)) h->v[3] = (outward(h->mark1()) || outward(h->mark2())) ? 9 : 1;
    }
    rewrite_line(line, h1, two ? &second : nullptr, two ? &h2 : nullptr);
    status = 0;
  }
  if (d.subtype == 12) {
    set_slot(kSlotLine, saved0);
    set_slot(kSlotExtension, saved1);
    if (status == 0) {
      C_fkdm2_dmssr0(&saved0);
      C_fkdm2_dmssr0(&saved1);
    }
  }
  return status;
}

// ---- the text ----

int text_height(const Dimension& d, double* point) {
  const ElementPointer text = slot(kSlotText);
  if (!named(text)) return kRefused;
  C_fkdm2_dmssr1(&text);
  double h0 = 0.0;
  C_fkdm2_dmtlen(&text, &h0);
  TextParameters p{};
  int kind[2] = {0, 0}, status = 1;
  if (C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) {
    C_fkdm2_dmssr0(&text);
    return status;
  }
  if (p.reals[0] == 0.0f) {
    TextParameters defaults{};
    C_cptxt_txtprm(1, &defaults);
    for (int i = 0; i < 4; ++i) p.reals[i] = defaults.reals[i];
  }
  const double old = p.reals[0];
  point[1] = old;
  const double ratio = old != 0.0 ? point[0] / old : 1.0;
  // A height or scaled size the model cannot hold is refused, the text as
  // it was.
  std::array<double, 4> sizes{point[0], 0.0, 0.0, 0.0};
  for (std::size_t i = 1; i < sizes.size(); ++i) sizes[i] = p.reals[i] * ratio;
  for (double s : sizes) {
    if (!qz::model::within_model(s)) {
      C_fkdm2_dmssr0(&text);
      return kRefused;
    }
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) p.reals[i] = static_cast<float>(sizes[i]);
  set_text_parameters(p);
  status = 0;
  if (C_cptxt_modtxt(2, &text, nullptr, nullptr, &p, 0, nullptr, &status) != 0) {
    C_fkdm2_dmssr0(&text);
    return status;
  }
  if (d.type == 3016) {
    C_fkdm2_dmssr1(d.set);
    int cleared = 0;
    C_fkdm2_isoans(d.set, &cleared);
    C_fkdm2_dmssr0(d.set);
  } else {
    double h1 = 0.0;
    C_fkdm2_dmtlen(&text, &h1);
    double delta = h1 - h0;
    C_fkdm1_dmdlta(d.set, &delta);
    C_fkdm2_dmssr0(&text);
  }
  return 0;
}

int centre_text(const Dimension& d, double* point, int* value) {
  if (slot(kSlotLeader1).index != 0) return kRefused;
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine);
  if (!named(text) || !named(line)) return kRefused;
  const int shape = C_mgqry_getgt(&line);
  if (shape != kLine && shape != kArc) return kRefused;
  if (shape == kLine && (d.subtype == 9 || d.subtype == 10)) return kRefused;
  C_fkdm2_dmssr1(&text);
  int kind[2] = {0, 0}, status = 1, length = 0;
  std::array<char, kTextBuffer> chars{};
  C_cptxt_brktxt(1, &text, kind, point + 2, nullptr, nullptr, nullptr, &status);
  TextParameters p{};
  C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status);
  if (C_cptxt_brktxt(3, &text, kind, nullptr, nullptr, &length, chars.data(), &status) == 0) value[0] = length;
  double at[2] = {0.0, 0.0};
  if (shape == kLine) {
    double p1[2], p2[2];
    ends_of(line, p1, p2);
    at[0] = (p1[0] + p2[0]) / 2;
    at[1] = (p1[1] + p2[1]) / 2;
    p.ints[5] = 2;
  } else {
    const std::array<double, 5> arc = reals_of(line);
    const double m = (arc[3] + arc[4]) / 2;
    at[0] = arc[0] + arc[2] * std::cos(m);
    at[1] = arc[1] + arc[2] * std::sin(m);
    int angle = 0, just = 0;
    C_fkdm2_txtang(std::cos(m), std::sin(m), &angle, &just);
    p.ints[0] = angle;
    p.ints[5] = 2;
    p.ints[6] = 0;
  }
  set_text_parameters(p);
  status = 0;
  if (C_cptxt_modtxt(1, &text, nullptr, at, &p, 0, nullptr, &status) != 0 ||
      C_cptxt_modtxt(2, &text, nullptr, at, &p, 0, nullptr, &status) != 0) {
    C_fkdm2_dmssr0(&text);
    return status;
  }
  ElementPointer extension = slot(kSlotExtension);
  C_fkdm1_dmdelm(d.set, &extension);
  set_slot(kSlotExtension, extension.index == 0 ? ElementPointer{d.set->model, 0} : extension);
  C_fkdm2_dmssr0(&text);
  return 0;
}

// ---- datum start and the dimension line's visibility ----

int move_start(const Dimension& d, int mode, const double* point) {
  const ElementPointer line = slot(kSlotLine);
  if (!named(line) || C_mgqry_getgt(&line) != kLine) return kRefused;
  double p1[2], p2[2], foot[2];
  ends_of(line, p1, p2);
  const std::array<double, 5> old = reals_of(line);
  C_intsc_ptxln(point, old.data(), foot);
  double record[5] = {};
  int status = 1;
  C_geom_ptlpt(foot, p2, record, &status);
  if (status != 0) return kRefused;
  C_fkdm2_dmssr1(&line);
  C_disp_shdupelm(0, &line, 0);
  C_mgrpl_replce(&line, 5, 0, record);
  if (mode == 19) {
    const ElementPointer text = slot(kSlotText);
    if (named(text)) {
      C_fkdm2_dmssr1(&text);
      C_fkdm2_dt2pos(d.code != 0 ? d.code : d.type, &line, &text);
      C_fkdm2_dmssr0(&text);
    }
  }
  C_fkdm2_dmssr0(&line);
  return 0;
}

int line_visibility(int mode) {
  const ElementPointer line = slot(kSlotLine);
  if (!named(line)) return kRefused;
  if (mode == 11) {
    C_fkdm2_dmssr1(&line);
    C_mgrpl_sethidb(1, &line);
    C_disp_shdupelm(0, &line, 0);
  } else {
    C_mgrpl_sethidb(0, &line);
    C_fkdm2_dmssr0(&line);
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_chgdim(int mode, const ElementPointer* dim, double* point, int* value, int* status) {
  int local_status = 0;
  int& st = status != nullptr ? *status : local_status;
  if (mode == 4) return;
  if (dim == nullptr || mode < 1 || mode > 19 || mode == 6 || (mode >= 13 && mode <= 18)) {
    st = kRefused;
    return;
  }
  int local_value[2] = {0, 0};
  double local_point[4] = {0.0, 0.0, 0.0, 0.0};
  if (value == nullptr) value = local_value;
  const bool needs_point = mode != 7 && mode != 11 && mode != 12;
  if (needs_point && point == nullptr) {
    st = kRefused;
    return;
  }
  if (point == nullptr) point = local_point;
  if (mode == 5) {
    C_fkdm2_dmtilt(dim, &point[0], &point[1], &st);
    return;
  }

  const ElementPointer witness1 = slot(kSlotWitness1), witness2 = slot(kSlotWitness2);
  Dimension d{dim, C_mgqry_getgt(dim), C_mgqry_getsgt(dim), C_utdim_gt5dimgt(dim), 0.0};
  C_meqry_getsdt(dim, 1, 0, &d.value);
  int result = kRefused;
  switch (mode) {
    case 1: result = toggle_witness(d, point); break;
    case 2: result = mark_witness(d, point, value); break;
    case 3: result = set_arrow(d, point, value); break;
    case 7: result = reverse_arrows(d); break;
    case 8: result = text_height(d, point); break;
    case 9:
    case 19: result = move_start(d, mode, point); break;
    case 10: result = centre_text(d, point, value); break;
    case 11:
    case 12: result = line_visibility(mode); break;
    default: break;
  }
  if (result == 0) {
    set_slot(kSlotWitness1, witness1);
    set_slot(kSlotWitness2, witness2);
  }
  st = result;
}
