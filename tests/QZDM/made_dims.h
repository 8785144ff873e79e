// Fixture of the tests of defining data, leader change, move and re-fit:
// dimension sets put together member by member as the builders store them
// (line records through two points with start <= end, arcs counter-
// clockwise), with the members loaded into the DMSPC slots.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "dm_fixture.h"
#include "qzut1.h"
#include "qzut4.h"

namespace qz::test {

using Pt = std::array<double, 2>;
using Rec5 = std::array<double, 5>;

class MadeDims : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    DMDTA.word(qz::dm::dta::kDimensionType) = 2;
    DMDTA.word(qz::dm::dta::kTypeStyle) = 0;
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) qz::dm::set_slot(k, ElementPointer{model, 0});
  }

  // A line member of `kind` from p to q (the record of C_geom_ptlpt), with
  // line-end marks.
  ElementPointer seg(int kind, Pt p, Pt q, int mark1 = 0, int mark2 = 0) {
    Rec5 r{};
    int st = 1;
    C_geom_ptlpt(p.data(), q.data(), r.data(), &st);
    EXPECT_EQ(st, 0);
    const std::int32_t hv[QZ_HEADER_VALUES] = {2, kind, 1, 1, 0, 0, mark1, mark2};
    ElementPointer e{};
    C_mgcrt_stoelm(hv, 5, r.data(), qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    return e;
  }
  ElementPointer arc_member(int kind, Pt c, double r, double a0, double a1) {
    return member(3, kind, {c[0], c[1], r, a0, a1});
  }
  // A dimension text with height 3.5, character width 3.0 and spacing 0.5
  // (so that it has a measurable width).
  ElementPointer dim_text(Pt at, const char* s = "\xff" "30\xff") {
    const ElementPointer t = build->text(at[0], at[1], s, 3.5);
    TextParameters p = params(t);
    p.reals[0] = 3.5f;
    p.reals[1] = 3.0f;
    p.reals[2] = 0.5f;
    int st = 1;
    C_cptxt_modtxt(2, &t, nullptr, nullptr, &p, 0, nullptr, &st);
    EXPECT_EQ(st, 0);
    return t;
  }
  // The set with the special doubles and members, its slots loaded.
  ElementPointer made(int type, int subtype, std::vector<double> special, std::vector<ElementPointer> list) {
    const ElementPointer set = dim_set(type, subtype, std::move(special), std::move(list));
    C_fkdm2_dmprim(&set);
    return set;
  }
  // The horizontal dimension of 30 between (0, 0) and (30, 10) with its
  // dimension line on y = 20 and its text at (15, 20).
  ElementPointer horizontal(int type = 3015, int subtype = 1, Pt text_at = {15.0, 20.0}) {
    const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0}, 1, 1);
    const ElementPointer w1 = seg(2, {0.0, 0.0}, {0.0, 22.0}, 4);
    const ElementPointer w2 = seg(3, {30.0, 10.0}, {30.0, 22.0}, 4);
    Rec5 r = reals(line);
    return made(type, subtype, {30.0, 0.0, r[3], r[4]}, {line, w1, w2, dim_text(text_at)});
  }

  static Rec5 reals(const ElementPointer& e) {
    Rec5 r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  static std::pair<Pt, Pt> ends(const ElementPointer& e) {
    Pt a{}, b{};
    C_fkdm1_dmendp(&e, a.data(), b.data());
    return {a, b};
  }
  static Pt text_at(const ElementPointer& text) {
    double g[6] = {};
    int kind[2] = {0, 0};
    int st = 1;
    C_cptxt_brktxt(1, &text, kind, g, nullptr, nullptr, nullptr, &st);
    EXPECT_EQ(st, 0);
    return {g[0], g[1]};
  }
  static TextParameters params(const ElementPointer& text) {
    TextParameters p{};
    int kind[2] = {0, 0};
    int st = 1;
    C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &st);
    EXPECT_EQ(st, 0);
    return p;
  }
  static bool near(Pt a, Pt b, double tol = 1e-9) {
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
  }
};

}  // namespace qz::test
