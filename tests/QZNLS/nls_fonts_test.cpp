// Language initialisation and stroke output end to end: synthetic system,
// symbol and user fonts of every kind, code tables and pair files on a
// mapped drive, initialised on a Japanese or western installation, then
// characters asked for their strokes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "QZNLS/nls_installation_files.h"
#include "qzdlm.h"
#include "qzincl_nls.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test::nlsfiles {
namespace {

TEST(NlsInit, SystemFontStrokesOnAWesternInstallation) {
  in_installation(kWesternCp, [] {
    Installation inst;
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_TRUE(qz::dlm::messages().empty());
    EXPECT_EQ(NLS_code_qrcursgt(), 14);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
    EXPECT_EQ(NLS_strk_GetFontPointer()->settings.kind, 0);
    expect_points(single('A'), {{0, 0, false}, {127, 127, true}}, 127.0);
    // Codes without strokes get the replacement box; the blank has no code.
    int r = 0;
    EXPECT_EQ(strokes(single('B'), r).size(), 5u);
    EXPECT_EQ(strokes(single(' '), r).size(), 0u);
    EXPECT_EQ(r, -1004);
    EXPECT_EQ(NLS_code_cvtcode(0, single(' ')), 0);
    // Above the highest code: the replacement strokes too.
    EXPECT_EQ(strokes(travel(0x9999), r).size(), 5u);
  });
}

TEST(NlsInit, JapaneseTextThroughTheCommonCode) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.setting("IDX,N:\\NOWHERE");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    // Both the user font and its fallback are missing: a warning naming the
    // default file, and the system font stays selected (the closed user
    // context is not taken).
    const auto shown = messages_of("pcmsgc");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].number, 14);
    EXPECT_EQ(shown[0].text, "C:\\QZNLS\\FONT\\IDX");
    EXPECT_TRUE(messages_of("msgbox").empty());
    EXPECT_EQ(NLS_code_qrcursgt(), 10);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
    expect_points(travel(0x8260), {{10, 20, false}, {15, 19, true}}, 127.0);  // Shift-JIS A via 0x42C1
    expect_points(travel(0x88EA), {{0, 64, false}, {127, 64, true}}, 127.0);  // via 0x4541
    EXPECT_EQ(NLS_code_cvtcode(0, travel(0x8140)), 0);                       // the blank
    // Selection: a common-code subtype with code 0 takes language 1; the
    // user font is closed, so the system font stays.
    EXPECT_EQ(NLS_strk_setcode(12, 0), 0);
    EXPECT_EQ(NLS_code_qrcursgt(), 12);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
    EXPECT_EQ(NLS_strk_setcode(14, 2), 0);
    EXPECT_EQ(NLS_code_qrcursgt(), 10);  // the native subtype selects the default
    NLS_strk_setcode(12, 1);
    EXPECT_EQ(NLS_code_cvtcode(0, travel(0x4140)), 0);  // the common-code blank with the system font
    EXPECT_EQ(NLS_code_cvtcode(0, travel(0x4541)), travel(0x4541));  // common code passes unchanged
  });
}

TEST(NlsInit, MissingSystemFont) {
  in_installation(kWesternCp, [] {
    Installation inst;
    inst.drive.remove(kSysFont);
    EXPECT_EQ(NLS_ninit_SystemInitialize(), -1);
    ASSERT_EQ(messages_of("msgbox").size(), 1u);
    EXPECT_EQ(messages_of("msgbox")[0].number, 14);
    EXPECT_EQ(messages_of("pcmsgc")[0].block, 25);
  });
  // The second attempt on the drive of NLSFL2.
  in_installation(kWesternCp, [] {
    Installation inst;
    inst.drive.remove(kSysFont);
    inst.drive.write("QZNLS/QZSYSFNT.FNT", stroke_font(inst.system_streams, 0x4600));
    NLSFL2.bytes(4, 1)[0] = 'N';
    EXPECT_EQ(NLS_ninit_SystemInitialize(), 0);
    expect_points(single('A'), {{0, 0, false}, {127, 127, true}}, 127.0);
  });
  // A truncated offset table counts as missing.
  in_installation(kWesternCp, [] {
    Installation inst;
    Bytes font = stroke_font(inst.system_streams, 0x4600);
    font.resize(100);
    inst.drive.write(kSysFont, font);
    EXPECT_EQ(NLS_ninit_SystemInitialize(), -1);
  });
}

TEST(NlsInit, MissingCodeTables) {
  in_installation(kWesternCp, [] {
    Installation inst;
    inst.drive.remove("QZNLS/QZSYSCOD.TBL");
    EXPECT_EQ(NLS_ninit_SystemInitialize(), -2000);
    ASSERT_EQ(messages_of("msgbox").size(), 1u);
    EXPECT_EQ(messages_of("msgbox")[0].number, 18);
    EXPECT_EQ(messages_of("pcmsgc")[0].text, "N:\\QZNLS\\QZSYSCOD.TBL");
    // The font state is reset: context 0 current and closed.
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, -1);
    NlsStrokePoint p[NLS_STROKE_POINTS_MAX];
    EXPECT_EQ(NLS_strk_GetStrokeData(single('A'), p), -12);
  });
  // A table of 255 lines for the current language: a warning and -2001.
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.drive.write("QZNLS/QZJPNCOD.TBL", code_table({}, 255));
    EXPECT_EQ(NLS_ninit_SystemInitialize(), -2001);
    const auto shown = messages_of("pcmsgc");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().number, 18);
    EXPECT_EQ(shown.back().text, "N:\\QZNLS\\QZJPNCOD.TBL");
    EXPECT_TRUE(messages_of("msgbox").empty());
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, -1);
  });
  // A damaged line leaves the table unloaded too.
  in_installation(kWesternCp, [] {
    Installation inst;
    std::string table = code_table({});
    table.replace(table.find("0041"), 4, "ZZZZ");
    inst.drive.write("QZNLS/QZSYSCOD.TBL", table);
    EXPECT_EQ(NLS_ninit_SystemInitialize(), -2000);
  });
}

TEST(NlsInit, SymbolFont) {
  in_installation(kWesternCp, [] {
    Installation inst;
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    NlsSymbolPoint p[NLS_SYMBOL_POINTS_MAX];
    ASSERT_EQ(NLS_strk_GetStrokeGeotol(1 << 8 | 2, p), 3);
    EXPECT_EQ(p[0].pen, 0.0);
    EXPECT_EQ(p[0].x, 10.0);
    EXPECT_EQ(p[1].pen, 1.0);
    EXPECT_EQ(p[1].x, 15.0);
    EXPECT_EQ(p[1].y, 10.0 + (0x41 & 0x3F) - 64);  // 6-bit negative step
    EXPECT_EQ(p[2].x, 15.0 + (0x3F - 64));
    EXPECT_EQ(p[2].y, p[1].y + 3);
    EXPECT_EQ(NLS_strk_GetStrokeGeotol(2 << 8 | 2, p), 0);   // no strokes
    EXPECT_EQ(NLS_strk_GetStrokeGeotol(30 << 8 | 2, p), 0);  // above the highest code
  });
  struct Damage {
    const char* what;
    Bytes bytes;
    int message;
  };
  for (const Damage& d : {Damage{"missing", {}, 16}, Damage{"short", {0x1D, 0x02, 0, 0}, 16}}) {
    in_installation(kWesternCp, [&d] {
      Installation inst;
      if (d.bytes.empty()) inst.drive.remove("QZNLS/QZGEOTOL.FNT");
      else inst.drive.write("QZNLS/QZGEOTOL.FNT", d.bytes);
      ASSERT_EQ(NLS_ninit_SystemInitialize(), 0) << d.what;
      ASSERT_EQ(messages_of("pcmsgc").size(), 1u) << d.what;
      EXPECT_EQ(messages_of("pcmsgc")[0].number, d.message);
      NlsSymbolPoint p[NLS_SYMBOL_POINTS_MAX];
      EXPECT_EQ(NLS_strk_GetStrokeGeotol(1 << 8 | 2, p), 0);
    });
  }
  // Offsets and lengths pointing outside the file give no strokes.
  in_installation(kWesternCp, [] {
    Installation inst;
    Bytes font = stroke_font({{0x0201, {0x80, 1, 1}}, {0x0202, {0x80, 1, 1}}}, 0x021D, true);
    font[2 + 4 * 0x0201 + 3] = 0x70;  // the first offset far beyond the end
    font[font.size() - 4] = 0xFF;     // the second record's length (little-endian) beyond the end
    inst.drive.write("QZNLS/QZGEOTOL.FNT", font);
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    NlsSymbolPoint p[NLS_SYMBOL_POINTS_MAX];
    EXPECT_EQ(NLS_strk_GetStrokeGeotol(1 << 8 | 2, p), 0);
    EXPECT_EQ(NLS_strk_GetStrokeGeotol(2 << 8 | 2, p), 0);
  });
}

}  // namespace

namespace {

TEST(NlsInit, UserCodeFilesOnAChineseInstallation) {
  in_installation(qz::test::kChineseCp, [] {
    Installation inst;
    // Rows 1 to 2, columns 3 to 5: six codes.
    Bytes table = {1, 2, 3, 5};
    for (int i = 0; i < 6; ++i) put16le(table, 0x8000u + static_cast<unsigned>(i));
    inst.drive.write("QZNLS/QZUSRCOD.TBL", table);
    inst.drive.write("QZNLS/QZUSRCV1.TBL", Bytes(100, 1));
    inst.drive.write("QZNLS/QZUSRCV2.TBL", Bytes(50, 2));
    inst.drive.write("QZNLS/QZUSRPR.DAT", std::string("A140 8140\nA141 8141\nnot a pair\nA142 8142\n"));
    EXPECT_EQ(NLS_code_txcnvflg(12), 0);
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_EQ(NLSUCD.word(0), 1);
    EXPECT_EQ(NLSUCD.word(3), 3);
    EXPECT_EQ(NLSUCD.word(4), 6);
    EXPECT_EQ(NLSUCD.bytes(20, 1)[0], 1);
    EXPECT_EQ(NLSUCD.word(1), 1);
    EXPECT_EQ(NLS_code_txcnvflg(12), 2);
    EXPECT_EQ(NLSUCD.word(2), 2);  // reading stops at the first line without two numbers
    EXPECT_EQ(static_cast<std::uint16_t>(NLSUCD.half(24624)), 0xA140);
    EXPECT_EQ(static_cast<std::uint16_t>(NLSUCD.half(30624)), 0x4081);  // target bytes exchanged
  });
  // Too many entries and a short table leave the block alone.
  for (const Bytes& bad : {Bytes{0, 200, 0, 200}, Bytes{1, 2, 3, 5, 0, 0}, Bytes{5, 1, 0, 0}}) {
    in_installation(qz::test::kChineseCp, [&bad] {
      Installation inst;
      inst.drive.write("QZNLS/QZUSRCOD.TBL", bad);
      ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
      EXPECT_EQ(NLSUCD.word(0), 0);
    });
  }
}

TEST(NlsInit, SwitchedStrokeParameters) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.drive.write("FONT/OFS.FNT", offset_font({}));
    inst.drive.write("QZNLS/QZOFSUSR.FNT", offset_font({}, 4 * 188));
    inst.setting("OFS,N:\\FONT\\OFS.FNT");
    NLSSPM.word(53) = 1;
    NLSSPM.set_real(232, 2.5);
    NLSSPM.word(67) = 1;
    NLSSPM.set_real(296, 7.5);
    NLSSPM.word(77) = 1;
    NLSSPM.set_real(328, 0.25);
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    const NlsFontContext* user = NLS_strk_GetFontPointer();
    EXPECT_EQ(user->state, 3);
    EXPECT_EQ(user->settings.stroke[1], 2.5);
    EXPECT_EQ(user->settings.stroke[7], 7.5);
    EXPECT_EQ(user->settings.stroke[0], 1.0);  // not switched: the default
    NLSSPM.set_real(232, 3.5);
    NLSSPM.word(67) = 0;
    NLSSPM.set_real(296, 9.0);
    EXPECT_EQ(NLS_ninit_InitialParm(), 0);
    EXPECT_EQ(user->settings.stroke[1], 3.5);
    EXPECT_EQ(user->settings.stroke[7], 7.5);
    NLS_strk_setcode(12, 2);  // the system font
    EXPECT_EQ(NLS_strk_GetFontPointer()->settings.stroke[0], 0.25);
  });
}

}  // namespace
}  // namespace qz::test::nlsfiles
