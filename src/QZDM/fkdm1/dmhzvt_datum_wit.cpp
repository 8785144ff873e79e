// The shared dimension line of a stacked datum sequence: every dimension of
// the sequence lies on one line that starts at the datum, each taking the
// piece between its neighbours; the piece at the datum end carries the
// datum mark (line end 1 = 3). A new dimension either splits the piece it
// falls into (taking the part nearer the datum) or extends the line at
// either far end; the last addition can be taken back and kept again.
//
// The additions are tied to the dimension that made them: a take back or a
// keep for another dimension (another sequence's) changes nothing, a keep
// counts only after a take back, and a new sequence forgets the old split.
//
// Workload: one call per dimension of a sequence; mode 2 walks the list
// (tens of entries).
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

using Rec = std::array<double, 5>;
using Pt = std::array<double, 2>;

constexpr int kGrowBy = 100;
constexpr int kDatumMark = 3;
const ElementPointer kNone{0, 0};

// What the last addition did, for its take back.
enum class Added { none, split, split_mark, extension };

struct DatumList {
  ElementPointer* wit_ptr = nullptr;  // the dimension lines, in creation order (heap)
  int wit_num = 0;                    // entries in use
  int wit_max = 0;                    // capacity
  ElementPointer min_wit{}, max_wit{};
  int min_flag = 0;
  int old_min_flag = 0;
  ElementPointer old_min_wit{}, old_max_wit{};
  int new_min_flag = 0;
  ElementPointer new_min_wit{}, new_max_wit{};
  ElementPointer save_wit{};  // the split line; header index 0 none
  Rec save_lndata1{}, save_lndata2{};
  int save_endcn1 = 0, save_endcn2 = 0;
  // The pairing of the calls: the dimension of the last addition, whether
  // it is in the list (a take back may follow) or taken back (a keep may).
  ElementPointer owner{};
  bool in_list = false;
  bool taken_back = false;
  Added added = Added::none;
};
DatumList g;

bool same(const ElementPointer& a, const ElementPointer& b) { return a.model == b.model && a.index == b.index; }

void my_ends(const ElementPointer& e, Pt& a, Pt& b) { C_fkdm1_dmendp(&e, a.data(), b.data()); }

Rec my_record(const ElementPointer& e) {
  Rec r{};
  C_mgqry_retrve(&e, 5, 0, r.data());
  return r;
}

bool my_line(const Pt& p, const Pt& q, Rec& out) {
  int st = 1;
  C_geom_ptlpt(p.data(), q.data(), out.data(), &st);
  return st == 0;
}

void my_erase(const ElementPointer& e) {
  std::int32_t work = 0;
  SSR_ssr_ssr(5, 1, &e, &work);
}
void my_draw(const ElementPointer& e) {
  std::int32_t work = 0;
  SSR_ssr_ssr(5, 0, &e, &work);
}

// Room for one more entry (the list lives for the whole run). False when
// memory is short; the list is then as it was.
bool my_grow() {
  if (g.wit_num < g.wit_max) return true;
  const std::size_t bytes = static_cast<std::size_t>(g.wit_max + kGrowBy) * sizeof(ElementPointer);
  void* block = C_subcore_realloc(g.wit_ptr, bytes);
  if (block == nullptr) return false;
  g.wit_ptr = static_cast<ElementPointer*>(block);
  g.wit_max += kGrowBy;
  return true;
}

void my_append(const ElementPointer& e) { g.wit_ptr[g.wit_num++] = e; }

bool my_within(double f, double a, double b, double res) {
  return (a - res < f && f < b + res) || (b - res < f && f < a + res);
}

int my_take_back() {
  C_mgqry_update(0);
  return 1;
}

// Mode 2: the new dimension's line is split off a piece or extends the line.
int my_add(const ElementPointer& dim) {
  const ElementPointer line = slot(kSlotLine);
  Pt e1{}, e2{};
  my_ends(line, e1, e2);
  const double res = UNITS.real(8);
  g.save_wit = kNone;
  g.added = Added::none;
  // The far ends before this addition, kept for its take back at every
  // addition (a split too), so that a take back and a keep never bring
  // back the ends of an earlier addition.
  const int before_flag = g.min_flag;
  const ElementPointer before_min = g.min_wit, before_max = g.max_wit;

  bool split = false;
  for (int i = 0; i < g.wit_num && !split; ++i) {
    const ElementPointer piece = g.wit_ptr[i];
    Pt a{}, b{};
    my_ends(piece, a, b);
    Rec pr = my_record(piece);
    Pt f{};
    C_intsc_ptxln(e2.data(), pr.data(), f.data());
    if (!my_within(f[0], a[0], b[0], res) || !my_within(f[1], a[1], b[1], res)) continue;
    Rec mine{}, rest{};
    if (!my_line(a, f, mine) || !my_line(f, b, rest)) return my_take_back();
    C_mgrpl_replce(&line, 5, 0, mine.data());
    my_append(line);
    my_erase(piece);
    g.save_wit = piece;
    g.save_lndata1 = pr;
    C_mgrpl_replce(&piece, 5, 0, rest.data());
    g.save_lndata2 = rest;
    g.save_endcn1 = C_mgqry_gethend1(&piece);
    g.added = Added::split;
    if (g.save_endcn1 == kDatumMark) {
      C_mgrpl_chghend1(&piece, 0);
      C_mgrpl_chghend1(&line, kDatumMark);
      if (g.min_flag == 0) {
        g.min_wit = line;
        g.added = Added::split_mark;
      }
    }
    g.save_endcn2 = C_mgqry_gethend1(&piece);
    my_draw(piece);
    split = true;
  }

  if (!split) {
    Pt a{}, b{}, ignored{};
    if (g.min_flag == 0) {
      my_ends(g.max_wit, a, b);
    } else {
      my_ends(g.min_wit, ignored, a);
      my_ends(g.max_wit, ignored, b);
    }
    int k = 0;
    C_geom_nearpt(a.data(), b.data(), e2.data(), &k);
    Pt f{};
    Rec added{};
    if (k == 1) {
      if (g.min_flag == 0) my_ends(g.min_wit, a, ignored);
      const Rec r = my_record(g.min_wit);
      C_intsc_ptxln(e2.data(), r.data(), f.data());
      if (!my_line(a, f, added)) return my_take_back();
    } else {
      const Rec r = my_record(g.max_wit);
      C_intsc_ptxln(e2.data(), r.data(), f.data());
      if (!my_line(b, f, added)) return my_take_back();
    }
    C_mgrpl_replce(&line, 5, 0, added.data());
    my_append(line);
    if (k == 1) {
      g.min_flag = 1;
      g.min_wit = line;
    } else {
      g.max_wit = line;
    }
    g.added = Added::extension;
  }
  g.old_min_flag = before_flag;
  g.old_min_wit = before_min;
  g.old_max_wit = before_max;
  // The far ends after it, for a keep after its take back.
  g.new_min_flag = g.min_flag;
  g.new_min_wit = g.min_wit;
  g.new_max_wit = g.max_wit;

  Pt p{}, q{};
  my_ends(line, p, q);
  double previous[2] = {0.0, 0.0};
  int st = 0;
  C_fkdm2_movdim(1, &dim, q.data(), previous, &st);
  g.owner = dim;
  g.in_list = true;
  g.taken_back = false;
  return 0;
}

// Puts the split line into the state of one side of the split.
void my_restore_split(const Rec& rec, int mark) {
  if (g.save_wit.index == 0 || !live(g.save_wit)) return;
  my_erase(g.save_wit);
  C_mgrpl_chghend1(&g.save_wit, mark);
  C_mgrpl_replce(&g.save_wit, 5, 0, rec.data());
  my_draw(g.save_wit);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmhzvt_datum_wit(int mode, ElementPointer* dim) {
  switch (mode) {
    case 1: {
      if (!my_grow()) return 1;
      const ElementPointer line = slot(kSlotLine);
      g.wit_num = 0;
      my_append(line);
      g.min_flag = g.old_min_flag = g.new_min_flag = 0;
      g.min_wit = g.max_wit = g.new_min_wit = g.new_max_wit = line;
      g.save_wit = g.old_min_wit = g.old_max_wit = kNone;
      g.added = Added::none;
      g.owner = dim != nullptr ? *dim : kNone;
      g.in_list = true;
      g.taken_back = false;
      return 0;
    }
    case 2:
      if (dim == nullptr || g.wit_num < 1) return 1;
      if (!my_grow()) return 1;
      return my_add(*dim);
    case 3:
      if (dim == nullptr || !g.in_list || !same(*dim, g.owner) || g.wit_num < 1) return 0;
      --g.wit_num;
      if (g.added == Added::split || g.added == Added::split_mark) my_restore_split(g.save_lndata1, g.save_endcn1);
      g.min_flag = g.old_min_flag;
      g.min_wit = g.old_min_wit;
      g.max_wit = g.old_max_wit;
      g.in_list = false;
      g.taken_back = true;
      return 0;
    case 4:
      if (dim == nullptr || !g.taken_back || !same(*dim, g.owner) || g.wit_num >= g.wit_max) return 0;
      ++g.wit_num;
      if (g.added == Added::split || g.added == Added::split_mark) my_restore_split(g.save_lndata2, g.save_endcn2);
      g.min_flag = g.new_min_flag;
      g.min_wit = g.new_min_wit;
      g.max_wit = g.new_max_wit;
      g.in_list = true;
      g.taken_back = false;
      return 0;
    default:
      return 0;
  }
}
