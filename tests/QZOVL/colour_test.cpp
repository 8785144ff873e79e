// Tests of the colour mode an overlay starts with, the effective colour of
// member models by colour mode, and the member changes of colour, plot flag
// and priority.
#include <gtest/gtest.h>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;

// Two of these tests make their first call without a reset, so they rely on each test starting
// with no host setting kept from an earlier one.
class StartColourMode : public qz::test::CleanOverlayState {
 protected:
  // The host value counts only on the first call since a reset; after that the service answers
  // from the setting it kept, or from the word as it then stands.
  static int first_call_with(int host_value) {
    FKOVY2.word(ovy2::kColourMode) = host_value;
    return C_ovut2_ckovcolr();
  }
};

TEST_F(StartColourMode, FirstCallTakesTheHostsSetting) {
  struct Case {
    int host;
    int mode;
  };
  // Settings 0 to 2 are the mode itself, 10 to 12 give the setting less 10 (12 gives 2), and the
  // other values here, on both sides of those ranges, give 0.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{5, 0}, Case{-1, 0}, Case{9, 0},
                        Case{10, 0}, Case{11, 1}, Case{12, 2}, Case{13, 0}}) {
    // Without the reset the first case's setting 0 would be kept and answer 0 for the cases after
    // it.
    C_ovut2_ckovcolr_reset();
    EXPECT_EQ(first_call_with(c.host), c.mode) << c.host;
  }
}

TEST_F(StartColourMode, SettingsTenToTwelveFollowTheLastChosenMode) {
  EXPECT_EQ(first_call_with(11), 1);
  C_ovut2_ovinitia();  // word 690 becomes 1
  EXPECT_EQ(FKOVY2.word(ovy2::kColourMode), 1);
  // With a first setting of 11 the word is now read as the mode itself, so 2 gives 2 and 0 gives
  // 0.
  FKOVY2.word(ovy2::kColourMode) = 2;  // the user picks mode 2 in this overlay
  EXPECT_EQ(C_ovut2_ckovcolr(), 2);
  FKOVY2.word(ovy2::kColourMode) = 0;
  EXPECT_EQ(C_ovut2_ckovcolr(), 0);
}

TEST_F(StartColourMode, OtherSettingsStayForGood) {
  EXPECT_EQ(first_call_with(5), 0);
  // Even 11, which would give mode 1 on a first call, no longer counts once 5 has been kept.
  for (int later : {1, 2, 11}) {
    FKOVY2.word(ovy2::kColourMode) = later;
    EXPECT_EQ(C_ovut2_ckovcolr(), 0) << later;
  }
  C_ovut2_ckovcolr_reset();
  EXPECT_EQ(first_call_with(2), 2);
  FKOVY2.word(ovy2::kColourMode) = 1;
  EXPECT_EQ(C_ovut2_ckovcolr(), 2);
}

// Effective colours: member 1 is active; member 2 is another member.
TEST_F(OpenOverlay, EffectiveColourByMode) {
  struct Case {
    int mode;
    bool active;  // the active member's model, else member 2's
    int colour;
    int effective;
  };
  // Mode 1 makes the active member's colour negative (5 to -5, 0 to -1000) and another member's
  // positive, with -1000 becoming 0. Mode 2 gives the active member 1 and treats others as mode 1
  // does. Sizes above 120 are cut to 120, but -1000 is a value of its own and escapes the cut,
  // while +1000 does not.
  const Case cases[] = {
      {1, true, 5, -5},      {1, true, 0, -1000},  {1, true, -5, -5},   {1, true, -1000, -1000},
      {1, false, -1000, 0},  {1, false, -7, 7},    {1, false, 7, 7},    {1, false, 0, 0},
      {2, true, 5, 1},       {2, true, -1000, 1},  {2, true, 1, 1},     {2, false, -1000, 0},
      {2, false, -7, 7},     {2, false, 9, 9},
      {0, true, 5, 5},       {0, false, -7, -7},   {0, true, -1000, -1000},
      {0, true, 130, 120},   {0, false, -130, -120}, {1, false, -130, 120}, {1, true, 130, -120},
      {0, true, 1000, 120},  {7, true, 5, 5},  // no colour mode: unchanged
  };
  for (const Case& c : cases) {
    FKOVY2.word(ovy2::kColourMode) = c.mode;
    const int model = member_model(c.active ? 1 : 2);
    ASSERT_EQ(C_ovut2_ovcolr(model, c.colour), 0);
    EXPECT_EQ(C_mltmi_miqatr(model, 4), c.effective)
        << "mode " << c.mode << (c.active ? " active " : " other ") << c.colour;
  }
}

TEST_F(OpenOverlay, EffectiveColourOfAModelOutsideTheOverlayIsOnlyLimited) {
  // Mode 1 would turn -7 into 7 on an inactive member and 5 into -5 on the active one, so
  // unchanged values show that neither model is taken for a member.
  FKOVY2.word(ovy2::kColourMode) = 1;
  const int lone = open_drawing();
  ASSERT_EQ(C_ovut2_ovcolr(lone, -7), 0);
  EXPECT_EQ(C_mltmi_miqatr(lone, 4), -7);
  ASSERT_EQ(C_ovut2_ovcolr(overlay, 5), 0);
  EXPECT_EQ(C_mltmi_miqatr(overlay, 4), 5);
  EXPECT_EQ(C_ovut2_ovcolr(999, 5), 1) << "the model table's refusal is passed on";
}

TEST_F(OpenOverlay, ChangeColourStoresItAndAppliesItToALoadedMember) {
  FKOVY2.word(ovy2::kColourMode) = 1;
  ASSERT_EQ(C_ovut2_chgcolr(2, -7), 0);
  // The table keeps the colour as chosen, while the model gets the effective one: member 2 is
  // inactive, so mode 1 turns -7 into 7.
  EXPECT_EQ(OVLY.member(2).colour, -7);
  EXPECT_EQ(C_mltmi_miqatr(member_model(2), 4), 7);
  ASSERT_EQ(C_ovut2_chgcolr(3, 0x10005), 0) << "low 16 bits";
  EXPECT_EQ(OVLY.member(3).colour, 5);

  // A member that is not loaded only gets the table entry.
  FKOVY2.word(ovy2::load_state(3)) = qz::ovl::kExists;
  // 42 differs from both the old colour 5 and the new 9, so any write to the model would show.
  C_mltmi_miattr(member_model(3), 4, 42);
  ASSERT_EQ(C_ovut2_chgcolr(3, 9), 0);
  EXPECT_EQ(OVLY.member(3).colour, 9);
  EXPECT_EQ(C_mltmi_miqatr(member_model(3), 4), 42);

  // A refused colour must leave the table entry alone, so -7 from the first change is still there.
  for (int bad : {121, -121, -999}) {
    EXPECT_EQ(C_ovut2_chgcolr(2, bad), 3) << bad;
    EXPECT_EQ(OVLY.member(2).colour, -7);
  }
  EXPECT_EQ(C_ovut2_chgcolr(0, 5), 3);
  EXPECT_EQ(C_ovut2_chgcolr(201, 5), 3);
}

TEST_F(OpenOverlay, ChangePriorityStoresItAndPassesItToALoadedMember) {
  ASSERT_EQ(C_ovut2_chgprty(2, 150), 0);
  EXPECT_EQ(OVLY.member(2).priority, 150);
  EXPECT_EQ(C_mltmi_miqatr(member_model(2), 5), 150);
  FKOVY2.word(ovy2::load_state(2)) = qz::ovl::kExists;
  // 0x10000 + 20 is far above 200 but is accepted as 20, so the range applies to the low 16 bits.
  ASSERT_EQ(C_ovut2_chgprty(2, 0x10000 + 20), 0);
  EXPECT_EQ(OVLY.member(2).priority, 20);
  EXPECT_EQ(C_mltmi_miqatr(member_model(2), 5), 150) << "not loaded: the model keeps its priority";
  for (int bad : {0, 201, -1}) EXPECT_EQ(C_ovut2_chgprty(2, bad), 3) << bad;
  EXPECT_EQ(OVLY.member(2).priority, 20);
  EXPECT_EQ(C_ovut2_chgprty(201, 5), 3);
}

TEST_F(OpenOverlay, ChangePlotStoresTheLowHalf) {
  C_ovut2_chgplot(2, 0);
  EXPECT_EQ(OVLY.member(2).plot, 0);
  C_ovut2_chgplot(2, 0x10001);
  EXPECT_EQ(OVLY.member(2).plot, 1);
  // The result of these calls is not looked at, so a copy of the whole table shows that member
  // numbers 0 and 201, just outside 1 to 200, change no byte of it.
  const auto before = OVLY;
  C_ovut2_chgplot(0, 0);
  C_ovut2_chgplot(201, 0);
  EXPECT_EQ(std::memcmp(&before, &OVLY, sizeof OVLY), 0);
}

}  // namespace
