// Tests of the member changes of colour switch, colour, plot flag and
// priority on an open overlay, each checked in the tables and in the member
// list stored in the overlay drawing; and the raster image of the active
// member around a change of the active member.
#include <gtest/gtest.h>

#include "QZOVL/member_rows.h"
#include "QZOVL/open_overlay.h"
#include "qz2r01.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "support/qz_model.h"
#include "support/qz_overlay.h"

namespace {

class MemberChanges : public OpenOverlay {
 protected:
  int members() const override { return 4; }
  static OvMemberEntry& entry(int n) { return OVLY.member(static_cast<std::size_t>(n)); }
  // Member n's entry as stored in the overlay drawing.
  OvMemberEntry stored(int n) {
    const auto list = qz::test::stored_member_list(overlay);
    EXPECT_GE(list.size(), static_cast<std::size_t>(n));
    return list.size() >= static_cast<std::size_t>(n) ? list[static_cast<std::size_t>(n - 1)] : OvMemberEntry{};
  }
};

TEST_F(MemberChanges, ColourSwitch) {
  struct Case {
    int off;
    int before, after;
  };
  const Case cases[] = {
      {1, 0, -1000}, {1, 5, -5}, {1, -5, -5}, {1, -1000, -1000}, {1, 120, -120},
      {0, -1000, 0}, {0, -5, 5}, {0, 5, 5},   {0, 0, 0},         {0, -120, 120},
  };
  for (const Case& c : cases) {
    entry(2).colour = static_cast<int16_t>(c.before);
    const int members[] = {2};
    C_ovut1_utclrmod(1, members, c.off);
    EXPECT_EQ(entry(2).colour, c.after) << c.off << " " << c.before;
    EXPECT_EQ(stored(2).colour, c.after) << c.off << " " << c.before;
  }
}

TEST_F(MemberChanges, ColourSwitchSkipsMembersFailingTheChecks) {
  entry(5).colour = 7;  // a free slot
  entry(2).colour = 4;
  const int members[] = {0, 5, 201, 2};
  C_ovut1_utclrmod(4, members, 1);
  EXPECT_EQ(entry(5).colour, 7);
  EXPECT_EQ(entry(2).colour, -4);
}

TEST_F(MemberChanges, ANewColourKeepsTheSwitch) {
  struct Case {
    int before, given, after;
  };
  const Case cases[] = {{-3, 7, -7}, {-3, 0, -1000}, {-1000, 9, -9}, {3, 7, 7}, {3, 0, 0}, {3, 121, 3}};
  for (const Case& c : cases) {
    entry(2).colour = static_cast<int16_t>(c.before);
    C_ovut1_utchgclr(2, c.given);
    EXPECT_EQ(entry(2).colour, c.after) << c.before << " " << c.given;
    EXPECT_EQ(stored(2).colour, c.after) << c.before << " " << c.given;
  }
}

TEST_F(MemberChanges, PriorityOutsideTheRangeChangesNothing) {
  for (int p : {0, 201, -1}) {
    EXPECT_EQ(C_ovut1_utprty(2, p), 3) << p;
    EXPECT_EQ(entry(2).priority, 2) << p;
  }
  EXPECT_EQ(C_ovut1_utprty(2, 150), 0);
  EXPECT_EQ(entry(2).priority, 150);
  EXPECT_EQ(stored(2).priority, 150);
  EXPECT_EQ(C_mltmi_miqatr(member_model(2), 5), 150);
}

TEST_F(MemberChanges, PlotFlags) {
  const int members[] = {1, 3, 4};
  C_ovut1_utplot(3, members, 0);
  const int plot[] = {0, 1, 0, 0};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(entry(n).plot, plot[n - 1]) << n;
    EXPECT_EQ(stored(n).plot, plot[n - 1]) << n;
  }
}

TEST_F(MemberChanges, ShowAndHideLoadedMembers) {
  const int members[] = {1, 2, 3};
  C_ovut1_utnsho(3, members);  // the active member 1 stays shown
  const int shown[] = {1, 0, 0, 1};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(entry(n).show, shown[n - 1]) << n;
  int failed = -1;
  EXPECT_EQ(C_ovut1_utsho(3, members, &failed), 0);
  EXPECT_EQ(failed, 0);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(stored(n).show, 1) << n;
  EXPECT_OVERLAY_SOUND();
}

// Choosing another member while the active one holds a raster image: the
// image the raster library names is erased and drawn again (with the raster
// switch off for that drawing and on again after it), and the switch goes
// through; the display is never handed an empty element for it.
TEST_F(MemberChanges, ChooseErasesAndRedrawsTheActiveMembersRasterImage) {
  constexpr std::size_t kRasterSwitchWord = 2972 / 4;
  FKOVY3.word(qz::ovy3::kChooseMode) = 2;  // neither filed nor reloaded
  ASSERT_EQ(C_mltmi_micrnt(member_model(1)), 0);
  qz::test::ModelBuilder b(member_model(1));
  const ElementPointer raster = b.point(5, 5);
  qz::raster::set_image(raster);
  QZRSTR.word(kRasterSwitchWord) = 1;
  const std::size_t before = qz::display::calls().size();
  qz::test::run_member_command(C_fkov1_ovchoose, {qz::dlm::key_ints({3}), qz::dlm::end()});
  std::vector<std::pair<long long, ElementPointer>> raster_calls;  // flag, element of SSR_ssr_ssr mode 5
  const auto& calls = qz::display::calls();
  for (std::size_t i = before; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.name == "SSR_ssr_ssr" && c.args.size() >= 2 && c.args[0] == 5) raster_calls.emplace_back(c.args[1], c.element);
  }
  ASSERT_EQ(raster_calls.size(), 2u) << testing::PrintToString(qz::display::log());
  EXPECT_EQ(raster_calls[0].first, 1) << "erased";
  EXPECT_EQ(raster_calls[1].first, 0) << "drawn again";
  for (const auto& [flag, e] : raster_calls) {
    EXPECT_EQ(e.model, raster.model);
    EXPECT_EQ(e.index, raster.index);
  }
  EXPECT_EQ(QZRSTR.word(kRasterSwitchWord), 1) << "the switch is back on";
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 3);
  QZRSTR.word(kRasterSwitchWord) = 0;
}

}  // namespace
