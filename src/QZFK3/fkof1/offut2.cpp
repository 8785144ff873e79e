// Offset sequences: a chain of lines and arcs offset as one connected
// sequence. Every element is offset by the same distance on the same side
// of the chain; consecutive copies are cut or extended to their crossing so
// that they meet where the chain elements met, and a closed chain is closed
// again. Where two elements neither touch nor can meet, the sequence splits
// into groups joined separately.
//
// The coincidence tolerance of a call starts at the resolution and grows
// with the magnitudes met (C_toler, C_connect of this file; the chain
// builder has twins with another base and limit).
//
// Workload: one call per offset of a chain of at most 100 elements; each
// element costs a few queries, one store and one normalisation.
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::fk3 {

void C_toler(double x, double* tolerance) {
  double t = qz::geom::resolution();
  double limit = kSequenceFirstLimit;
  for (int k = 0; k < kSequenceSteps && std::fabs(x) > limit; ++k) {
    t *= kSequenceStepFactor;
    limit *= kSequenceStepFactor;
  }
  if (tolerance != nullptr) *tolerance = t;
}

}  // namespace qz::fk3

namespace {

namespace fk3 = qz::fk3;
using Record = std::array<double, 5>;

// Statuses of the builder and of its helpers.
constexpr int kFull = 3;
constexpr int kIncomplete = 10;
constexpr int kNotYetStored = 5550;
constexpr int kOtherFailure = 2;
constexpr int kStoreFull = QZ_STORE_FULL;
// The mode of every group after the first.
constexpr int kLaterGroups = 4;

// The coincidence tolerance of the current call: only grows.
double g_toler = 0.0;

void raise_toler(double t) {
  if (t > g_toler) g_toler = t;
}
void raise_by_radius(double radius) {
  double t = 0.0;
  fk3::C_toler(radius, &t);
  raise_toler(t);
}

// True when the points coincide within the tolerance, raised first by the
// magnitude of their coordinates.
bool C_connect(const double* p, const double* q) {
  const double m = std::fmax(std::fmax(std::fabs(p[0]), std::fabs(p[1])), std::fmax(std::fabs(q[0]), std::fabs(q[1])));
  double t = 0.0;
  fk3::C_toler(m, &t);
  raise_toler(t);
  return std::fabs(p[0] - q[0]) < g_toler && std::fabs(p[1] - q[1]) < g_toler;
}

double distance_between(const double* p, const double* q) { return C_geom_v2dist(p, q); }

// One chain element on its way to its copy.
struct Piece {
  int index = 0;            // place in the chain list
  ElementPointer source{};  // the chain element
  int type = 0;             // 2 line, 3 arc
  Record original{};        // its record
  Record rec{};             // the copy's record
  double s[2] = {0, 0};     // its start and end point
  double e[2] = {0, 0};
  bool joint_at_end = true;  // the next joint is at e (else at s)
  int joint_index = 3;       // the real of rec written at the joint before it
};

bool read_piece(const ElementPointer* list, int k, Piece& p) {
  p.index = k;
  p.source = list[k];
  int subtype = 0, shown = 0, length = 0;
  if (C_mgqry_gethdr(&p.source, &p.type, &subtype, &shown, &length) != 0) return false;
  if (p.type != kLine && p.type != kArc) return false;
  if (C_mgqry_retrve(&p.source, 5, 0, p.original.data()) != 0) return false;
  int st = 0;
  C_mgqry_endpts(&p.source, p.s, p.e, qz::vmi::Direction{}, qz::vmi::Direction{}, &st);
  if (st != 0) return false;
  p.rec = p.original;
  if (p.type == kArc) raise_by_radius(p.original[2]);
  return true;
}

// The end of the record at the point: a line's parameter (the record
// turned round when its start passes its end), an arc's angle (the start
// taken a turn back when it passes the end).
void write_end(Piece& p, int real, const double* point) {
  Record& r = p.rec;
  if (p.type == kLine) {
    r[static_cast<std::size_t>(real)] = point[0] * r[1] - point[1] * r[0];
  } else {
    r[static_cast<std::size_t>(real)] = C_func1_atanx(point[1] - r[1], point[0] - r[0]);
  }
  if (r[3] > r[4]) {
    if (p.type == kLine) {
      for (double& v : r) v = -v;
    } else {
      r[3] -= qz::geom::kTwoPi;
    }
  }
}

// The same normalisation of a record before it is stored.
void normalise(Piece& p) {
  Record& r = p.rec;
  if (r[3] <= r[4]) return;
  if (p.type == kLine) {
    for (double& v : r) v = -v;
  } else {
    r[3] -= qz::geom::kTwoPi;
  }
}

// The crossing of two copies at a joint whose chain point is `reference`.
bool joint_point(const Piece& a, const Piece& b, const double* reference, double* out) {
  int st = 0;
  if (a.type == kLine && b.type == kLine) {
    C_intsc_lnxln(a.rec.data(), b.rec.data(), out, &st);
    if (st != 0) {
      out[0] = reference[0];
      out[1] = reference[1];
    }
    return true;
  }
  if (a.type != b.type) {
    const Piece& line = a.type == kLine ? a : b;
    const Piece& arc = a.type == kLine ? b : a;
    double p1[2], p2[2];
    C_intsc_lnxcr2(line.rec.data(), arc.rec.data(), p1, p2, &st);
    if (st != 0) return false;
    double ref[2] = {reference[0], reference[1]};
    if (std::fabs(distance_between(p1, ref) - distance_between(p2, ref)) <= g_toler)
      C_intsc_ptxpt(line.s, line.e, ref);
    C_intsc_lnxcr(line.rec.data(), arc.rec.data(), ref, out, &st);
    return st == 0;
  }
  if (C_connect(a.rec.data(), b.rec.data()) && std::fabs(a.rec[2] - b.rec[2]) <= g_toler) {
    out[0] = reference[0];
    out[1] = reference[1];
    return true;
  }
  C_intsc_crxcr(a.rec.data(), b.rec.data(), reference, out, &st);
  return st == 0;
}

// Whether the copy of the current element and the next element can meet:
// 0 yes; otherwise 1 when the current one came from a joint, else 2.
int C_ofckem(const Piece& current, const Piece& next, int previous, const double* reference) {
  bool meet = true;
  int st = 0;
  double point[2];
  if (current.type == kLine && next.type == kLine) {
    double angle = 0.0;
    C_intsc_lnsang(current.rec.data(), next.rec.data(), &angle);
    meet = std::fabs(angle) >= fk3::kJoinAngle;
  } else if (current.type != next.type) {
    const Piece& line = current.type == kLine ? current : next;
    const Piece& arc = current.type == kLine ? next : current;
    C_intsc_lnxcr(line.rec.data(), arc.rec.data(), reference, point, &st);
    meet = st != 1;
  } else {
    C_intsc_crxcr(current.rec.data(), next.rec.data(), reference, point, &st);
    meet = st != 1;
  }
  if (meet) return 0;
  return previous == kNotYetStored ? 1 : 2;
}

// Stores the copy of a piece with the attributes the offset service gives.
// Result: 0 stored (made), 100 the store failed for lack of room, 1 another
// store failure, 2 the attribute step failed (*raw its call's status), or
// 20 the stored copy would not normalise (*degenerate for a line, which is
// then erased again).
constexpr int kStoreOther = 1;
constexpr int kAttributes = 2;
constexpr int kUnfixed = 20;
int store_piece(Piece& p, ElementPointer& made, int& raw, bool& degenerate) {
  degenerate = false;
  raw = 0;
  const qz::corner::HeaderValues v = qz::corner::header_values(p.type, 0, 1);
  const bool opened = fk3::bracket_wanted();
  if (opened) C_mgoper_modset(1, fk3::kStoreModeBracket);
  int st = 0;
  C_mgcrt_stoelm(v.data(), 5, p.rec.data(), qz::vmi::Word{}, &made, &st);
  if (st != 0) {
    if (opened) C_mgoper_modset(2, fk3::kStoreModeBracket);
    return st == kStoreFull ? kStoreFull : kStoreOther;
  }
  if (fk3::attribute_step(&p.source, &made, 0, opened, &raw) != 0) return kAttributes;
  C_mgrpl_fixelm(&made, &st);
  if (st != 0) {
    if (p.type == kLine) {
      int erased = 0;
      C_mgers_erasee(&made, &erased);
      degenerate = true;
    }
    return kUnfixed;
  }
  return 0;
}

// Erases the copies made, in chain order, up to the first entry that names
// no element.
void erase_results(const ElementPointer* results, int count) {
  for (int k = 0; k < count; ++k) {
    int st = 0;
    C_mgqry_ptrchk(&results[k], &st);
    if (st != 0 || results[k].index == 0) break;
    C_mgrpl_sho(3, &results[k]);
  }
}

// The group state shared by the steps of one group.
struct Group {
  Piece first;              // the group's first chain element (its chain ends)
  ElementPointer first_result{};  // its copy
  double start[2] = {0, 0};  // the group start point
};

// Stores the next element of a group, closing a closed chain first.
// Status 0 stored (made), 5550 not stored, 10 a degenerate line was erased,
// 2 another failure, 100 the store failed for lack of room.
int C_ofcked(Piece& next, const Group& group, bool last, ElementPointer& made) {
  Piece first = group.first;
  bool closed = false;
  double point[2];
  if (C_mgqry_retrve(&group.first_result, 5, 0, first.rec.data()) == 0) {
    const double* free_end = next.joint_index == 3 ? next.e : next.s;
    closed = C_connect(free_end, group.start) && joint_point(first, next, group.start, point);
  }
  if (closed) {
    const int first_real = C_connect(first.s, group.start) ? 3 : C_connect(first.e, group.start) ? 4 : 0;
    const int next_real = C_connect(next.s, group.start) ? 3 : C_connect(next.e, group.start) ? 4 : 0;
    closed = first_real != 0 && next_real != 0;
    if (closed) {
      write_end(first, first_real, point);
      C_mgrpl_replce(&group.first_result, 5, 0, first.rec.data());
      int st = 0;
      C_mgrpl_fixelm(&group.first_result, &st);
      if (st != 0) {
        if (first.type != kLine) return kOtherFailure;
        int erased = 0;
        C_mgers_erasee(&group.first_result, &erased);
        return kIncomplete;
      }
      write_end(next, next_real, point);
    }
  }
  if (!closed && !last) return kNotYetStored;
  normalise(next);
  int raw = 0;
  bool degenerate = false;
  const int s = store_piece(next, made, raw, degenerate);
  if (s == kStoreFull) return kStoreFull;
  if (degenerate) return kIncomplete;
  return s == 0 ? kDone : kOtherFailure;
}

class Sequence {
 public:
  Sequence(int mode, const ElementPointer* list, double* points, int count, double* distance, ElementPointer* results)
      : mode_(mode), list_(list), points_(points), count_(count), distance_(distance), results_(results),
        D_(*distance), sided_(OFCM2.word(qz::corner::of2::kBothSides) == 1) {}

  int run() {
    if (count_ == 1) return single(mode_, 0, distance_);
    int i = 0;
    while (i < count_) {
      if (i == count_ - 1) {
        double d = sided_ ? std::fabs(D_) : D_;
        return single(6, i, &d);
      }
      int next_group = 0;
      const int s = group(i, next_group);
      if (s != kDone || next_group >= count_) return s;
      mode_ = kLaterGroups;
      i = next_group;
    }
    return kDone;
  }

 private:
  // A lone element offset by the service.
  int single(int mode, int k, double* d) {
    ElementPointer made{};
    int st = 0;
    C_fkof1_offutl(mode, &list_[k], points_, d, &made, &st);
    if (st == kFull) return kFull;
    if (st != 0) return kIncomplete;
    results_[k] = made;
    return kDone;
  }

  // Stores the current copy as its element's result. kDone, kFull, or
  // kIncomplete (after a degenerate line every result is erased).
  int store_current(Piece& cur) {
    ElementPointer made{};
    int raw = 0;
    bool degenerate = false;
    const int s = store_piece(cur, made, raw, degenerate);
    if (s == kStoreFull || (s == kAttributes && raw == kStoreFull)) return kFull;
    if (degenerate) erase_results(results_, count_);
    if (s != 0) return kIncomplete;
    results_[cur.index] = made;
    return kDone;
  }

  // The signed distance of the group's first element (steps 4 and 5).
  bool first_distance(const Piece& cur, double& d) {
    const double* p = points_;
    if (mode_ == 1) {
      double foot[2];
      if (cur.type == kLine) {
        C_intsc_ptxln(p, cur.original.data(), foot);
      } else {
        int st = 0;
        C_intsc_ptxcr(p, cur.original.data(), p, foot, &st);
        if (st != 0) return false;
      }
      D_ = distance_between(p, foot);
      *distance_ = D_;
    }
    d = D_;
    if (!sided_) return true;
    const double v = cur.type == kLine ? cur.original[0] * p[0] + cur.original[1] * p[1]
                                       : distance_between(p, cur.original.data());
    const bool negative = cur.original[2] > v;
    if (mode_ == 0) {
      d = negative ? -D_ : D_;
      *distance_ = d;
    } else if (mode_ == 1 || mode_ == kLaterGroups) {
      d = negative ? -std::fabs(D_) : std::fabs(D_);
      if (mode_ == 1) *distance_ = d;
    }
    return true;
  }

  int group(int i, int& next_group) {
    Piece cur, nx;
    if (!read_piece(list_, i, cur) || !read_piece(list_, i + 1, nx)) return kIncomplete;
    const int k1 = C_geom_nearpt(cur.s, cur.e, nx.s, nullptr);
    const int k2 = C_geom_nearpt(cur.s, cur.e, nx.e, nullptr);
    if (k1 == 1 && k2 == 1) {
      cur.joint_at_end = false;
    } else if (k1 == 2 && k2 == 2) {
      cur.joint_at_end = true;
    } else {
      const double first = k1 == 1 ? distance_between(cur.s, nx.s) : distance_between(cur.s, nx.e);
      const double second = k1 == 1 ? distance_between(cur.e, nx.e) : distance_between(cur.e, nx.s);
      cur.joint_at_end = !(second > first);
    }
    double reference[2];
    const double* ref_end = cur.joint_at_end ? cur.s : cur.e;
    reference[0] = ref_end[0];
    reference[1] = ref_end[1];
    Group g;
    g.first = cur;
    g.start[0] = reference[0];
    g.start[1] = reference[1];

    double d = 0.0;
    if (!first_distance(cur, d)) return kIncomplete;
    cur.rec[2] += d;
    if (cur.type == kArc && !(cur.rec[2] > 0.0)) return kIncomplete;

    int previous = 0;
    for (int j = i + 1; j < count_; ++j) {
      if (!read_piece(list_, j, nx)) return kIncomplete;
      const double* joint_end = cur.joint_at_end ? cur.e : cur.s;
      int code = 0;
      if (cur.joint_at_end) {
        code = C_connect(cur.e, nx.s) ? 2 : C_connect(cur.e, nx.e) ? -1 : 0;
      } else {
        code = C_connect(cur.s, nx.e) ? 1 : C_connect(cur.s, nx.s) ? -2 : 0;
      }
      if (code == 0) {
        const int meet = C_ofckem(cur, nx, previous, reference);
        if (meet == 1) {
          next_group = j;
          return store_current(cur);
        }
        if (meet == 2) {
          next_group = j;
          double alone = sided_ ? std::fabs(D_) : D_;
          return single(6, cur.index, &alone);
        }
        const int k = C_geom_nearpt(nx.s, nx.e, joint_end, nullptr);
        if (cur.joint_at_end) {
          code = k == 1 ? 3 : -4;
        } else {
          code = k == 1 ? -3 : 4;
        }
        const double* near = k == 1 ? nx.s : nx.e;
        reference[0] = near[0];
        reference[1] = near[1];
        nx.joint_at_end = k == 1;
      }
      int sign_code = code;
      if (cur.type == kArc && nx.type == kArc && (code == -3 || code == -4)) {
        const bool in_current = distance_between(points_, cur.original.data()) < cur.original[2];
        const bool in_next = distance_between(points_, nx.original.data()) < nx.original[2];
        if (in_current == in_next) sign_code = -code;
      }
      if ((sign_code < 0 && cur.type == nx.type) || (sign_code > 0 && cur.type != nx.type)) d = -d;
      nx.rec[2] += d;
      if (nx.type == kArc && !(nx.rec[2] > 0.0)) return kIncomplete;

      if (std::abs(code) >= 3) {
        nx.joint_index = std::abs(code);
      } else {
        const double* chain_point = (code == 1 || code == -1) ? nx.e : nx.s;
        reference[0] = chain_point[0];
        reference[1] = chain_point[1];
        nx.joint_at_end = code == 2 || code == -2;
        double point[2];
        if (!joint_point(cur, nx, reference, point)) return kIncomplete;
        const int cur_real = (code == 1 || code == -2) ? 3 : 4;
        const int next_real = (code == 2 || code == -2) ? 3 : 4;
        write_end(cur, cur_real, point);
        write_end(nx, next_real, point);
        nx.joint_index = next_real;
      }
      if (const int s = store_current(cur); s != kDone) return s;
      if (j == i + 1) g.first_result = results_[cur.index];

      ElementPointer made{};
      const int s = C_ofcked(nx, g, false, made);
      if (s == kDone) {
        results_[nx.index] = made;
        next_group = j + 1;
        return kDone;
      }
      if (s == kNotYetStored) {
        cur = nx;
        previous = kNotYetStored;
        continue;
      }
      if (s == kIncomplete) erase_results(results_, count_);
      return s == kStoreFull ? kFull : kIncomplete;
    }
    // The last chain element is the current one.
    ElementPointer made{};
    const int s = C_ofcked(cur, g, true, made);
    if (s == kStoreFull) return kFull;
    if (s == kIncomplete) erase_results(results_, count_);
    if (s != kDone) return kIncomplete;
    results_[cur.index] = made;
    next_group = count_;
    return kDone;
  }

  int mode_;
  const ElementPointer* list_;
  double* points_;
  int count_;
  double* distance_;
  ElementPointer* results_;
  double D_;     // the caller's distance (mode 1: the distance found)
  bool sided_;   // the side rule applies (no both-sides offset)
};

}  // namespace

extern "C" void C_fkof1_offut2(int mode, const ElementPointer* list, double* points, int count, double* distance,
                               ElementPointer* results, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (list == nullptr || points == nullptr || distance == nullptr || results == nullptr || count < 1) {
    st = kIncomplete;
    return;
  }
  g_toler = qz::geom::resolution();
  for (int k = 0; k < count; ++k) results[k] = {list[k].model, 0};
  st = Sequence(mode, list, points, count, distance, results).run();
}
