// Fixture of the tests of the changes to an existing dimension: straight
// dimensions along y = 20 from x = 0 to 30 (line records with normal
// (0, 1) and parameter x, the start parameter below the end one, as the
// builders store them), witness lines from y = 0 up past the dimension line, a text
// of height 2, character width 1.5 and spacing 0.5 on the line, made as
// sets with their special-data element and loaded into the DMSPC slots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QZDM/dm_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qztin.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {

inline const std::string kFrame = "\xff";
// The two-byte cell form (0, c) of a single-byte text.
inline std::string cells(const std::string& s) {
  std::string out;
  for (char c : s) out += std::string(1, '\0') + c;
  return out;
}

class DimChange : public DimModel {
 protected:
  // Makes the text entry rewrite the string of the dimension's text member
  // with each text it gives back (the text command's key-ins).
  static void use_text_member_writer() {
    qz::tin::set_text_writer([](const ElementPointer& dim, std::string_view s) {
      ElementPointer line{0, 0}, text{0, 0}, leader{0, 0};
      C_fkdm2_dmprix(&dim, &line, &text, &leader);
      std::string keyed(s);
      int status = 1;
      C_cptxt_modtxt(3, &text, nullptr, nullptr, nullptr, static_cast<int>(keyed.size()), keyed.data(), &status);
    });
  }
  // A dimension made by the construction engine (mode 1) in the current
  // dimension type from its definition (padded to 11 values); its members
  // loaded.
  ElementPointer made(int subtype, std::vector<double> def) {
    def.resize(11, 0.0);
    ElementPointer set{model, 0};
    int status = -1;
    C_fkdm2_makdim(1, 0, subtype, def.data(), &set, &status);
    EXPECT_EQ(status, 0) << "subtype " << subtype;
    C_fkdm2_dmprim(&set);
    return set;
  }
  // A line member of `kind` with the given marks and line style.
  ElementPointer line(int kind, double x1, double y1, double x2, double y2, int mark1 = 0, int mark2 = 0,
                      int style = 1) {
    const std::array<double, 5> r = qz::host::line_record(x1, y1, x2, y2);
    const ElementPointer e = member(2, kind, std::vector<double>(r.begin(), r.end()));
    std::int32_t hv[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&e, hv, &n);
    hv[3] = style;
    hv[6] = mark1;
    hv[7] = mark2;
    C_mgrpl_replch(&e, hv);
    return e;
  }
  ElementPointer arc(int kind, double cx, double cy, double r, double a1, double a2, int mark1 = 0, int mark2 = 0) {
    const ElementPointer e = member(3, kind, {cx, cy, r, a1, a2});
    marks(e, mark1, mark2);
    return e;
  }
  static void marks(const ElementPointer& e, int mark1, int mark2) {
    std::int32_t hv[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&e, hv, &n);
    hv[6] = mark1;
    hv[7] = mark2;
    C_mgrpl_replch(&e, hv);
  }
  // A text at (x, y) holding exactly s, of the code set `code_set`.
  ElementPointer text(const std::string& s, double x = 15.0, double y = 20.0, int code_set = 3,
                      float height = 2.0f) {
    const int saved = KANJI.word(8);
    KANJI.word(8) = code_set;
    TextParameters p{};
    p.reals[0] = height;
    p.reals[1] = 1.5f;
    p.reals[2] = 0.5f;
    p.ints[5] = 2;
    const double at[2] = {x, y};
    ElementPointer t{model, 0};
    int status = 1;
    C_merpl_puttxt(1, at, &p, static_cast<int>(s.size()), s.data(), &t, &status);
    KANJI.word(8) = saved;
    EXPECT_EQ(status, 0);
    return t;
  }
  // A dimension set whose members are loaded into the slots.
  ElementPointer loaded(int type, int subtype, std::vector<double> special, std::vector<ElementPointer> list) {
    const ElementPointer set = dim_set(type, subtype, std::move(special), std::move(list));
    C_fkdm2_dmprim(&set);
    return set;
  }
  // The horizontal dimension of the fixture: dimension line (with the
  // given marks), both witness lines and the text.
  struct Straight {
    ElementPointer set, line, w1, w2, text;
  };
  Straight straight(double value, const std::string& s, int type = 3015, int subtype = 1, int mark1 = 1,
                    int mark2 = 1) {
    Straight d;
    d.line = line(1, 0.0, 20.0, 30.0, 20.0, mark1, mark2);
    d.w1 = line(2, 0.0, 0.0, 0.0, 21.0);
    d.w2 = line(3, 30.0, 0.0, 30.0, 21.0);
    d.text = text(s);
    d.set = loaded(type, subtype, {value, 0.0, 0.0, 30.0}, {d.line, d.w1, d.w2, d.text});
    return d;
  }

  static std::array<double, 5> reals(const ElementPointer& e) {
    std::array<double, 5> r{};
    C_mgqry_retrve(&e, 5, 0, r.data());
    return r;
  }
  static std::array<int, 2> end_marks(const ElementPointer& e) {
    std::int32_t hv[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&e, hv, &n);
    return {hv[6], hv[7]};
  }
  static int line_style(const ElementPointer& e) {
    std::int32_t hv[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&e, hv, &n);
    return hv[3];
  }
  static std::string stored(const ElementPointer& t) {
    char buf[520] = {};
    int kind[2], length = 0, status = 1;
    C_cptxt_brktxt(3, &t, kind, nullptr, nullptr, &length, buf, &status);
    return std::string(buf, static_cast<std::size_t>(std::max(length, 0)));
  }
  static TextParameters parameters(const ElementPointer& t) {
    TextParameters p{};
    int kind[2], status = 1;
    C_cptxt_brktxt(2, &t, kind, nullptr, &p, nullptr, nullptr, &status);
    return p;
  }
  static std::array<double, 2> position(const ElementPointer& t) {
    std::array<double, 2> at{};
    int kind[2], status = 1;
    C_cptxt_brktxt(1, &t, kind, at.data(), nullptr, nullptr, nullptr, &status);
    return at;
  }
  static double half_width(const ElementPointer& t) {
    double h = 0.0;
    C_fkdm2_dmtlen(&t, &h);
    return h;
  }
  // The number of live elements of a model.
  static int count_elements(int m) {
    RawModel raw{m};
    int n = 0;
    for (std::int32_t e = 1; e < raw.header_end(); e += 12) n += raw.live(e) ? 1 : 0;
    return n;
  }
  // The special-data element of a set (its first member).
  static ElementPointer sub_data(const ElementPointer& set) { return members(set).front(); }
};

}  // namespace qz::test
