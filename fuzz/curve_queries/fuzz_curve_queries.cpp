// Fuzz target of the curve and multi-line queries: each input becomes a
// curve element (type 15 of any subtype, its payload words as given), an
// offset curve on it, and a multi-line, stored in a fresh model; every
// query of the intersection library, the model interface and the segment
// and ellipse stand-ins then runs on them, with segment numbers from 0 to
// two past the count. None may crash, read outside the data or hang.
//
// Input: byte 0 the curve's subtype, byte 1 flags (bit 0: the offset
// curve's base word comes from the input instead of naming the curve),
// bytes 2-3 the curve's payload words (at most 334: 16 segments, the
// crossing of two curves costing the square of their segments), then those words,
// the offset curve's total offset (two words) and base word, then the
// multi-line's payload (the rest, at most 1,024 words).
//
// Workload: inputs of a few kilobytes; a few hundred queries per input.
#include <algorithm>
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

ElementPointer store(int type, int subtype, const std::vector<std::int32_t>& words) {
  const auto values = qz::corner::header_values(type, subtype, 1);
  ElementPointer e{0, 0};
  int options = 0, status = -1;
  C_mgcrt_stoelm_l(values.data(), static_cast<int>(words.size()), words.data(), &options, &e, &status);
  return status == 0 ? e : ElementPointer{0, 0};
}

void query_curve(const ElementPointer& c, const ElementPointer& other, const ElementPointer& line) {
  int n = 0, f = 0, l = 0, st = 0;
  double pf = 0, pl = 0;
  C_splin_spinfo(&c, &n, &f, &pf, &l, &pl, &st);
  const int top = std::clamp(n, 0, 64) + 2;
  for (int k = 0; k <= top; ++k) {
    double bay[16] = {}, p[2], d[2], p2[2], params[2];
    int pair[2];
    if (C_splin_getbay(&c, k, bay) != 0) continue;
    if (C_splin_blnbay(bay, bay) != 0) continue;
    C_splin_baypt(0.5, bay, d, p, &st);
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
  double s[2], e[2], sd[2], ed[2], at[2];
  C_mgqry_endpts(&c, s, e, sd, ed, &st);
  C_mgqry_ends(&c, s, e, &st);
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
    C_meqry_mlmkln(3, &ml, nullptr, &kk, line, &st);
    C_bnd_getlsgmt(0, &ml, k, line);
    C_meqry_mlsend(&ml, k, s, e, d, &st);
  }
  double s[2], e[2], sd[2], ed[2];
  C_mgqry_endpts(&ml, s, e, sd, ed, &st);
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
  const int n1 = std::min<int>(data[2] | (data[3] << 8), 334);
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
