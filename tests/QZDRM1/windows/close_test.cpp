// Closing drawings of the drawing windows: the three window closes of an
// overlay drawing the window manager holds or does not hold, the record a
// close hands the window manager's removal, the close that offers the
// changed drawings to a callback first, and its form that also removes the
// model from the window manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "support/qz_overlay.h"

namespace qz::test {
namespace {

constexpr int kVolume = 1;

// An open overlay (the overlay drawing and three loaded members, see
// OpenOverlay) whose drawing the window manager shows in window 1; another
// model, open and current, is the model current before each close.
class WindowClose : public OpenOverlay {
 protected:
  void SetUp() override {
    OpenOverlay::SetUp();
    other = C_mltmi_miopen(12, 16);
    ASSERT_GT(other, 0);
    DwmModelInfo r = qz::dwm::model_info();
    r.w[70] = overlay;
    qz::dwm::set_model_info(r);
    qz::dwm::hold(overlay, r);
    qz::dwm::set_draw_name(overlay, kVolume, "MECH", "ALICE", "OVL");
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    qz::display::reset();
  }
  bool members_open() const {
    for (int n = 1; n <= members(); ++n)
      if (!qz::mlt::is_open(member_model(n))) return false;
    return true;
  }
  static std::vector<std::string> manager_lines() {
    std::vector<std::string> out;
    for (const auto& l : qz::display::log())
      if (l.rfind("DWM_", 0) == 0) out.push_back(l);
    return out;
  }
  static std::string n(int v) { return std::to_string(v); }
  // The display-log lines of the call `name`.
  static std::vector<std::string> lines_named(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& l : qz::display::log())
      if (l.substr(0, l.find(' ')) == name) out.push_back(l);
    return out;
  }

  int other = 0;
};

TEST_F(WindowClose, OverlayDrawingOfTheThreeCloses) {
  struct Case {
    const char* what;
    int (*close)(int);
    bool held;          // the manager holds the overlay drawing
    int query_code;     // injected answer of DWM_mwh_QueryModelInfo2 (0 none)
    bool members_closed;
    bool removed;       // DWM_mwh_DeleteModel called
  };
  const std::vector<Case> cases = {
      {"dwgclose, held", C_dwgut_dwgclose, true, 0, true, true},
      {"dwgclose, no window (104)", C_dwgut_dwgclose, false, 0, false, false},
      {"popclose, no window", C_dwgut_popclose, false, 0, true, true},
      {"popclose, held", C_dwgut_popclose, true, 0, true, true},
      {"dwgclos2, held", C_dwgut_dwgclos2, true, 0, false, true},
      {"dwgclos2, answered 106", C_dwgut_dwgclos2, true, 106, false, false},
      {"dwgclos2, no window (104)", C_dwgut_dwgclos2, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh overlay for each case
    if (!c.held) qz::dwm::reset_models();
    if (c.query_code != 0) qz::dwm::fail_next("DWM_mwh_QueryModelInfo2", c.query_code);
    const std::vector<int> members = member_models;
    EXPECT_EQ(c.close(overlay), 0);
    EXPECT_FALSE(qz::mlt::is_open(overlay)) << "the model itself is closed";
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(!lines_named("DWM_mwh_DeleteModel").empty(), c.removed);
    EXPECT_EQ(lines_named("DWM_mwh_QueryModelInfo2").empty(), c.close == C_dwgut_popclose);
    if (c.members_closed) {
      for (int m : members) EXPECT_FALSE(qz::mlt::is_open(m));
      EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 0) << "the overlay tables are initialised";
      EXPECT_EQ(OVLY.member(1).status, qz::ovl::kFree);
    } else {
      // The members stay open and the overlay state stays as it was, naming
      // the closed overlay drawing: the overlay functions clear it
      // themselves.
      EXPECT_TRUE(members_open());
      EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 1);
      EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayModel), overlay);
      EXPECT_EQ(OVLY.member(1).status, qz::ovl::kActive);
      EXPECT_EQ(FKOVY2.word(qz::ovy2::member_model(2)), members[1]);
      for (int m : members) C_mltmi_miclos(m);
    }
    EXPECT_EQ(qz::dwm::holds(overlay), c.held && !c.removed);
    TearDown();
  }
}

// The window data around the overlay step: the window model's are kept, the
// overlay drawing's are in force while its members close, and the window
// model's are given back after.
TEST_F(WindowClose, WindowDataAroundTheOverlayStep) {
  DwmModelInfo shown = qz::dwm::model_info();
  // A record of the current window with every word told apart: its name,
  // call and page words and its window words.
  for (std::size_t w = 0; w < std::size(shown.w); ++w) shown.w[w] = static_cast<std::int32_t>(1000 + w);
  shown.w[70] = other;
  qz::dwm::set_model_info(shown);
  qz::dwm::hold(other, shown);
  qz::display::reset();
  C_dwgut_dwgclose(overlay);
  EXPECT_EQ(manager_lines(),
            (std::vector<std::string>{"DWM_mwh_QueryModelInfo2 " + n(overlay), "DWM_mwh_SaveData " + n(other),
                                      "DWM_mwh_RestoreData " + n(overlay), "DWM_mwh_DeleteModel " + n(overlay),
                                      "DWM_mwh_RestoreData " + n(other)}));
  EXPECT_EQ(qz::dwm::model_info().w[70], other);
  // The removal carries the current window's record as it was queried
  // before the overlay step, naming the overlay drawing in word 70.
  DwmModelInfo removal = shown;
  removal.w[70] = overlay;
  const std::vector<DwmModelInfo> handed = qz::dwm::removals();
  ASSERT_EQ(handed.size(), 1u);
  for (std::size_t w = 0; w < std::size(removal.w); ++w) EXPECT_EQ(handed[0].w[w], removal.w[w]) << "word " << w;
}

TEST_F(WindowClose, APlainDrawingOfTheManager) {
  const int plain = open_drawing();
  DwmModelInfo r{};
  r.w[70] = plain;
  qz::dwm::hold(plain, r);
  qz::display::reset();
  EXPECT_EQ(C_dwgut_dwgclose(plain), 0);
  EXPECT_EQ(manager_lines(),
            (std::vector<std::string>{"DWM_mwh_QueryModelInfo2 " + n(plain), "DWM_mwh_DeleteModel " + n(plain)}));
  // Without the overlay step nothing was queried: the removal's record is
  // zero but for the model in word 70.
  DwmModelInfo removal{};
  removal.w[70] = plain;
  const std::vector<DwmModelInfo> handed = qz::dwm::removals();
  ASSERT_FALSE(handed.empty());
  for (std::size_t w = 0; w < std::size(removal.w); ++w) EXPECT_EQ(handed.back().w[w], removal.w[w]) << "word " << w;
  EXPECT_FALSE(qz::mlt::is_open(plain));
  EXPECT_TRUE(members_open()) << "an overlay that was not closed keeps its members";
  EXPECT_EQ(MD.current(), other);
  // Closing the current model leaves none of the remembered current.
  const int again = open_drawing();
  C_mltmi_micrnt(again);
  EXPECT_EQ(C_dwgut_dwgclose(again), 0);
  EXPECT_FALSE(qz::mlt::is_open(again));
}

// A model that is not open: the window close does nothing; the others do
// not look at the overlay drawing that happens to be current.
TEST_F(WindowClose, AModelThatCannotBeMadeCurrent) {
  const int missing = 150;
  EXPECT_EQ(C_dwgut_dwgclose(missing), 0);
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_EQ(MD.current(), other);
  C_mltmi_micrnt(overlay);
  for (int (*close)(int) : {C_dwgut_popclose, C_dwgut_dwgclos2}) {
    EXPECT_EQ(close(missing), 0);
    EXPECT_TRUE(members_open());
    EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 1);
    EXPECT_TRUE(qz::mlt::is_open(overlay));
  }
}

// The changed-drawing close.
struct Offered {
  int model, volume;
  std::string group, directory, name;
};
std::vector<Offered>& offered() {
  static std::vector<Offered> o;
  return o;
}
std::vector<int>& queued_answers() {
  static std::vector<int> a;
  return a;
}
int close_callback(int model, int volume, const char* group, const char* directory, const char* name) {
  offered().push_back({model, volume, group, directory, name});
  if (queued_answers().empty()) return 0;
  const int a = queued_answers().front();
  queued_answers().erase(queued_answers().begin());
  return a;
}

class ChangedClose : public WindowClose {
 protected:
  void SetUp() override {
    WindowClose::SetUp();
    offered().clear();
    queued_answers().clear();
  }
  std::string blanks(const std::string& s) const { return s + std::string(20 - s.size(), ' '); }
};

TEST_F(ChangedClose, AnUnchangedPlainDrawingClosesWithoutACallback) {
  const int plain = open_drawing();
  qz::dwm::set_draw_name(plain, kVolume, "MECH", "ALICE", "PLAIN");
  C_mltmi_miattr(plain, 8, 0);
  EXPECT_EQ(C_flut_dwgclose(plain, close_callback), 0);
  EXPECT_TRUE(offered().empty());
  EXPECT_FALSE(qz::mlt::is_open(plain));
  EXPECT_EQ(MD.current(), other);
  // A changed one is offered with the name of its window.
  const int changed = open_drawing();
  qz::dwm::set_draw_name(changed, 7, "ELEC", "BOB", "WIRING");
  C_mltmi_miattr(changed, 8, 1);
  EXPECT_EQ(C_flut_dwgclose(changed, close_callback), 0);
  ASSERT_EQ(offered().size(), 1u);
  EXPECT_EQ(offered()[0].model, changed);
  EXPECT_EQ(offered()[0].volume, 7);
  EXPECT_EQ(offered()[0].group, "ELEC");
  EXPECT_EQ(offered()[0].directory, "BOB");
  EXPECT_EQ(offered()[0].name, blanks("WIRING"));
  EXPECT_FALSE(qz::mlt::is_open(changed));
  EXPECT_TRUE(lines_named("DWM_mwh_DeleteModel").empty()) << "the window manager is not told";
}

TEST_F(ChangedClose, AnOverlayOffersItselfAndItsChangedMembers) {
  for (int m : {overlay, member_model(1), member_model(2), member_model(3)}) C_mltmi_miattr(m, 8, 0);
  C_mltmi_miattr(overlay, 8, 1);
  C_mltmi_miattr(member_model(2), 8, 1);
  const std::vector<int> members = member_models;
  EXPECT_EQ(C_flut_dwgclose(overlay, close_callback), 0);
  ASSERT_EQ(offered().size(), 2u);
  EXPECT_EQ(offered()[0].model, overlay);
  EXPECT_EQ(offered()[0].name, blanks("OVL"));
  EXPECT_EQ(offered()[1].model, members[1]);
  EXPECT_EQ(offered()[1].name, blanks("M2")) << "the member's name from the overlay management";
  for (const Offered& o : offered()) {
    EXPECT_EQ(o.volume, kVolume);
    EXPECT_EQ(o.group, "MECH");
    EXPECT_EQ(o.directory, "ALICE") << "the overlay drawing's place";
  }
  EXPECT_FALSE(qz::mlt::is_open(overlay));
  for (int m : members) EXPECT_FALSE(qz::mlt::is_open(m));
  EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 0);
  EXPECT_EQ(MD.current(), other);
}

TEST_F(ChangedClose, AStoppingAnswerClosesNothing) {
  struct Case {
    std::vector<int> answers;  // to the overlay drawing, then to member 2
    int result;
  };
  const std::vector<Case> cases = {{{1}, 31}, {{2}, 500}, {{9}, 99}, {{-1}, 99}, {{0, 2}, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first answer " << c.answers[0] << " result " << c.result);
    offered().clear();
    queued_answers() = c.answers;
    C_mltmi_miattr(overlay, 8, 1);
    C_mltmi_miattr(member_model(2), 8, 1);
    EXPECT_EQ(C_flut_dwgclose(overlay, close_callback), c.result);
    EXPECT_EQ(offered().size(), c.answers.size());
    EXPECT_TRUE(qz::mlt::is_open(overlay));
    EXPECT_TRUE(members_open());
    EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 1) << "the overlay state is untouched";
    EXPECT_OVERLAY_SOUND();
    EXPECT_EQ(MD.current(), other);
  }
  // Without a callback a changed drawing cannot be offered: the close stops.
  EXPECT_EQ(C_flut_dwgclose(overlay, nullptr), 99);
  EXPECT_TRUE(qz::mlt::is_open(overlay));
}

TEST_F(ChangedClose, TheCloseThatAlsoRemovesTheModel) {
  C_mltmi_miattr(overlay, 8, 1);
  struct Case {
    int answer;
    int result;
  };
  for (const Case& c : std::vector<Case>{{2, 11}, {1, 11}, {7, 4}}) {
    SCOPED_TRACE(c.answer);
    queued_answers() = {c.answer};
    EXPECT_EQ(C_dwgut_dwgclose_fl(1, overlay, close_callback), c.result);
    EXPECT_TRUE(qz::mlt::is_open(overlay));
    EXPECT_TRUE(members_open());
    EXPECT_TRUE(qz::dwm::holds(overlay));
  }
  // Closed and removed; mode 1 brackets the removal with FK flags 2 and 1.
  qz::display::reset();
  queued_answers() = {0};
  EXPECT_EQ(C_dwgut_dwgclose_fl(1, overlay, close_callback), 0);
  EXPECT_FALSE(qz::mlt::is_open(overlay));
  EXPECT_FALSE(qz::dwm::holds(overlay));
  std::vector<std::string> around;
  for (const auto& l : manager_lines())
    if (l.rfind("DWM_mwh_SetFKFlag", 0) == 0 || l.rfind("DWM_mwh_DeleteModel", 0) == 0) around.push_back(l);
  EXPECT_EQ(around, (std::vector<std::string>{"DWM_mwh_SetFKFlag 2", "DWM_mwh_DeleteModel " + n(overlay),
                                              "DWM_mwh_SetFKFlag 1"}));
}

TEST_F(ChangedClose, ARefusedRemovalStillLeavesTheDrawingClosed) {
  struct Case {
    int injected;  // code of the removal (0: the manager does not hold the model)
    int result;
  };
  for (const Case& c : std::vector<Case>{{106, 3}, {0, 3}, {5, 4}}) {
    SCOPED_TRACE(c.injected);
    const int plain = open_drawing();
    C_mltmi_miattr(plain, 8, 0);
    DwmModelInfo r{};
    if (c.injected != 0) qz::dwm::hold(plain, r);
    if (c.injected != 0) qz::dwm::fail_next("DWM_mwh_DeleteModel", c.injected);
    qz::display::reset();
    EXPECT_EQ(C_dwgut_dwgclose_fl(0, plain, close_callback), c.result);
    EXPECT_FALSE(qz::mlt::is_open(plain));
    EXPECT_TRUE(lines_named("DWM_mwh_SetFKFlag").empty()) << "mode 0 leaves the FK flag alone";
    qz::dwm::reset_models();
  }
}

}  // namespace
}  // namespace qz::test
