// Tests of the member changes of colour switch, colour, plot flag and
// priority on an open overlay, each checked in the tables and in the member
// list stored in the overlay drawing.
#include <gtest/gtest.h>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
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

}  // namespace
