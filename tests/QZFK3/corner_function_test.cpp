// The corner function entry end to end: the menu 1 loop (no item, chamfer,
// corner modify), the settings kept between two uses of the function, and
// the traversal selection handed back as it was; scripted through the
// dialogue stand-in with the model checked afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QZFK3/internal/fkcn1_entry.h"
#include "corner_command_fixture.h"
#include "qzfk3.h"

namespace qz::test {
namespace {

class CornerFunction : public CornerCommand {
 protected:
  // A fresh module's settings: 0.7853982, then 32 zero bytes.
  void forget_settings() {
    auto area = qz::corner::corner_settings_save_area();
    std::fill(area.begin(), area.end(), 0);
    const double angle = cn::kDefaultChamferAngle;
    std::memcpy(area.data(), &angle, sizeof angle);
  }
  void SetUp() override {
    CornerCommand::SetUp();
    forget_settings();
  }
  // One use of the function with menu 1 item `item` selected (0 none) and,
  // for the chamfer, trimming both lines (menu 3 item 1).
  DialogueRun enter(int item, dlm::Script script) {
    C_mgqry_update(1);
    return run_dialogue(
        [&] {
          DLM_menu_change(1, 1, item);
          DLM_menu_change(3, 1, 1);
          return C_fkcn1_maincn();
        },
        std::move(script));
  }
  static std::vector<int> masks() {
    std::vector<int> out;
    for (const auto& w : dlm::waits()) out.push_back(w.mask);
    return out;
  }
  double saved(std::size_t byte) {
    double v = 0.0;
    std::memcpy(&v, qz::corner::corner_settings_save_area().data() + byte, sizeof v);
    return v;
  }
};

TEST_F(CornerFunction, TheSettingsStartAtTheirDefaultsAndSurviveTheNextUse) {
  // Whatever CNCOM held before, the entry brings in the kept settings.
  CNCOM.set_real(cn::kChamferAngleByte, 2.0);
  CNCOM.set_real(cn::kChamferDistanceByte, 7.0);
  CNCOM.set_real(cn::kFilletRadiusByte, 3.0);
  enter(0, {dlm::end()});
  EXPECT_EQ(CNCOM.real(cn::kChamferAngleByte), 0.7853982);
  EXPECT_EQ(CNCOM.real(cn::kChamferDistanceByte), 0.0);
  EXPECT_EQ(CNCOM.real(cn::kFilletRadiusByte), 0.0);

  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  enter(2, {dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("30"), dlm::indicate(2, 2),
            dlm::end()});
  EXPECT_EQ(of_type(2, {l1, l2}).size(), 1u) << "the chamfer was made";
  EXPECT_NEAR(saved(cn::kChamferAngleByte), kPi / 6, 1e-12);
  EXPECT_EQ(saved(cn::kChamferDistanceByte), 10.0);

  // Another module may use CNCOM in between; the next use has its own back.
  CNCOM.set_real(cn::kChamferAngleByte, 1.0);
  CNCOM.set_real(cn::kChamferDistanceByte, 1.0);
  enter(0, {dlm::end()});
  EXPECT_NEAR(CNCOM.real(cn::kChamferAngleByte), kPi / 6, 1e-12);
  EXPECT_EQ(CNCOM.real(cn::kChamferDistanceByte), 10.0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerFunction, NoItemSelectedWaitsForAMenuChoiceOrTheEnd) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  // The menu choice of item 2 starts the chamfer, which the end closes.
  const DialogueRun run = enter(0, {dlm::menu(1, 2), dlm::pick(l1, 15, 0), dlm::end()});
  const auto shown = run.shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 9);
  ASSERT_FALSE(masks().empty());
  EXPECT_EQ(masks().front(), 0);
  bool cleared = false;
  for (const auto& m : dlm::messages()) cleared = cleared || (m.kind == "clrfld" && m.number == 9);
  EXPECT_TRUE(cleared) << "message 9 is taken away after the choice";
  EXPECT_EQ(masks().size(), 3u) << "one wait for the choice, then the chamfer's own";
  EXPECT_TRUE(of_type(2, {l1, l2}).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerFunction, TheTraversalSelectionIsTheSameAfterTheFunction) {
  struct Case {
    int item;
    dlm::Script script;
  };
  const ElementPointer l1 = line(0, 0, 20, 0);
  const Case cases[] = {
      {0, {dlm::end()}},
      {1, {dlm::pick(l1, 15, 0), dlm::end()}},
      {2, {dlm::pick(l1, 15, 0), dlm::end()}},
      {3, {dlm::end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    C_mgoper_sttrvs(5, 7, 0, 0, 0, 0, 0, 0, 1);
    const auto before = qz::vmi1::selection();
    enter(c.item, c.script);
    const auto after = qz::vmi1::selection();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(after.classes[k], before.classes[k]) << k;
    EXPECT_EQ(after.flag, before.flag);
    EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "the entry's save was taken off the stack again";
  }
}

}  // namespace
}  // namespace qz::test
