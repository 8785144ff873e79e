// The user's stroke fonts of every kind on a Japanese installation
// (indexed, offset, segmented point and curve fonts), the stroke pair
// table, the fallback to the default font, and the system font's cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "QZNLS/nls_installation_files.h"
#include "qzdlm.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test::nlsfiles {
namespace {

// Shift-JIS 0x889F is JIS 0x3021, VKX 0xB0A1, offset-font index 7 x 188 +
// 94, segmented index 15 x 94.
constexpr unsigned kKanji = 0x889F;

// An indexed font set in N:\FONT\IDX holding strokes for kKanji.
void write_indexed(const Installation& inst, const Bytes& record) {
  const Drive& d = inst.drive;
  for (const char* h : {"H15", "H19"}) d.write(std::string("FONT/IDX/N00K") + h + ".FNH", Bytes(128, 'H'));
  d.write("FONT/IDX/N00KI01.FNI",
          ix_index({IxSegment{1, 0xB0A1, 0xB0FE, static_cast<std::uint32_t>(record.size()), {{1, 0}}, 94}}));
  d.write("FONT/IDX/N00KI15.FNI", ix_index({IxSegment{15, 0x80A1, 0x80FE, 0, {}, 94}}));
  d.write("FONT/IDX/N00KI19.FNI", ix_index({IxSegment{16, 0, 0xFF, 0, {}, 256}}));
  d.write("FONT/IDX/N00KD01.FND", record);
}

TEST(NlsUserFonts, IndexedFont) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    write_indexed(inst, ix_record(ix_strokes({{{0, 0}, {23, 23}}, {{0, 23}, {23, 0}, {10, 10}}})));
    inst.setting("IDX,N:\\FONT\\IDX");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_TRUE(qz::dlm::messages().empty());
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 2);
    EXPECT_EQ(NLS_strk_GetFontPointer()->settings.kind, 2);
    expect_points(travel(kKanji),
                  {{0, 0, false}, {23, 23, true}, {0, 23, false}, {23, 0, true}, {10, 10, true}}, 23.0);
    int r = 0;
    strokes(travel(0x88A0), r);  // no entry
    EXPECT_EQ(r, -1004);
    // The system font is still there for the common-code subtypes.
    NLS_strk_setcode(13, 7);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
    NLS_strk_setdflt();
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 2);
  });
  // A damaged record: a stroke count running past the record's end.
  in_installation(kJapaneseCp, [] {
    Installation inst;
    write_indexed(inst, ix_record({0x00, 0x40, 1, 2}));
    inst.setting("IDX,N:\\FONT\\IDX");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    int r = 0;
    strokes(travel(kKanji), r);
    EXPECT_EQ(r, -1004);
  });
}

TEST(NlsUserFonts, OffsetFont) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    const int kanji_index = 7 * 188 + 94, f3_index = 45 * 188 + 94;
    // x = 5 (move); y = 10; x = 3, y = 7; y += |3 - 8|, x = 8; y -= |8 - 0|, x = 0.
    inst.drive.write("FONT/OFS.FNT", offset_font({{kanji_index, {0x05, 0x9A, 0xA3, 0x70, 0xB8, 0xC0}},
                                                  {f3_index, {0x01, 0x92}}}));
    inst.drive.write("QZNLS/QZOFSUSR.FNT", offset_font({{0, {0x0F, 0x9F}}, {f3_index - 45 * 188 + 3 * 188, {0x0E}}}, 4 * 188));
    inst.setting("OFS,N:\\FONT\\OFS.FNT");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 3);
    expect_points(travel(kKanji), {{5, 0, false}, {5, 10, true}, {3, 7, true}, {8, 12, true}, {0, 4, true}}, 15.0);
    expect_points(travel(0xF040), {{15, 0, false}, {15, 15, true}}, 15.0);  // the user-area file
    expect_points(travel(0xF39F), {{1, 0, false}, {1, 2, true}}, 15.0);     // 0xF3, position 94: standard file
    int r = 0;
    for (unsigned bad : {0x887F, 0x8830, 0xA140, 0x88FD}) {
      strokes(travel(bad), r);
      EXPECT_EQ(r, -1004) << std::hex << bad;
    }
  });
  // The user-area file is missing (-1006): the default font is tried
  // (indexed, missing too), its result decides (message 14, not 15), and
  // the system font serves.
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.drive.write("FONT/OFS.FNT", offset_font({}));
    inst.setting("OFS,N:\\FONT\\OFS.FNT");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    const auto shown = messages_of("pcmsgc");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].number, 14);  // the fallback's result decides
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
  });
  // An unknown type name: the default type and file at once, no second try.
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.drive.write("FONT/OFS.FNT", offset_font({}));
    inst.setting("XYZ,N:\\FONT\\OFS.FNT");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    ASSERT_EQ(messages_of("pcmsgc").size(), 1u);
    EXPECT_EQ(messages_of("pcmsgc")[0].text, "C:\\QZNLS\\FONT\\IDX");
  });
  // No comma: the whole text is a path of the default type (indexed).
  in_installation(kJapaneseCp, [] {
    Installation inst;
    write_indexed(inst, ix_record(ix_strokes({{{1, 1}, {2, 2}}})));
    inst.setting("N:\\FONT\\IDX");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_TRUE(qz::dlm::messages().empty());
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 2);
  });
}

TEST(NlsUserFonts, SegmentedPointFont) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    // Ends at 0x00, 0xFF although more pairs follow.
    write_segmented(inst, "FONT/SEG", "SEGP",
                    {{15 * 94, point_record({0x85, 10, 20, 30, 0x00, 0xFF, 7, 7})},
                     {15 * 94 + 1, point_record({0x81, 1, 2, 2})},
                     {84 * 94, point_record({0x80, 0, 3, 3})}},
                    {15 * 94 + 1});
    inst.setting("SEG,N:\\FONT\\SEG");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 4);
    expect_points(travel(kKanji), {{5, 10, false}, {20, 30, true}}, 31.0);
    expect_points(travel(0x88A0), {{1, 1, false}, {2, 2, true}}, 31.0);  // data file B
    // JIS 0x7521 (index 84 x 94) lies in the second index, data file C.
    expect_points(travel(0xEB40), {{0, 0, false}, {3, 3, true}}, 31.0);
    int r = 0;
    strokes(travel(0x88A1), r);  // length 0: no strokes
    EXPECT_EQ(r, -1004);
  });
}

TEST(NlsUserFonts, SegmentedCurveFont) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    write_segmented(inst, "FONT/SGC", "SEGC",
                    {// A move to (10, 10), a curve to (200, 10) (190 / 9: 21 points), a short curve.
                     {15 * 94, curve_record({0x8000 | 10, 10, 10, 200, 200, 200, 200, 10, 201, 12, 203, 12, 205, 10})},
                     // A long curve is held at 50 points.
                     {15 * 94 + 1, curve_record({0x8000, 0, 0, 300, 1000, 300, 1000, 0})}});
    inst.setting("SGC,N:\\FONT\\SGC");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 5);
    int r = 0;
    const auto p = strokes(travel(kKanji), r);
    // 1 move, 21 - 1 curve points (the first repeats the move), 3 - 1 points.
    ASSERT_EQ(r, 1 + 20 + 2);
    EXPECT_FALSE(p[0].pen);
    EXPECT_NEAR(p[0].x, 10 / 255.0, 1e-12);
    EXPECT_TRUE(p[1].pen);
    EXPECT_NEAR(p[20].x, 200 / 255.0, 1e-12);
    EXPECT_NEAR(p[20].y, 10 / 255.0, 1e-12);
    EXPECT_NEAR(p[22].x, 205 / 255.0, 1e-12);
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_TRUE(p[i].x != p[i - 1].x || p[i].y != p[i - 1].y) << i;
    const auto q = strokes(travel(0x88A0), r);
    ASSERT_EQ(r, 1 + 49);
    EXPECT_NEAR(q.back().x, 1000 / 255.0, 1e-12);
  });
}

TEST(NlsUserFonts, StrokePairsRemapPositions) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    write_indexed(inst, ix_record(ix_strokes({{{1, 1}, {2, 2}}})));
    inst.setting("IDX,N:\\FONT\\IDX");
    // 150 valid lines: the first maps row 13 cell 1 (0x8740) onto row 16
    // cell 1 (0x889F); the 101st would map row 13 cell 2 and is not kept.
    std::string pairs = "1301 1601\n\nx 1 2\n 5 6 7\n";
    for (int i = 1; i < 100; ++i) pairs += std::to_string(8500 + i) + " 1601\n";
    pairs += "1302 1601\n";
    for (int i = 0; i < 49; ++i) pairs += std::to_string(8600 + i + 1) + " 1601\n";
    inst.drive.write("QZNLS/QZSTRKPR.DAT", pairs);
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    expect_points(travel(0x8740), {{1, 1, false}, {2, 2, true}}, 23.0);
    int r = 0;
    strokes(travel(0x8741), r);
    EXPECT_EQ(r, -1004);
    // Outside rows 13 and 85 to 120 nothing is remapped.
    EXPECT_EQ(NLS_code_cvtcode(0, travel(0x8260)), travel(0x8260));
    // Single-byte characters go through table 1 with the user font.
    EXPECT_EQ(NLS_code_cvtcode(0, single('A')), travel(0x8260));
    EXPECT_EQ(NLS_code_cvtcode(0, single(' ')), 0);
  });
}

TEST(NlsUserFonts, KindOneIsNotOffered) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.setting("VEC,N:\\ANY");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);  // neither opened: the system font
  });
}

// ---- the system font's cache ----

// A system font whose code c draws one point (c & 0x7F, y); `pad` control
// bytes in front make each record long.
Bytes cache_font(int y, std::size_t pad = 0, unsigned from = 0x21, unsigned to = 0x90) {
  std::map<unsigned, Bytes> streams;
  for (unsigned c = from; c <= to; ++c) {
    Bytes s(pad, 0x80);
    s.push_back(0x80);
    s.push_back(static_cast<std::uint8_t>(c & 0x7F));
    s.push_back(static_cast<std::uint8_t>(y));
    streams[c] = s;
  }
  return stroke_font(streams, 0x4600);
}
double y_of(unsigned c) {
  NlsStrokePoint p[NLS_STROKE_POINTS_MAX];
  const int n = NLS_strk_GetStrokeData(single(static_cast<unsigned char>(c)), p);
  return n == 1 ? p[0].y * 127.0 : -1.0;
}

TEST(NlsSystemFontCache, LeastRecentlyUsedOfAHundredEntries) {
  in_installation(kWesternCp, [] {
    Installation inst;
    inst.drive.write(kSysFont, cache_font(1));
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    for (unsigned c = 0x21; c <= 0x84; ++c) ASSERT_EQ(y_of(c), 1.0);  // 100 entries
    EXPECT_EQ(y_of(0x21), 1.0);                                       // now the most recent
    inst.drive.overwrite(kSysFont, cache_font(2));
    EXPECT_EQ(y_of(0x85), 2.0);  // the 101st evicts the oldest, 0x22
    EXPECT_EQ(y_of(0x21), 1.0);  // still cached
    EXPECT_EQ(y_of(0x23), 1.0);
    EXPECT_EQ(y_of(0x22), 2.0);  // read again, evicting 0x24
    EXPECT_EQ(y_of(0x24), 2.0);  // read again, evicting 0x25
    EXPECT_EQ(y_of(0x26), 1.0);
  });
}

TEST(NlsSystemFontCache, BytesEvictAndLargeCharactersGoAround) {
  in_installation(kWesternCp, [] {
    Installation inst;
    // Records of 2,000 bytes: four fill the 8,000; 0x30 needs 8,100.
    std::map<unsigned, Bytes> streams;
    auto font = [&streams](int y) {
      streams.clear();
      for (unsigned c = 0x21; c <= 0x25; ++c) {
        Bytes s(1997, 0x80);
        s.push_back(static_cast<std::uint8_t>(c));
        s.push_back(static_cast<std::uint8_t>(y));
        streams[c] = s;
      }
      Bytes big(8100, 0x80);
      big.push_back(0x30);
      big.push_back(static_cast<std::uint8_t>(y));
      streams[0x30] = big;
      Bytes many;  // 1,001 points: more than the caller's array holds
      for (int i = 0; i < 1001; ++i) {
        many.push_back(1);
        many.push_back(1);
      }
      streams[0x31] = many;
      return stroke_font(streams, 0x4600);
    };
    inst.drive.write(kSysFont, font(1));
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    for (unsigned c = 0x21; c <= 0x24; ++c) ASSERT_EQ(y_of(c), 1.0);
    EXPECT_EQ(y_of(0x30), 1.0);  // read around the cache: nothing evicted
    inst.drive.overwrite(kSysFont, font(2));
    for (unsigned c = 0x21; c <= 0x24; ++c) EXPECT_EQ(y_of(c), 1.0) << c;
    EXPECT_EQ(y_of(0x30), 2.0);
    EXPECT_EQ(y_of(0x25), 2.0);  // evicts 0x21 for its bytes
    EXPECT_EQ(y_of(0x22), 1.0);
    EXPECT_EQ(y_of(0x21), 2.0);
    NlsStrokePoint p[NLS_STROKE_POINTS_MAX];
    EXPECT_EQ(NLS_strk_GetStrokeData(single(0x31), p), -1004);
  });
}

TEST(NlsSystemFontCache, DamagedRecords) {
  in_installation(kWesternCp, [] {
    Installation inst;
    Bytes font = stroke_font({{0x41, {0x80, 1, 1}}, {0x42, {0x80, 1, 1}}, {0x43, {0x80, 1}}}, 0x4600);
    const std::size_t at41 = 2 + 4 * 0x41, data = 4 * 0x4600 + 6;
    font[at41] = 0x7F;                   // offset far beyond the end
    font[data + 5] = 0x00;               // the second record's length 0: below its own 2 bytes
    font[data + 6] = 0x01;
    inst.drive.write(kSysFont, font);
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    NlsStrokePoint p[NLS_STROKE_POINTS_MAX];
    EXPECT_EQ(NLS_strk_GetStrokeData(single(0x41), p), -1004);
    EXPECT_EQ(NLS_strk_GetStrokeData(single(0x42), p), -1004);
    EXPECT_EQ(NLS_strk_GetStrokeData(single(0x43), p), 0);  // a lone coordinate byte: no point
  });
}

}  // namespace
}  // namespace qz::test::nlsfiles
