// Tests of the dimension settings: initialisation and single resets, the
// refresh at each entry (units and overlay members), the setting accessors,
// the out-of-scale test, the field length and the insert-character check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dm_fixture.h"
#include "qzmlt.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

using DimSettings = DimModel;

TEST_F(DimSettings, UnitsValueGivesThePrimaryUnitAndAKeptValueKeepsTheUsersChoice) {
  // A value no case uses first, so that every case below is a change.
  UNITS.set_real(0, 7.0);
  // This entry makes 7.0 the remembered units value. The function acts on a change from the value
  // of the entry before, so neighbouring cases in the table must differ as well.
  C_utdim_dmint2();
  const struct {
    double units;
    int unit;
  } cases[] = {{25.4, 1}, {10.0, 2}, {1.0, 7}, {0.1, 4}, {0.05, 3}, {2.0, 7}, {0.5, 4}};
  // The units value is matched by range and not exactly: 2.0 gives unit 7 just as 1.0 does, and
  // 0.5 gives 4 just as 0.1 does.
  for (const auto& c : cases) {
    UNITS.set_real(0, c.units);
    C_utdim_dmint2();
    EXPECT_EQ(DMDTA.word(dta::kPrimaryUnit), c.unit) << "units value " << c.units;
    // The user picks another unit; an entry on the same units value keeps it.
    DMDTA.word(dta::kPrimaryUnit) = 8;
    C_utdim_dmint2();
    EXPECT_EQ(DMDTA.word(dta::kPrimaryUnit), 8) << "units value " << c.units << " again";
  }
}

// Types 1 to 6 are taken as given, and 0, 7 and -1 all fall back to type 2. The style flag goes
// with types 1 and 6, the other flag with type 3 alone.
TEST_F(DimSettings, DimensionTypeSetsItsStyleFlags) {
  const struct {
    int given, type, style, type3;
  } cases[] = {{0, 2, 0, 0}, {1, 1, 1, 0}, {2, 2, 0, 0}, {3, 3, 0, 1}, {4, 4, 0, 0},
               {5, 5, 0, 0}, {6, 6, 1, 0}, {7, 2, 0, 0}, {-1, 2, 0, 0}};
  for (const auto& c : cases) {
    // Preset to a value that is neither 0 nor 1, so that an expected 0 proves the flag was
    // written.
    DMCM2.word(qz::dm::cm2::kType3Flag) = 7;
    C_utdim_stdimtyp(c.given);
    EXPECT_EQ(C_utdim_gtdimtyp(), c.type) << "type " << c.given;
    EXPECT_EQ(DMDTA.word(dta::kTypeStyle), c.style) << "type " << c.given;
    EXPECT_EQ(DMCM2.word(qz::dm::cm2::kType3Flag), c.type3) << "type " << c.given;
  }
}

// A recorded 0 or 7 is no valid type and reads as 2, the same fallback that setting the type uses.
TEST_F(DimSettings, EntryReadsTheDimensionTypeOfTheDrawing) {
  for (int recorded : {0, 4, 7}) {
    C_merpl_setdim(recorded);
    C_utdim_dmint2();
    EXPECT_EQ(C_utdim_gtdimtyp(), recorded == 4 ? 4 : 2) << "recorded " << recorded;
  }
}

TEST_F(DimSettings, OverlayModeReadsTheOverlayDrawingAndActivatesTheActiveMember) {
  // The member models are not numbered after the overlay drawing's: the
  // model of member n is read from FKOVY2 word 7 + n, not computed.
  const int member2 = C_mltmi_miopen(12, 16);
  // Member 1 is opened after member 2, which keeps the model numbers from following the member
  // numbers. The assertion below stops the test if the numbering happened to fit after all.
  const int member1 = C_mltmi_miopen(12, 16);
  const int overlay = C_mltmi_miopen(12, 16);
  ASSERT_NE(member2, overlay + 2);
  // The overlay drawing has to be current and active while its header and its type 1 are written.
  // Afterwards the test's own model is made current and active again and gets type 3, so the two
  // sources can be told apart.
  ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
  ASSERT_EQ(C_mltmi_miactv(overlay), 0);
  ModelBuilder(overlay).model_header();
  C_merpl_setdim(1);
  C_mltmi_micrnt(model);
  C_mltmi_miactv(model);
  C_merpl_setdim(3);  // the drawing's own type is not the one read

  FKOVY2.word(3) = 1;
  FKOVY2.word(7) = overlay;
  FKOVY2.word(8) = member1;
  FKOVY2.word(9) = member2;
  C_utdim_dmint2();  // no member active: the overlay drawing stays active
  EXPECT_EQ(C_utdim_gtdimtyp(), 1);
  EXPECT_EQ(MD.active(), overlay);

  // The members' entries in OVLY lie 52 half words apart. A value of 1 marks the active member, so
  // the entry for member 2 decides here and its model is read from FKOVY2 word 9.
  OVLY.set_half(1 * 52, 2);  // member 1 not active
  OVLY.set_half(2 * 52, 1);
  // Puts the active model back first, so that the change checked below comes from this entry and
  // not from the one before.
  C_mltmi_miactv(model);
  C_utdim_dmint2();
  EXPECT_EQ(C_utdim_gtdimtyp(), 1);
  EXPECT_EQ(MD.active(), member2);

  // With the overlay switch off, the other FKOVY2 words are still filled in but no longer count,
  // and the type 3 of the drawing itself is read.
  FKOVY2.word(3) = 0;
  C_mltmi_miactv(model);
  C_utdim_dmint2();
  EXPECT_EQ(C_utdim_gtdimtyp(), 3);
  EXPECT_EQ(MD.active(), model);
}

// The first checks follow no call of the test's own, so they read the state the fixture's set-up
// leaves behind.
TEST_F(DimSettings, FullInitialisationFillsTheSettingsAndTheDefaults) {
  EXPECT_EQ(DMDTA.word(3), 11);
  EXPECT_EQ(DMDTA.word(5), 13);
  EXPECT_EQ(DMDTA.real(dta::kLeaderAngleByte), 60.0);
  EXPECT_EQ(DMDTA.word(dta::kDatumSwitch), 1);
  EXPECT_EQ(DMDTA.word(dta::kFitTolHeight), 1);
  EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 2);
  EXPECT_EQ(C_utdim_gtdimtyp(), 2);
  EXPECT_EQ(C_utdim_gtboxtxt(), 0);
  // Left alone: the host's minimum space and symmetric reach.
  EXPECT_EQ(DMDTA.real(dta::kMinimumSpaceByte), 3.0);
  EXPECT_EQ(DMDTA.real(dta::kSymmetricReachByte), 2.0);
  // The offset counts slots from zero, so three slot lengths lead to the fourth slot, which holds
  // "P3".
  const auto prefix = DMDTA.bytes(dta::kPrefixTextsByte + 3 * dta::kPrefixTextBytes, dta::kPrefixTextBytes);
  EXPECT_STREQ(reinterpret_cast<const char*>(prefix.data()), "P3");
  const auto users = DMDTA.bytes(dta::kUserTextsByte, dta::kUserAreaBytes);
  EXPECT_EQ(std::string(users.begin(), users.end()), std::string(dta::kUserAreaBytes, ' '));
  // Mode 1 copies all 448 bytes.
  EXPECT_EQ(std::memcmp(DMDEF.bytes(0, dta::kSettingsBytes).data(), DMDTA.bytes(0, dta::kSettingsBytes).data(),
                        dta::kSettingsBytes),
            0);
  // Set modes of words 119 and 120 stay.
  DMDTA.word(dta::kFitTolHeight) = 3;
  DMDTA.word(dta::kDevTolHeight) = 1;
  C_utdim_dminit(11, 0);
  EXPECT_EQ(DMDTA.word(dta::kFitTolHeight), 3);
  EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 1);
}

TEST_F(DimSettings, Mode11CopiesOnlyItsWordsToTheDefaults) {
  constexpr std::int32_t kOld = 0x7F7F7F7F;
  // Every default gets the same marker and the first 44 settings get distinct values, 1000 + w. A
  // word that is wrongly copied, wrongly skipped or taken from the wrong place then shows up under
  // its own number.
  for (std::size_t w = 0; w < DMDEF.kWords; ++w) DMDEF.word(w) = kOld;
  for (std::size_t w = 0; w < 44; ++w) DMDTA.word(w) = static_cast<std::int32_t>(1000 + w);
  QZPF2.word(15) = 99;
  C_utdim_dminit(11, 0);
  EXPECT_EQ(DMDTA.word(3), 1003) << "mode 11 does not take QZPF2 words 15-17";
  // The list has to match the copy exactly, because the loop checks both directions: word 10 must
  // be copied and word 11 must keep the marker. From word 44 on everything is copied.
  auto copied = [](std::size_t w) {
    return w <= 1 || w == 10 || (w >= 12 && w <= 21) || (w >= 24 && w <= 27) || (w >= 30 && w <= 35) || w >= 44;
  };
  for (std::size_t w = 0; w < DMDEF.kWords; ++w) {
    if (copied(w)) {
      EXPECT_EQ(DMDEF.word(w), DMDTA.word(w)) << "word " << w;
    } else {
      EXPECT_EQ(DMDEF.word(w), kOld) << "word " << w;
    }
  }
}

// The number n counts from 1, so mode 2 with n = 7 restores word 6, bytes 24 to 27. The settings
// are 448 / 4 = 112 words long, which makes 113 the first n outside. Mode 4 takes n = 1 for the
// whole prefix area and n = 3 or 7 for a single 16 byte text.
TEST_F(DimSettings, SingleResetsRestoreOneFieldFromTheDefaults) {
  const struct {
    int mode, n;
    std::size_t byte, len;  // the field restored; len 0: nothing changes
  } cases[] = {
      {2, 7, 24, 4},                    // word 6
      {2, 1, 0, 4},                     // word 0
      {2, 0, 0, 0},   {2, 113, 0, 0},   // outside the words
      {3, 1, dta::kLeaderAngleByte, 8}, // leader angle
      {3, 0, 0, 0},   {3, 48, 0, 0},
      {4, 1, dta::kPrefixTextsByte, dta::kPrefixAreaBytes},
      {4, 3, dta::kPrimaryLowerTolByte, 16},
      {4, 7, dta::kSecondaryUpperTolByte, 16},
      {4, 8, 0, 0},   {5, 1, 0, 0},
  };
  for (const auto& c : cases) {
    C_utdim_dminit(1, 0);
    // Every settings byte of DMDTA differs from its default.
    for (std::size_t b = 0; b < dta::kSettingsBytes; ++b) DMDTA.bytes(b, 1)[0] = static_cast<unsigned char>(DMDEF.bytes(b, 1)[0] ^ 0x5A);
    C_utdim_dminit(c.mode, c.n);
    for (std::size_t b = 0; b < dta::kSettingsBytes; ++b) {
      const bool restored = b >= c.byte && b < c.byte + c.len;
      EXPECT_EQ(DMDTA.bytes(b, 1)[0] == DMDEF.bytes(b, 1)[0], restored)
          << "mode " << c.mode << " n " << c.n << " byte " << b;
      // Stops at the first byte that was restored without being asked for; otherwise a reset that
      // is too wide would report a failure for each of its bytes.
      if (DMDTA.bytes(b, 1)[0] == DMDEF.bytes(b, 1)[0] && !restored) break;
    }
  }
}

TEST_F(DimSettings, ToleranceHeightModesAndBoxedText) {
  // All three calls must be ignored: 4 and 0 are no height modes, and 2 is no index. The values
  // read next are still the initial 1 and 2.
  C_utdim_sttoleht(0, 4);
  C_utdim_sttoleht(2, 1);
  C_utdim_sttoleht(1, 0);
  EXPECT_EQ(C_utdim_gttoleht(0), 1);
  EXPECT_EQ(C_utdim_gttoleht(1), 2);
  C_utdim_sttoleht(0, 3);
  C_utdim_sttoleht(1, 1);
  EXPECT_EQ(C_utdim_gttoleht(0), 3);
  EXPECT_EQ(C_utdim_gttoleht(1), 1);
  // Only indexes 0 and 1 exist, and reading any other gives -1, which cannot be mistaken for a
  // mode.
  EXPECT_EQ(C_utdim_gttoleht(5), -1);
  EXPECT_EQ(C_utdim_gttoleht(-1), -1);
  C_utdim_stboxtxt(1);
  EXPECT_EQ(C_utdim_gtboxtxt(), 1);
  // Anything but 1 switches the box off: the 2 replaces the 1 set before with 0 and is not simply
  // ignored.
  C_utdim_stboxtxt(2);
  EXPECT_EQ(C_utdim_gtboxtxt(), 0);
}

TEST_F(DimSettings, OutOfScaleIsANegativeMeasuredValue) {
  const ElementPointer in_scale = dimension(12.0);
  const ElementPointer out_of_scale = dimension(-12.0);
  const ElementPointer l = build->line(0.0, 5.0, 1.0, 5.0);
  // A set without special data has no measured value that could be negative, so it counts as in
  // scale, and so does a null pointer.
  const ElementPointer no_special_data = build->set(3015, 1, {l});
  EXPECT_EQ(C_utdim_ckoutscl(&in_scale), 0);
  EXPECT_EQ(C_utdim_ckoutscl(&out_of_scale), 1);
  EXPECT_EQ(C_utdim_ckoutscl(&no_special_data), 0);
  EXPECT_EQ(C_utdim_ckoutscl(nullptr), 0);
}

TEST(DimTextChecks, FieldLengthCountsToTheLastNonBlank) {
  const struct {
    const char* text;
    int length;
  } cases[] = {{"ab", 2}, {"a b", 3}, {"", 0}, {" x", 2}, {"abcdefghijklmnop", 16}};
  for (const auto& c : cases) {
    // The field is exactly 16 bytes with no closing zero, and the longest case fills it
    // completely, so the count must stop at the field's size. Blanks in front and inside count,
    // those at the end do not.
    char field[16];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, c.text, std::strlen(c.text));
    EXPECT_EQ(C_utdim_lstdmc(field), c.length) << '"' << c.text << '"';
  }
}

// Only the first n characters are looked at: the byte 0x90 is refused with n = 3 but does not
// matter with n = 1. A null text passes only with n = 0. The literals are split after \x90 because
// the c would otherwise be read as a third hex digit.
TEST(DimTextChecks, InsertCharactersAreAtMostTenSingleBytes) {
  const struct {
    const char* text;
    int n;
    int ok;
  } cases[] = {{"abcdefghijkl", 11, 0}, {"abc", -1, 0}, {"abc", 0, 1},   {"abcdefghij", 10, 1},
               {"a\x90" "c", 3, 0},       {"a\x90" "c", 1, 1}, {nullptr, 2, 0}, {nullptr, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(C_fkdm2_ckinsrtc(c.text, c.n), c.ok) << "n " << c.n;
  }
}

}  // namespace
}  // namespace qz::test
