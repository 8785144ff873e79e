// The window-manager stand-in's models: a call is held only after its
// pre-call and post-call, window data move in and out of force with the
// model they belong to, the removal forgets a model and keeps the record
// it was handed, and injected codes answer instead of the call.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qzdwm.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "support/qz_fixture.h"

namespace qz::test {
namespace {

// Opens two models, puts the first in force in the window record and lets the tests drive the
// second through its life: announced by a pre-call, held by the post-call, swapped in and out,
// mapped and removed. A record travels by value through these calls, and its word 70 says which
// model it speaks for. The tests recognise whose data are in force by that word and by the centre
// x, so each record gets a centre of its own choosing. The order pre-call, post-call, then map or
// page is required, since the later calls work on a held model.
class DwmModels : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    a = C_mltmi_miopen(12, 16);
    b = C_mltmi_miopen(12, 16);
    DwmModelInfo r = qz::dwm::model_info();
    // The model in force is changed by writing back a whole record, so the other words stay as
    // they were. Only a is known to the window at this point; b is open but not held.
    r.w[70] = a;
    qz::dwm::set_model_info(r);
  }
  // A record naming model m with a drawing name and the given centre x.
  static DwmModelInfo call_record(int m, const char* name, double x) {
    // Starts from the record in force, so words not set here carry over from it. The name fills
    // the first bytes, and the centre is copied bytewise because it lies as a double across the
    // record's words.
    DwmModelInfo r = qz::dwm::model_info();
    DwmDrawName work{};
    DWM_mwh_MakeDrawName(&work, 3, "GRP", "USER", name);
    std::memcpy(r.w, work.b, sizeof work.b);
    r.w[70] = m;
    std::memcpy(&r.w[78], &x, sizeof x);
    return r;
  }
  static double centre_x(const DwmModelInfo& r) {
    double x;
    std::memcpy(&x, &r.w[78], sizeof x);
    return x;
  }
  int a = 0, b = 0;
};

TEST_F(DwmModels, ACallIsHeldAfterItsPreCallAndPostCall) {
  const DwmModelInfo r = call_record(b, "DRAWB", 5.0);
  DwmModelInfo q{};
  // 104 is the answer for a model that is not held.
  EXPECT_EQ(DWM_mwh_QueryModelInfo2(b, &q), 104);
  EXPECT_EQ(DWM_mwh_PostCall(r), 1) << "no call was announced";
  EXPECT_FALSE(qz::dwm::holds(b));
  ASSERT_EQ(DWM_mwh_PreCall(r), 0);
  EXPECT_TRUE(qz::dwm::precall_pending());
  // The refused post-call must not use up the announcement: the same pre-call still serves the
  // sound record below.
  DwmModelInfo closed = r;
  closed.w[70] = 99;
  EXPECT_EQ(DWM_mwh_PostCall(closed), 1) << "a model that is not open";
  ASSERT_EQ(DWM_mwh_PostCall(r), 0);
  EXPECT_FALSE(qz::dwm::precall_pending());
  EXPECT_EQ(qz::dwm::held_models(), std::vector<int>{b});
  EXPECT_EQ(qz::dwm::draw_name(b), "DRAWB               ");
  EXPECT_EQ(qz::dwm::model_info().w[70], b) << "its data are in force";
  ASSERT_EQ(DWM_mwh_QueryModelInfo2(b, &q), 0);
  EXPECT_EQ(centre_x(q), 5.0);
  EXPECT_EQ(DWM_mwh_PostCall(r), 1) << "one post-call per pre-call";
}

TEST_F(DwmModels, WindowDataMoveInAndOutOfForce) {
  ASSERT_EQ(DWM_mwh_PreCall(call_record(b, "DRAWB", 5.0)), 0);
  ASSERT_EQ(DWM_mwh_PostCall(call_record(b, "DRAWB", 5.0)), 0);
  // The data of a, in force before, were kept for a.
  EXPECT_EQ(DWM_mwh_RestoreData(a), 0);
  EXPECT_EQ(qz::dwm::model_info().w[70], a);
  EXPECT_EQ(DWM_mwh_RestoreData(b), 0);
  EXPECT_EQ(centre_x(qz::dwm::model_info()), 5.0);
  // A map makes the record b's data.
  ASSERT_EQ(DWM_mwh_MapWindow(call_record(b, "DRAWB", 8.0)), 0);
  // Going to a and back makes the 8.0 come from the data kept for b, where it has replaced the 5.0
  // of the post-call.
  DWM_mwh_RestoreData(a);
  DWM_mwh_RestoreData(b);
  EXPECT_EQ(centre_x(qz::dwm::model_info()), 8.0);
  EXPECT_EQ(qz::dwm::mapped_models(), std::vector<int>{b});
  EXPECT_EQ(DWM_mwh_MapWindow(call_record(a, "DRAWA", 1.0)), 1) << "a is not held";
  // A model with no data: nothing changes.
  DWM_mwh_RestoreData(77);
  EXPECT_EQ(qz::dwm::model_info().w[70], b);
  EXPECT_EQ(DWM_mwh_SaveData(b), 0);
  EXPECT_EQ(DWM_mwh_SaveData(77), 1);
}

TEST_F(DwmModels, RemovalForgetsTheModel) {
  DwmModelInfo r = call_record(b, "DRAWB", 5.0);
  r.w[74] = 2;
  ASSERT_EQ(DWM_mwh_PreCall(r), 0);
  ASSERT_EQ(DWM_mwh_PostCall(r), 0);
  ASSERT_EQ(DWM_mwh_MakePage(r), 0);
  ASSERT_EQ(qz::dwm::pages().size(), 1u);
  EXPECT_EQ(DWM_mwh_DeleteModel(r), 0);
  EXPECT_FALSE(qz::dwm::holds(b));
  EXPECT_TRUE(qz::dwm::pages().empty());
  EXPECT_EQ(qz::dwm::draw_name(b), "");
  // Only the model number is cleared in the window's record; the centre of 5.0 stays behind.
  EXPECT_EQ(qz::dwm::model_info().w[70], 0) << "the window shows no model";
  EXPECT_EQ(centre_x(qz::dwm::model_info()), 5.0) << "the window keeps its own words";
  EXPECT_EQ(DWM_mwh_DeleteModel(r), 106);
  DwmModelInfo q{};
  EXPECT_EQ(DWM_mwh_QueryModelInfo2(b, &q), 104);
  // Both records are kept whole, the refused one too.
  const std::vector<DwmModelInfo> handed = qz::dwm::removals();
  ASSERT_EQ(handed.size(), 2u);
  // The second removal was refused with 106, yet its record was kept as well, so both must equal r
  // byte for byte.
  for (const DwmModelInfo& h : handed) EXPECT_EQ(std::memcmp(h.w, r.w, sizeof r.w), 0);
  qz::dwm::reset_models();
  EXPECT_TRUE(qz::dwm::removals().empty());
}

TEST_F(DwmModels, InjectedCodesAnswerInsteadAndEveryCallIsRecorded) {
  const DwmModelInfo r = call_record(b, "DRAWB", 5.0);
  struct Case {
    const char* name;
    int code;
    // Lambdas without captures convert to this pointer, which lets calls taking a record, a model
    // number or an out pointer share one table.
    int (*call)(const DwmModelInfo&);
  };
  const std::vector<Case> cases = {
      {"DWM_mwh_PreCall", 103, [](const DwmModelInfo& x) { return DWM_mwh_PreCall(x); }},
      {"DWM_mwh_PostCall", 7, [](const DwmModelInfo& x) { return DWM_mwh_PostCall(x); }},
      {"DWM_mwh_MapWindow", 8, [](const DwmModelInfo& x) { return DWM_mwh_MapWindow(x); }},
      {"DWM_mwh_DeleteModel", 106, [](const DwmModelInfo& x) { return DWM_mwh_DeleteModel(x); }},
      {"DWM_mwh_QueryModelInfo2", 104,
       [](const DwmModelInfo& x) {
         DwmModelInfo q{};
         return DWM_mwh_QueryModelInfo2(x.w[70], &q);
       }},
      {"DWM_mwh_SaveData", 9, [](const DwmModelInfo& x) { return DWM_mwh_SaveData(x.w[70]); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the log holds exactly the one call made below.
    qz::display::reset();
    qz::dwm::fail_next(c.name, c.code);
    EXPECT_EQ(c.call(r), c.code);
    ASSERT_EQ(qz::display::calls().size(), 1u);
    EXPECT_EQ(qz::display::calls()[0].name, c.name);
    EXPECT_FALSE(qz::dwm::holds(b));
  }
  EXPECT_FALSE(qz::dwm::precall_pending()) << "a refused pre-call announces nothing";
  qz::display::reset();
  DWM_mwh_SetFKFlag(2);
  EXPECT_EQ(DWM_mwh_GetFKFlag(), 2);
  // The log joins a call's name and its arguments, and a plain query is logged too.
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"DWM_mwh_SetFKFlag 2", "DWM_mwh_GetFKFlag"}));
}

}  // namespace
}  // namespace qz::test
