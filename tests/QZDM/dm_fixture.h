// Fixture of the dimensioning tests: a built drawing (model-header element
// and an active view) with the host's settings filled and the settings
// initialised as the host does (C_utdim_dminit(1, 0)), and helpers that make
// dimension sets and read their members.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/dm_host_settings.h"
#include "support/qz_model.h"

namespace qz::test {

inline constexpr double kPi = std::numbers::pi;
// The eleven doubles that define one dimension for the builders
// (C_fkdm2_makdim): 0-1 the text location, 2 the value, 3-10 the points and
// pairs the subtype reads.
using Def = std::array<double, 11>;

class DimModel : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    fill_dim_host_settings();
    C_utdim_dminit(1, 0);
  }

  // A dimension set (3015) measuring `value` with its sub-data element and
  // one line member.
  ElementPointer dimension(double value) {
    const ElementPointer l = build->line(0.0, 0.0, 10.0, 0.0);
    return build->dimension({value, 0.0}, {l});
  }
  // The members of a set, in order.
  static std::vector<ElementPointer> members(const ElementPointer& set) {
    int type = 0, count = 0, parents = 0, attributes = 0;
    C_meqry_qryset(&set, &type, &count, &parents, &attributes);
    std::vector<ElementPointer> out(static_cast<std::size_t>(count));
    if (count > 0) C_meqry_getmem(&set, count, 0, out.data());
    return out;
  }
  // True when the element is a member of the set.
  static bool has_member(const ElementPointer& set, const ElementPointer& e) {
    for (const ElementPointer& m : members(set)) {
      if (m.model == e.model && m.index == e.index) return true;
    }
    return false;
  }
  // Runs the edit menu of one dimension in `mode` on the set (which the
  // edit may replace); its event.
  static int edit(int mode, ElementPointer& set, qz::dlm::Script script, DialogueRun* out = nullptr,
                  const DialogueOptions& options = {}) {
    int event = -1;
    DialogueRun run = run_dialogue([&] {
      C_fkdm1_dmedit(mode, &set, &event);
      return 1;
    }, std::move(script), options);
    if (out != nullptr) *out = std::move(run);
    return event;
  }
  // A member element of `type` (2 line, 3 arc, 15 curve, ...) whose subtype
  // is its kind in the dimension, with the given reals.
  ElementPointer member(int type, int kind, std::vector<double> reals) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {type, kind, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm(hv, static_cast<int>(reals.size()), reals.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0) << "store of a type-" << type << " member";
    return e;
  }
  // A line member from (x1, y1) to (x2, y2), stored as the model builder
  // stores lines.
  ElementPointer line_member(int kind, double x1, double y1, double x2, double y2) {
    const std::array<double, 5> r = qz::host::line_record(x1, y1, x2, y2);
    return member(2, kind, std::vector<double>(r.begin(), r.end()));
  }
  // A dimension set of `type` and `subtype` whose first member is its
  // special-data element (3009) holding `special`, then the members.
  ElementPointer dim_set(int type, int subtype, std::vector<double> special, std::vector<ElementPointer> list) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {3009, 0, 1};
    ElementPointer sub{};
    int status = -1;
    C_mgcrt_stoelm(hv, static_cast<int>(special.size()), special.data(), qz::vmi::Word{}, &sub, &status);
    EXPECT_EQ(status, 0);
    list.insert(list.begin(), sub);
    return build->set(type, subtype, std::span<const ElementPointer>(list.data(), list.size()));
  }
  // A text element of the code set `subtype` holding exactly `s` (padded
  // with its code set's blank, as the text services store texts).
  static ElementPointer text_element(const std::string& s, int subtype = 3) {
    const int saved = KANJI.word(8);
    KANJI.word(8) = subtype;
    TextParameters p{};
    p.reals[0] = 3.5f;
    const double at[2] = {0.0, 0.0};
    ElementPointer t{};
    int status = 1;
    C_merpl_puttxt(1, at, &p, static_cast<int>(s.size()), s.data(), &t, &status);
    KANJI.word(8) = saved;
    EXPECT_EQ(status, 0);
    return t;
  }
  // The defining data of a made dimension (its members loaded first).
  static std::vector<double> definition(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    int type = 0, subtype = 0;
    std::vector<double> d(11, 0.0);
    C_fkdm1_brkdim(&set, &type, &subtype, d.data());
    return d;
  }
  static double special(const ElementPointer& set, int i) {
    double v = 0.0;
    C_meqry_getsdt(&set, 1, i, &v);
    return v;
  }
  static bool shown(const ElementPointer& e) { return C_mgqry_getshob(&e) == 1; }
  // True when the set and every member are shown (or all are not).
  static bool all_shown(const ElementPointer& set, bool on) {
    if (shown(set) != on) return false;
    for (const ElementPointer& m : members(set)) {
      if (shown(m) != on) return false;
    }
    return true;
  }
};

}  // namespace qz::test
