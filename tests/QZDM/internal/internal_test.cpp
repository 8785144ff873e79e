// Tests of what the dimensioning library keeps hidden: the witness-line
// alignment with a picked line (the line takes the reference's normal and
// distance exactly when the two are parallel, also when a rounding error
// gives the new normal a tiny component of the other sign) and the frame
// the builders run in (set type, store step, clean-up of a failed creation
// with and without a rubber band, message 99, mode 9). The alignment
// reference is process state that only the library's own commands set, so
// this program compiles the witness-line maker, that state and the frame in
// (the library's own copies stay unused here).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/dm_fixture.h"
#include "qzdlm.h"
#include "qzssr.h"

namespace qz::test {
namespace {

class Alignment : public DimModel {
 protected:
  void TearDown() override {
    qz::dm::ext_line_data_exist = 0;
    DimModel::TearDown();
  }
  static std::array<double, 5> reals5(const ElementPointer& e) {
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  static std::array<double, 2> at(const std::array<double, 5>& l, double t) {
    return {l[2] * l[0] + t * l[1], l[2] * l[1] - t * l[0]};
  }
};

TEST_F(Alignment, WitnessLineTakesTheReferenceLineExactly) {
  struct Case {
    const char* what;
    double foot_dy;                 // foot (10, 5 + foot_dy) from (0, 5)
    std::array<double, 3> ref;      // ext_line before
    std::array<double, 3> want;     // normal and distance of the line
  };
  const Case cases[] = {
      {"same signs within the tolerance", -1e-8, {0.0, 1.0, 5.0}, {0.0, 1.0, 5.0}},
      {"a tiny negative component from rounding", 1e-11, {0.0, 1.0, 5.0}, {0.0, 1.0, 5.0}},
      {"an opposite reference", 1e-11, {0.0, -1.0, -5.0}, {0.0, 1.0, 5.0}},
  };
  for (const Case& c : cases) {
    qz::dm::ext_line = c.ref;
    qz::dm::ext_line_data_exist = 1;
    const double pts[4] = {0.0, 5.0, 10.0, 5.0 + c.foot_dy};
    ElementPointer w{model, 0};
    int status = -1;
    C_fkdm2_makxtn(1, 2, pts, &w, &status);
    ASSERT_EQ(status, 0) << c.what;
    const auto l = reals5(w);
    EXPECT_EQ(l[0], c.want[0]) << c.what;
    EXPECT_EQ(l[1], c.want[1]) << c.what;
    EXPECT_EQ(l[2], c.want[2]) << c.what;
    const auto p = at(l, l[3]), q = at(l, l[4]);
    EXPECT_NEAR(p[0], 0.0, 1e-6) << c.what << ": the extent is kept";
    EXPECT_NEAR(p[1], 5.0, 1e-6) << c.what;
    EXPECT_NEAR(q[0], 11.0, 1e-6) << c.what;
  }
  // Not parallel: the line keeps its own normal.
  qz::dm::ext_line = {0.0, 1.0, 5.0};
  const double steep[4] = {0.0, 5.0, 10.0, 6.0};
  ElementPointer w{model, 0};
  int status = -1;
  C_fkdm2_makxtn(1, 2, steep, &w, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(reals5(w)[0], 0.0);
}


// ---- the builder frame ----

namespace dta = qz::dm::dta;

class Frame : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    DMDTA.word(dta::kDimLineEndMark) = 1;
    DMDTA.word(dta::kTypeStyle) = 0;
  }
  int live_count() const {
    RawModel m{model};
    int n = 0;
    for (std::int32_t e = 1; e < m.header_end(); e += 12) n += m.live(e) ? 1 : 0;
    return n;
  }
  // A builder body: a dimension line and two witness lines, then `fail`
  // as its status when not 0.
  static std::function<void(qz::dm::BuildFrame&)> body(int fail) {
    return [fail](qz::dm::BuildFrame& f) {
      // The makers store new elements in mode 1 only.
      const int mode = f.creation ? 1 : f.mode;
      const double line[5] = {0.0, 1.0, 5.0, 0.0, 10.0};
      ElementPointer e = qz::dm::slot(0);
      C_fkdm2_makwit(mode, 1, 1, line, &e, f.status);
      if (*f.status != 0) return;
      qz::dm::set_slot(0, e);
      const double w1[4] = {0.0, 0.0, 0.0, 5.0}, w2[4] = {10.0, 0.0, 10.0, 5.0};
      for (auto [k, pts] : {std::pair{std::size_t{2}, w1}, std::pair{std::size_t{3}, w2}}) {
        ElementPointer w = qz::dm::slot(k);
        C_fkdm2_makxtn(mode, static_cast<int>(k), pts, &w, f.status);
        if (*f.status != 0) return;
        qz::dm::set_slot(k, w);
      }
      if (fail != 0) *f.status = fail;
    };
  }
};

TEST_F(Frame, CreationStoresTheSetWithItsMembers) {
  ElementPointer set{model, 0};
  double value = 10.0;
  int status = -1;
  qz::dlm::reset();
  EXPECT_EQ(qz::dm::run_builder(1, 1, &value, &set, &status, {}, body(0)), 0);
  ASSERT_TRUE(qz::dm::live(set));
  EXPECT_EQ(C_mgqry_getgt(&set), 3015);
  EXPECT_EQ(members(set).size(), 4u) << "special data and three members";
  EXPECT_EQ(special(set, 0), 10.0);
  EXPECT_EQ(C_mgqry_getdleng(&members(set)[0]), 4) << "two special doubles for 3015";
  EXPECT_TRUE(qz::dlm::shown_messages().empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Frame, FailedCreationLeavesNothingAndSpeaksOnlyOutsideARubberBand) {
  struct Case {
    int rubber, fail, quiet;
    std::vector<int> messages;
  };
  const Case cases[] = {{0, 7, -1, {99}}, {1, 7, -1, {}}, {0, 10, 10, {}}, {0, 10, -1, {99}}};
  for (const Case& c : cases) {
    DMDTA.word(dta::kRubberBandWait) = c.rubber;
    qz::dlm::reset();
    const int before = live_count();
    ElementPointer set{model, 0};
    double value = 10.0;
    int status = -1;
    qz::dm::BuilderRules rules;
    rules.quiet_status = c.quiet;
    EXPECT_EQ(qz::dm::run_builder(1, 1, &value, &set, &status, rules, body(c.fail)), c.fail);
    EXPECT_EQ(live_count(), before);
    EXPECT_EQ(qz::dlm::shown_messages(), c.messages) << "rubber " << c.rubber << " fail " << c.fail;
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) EXPECT_EQ(qz::dm::slot(k).index, 0);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Frame, RefusedStoresAtEveryStepLeaveNothing) {
  for (int rubber : {0, 1}) {
    DMDTA.word(dta::kRubberBandWait) = rubber;
    int refused = 0;
    for (long n = 1; n <= 30; ++n) {
      const int before = live_count();
      ElementPointer set{model, 0};
      double value = 10.0;
      int status = -1;
      qz::dlm::reset();
      qz::display::reset();
      qz::vmi1::fail_store(n);
      qz::dm::run_builder(1, 1, &value, &set, &status, {}, body(0));
      qz::vmi1::fail_store(0);
      if (rubber == 1 && status != 0) {
        EXPECT_TRUE(qz::display::log().empty()) << "a rubber band erases nothing on the screen, store " << n;
      }
      if (status == 0) {
        C_meers_setutl(&set, 4);
        break;
      }
      ++refused;
      EXPECT_EQ(live_count(), before) << "store " << n << " refused, rubber band " << rubber;
      EXPECT_TRUE(qz::dlm::shown_messages().empty());
      EXPECT_MODEL_SOUND(model);
    }
    EXPECT_GE(refused, 4) << "members, set, member add and special data were each refused";
  }
}

TEST_F(Frame, FullModelEndsTheBuilderBeforeItsBody) {
  RawModel m{model};
  qz::vmi1::set_limits(model, -1, m.data_end() - 1 + 20);
  bool ran = false;
  ElementPointer set{model, 0};
  double value = 10.0;
  int status = -1;
  qz::dlm::reset();
  const int st = qz::dm::run_builder(1, 1, &value, &set, &status, {}, [&](qz::dm::BuildFrame&) { ran = true; });
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_EQ(st, 100);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(qz::dlm::shown_messages().empty());
}

TEST_F(Frame, ModeElevenCreatesForTheOneWitnessLineBuildersAndModeNineDropsTheLeader) {
  qz::dm::BuilderRules rules;
  rules.creates_in_mode_11 = true;
  ElementPointer set{model, 0};
  double value = 10.0;
  int status = -1;
  DMDTA.word(dta::kTypeStyle) = 1;
  ASSERT_EQ(qz::dm::run_builder(11, 1, &value, &set, &status, rules, body(0)), 0);
  EXPECT_EQ(C_mgqry_getgt(&set), 3016);
  EXPECT_EQ(C_utdim_gt5dimgt(&set), 0) << "mode 11 records no type code";
  EXPECT_EQ(members(set).size(), 4u);
  EXPECT_EQ(special(set, 3), 10.0) << "3016: the dimension line's range too";

  // Mode 9 on the loaded set with a leader: the leader segments go.
  const double leg[4] = {20.0, 0.0, 25.0, 5.0};
  ElementPointer l1{model, 0};
  C_fkdm2_makwit(1, 4, 1, leg, &l1, &status);
  ASSERT_EQ(status, 0);
  ElementPointer add[2] = {l1, {model, 0}};
  C_merpl_addmem(&set, 1, 100, add, &status);
  ASSERT_EQ(status, 0);
  C_fkdm2_dmprim(&set);
  ASSERT_EQ(qz::dm::slot(5).index, l1.index);
  const auto before = members(set).size();
  ASSERT_EQ(qz::dm::run_builder(9, 1, &value, &set, &status, rules, body(0)), 0);
  EXPECT_FALSE(qz::dm::live(l1));
  EXPECT_EQ(members(set).size(), before - 1);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
