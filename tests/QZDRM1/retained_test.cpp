// Retained selection settings and file options: descriptors per selection
// kind with their saved wildcard names and flag bits, the run-wide sort and
// date settings, display option blocks of both lists, and the model type
// switch around a drawing call.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/drm_fixture.h"

namespace qz::test {
namespace {

using Descriptor = std::array<unsigned char, QZ_WILD_SETTINGS_BYTES>;

// The descriptor is a plain byte block, so words are copied out with memcpy; reading through a
// cast pointer would break the aliasing and alignment rules. The offset is in bytes, not words.
int32_t descriptor_word(const Descriptor& d, std::size_t byte) {
  int32_t v;
  std::memcpy(&v, d.data() + byte, 4);
  return v;
}
void set_descriptor_word(Descriptor& d, std::size_t byte, int32_t v) { std::memcpy(d.data() + byte, &v, 4); }
// The name starts at byte 32 and is read up to its zero byte, so this must not be used on a
// descriptor whose name field has none.
std::string name_of(const Descriptor& d) { return reinterpret_cast<const char*>(d.data() + 32); }
// The field covers bytes 32 to 183, and a date word follows at 184. Clearing it first removes the
// rest of a longer old name, and copying at most 151 bytes keeps the last one zero.
void set_name(Descriptor& d, const std::string& n) {
  std::memset(d.data() + 32, 0, 152);
  std::memcpy(d.data() + 32, n.data(), std::min<std::size_t>(n.size(), 151));
}

class Retained : public DrmFixture {
 protected:
  // These settings are run-wide and outlive a test, so they are put back here. The list is emptied
  // last, since the sort and date setters also write into records that already exist.
  void SetUp() override {
    DrmFixture::SetUp();
    C_flut_wildsort(1, 1, 20);
    C_flut_wilddate(1);
    C_flut_optimage(0);
    C_flut_opttext(0);
    C_flut_optprev(0);
    C_flut_optimage_os(0);
    C_flut_opttext_os(0);
    C_flut_optprev_os(0);
    C_flut_wildterm();
  }
  // Asking for a kind that has no record creates one with the current run-wide settings. Tests
  // rely on this, because replacing a descriptor is refused for a kind that was never retrieved.
  Descriptor get(int kind, bool os = false) {
    Descriptor d{};
    EXPECT_EQ(os ? C_flut_wildrtrv_os(kind, d.data()) : C_flut_wildrtrv(kind, d.data()), 0);
    return d;
  }
};

TEST_F(Retained, NewDescriptorCarriesTheRunWideSettingsAndToday) {
  // The date is packed as year times 1000 plus day of the year: 31 + 29 + 15 = 75 in a leap year,
  // which gives 2024075.
  qz_sysrt_set_date(2024, 3, 15, 10, 30, 0);  // day 75 of 2024
  // The date mode must be set before the first retrieval, as this test looks at what a new record
  // takes over.
  C_flut_wilddate(2);
  const Descriptor d = get(12);
  EXPECT_EQ(name_of(d), "*");
  EXPECT_EQ(descriptor_word(d, 0), 0);
  EXPECT_EQ(descriptor_word(d, 4), 11);
  EXPECT_EQ(descriptor_word(d, 8), 1);
  EXPECT_EQ(descriptor_word(d, 12), 20);
  EXPECT_EQ(descriptor_word(d, 24), 1);
  EXPECT_EQ(descriptor_word(d, 28), 2);
  EXPECT_EQ(descriptor_word(d, 184), 2024075);
  EXPECT_EQ(descriptor_word(d, 192), 2024075);
  for (std::size_t b : {16u, 20u, 188u, 196u}) EXPECT_EQ(descriptor_word(d, b), 0) << b;
}

TEST_F(Retained, SortModeIsKeptEvenWhenTheFieldsAreRefused) {
  get(2);
  ASSERT_EQ(C_flut_wildsort(2, 2, 9), 0);
  EXPECT_EQ(descriptor_word(get(2), 4), 12) << "every record is recomputed";
  EXPECT_EQ(descriptor_word(get(2), 8), 2);
  EXPECT_EQ(descriptor_word(get(2), 12), 9);
  // The start 5 lies behind the end 4, so the call is refused, but mode 3 has already been taken.
  // The new record of kind 7 therefore combines key 21 of mode 3 with the fields 2 and 9 of the
  // last accepted call.
  EXPECT_EQ(C_flut_wildsort(3, 5, 4), 1);
  EXPECT_EQ(descriptor_word(get(2), 4), 12) << "a refused call recomputes nothing";
  const Descriptor fresh = get(7);
  EXPECT_EQ(descriptor_word(fresh, 4), 21) << "the mode was kept";
  EXPECT_EQ(descriptor_word(fresh, 8), 2);
  EXPECT_EQ(descriptor_word(fresh, 12), 9);
  struct Case {
    int mode, start, end, result, key;
  };
  // Modes 1 to 6 give the keys 11, 12, 21, 22, 31 and 32, and a mode outside that range, here 0
  // and 9, falls back to 11. Fields must lie within 1 to 20, so a start of 0 and an end of 21 are
  // refused, with the mode kept all the same.
  for (const Case& c : {Case{6, 1, 20, 0, 32}, Case{0, 1, 1, 0, 11}, Case{9, 20, 20, 0, 11},
                        Case{4, 0, 5, 1, 22}, Case{5, 3, 21, 1, 31}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(C_flut_wildsort(c.mode, c.start, c.end), c.result);
    // Each mode looks at a kind not used before, because a refused call leaves existing records
    // with their old key and only a new record shows the mode it kept.
    EXPECT_EQ(descriptor_word(get(40 + c.mode), 4), c.key);
  }
}

TEST_F(Retained, DateModeIsWrittenIntoEveryRecord) {
  get(2);
  get(3, true);
  // One call reaches records made through either view, and the refused mode 3 below must leave the
  // stored mode as it was.
  EXPECT_EQ(C_flut_wilddate(2), 0);
  EXPECT_EQ(descriptor_word(get(2), 28), 2);
  EXPECT_EQ(descriptor_word(get(3, true), 28), 2);
  EXPECT_EQ(C_flut_wilddate(3), 1);
  EXPECT_EQ(descriptor_word(get(2), 28), 2);
  EXPECT_EQ(C_flut_wilddate(1), 0);
  EXPECT_EQ(descriptor_word(get(4), 28), 1);
}

TEST_F(Retained, StoredFlagBitAndNameComeBackPerView) {
  Descriptor d = get(2);
  // The value 5 sets bits 0 and 2. Bit 2 is shared by both views of the record, while bit 0
  // belongs to the view whose name was stored, so the directory view gets 4.
  set_descriptor_word(d, 0, 0x5);
  set_name(d, "GEAR*");
  ASSERT_EQ(C_flut_wildrplc(2, d.data()), 0);
  const Descriptor back = get(2);
  EXPECT_EQ(descriptor_word(back, 0), 0x5) << "bit 0 comes back set";
  EXPECT_EQ(name_of(back), "GEAR*");
  const Descriptor other = get(2, true);
  EXPECT_EQ(descriptor_word(other, 0), 0x4) << "the stored copy holds bit 0 cleared";
  EXPECT_EQ(name_of(other), "*") << "the directory view keeps its own name";
  EXPECT_EQ(C_flut_wildrplc(99, d.data()), 1) << "no record for the kind";
  EXPECT_EQ(C_flut_wildrplc_os(99, d.data()), 1);
}

// A saved name is bounded by its slot, whatever the name field holds.
TEST_F(Retained, SavedNamesAreBoundedByTheirSlots) {
  Descriptor d = get(5);
  // This is the longest name the descriptor field can hold with its zero byte. It is cut without
  // an error, to 47 characters in one view and 43 in the directory view.
  const std::string longname(151, 'N');
  set_name(d, longname);
  ASSERT_EQ(C_flut_wildrplc(5, d.data()), 0);
  ASSERT_EQ(C_flut_wildrplc_os(5, d.data()), 0);
  EXPECT_EQ(name_of(get(5)), std::string(47, 'N'));
  EXPECT_EQ(name_of(get(5, true)), std::string(43, 'N'));
  // With the whole field filled, a copy that looked for the zero byte would run on into the date
  // words behind it. The new letter also shows that the slot really was written again.
  std::memset(d.data() + 32, 'M', 152);  // no zero byte at all
  ASSERT_EQ(C_flut_wildrplc(5, d.data()), 0);
  EXPECT_EQ(name_of(get(5)), std::string(47, 'M'));
}

TEST_F(Retained, ProgramStoredNamesSetTheFlagBit) {
  // Storing a name needs no earlier retrieval: the record is created here, unlike a replace, which
  // would return 1.
  EXPECT_EQ(C_flut_drwwld(3, "SHAFT*"), 0);
  Descriptor d = get(3);
  EXPECT_EQ(descriptor_word(d, 0) & 1, 1);
  EXPECT_EQ(name_of(d), "SHAFT*");
  EXPECT_EQ(C_flut_drwwld_os(3, "P?.DRW"), 0);
  EXPECT_EQ(name_of(get(3, true)), "P?.DRW");
  EXPECT_EQ(name_of(get(3)), "SHAFT*");
  // One character more than the slot's 47 is refused and the old name stays, whereas replacing a
  // descriptor cuts a name that is too long.
  EXPECT_EQ(C_flut_drwwld(3, std::string(48, 'X').c_str()), 1) << "too long for the descriptor";
  EXPECT_EQ(name_of(get(3)), "SHAFT*");
  EXPECT_EQ(C_flut_drwwldst(7), 0);
  EXPECT_EQ(C_flut_drwwldgt(), 7);
}

TEST_F(Retained, TermEmptiesTheList) {
  EXPECT_EQ(C_flut_wildinit(), 0);
  EXPECT_EQ(C_flut_drwwld(0, "A*"), 0);
  EXPECT_EQ(C_flut_wildterm(), 0);
  Descriptor d{};
  // The record that held A* is gone, so a replace is refused, and the retrieval that follows
  // builds a new record with the default name.
  EXPECT_EQ(C_flut_wildrplc(0, d.data()), 1);
  EXPECT_EQ(name_of(get(0)), "*");
  EXPECT_EQ(C_flut_wildrtrv(0, nullptr), 1);
}

TEST_F(Retained, DisplayOptionBlocksOfBothLists) {
  using Native = std::array<int32_t, QZ_OPT_SETTINGS_BYTES / 4>;
  using Dir = std::array<int32_t, QZ_OPT_SETTINGS_OS_BYTES / 4>;
  // The extension has to be set before the first directory block is retrieved, since the block
  // carries it as text from byte 48.
  C_drm_cfsext_os(".DRW");
  Native n{};
  ASSERT_EQ(C_flut_optrtrv(4, n.data()), 0);
  EXPECT_EQ(n, (Native{0, 0, 0, 0, 1, 1, 1, 0, 255, 0, 0, 0, 0, 0, 0}));
  Dir o{};
  ASSERT_EQ(C_flut_optrtrv_os(4, o.data()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(o.data()) + 48), ".DRW");
  EXPECT_EQ(o[4], 1);
  EXPECT_EQ(o[5], 0);
  EXPECT_EQ(o[8], 0);
  // a run-wide option goes into every block of its own list only
  ASSERT_EQ(C_flut_optinit(), 0);
  // The image option is word 0 of a block, text is word 2 and preview is word 3. The text value 2
  // is refused, so word 2 must still be 0 below.
  EXPECT_EQ(C_flut_optimage(1), 0);
  EXPECT_EQ(C_flut_optprev(1), 0);
  EXPECT_EQ(C_flut_opttext(2), 1);
  for (int kind : {0, 4}) {
    ASSERT_EQ(C_flut_optrtrv(kind, n.data()), 0);
    EXPECT_EQ(n[0], 1) << kind;
    EXPECT_EQ(n[2], 0) << kind;
    EXPECT_EQ(n[3], 1) << kind;
  }
  ASSERT_EQ(C_flut_optrtrv(17, n.data()), 0);
  EXPECT_EQ(n[0], 1) << "a new block takes the run-wide values";
  ASSERT_EQ(C_flut_optrtrv_os(4, o.data()), 0);
  EXPECT_EQ(o[0], 0);
  EXPECT_EQ(C_flut_opttext_os(1), 0);
  ASSERT_EQ(C_flut_optrtrv_os(4, o.data()), 0);
  EXPECT_EQ(o[2], 1);
  // stored blocks, and a fresh record after the term
  o[3] = 1;
  // Word 7 is set by no run-wide option, so it can tell a stored block from a new one: after the
  // term it is 0 again, while the text option in word 2 returns.
  o[7] = 42;
  EXPECT_EQ(C_flut_optrplc_os(4, o.data()), 0);
  Dir back{};
  ASSERT_EQ(C_flut_optrtrv_os(4, back.data()), 0);
  EXPECT_EQ(back, o);
  // Kind 5 was never retrieved in either list, and as with the selection settings a replace does
  // not create it.
  EXPECT_EQ(C_flut_optrplc_os(5, o.data()), 1);
  EXPECT_EQ(C_flut_optrplc(5, n.data()), 1);
  EXPECT_EQ(C_flut_optterm_os(), 0);
  ASSERT_EQ(C_flut_optrtrv_os(4, back.data()), 0);
  EXPECT_EQ(back[7], 0) << "a fresh record";
  EXPECT_EQ(back[2], 1) << "with the run-wide text option";
  EXPECT_EQ(C_flut_optinit_os(), 0);
}

using FileOptions = DrmFixture;

TEST_F(FileOptions, SettersAndTheirSharedPlaces) {
  EXPECT_EQ(C_flut_cfssys(1), 0);
  EXPECT_EQ(C_flut_cfgsys(), 1);
  EXPECT_EQ(C_flut_chgmdtyp(2), 0);
  EXPECT_EQ(C_flut_qrymtype(), 2);
  // The compress flag is the host's PROFILE word 0: set on, then off
  // again, and read back from the word itself.
  for (const int flag : {1, 0}) {
    // On comes before off so that clearing is seen to change the word, which could otherwise have
    // been 0 from the start.
    SCOPED_TRACE(flag);
    EXPECT_EQ(C_flut_stcomprs(flag), 0);
    EXPECT_EQ(PROFILE.word(0), flag) << "the compress flag is the host's PROFILE word 0";
    EXPECT_EQ(C_flut_gtcomprs(), flag);
  }
  // The word is written past the setter to show that the query reads the host's word itself and
  // keeps no copy.
  PROFILE.word(0) = 1;
  EXPECT_EQ(C_flut_gtcomprs(), 1);
  PROFILE.word(0) = 0;
  EXPECT_EQ(C_flut_gtcomprs(), 0);
  // A model selection other than 0 also switches on bar entry 94, and selecting 0 switches it off
  // again, so the two must be kept in step.
  EXPECT_EQ(C_flut_stmdlsel(5), 0);
  EXPECT_EQ(C_flut_gtmdlsel(), 5);
  EXPECT_EQ(qz::bar::state(94), 1);
  EXPECT_EQ(qz::bar::kind(94), 0);
  EXPECT_EQ(C_flut_stmdlsel(0), 0);
  EXPECT_EQ(qz::bar::state(94), 0);
  qz::reset_common_blocks();
  EXPECT_EQ(C_flut_gtcomprs(), 0);
}

TEST_F(FileOptions, ModelTypeSwitchAroundADrawingCall) {
  const int parent = C_mltmi_miopen(12, 16);
  const int before = C_mltmi_miopen(12, 16);
  const int called = C_mltmi_miopen(12, 16);
  ASSERT_GT(called, 0);
  // Only the model that is current before the call is given a parent, which makes it possible to
  // tell below whose parent is restored.
  ASSERT_EQ(C_mltmi_miattr(before, 2, parent), 0);
  ASSERT_EQ(C_mltmi_micrnt(before), 0);
  C_flut_cfssys(0);
  C_flut_chgmdtyp(2);
  // The first call runs with the drawing system flag off and takes the type set for new drawings,
  // 2. With the flag on, the second one takes the current type instead, 3, and that is the state
  // the later half starts from.
  EXPECT_EQ(C_flut_stflopt_pre(), 0);
  EXPECT_EQ(C_sgldbl_qrymtype(), 2) << "the model type of new drawings";
  C_flut_cfssys(1);
  EXPECT_EQ(C_flut_stflopt_pre(), 0);
  EXPECT_EQ(C_sgldbl_qrymtype(), 3) << "the drawing system flag asks for the current type";
  // the call made another model current
  ASSERT_EQ(C_mltmi_micrnt(called), 0);
  // The log is emptied here so that it holds nothing but what the step after the call does.
  qz::display::reset();
  EXPECT_EQ(C_flut_stflopt_post(), 0);
  const std::string p = std::to_string(parent), c = std::to_string(called);
  // The parent's data is restored first, then that of the model the call made current, then the
  // parent's again. The model that was current before the call does not appear, and the called one
  // is still current at the end.
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"DWM_mwh_RestoreData " + p, "DWM_mwh_RestoreData " + c,
                                                          "DWM_mwh_RestoreData " + p}));
  EXPECT_EQ(qz::mlt::micsav_calls(), (std::vector<std::pair<int, int>>{{2, called}}));
  EXPECT_EQ(MD.current(), called);
  EXPECT_EQ(C_sgldbl_qrymtype(), 3);
}

}  // namespace
}  // namespace qz::test
