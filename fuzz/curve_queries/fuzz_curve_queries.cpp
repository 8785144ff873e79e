// Fuzz target of the curve and multi-line queries: each input becomes a
// curve element (type 15 of any subtype, its payload words as given), an
// offset curve on it, and a multi-line, stored in a fresh model; every
// query of the intersection library, the model interface and the segment
// and ellipse stand-ins then runs on them, with segment numbers from 0 to
// two past the count. None may crash, read outside the data or hang; and
// each keeps its documented answers: a refused query leaves its outputs as
// they were (segment count and range, bay, power form, point of a bay, end
// points), a segment number outside 1 to the count and a parameter outside
// [0, 1] are refused, end directions found have unit length (curves and
// multi-line segments alike), and the end points without directions are
// those with them.
//
// Input: byte 0 the curve's subtype, byte 1 flags (bit 0: the offset
// curve's base word comes from the input instead of naming the curve),
// bytes 2-3 the curve's payload words (at most 334: 16 segments, the
// crossing of two curves costing the square of their segments; and at most
// the whole words the input holds after these four bytes), then those
// words, the offset curve's total offset (two words) and base word, then
// the multi-line's payload (the rest, at most 1,024 words).
//
// A curve's words all come from the input: were a count beyond the input
// made up with zero words, nearly every mutated input, however short, would
// make a curve of 16 segments, the dearest case of the crossings (a few
// dozen inputs a second); a long curve takes a long input instead, which
// the fuzzer's growing input length provides.
//
// Workload: inputs of a few kilobytes; a few hundred queries per input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "qzfk2.h"
#include "qzincl_corner.h"
#include "qzmlt.h"
#include "qzty2.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "support/qz_fixture.h"

namespace {

using qz::fuzz::finding;

// A value no query computes, to tell untouched outputs.
constexpr double kUntouched = -7.0e300;

template <std::size_t N>
void mark(double (&a)[N]) {
  for (double& v : a) v = kUntouched;
}
template <std::size_t N>
bool untouched(const double (&a)[N]) {
  for (double v : a)
    if (v != kUntouched) return false;
  return true;
}

bool unit(const double* d) {
  const double length = std::hypot(d[0], d[1]);
  return !std::isfinite(length) || std::fabs(length - 1.0) < 1e-6;
}

ElementPointer store(int type, int subtype, const std::vector<std::int32_t>& words) {
  const auto values = qz::corner::header_values(type, subtype, 1);
  ElementPointer e{0, 0};
  int options = 0, status = -1;
  C_mgcrt_stoelm_l(values.data(), static_cast<int>(words.size()), qz::fuzz::words_address(words), &options, &e, &status);
  return status == 0 ? e : ElementPointer{0, 0};
}

// End points with and without directions agree; directions are unit.
void check_ends(const ElementPointer& e) {
  double s[2], t[2], sd[2], ed[2], s2[2], t2[2];
  mark(s), mark(t), mark(sd), mark(ed), mark(s2), mark(t2);
  int st = -1, st2 = -1;
  C_mgqry_endpts(&e, s, t, sd, ed, &st);
  if (st != 0 && !(untouched(s) && untouched(t) && untouched(sd) && untouched(ed)))
    finding("refused end points were written");
  if (st == 0 && (!unit(sd) || !unit(ed))) finding("end directions of length %g and %g", std::hypot(sd[0], sd[1]), std::hypot(ed[0], ed[1]));
  C_mgqry_ends(&e, s2, t2, &st2);
  if (st2 != st) finding("end points found %d with directions, %d without", st, st2);
  if (st2 != 0 && !(untouched(s2) && untouched(t2))) finding("refused end points were written");
  if (st == 0 && st2 == 0 && std::memcmp(s, s2, sizeof s) != 0 && !(std::isnan(s[0]) || std::isnan(s[1])))
    finding("the start differs with and without directions");
  if (st == 0 && st2 == 0 && std::memcmp(t, t2, sizeof t) != 0 && !(std::isnan(t[0]) || std::isnan(t[1])))
    finding("the end differs with and without directions");
}

void query_curve(const ElementPointer& c, const ElementPointer& other, const ElementPointer& line) {
  int n = -5, f = -5, l = -5, st = 0;
  double pf = kUntouched, pl = kUntouched;
  C_splin_spinfo(&c, &n, &f, &pf, &l, &pl, &st);
  if (st != 0 && (n != -5 || f != -5 || l != -5 || pf != kUntouched || pl != kUntouched))
    finding("a refused segment count wrote its outputs");
  if (st != 0) n = 0;
  const int top = std::clamp(n, 0, 64) + 2;
  for (int k = 0; k <= top; ++k) {
    double bay[16], power[16], p[2], d[2], p2[2], params[2];
    int pair[2];
    mark(bay);
    const int got = C_splin_getbay(&c, k, bay);
    if (st == 0 && (k < 1 || k > n) && got != 1) finding("segment %d of %d given", k, n);
    if (got != 0 && !untouched(bay)) finding("a refused bay was written");
    if (got != 0) continue;
    mark(power);
    if (C_splin_blnbay(bay, power) != 0) {
      if (!untouched(power)) finding("a refused power form was written");
      continue;
    }
    for (const double t : {-0.25, 1.5}) {
      int outside = 0;
      mark(p);
      mark(d);
      C_splin_baypt(t, power, d, p, &outside);
      if (outside != 1 || !untouched(p) || !untouched(d)) finding("a point at t = %g given", t);
    }
    mark(p);
    mark(d);
    C_splin_baypt(0.5, power, d, p, &st);
    if (st != 0 && (!untouched(p) || !untouched(d))) finding("a refused point of a bay was written");
    std::copy_n(power, 16, bay);
    const double ln[5] = {0.6, 0.8, 1.0, 0, 1}, base[2] = {0.6, 0.8};
    C_intsc_lnxrp2(base, ln, bay, 0.0, 0.25, params, p, p2, pair, &st);
  }
  const double points[][2] = {{0, 0}, {1, 1}, {-3, 7}, {1e6, -1e6}};
  for (const auto& q : points) {
    double foot[2], tan[2], par = 0, r[2], angle = 0, place[2];
    int seg = 0;
    C_splin_ptxrp(q, &c, q, foot, tan, &seg, &par, &st);
    const double ln[5] = {0, 1, 0, 0, 1};
    C_splin_rpangl(ln, &c, q, r, &angle, place, &st);
    C_intsc_point(&line, &c, q, q, r, &st);
    C_intsc_insect(&c, q);
  }
  double data[8];
  C_intsc_point(&c, &other, points[1], points[2], data, &st);
  C_splin_cvrpel(&c, data, &st);
  C_splin_cvrpe2(&c, data, &st);
  C_fkan1_cvelel(&c, data, &st);
  double at[2];
  check_ends(c);
  C_splin_rpxrp(&c, &other, at, &st);
}

void query_multiline(const ElementPointer& ml) {
  const double points[][2] = {{0, 0}, {1, 1}, {-3, 7}};
  int st = 0, n = 0;
  double line[5];
  for (const auto& q : points) {
    double p[2] = {q[0], q[1]};
    int k = 0;
    C_meqry_mlmkln(1, &ml, p, &k, line, &st);
    C_meqry_mlmkln(2, &ml, p, &n, line, &st);
  }
  const int top = std::clamp(n, 0, 64) + 2;
  for (int k = -1; k <= top; ++k) {
    int kk = k;
    double s[2], e[2], d[2];
    C_meqry_mlmkln(3, &ml, s, &kk, line, &st);
    C_bnd_getlsgmt(0, &ml, k, line);
    C_meqry_mlsend(&ml, k, s, e, d, &st);
    if (st == 0 && !unit(d)) finding("segment %d of the multi-line has a direction of length %g", k, std::hypot(d[0], d[1]));
  }
  check_ends(ml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  qz::test::reset_process_state();
  UNITS.set_real(8, 0.001);
  const int model = C_mltmi_miopen(12, 16);
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  const int subtype = data[0] % 6;
  const int flags = data[1];
  const int n1 = std::min({data[2] | (data[3] << 8), 334, static_cast<int>((size - 4) / 4)});
  const std::uint8_t* p = data + 4;
  const std::uint8_t* end = data + size;
  std::vector<std::int32_t> cw(static_cast<std::size_t>(n1));
  for (auto& w : cw) w = qz::fuzz::read<std::int32_t>(p, end);
  const ElementPointer curve = store(15, subtype, cw);
  std::vector<std::int32_t> ow(11, 0);
  for (int i = 0; i < 8 && i < n1; ++i) ow[static_cast<std::size_t>(i)] = cw[static_cast<std::size_t>(i)];
  ow[8] = qz::fuzz::read<std::int32_t>(p, end);
  ow[9] = qz::fuzz::read<std::int32_t>(p, end);
  const std::int32_t base_word = qz::fuzz::read<std::int32_t>(p, end);
  ow[10] = (flags & 1) ? base_word : curve.index;
  const ElementPointer offset = store(15, 2, ow);
  std::vector<std::int32_t> mw;
  while (p < end && mw.size() < 1024) mw.push_back(qz::fuzz::read<std::int32_t>(p, end));
  const ElementPointer ml = store(21, 0, mw);
  const double lr[5] = {0, 1, 0, 0, 10};  // y = 0 from x = 0 to 10
  std::vector<std::int32_t> lw(10);
  std::memcpy(lw.data(), lr, sizeof lr);
  const ElementPointer line = store(2, 0, lw);

  query_curve(curve, offset, line);
  query_curve(offset, curve, ml);
  query_multiline(ml);
  const double from[5] = {0, 0, 1, 0, 1}, to[5] = {3, -2, 0.6, 0.8, 2};
  for (const ElementPointer* e : {&curve, &offset, &ml}) C_geom_telem(from, to, e);
  query_curve(curve, offset, ml);
  qz::test::reset_process_state();
  return 0;
}
