// Drawing start and call end to end: the option steps and their order, the
// units, the default colour table, the password question and its
// null-callback form, the overlay refusal, the skipped connection check
// and the stored time stamp (the exits: life_exits_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "QZDRM1/life_fixture.h"
#include "qzovl.h"
#include "qzincl_ovly.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

// Adds nothing to LifeFixture. The separate name groups the start tests, and each still gets a
// fresh SetUp with its log, login and volumes.
class LifeStart : public LifeFixture {};

// Every option bit of the start, alone: the steps it adds to the outside
// calls (in order), and the state it leaves.
TEST_F(LifeStart, EachOptionBitAddsItsSteps) {
  struct Case {
    int options;
    std::vector<std::string> calls;  // outside calls besides those of every start
  };
  // 0x800 works in reverse to the other bits: it takes a step away. C_parts_rmpartmd is in each
  // row without it and in neither row with it. The last row also fixes the order of combined bits:
  // both C_qzprst calls of 0x4 come before the C_init1_rstprm of 0x8.
  const std::vector<Case> cases = {
      {0x0, {"C_parts_rmpartmd"}},
      {0x2, {"C_parts_rmpartmd", "CLM_mltcl_SetModelColor", "CLM_mltcl_GetQZCOLORTBL", "CLM_mltcl_InitializeColor",
             "CLM_mltcl_PutModelColor"}},
      {0x4, {"C_parts_rmpartmd", "C_qzprst", "C_qzprst"}},
      {0x8, {"C_parts_rmpartmd", "C_init1_rstprm"}},
      {0x800, {}},
      {0x4 | 0x8 | 0x800, {"C_qzprst", "C_qzprst", "C_init1_rstprm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Empties the outside-call log, so that a case does not see the calls of the case before it.
    qz::display::reset();
    int32_t m = 0;
    ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", c.options, &m), 0);
    std::vector<std::string> seen;
    // Keeps just the names the table speaks about; rfind(prefix, 0) == 0 means "starts with".
    // Other outside calls of a start are dropped, so they neither fail the test nor get checked by
    // it.
    for (const auto& n : outside_calls())
      if (n.rfind("C_parts_", 0) == 0 || n.rfind("CLM_", 0) == 0 || n == "C_qzprst" || n == "C_init1_rstprm")
        seen.push_back(n);
    EXPECT_EQ(seen, c.calls);
    EXPECT_EQ(MD.current(), m);
    EXPECT_EQ(C_mltmi_miqatr(m, 8), 0) << "marked unchanged";
    // Filled with ones so that the zeros expected below must have been written by C_mltmi_miqtim
    // and cannot be left over from the initialisation.
    std::array<int32_t, 6> stamp{1, 1, 1, 1, 1, 1};
    C_mltmi_miqtim(m, stamp.data());
    EXPECT_EQ(stamp, (std::array<int32_t, 6>{})) << "a started drawing has no time stamp";
    C_drm_flclose(m);
  }
  // The parameter resets in their modes, before the drawing parameters.
  qz::display::reset();
  int32_t m = 0;
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x4 | 0x8 | 0x10, &m), 0);
  // Whole log lines are kept here, because outside_calls() cuts each line at its first space and
  // would lose the mode numbers.
  std::vector<std::string> lines;
  for (const auto& l : qz::display::log())
    if (l.rfind("C_qzprst", 0) == 0 || l.rfind("C_init1_rstprm", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"C_qzprst 5", "C_qzprst 2", "C_init1_rstprm 0"}));
  // 0x10 is the one bit of this start that the table above does not use; it must show up as a
  // single call with argument 1.
  EXPECT_EQ(qz::in::intsym_calls(), std::vector<int>{1});
  EXPECT_EQ(MD.slot(m)->header_capacity, 4800u) << "the configured size";
  C_drm_flclose(m);
  // 0x1: a large model.
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x1, &m), 0);
  EXPECT_EQ(MD.slot(m)->header_capacity, static_cast<std::uint32_t>(QZ_DWIO_MAX_WORDS));
  C_drm_flclose(m);
}

TEST_F(LifeStart, ActiveOnlyOverlayResetSetListAndHiddenAxis) {
  // A model that is current and active before the start is needed to tell the two roles apart:
  // with 0x80 the new model takes over as active while this one remains current.
  const int before = C_mltmi_miopen(64, 64);
  C_mltmi_micrnt(before);
  C_mltmi_miactv(before);
  // Both overlay values are set away from their reset state first (word 3 to 1, member 5 to status
  // 1), so the 0 and 9 checked below prove that the start changed them.
  FKOVY2.word(3) = 1;  // an overlay mode the reset clears
  OVLY.member(5).status = 1;
  int32_t m = 0;
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x80 | 0x200, &m), 0);
  EXPECT_EQ(MD.active(), m);
  EXPECT_EQ(MD.current(), before) << "0x80: active only, the model current at entry stays current";
  EXPECT_EQ(FKOVY2.word(3), 0);
  EXPECT_EQ(OVLY.member(5).status, 9);
  // Closing the model gives its number back. The next start has to receive that number again, or
  // the pointers built from before + 1 would name the wrong model.
  C_drm_flclose(m);

  // 0x1000 clears the show bit of the active view's axis element. The new
  // model takes the free number after `before`; its view "PV" is element
  // 13, and the axis named for it is an element the start makes (element 1).
  const ElementPointer axis{before + 1, 1};
  // The link has to exist before the start, because the axis is hidden while C_drm_flstart runs.
  // The pointers therefore name elements of a model not yet open: if `before` is 1, view {2, 13}
  // and axis {2, 1}.
  qz::vmi1::set_view_axis({before + 1, 13}, axis);
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWTWO", 0x1000, &m), 0);
  int flag = 0;
  ElementPointer view{};
  C_mltmi_micrnt(m);
  C_meqry_getvdt(&flag, &view);
  (void)flag;
  ElementPointer found{};
  // A failed lookup is reported as a test failure with the view's real index. If the start ever
  // makes its elements in another number or order, the 13 used above no longer matches and that
  // index shows the new place.
  if (C_meqry_getaxs(&view, &found) == 0) {
    EXPECT_EQ(C_mgqry_getshob(&found), 0);
  } else {
    ADD_FAILURE() << "the start did not find the axis of view " << view.index;
  }
  C_drm_flclose(m);
  C_mltmi_miclos(before);
}

TEST_F(LifeStart, RefusalsReturnOnlyAndLeaveNoModel) {
  struct Case {
    const char* what;
    int volume;
    int options;
    int code;
  };
  // These two settings together produce the 52 of the first row: the conversion model type is set,
  // while the file options' type is 1 and not 3.
  qz::cvt::set_model_type(3);
  C_flut_chgmdtyp(1);
  const std::vector<Case> cases = {
      {"directory volume while the file options' type is not 3", kWinDir, 0, 52},
      {"no host text", kNoHost, 0, 60},
      {"no privilege to add in ELEC", kWin, 0x10000, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 77 is no result a refusal may leave: the start must itself write 0 to the output, not just
    // leave it untouched.
    int32_t m = 77;
    // The group follows from the expected code: the row for 90 starts in NOGR, the others in MECH.
    EXPECT_EQ(C_drm_flstart(c.volume, c.code == 90 ? "NOGR" : "MECH", "ALICE", "NEWONE", c.options, &m), c.code);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(MD.open_models(), 0);
  }
  // Undoes the two settings made at the top, so that they do not carry over to later tests in the
  // same process. The loop uses EXPECT checks only, which do not return on failure, so this point
  // is reached.
  C_flut_chgmdtyp(3);
  qz::cvt::clear_model_type();
}

class LifeCall : public LifeFixture {};

TEST_F(LifeCall, WithoutPasswordOneReportOfSuccessThenUnitsAndStamp) {
  store("PART1", drawing_layout(254000.0));
  // -1.0 cannot come out of the call, so the later check shows that real(8) was derived afresh
  // from the stored units: 254000.0 / 25400.0 = 10.0.
  UNITS.set_real(8, -1.0);
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m), 0);
  ASSERT_EQ(callback_log().calls.size(), 1u);
  const Callback& c = callback_log().calls[0];
  EXPECT_EQ(c.mode, 1);
  EXPECT_EQ(c.code, 0);
  EXPECT_EQ(c.name, name20("PART1"));
  EXPECT_EQ(c.password, std::string(8, '\0'));
  EXPECT_EQ(UNITS.real(0), 254000.0);
  EXPECT_EQ(UNITS.real(8), 254000.0 / 25400.0);
  EXPECT_EQ(MD.current(), m);
  EXPECT_EQ(C_mltmi_miqatr(m, 8), 0);
  char security = 0, password[8] = {};
  C_mltmi_drmsec(0, m, &security, password);
  EXPECT_EQ(security, '1');
  // 2 is the answer for a model without a password; the same query returns 0 for the locked
  // drawing in the next test.
  EXPECT_EQ(C_mltmi_miqpwd(m, password), 2) << "no password in the model table";
  C_drm_flclose(m);
}

TEST_F(LifeCall, WithPasswordAnswerOneStopsWith80NoModelNoReport) {
  store("LOCKED", drawing_layout(0.0, '2', "SESAME"));
  // The script holds one answer, used by the mode-2 question. That callback receives the stored
  // password, padded with blanks to 8 bytes, and its non-zero answer ends the call before a model
  // is left open.
  callback_log().answers = {1};
  int32_t m = 0;
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "LOCKED", 0, call_callback, &m), 80);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(MD.open_models(), 0);
  ASSERT_EQ(callback_log().calls.size(), 1u);
  EXPECT_EQ(callback_log().calls[0].mode, 2);
  EXPECT_EQ(callback_log().calls[0].password, "SESAME  ");
  EXPECT_EQ(callback_log().reports(), 0);

  // Answer 0: the model keeps the password in its table, the record blank.
  callback_log() = {};
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "LOCKED", 0, call_callback, &m), 0);
  EXPECT_EQ(callback_log().reports(), 0) << "the password callback reports for itself";
  char security = 0, password[8] = {};
  C_mltmi_drmsec(0, m, &security, password);
  // The security byte is split like the password: the drawing was stored with '2', but the record
  // reads '1' and the '2' is found in the model table.
  EXPECT_EQ(security, '1');
  EXPECT_EQ(std::string(password, 8), std::string(8, ' '));
  ASSERT_EQ(C_mltmi_miqpwd(m, password), 0);
  EXPECT_EQ(std::string(password, 8), "SESAME  ");
  EXPECT_EQ(qz::mlt::table_security(m), '2');
  C_drm_flclose(m);
}

TEST_F(LifeCall, NullCallbackSkipsReportsAndStopsAtThePassword) {
  store("PART1", drawing_layout());
  store("LOCKED", drawing_layout(0.0, '2', "SESAME"));
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, nullptr, &m), 0);
  C_drm_flclose(m);
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "NOSUCH", 0, nullptr, &m), 1);
  // With nobody to ask, a password drawing is refused with the same 80 as a wrong answer; a null
  // callback does not get round the question.
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "LOCKED", 0, nullptr, &m), 80);
  EXPECT_EQ(MD.open_models(), 0);
}

TEST_F(LifeCall, OverlayDrawingRefusedWith55OnlyUnderItsBit) {
  // The 'O' goes into the attribute byte of the stored file. The same drawing is called twice, so
  // the 0x2000 bit alone decides between 55, which is also reported, and a normal call.
  store("OVL", drawing_layout(0.0, '1', "", 'O'));
  int32_t m = 0;
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "OVL", 0x2000, call_callback, &m), 55);
  EXPECT_EQ(MD.open_models(), 0);
  ASSERT_EQ(callback_log().calls.size(), 1u);
  EXPECT_EQ(callback_log().calls[0].code, 55);
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "OVL", 0, call_callback, &m), 0);
  C_drm_flclose(m);
}

TEST_F(LifeCall, FailuresReportedOrReturnedAsTabled) {
  struct Case {
    const char* what;
    int volume;
    const char* group;
    const char* name;
    int options;
    int code;
    // True when the result must also arrive as one mode-1 callback; false when it is just
    // returned, as with 60 for a volume without a host. Success counts as a report too, hence the
    // row with code 0.
    bool reported;
  };
  store("PART1", drawing_layout());
  const std::vector<Case> cases = {
      {"no host", kNoHost, "MECH", "PART1", 0, 60, false},
      {"not stored", kWin, "MECH", "NOSUCH", 0, 1, true},
      {"no privilege", kWin, "NOGR", "PART1", 0x10000, 90, true},
      {"directory missing", kWin, "MECH", "PART1", 0x20000, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    callback_log() = {};
    int32_t m = 0;
    const char* user = c.code == 0 ? "ALICE" : "ALICE";
    const int r = C_drm_flcall(c.volume, c.group, user, c.name, c.options, call_callback, &m);
    EXPECT_EQ(r, c.code);
    EXPECT_EQ(callback_log().reports(), c.reported ? 1 : 0);
    if (c.reported && !callback_log().calls.empty()) {
      EXPECT_EQ(callback_log().calls.back().code, c.code);
    }
    // A row that succeeds leaves a model open, which must be closed or the open-model count of 0
    // checked at the end would fail.
    if (m != 0) C_drm_flclose(m);
  }
  // The directory check turns a missing user directory into 20.
  callback_log() = {};
  int32_t m = 0;
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "NOBODY", "PART1", 0x20000, call_callback, &m), 20);
  ASSERT_EQ(callback_log().reports(), 1);
  EXPECT_EQ(callback_log().calls.back().code, 20);
  // A raster read failure closes the model: 900, reported.
  qz::outside::set_answer("C_raster_rstrread", 1);
  callback_log() = {};
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m), 900);
  EXPECT_EQ(MD.open_models(), 0);
  EXPECT_EQ(callback_log().calls.back().code, 900);
}

TEST_F(LifeCall, SkippedConnectionCheckTouchesNoConnection) {
  store("PART1", drawing_layout());
  const int before = qzidm::connections();
  qznet::clear_calls();
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x400000, call_callback, &m), 0);
  EXPECT_EQ(qzidm::connections(), before);
  EXPECT_EQ(storage_calls("C_dwg_apiver") + storage_calls("C_dwg_getsvtp2"), 0);
  C_drm_flclose(m);
  // This second call shows that the zero above means something: the same counter does rise when
  // the check is not skipped. The log is not cleared in between, as it was just shown to hold none
  // of these calls.
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m), 0);
  EXPECT_GT(storage_calls("C_dwg_getsvtp2"), 0) << "the plain call connects";
  C_drm_flclose(m);
}

TEST_F(LifeCall, CallOptionsRunTheirSteps) {
  store("PART1", drawing_layout());
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x40 | 0x8000, call_callback, &m), 0);
  EXPECT_EQ(count_of("C_fksy1_autintsy"), 1);
  EXPECT_EQ(count_of("C_parts_rebuldrp"), 0);
  C_drm_flclose(m);
  qz::display::reset();
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x2, call_callback, &m), 0);
  EXPECT_EQ(count_of("C_parts_rebuldrp"), 1);
  // The call makes two of the four colour calls that the start makes for the same bit 0x2;
  // CLM_mltcl_GetQZCOLORTBL and CLM_mltcl_InitializeColor are absent.
  const std::vector<std::string> colour = {"CLM_mltcl_SetModelColor", "CLM_mltcl_PutModelColor"};
  std::vector<std::string> seen;
  for (const auto& n : outside_calls())
    if (n.rfind("CLM_", 0) == 0) seen.push_back(n);
  EXPECT_EQ(seen, colour);
  // C_meqry_getmdlh takes no model number, so the model to search is made current first.
  C_mltmi_micrnt(m);
  ElementPointer table{};
  ASSERT_EQ(C_meqry_getmdlh(3100, &table), 0);
  EXPECT_NE(table.index, 0) << "the default colour table was added";
  C_drm_flclose(m);
}

class LifeColour : public LifeFixture {};

TEST_F(LifeColour, DefaultTableEntriesAndNoChangeToAnExistingTable) {
  // C_flut_coltbut takes no arguments, so the test prepares a bare model with just a header and
  // makes it current and active, without going through a start or call.
  const int m = C_mltmi_miopen(256, 2048);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::host::ElementBuilder(m).model_header();
  ASSERT_EQ(C_flut_coltbut(), 0);
  ElementPointer table{};
  ASSERT_EQ(C_meqry_getmdlh(3100, &table), 0);
  ASSERT_NE(table.index, 0);
  std::array<int32_t, 10> first{};
  ASSERT_EQ(C_mgqry_retrve_l(&table, 10, 0, first.data()), 0);
  // The ten words are compared as twenty 16-bit values. Fourteen are listed; the remaining six of
  // the expected array are zero by initialisation and are checked as such.
  std::array<int16_t, 20> halves{};
  std::memcpy(halves.data(), first.data(), 40);
  EXPECT_EQ(halves, (std::array<int16_t, 20>{18, 27, 36, 54, 37, 26, 60, 52, 25, 9, 40, 63, 36, 63}));
  std::array<int32_t, 3> second{};
  ASSERT_EQ(C_mgqry_retrve_l(&table, 3, 27, second.data()), 0);
  std::array<unsigned char, 12> bytes{};
  std::memcpy(bytes.data(), second.data(), 12);
  EXPECT_EQ(bytes, (std::array<unsigned char, 12>{0, 0, 0, 0, 0, 0, 0, 208, 1, 2, 3, 4}));
  std::array<int32_t, 131> item{};
  ASSERT_EQ(C_mgqry_retadta(&table, 131, 1, 5004, -1, item.data()), 0);
  // Word 0 of the item is its head, two 16-bit values, so entry n is simply word n, from 1 to 130.
  // Its four bytes are compared in memory order.
  const auto entry = [&](int n) {
    std::array<unsigned char, 4> e{};
    std::memcpy(e.data(), &item[static_cast<std::size_t>(n)], 4);
    return e;
  };
  int16_t head[2];
  std::memcpy(head, &item[0], 4);
  EXPECT_EQ(head[0], 120);
  EXPECT_EQ(head[1], 120);
  EXPECT_EQ(entry(1), (std::array<unsigned char, 4>{0, 0, 100, 9}));
  EXPECT_EQ(entry(29), (std::array<unsigned char, 4>{43, 14, 0, 0}));
  EXPECT_EQ(entry(32), (std::array<unsigned char, 4>{43, 14, 100, 0}));
  EXPECT_EQ(entry(90), (std::array<unsigned char, 4>{86, 100, 100, 0}));
  EXPECT_EQ(entry(122), (std::array<unsigned char, 4>{100, 100, 100, 0}));
  EXPECT_EQ(entry(130), (std::array<unsigned char, 4>{0, 100, 0, 0}));

  // A second call changes nothing.
  const int32_t hend = qz::mlt::model_words(m)->word(4), dend = qz::mlt::model_words(m)->word(2);
  // 12345 is a marker written into the existing table. Had the second call rebuilt the table, the
  // marker would be gone; had it added another, words 4 or 2 of the model, saved just before,
  // would be expected to move.
  item[5] = 12345;
  C_mgrpl_repadta(&table, 1, 5004, 131, item.data());
  ASSERT_EQ(C_flut_coltbut(), 0);
  std::array<int32_t, 131> again{};
  ASSERT_EQ(C_mgqry_retadta(&table, 131, 1, 5004, -1, again.data()), 0);
  EXPECT_EQ(again[5], 12345);
  EXPECT_EQ(qz::mlt::model_words(m)->word(4), hend);
  EXPECT_EQ(qz::mlt::model_words(m)->word(2), dend);
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test
