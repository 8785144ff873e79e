// A synthetic installation for the stroke-font tests: standard files on a
// mapped drive, helpers that read and compare stroke points, and writers of
// segmented fonts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "qzdlm.h"
#include "qzincl_nls.h"
#include "qznls.h"

namespace qz::test::nlsfiles {

// Characters as they travel: first byte low.
constexpr int travel(unsigned code) { return static_cast<int>(((code & 0xFF) << 8) | (code >> 8)); }
constexpr int single(unsigned char c) { return c << 8; }

struct Point {
  double x, y;
  bool pen;
};
inline std::vector<Point> strokes(int character, int& result) {
  std::vector<NlsStrokePoint> p(NLS_STROKE_POINTS_MAX);
  result = NLS_strk_GetStrokeData(character, p.data());
  std::vector<Point> out;
  for (int i = 0; i < result; ++i) out.push_back({p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y, p[static_cast<std::size_t>(i)].pen == 1.0});
  return out;
}
inline void expect_points(int character, const std::vector<Point>& expected, double cell) {
  int r = 0;
  const auto got = strokes(character, r);
  ASSERT_EQ(r, static_cast<int>(expected.size())) << std::hex << character;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x / cell, 1e-12) << i;
    EXPECT_NEAR(got[i].y, expected[i].y / cell, 1e-12) << i;
    EXPECT_EQ(got[i].pen, expected[i].pen) << i;
  }
}

const std::string kSysFont = "QZNLS/SYSTEM.FNT";

// The standard files of an installation: system font, code tables,
// symbol font; the user font setting left to the test.
struct Installation {
  Drive drive;
  std::map<unsigned, Bytes> system_streams = {
      {0x0041, {0x80, 0, 0, 0xA0, 127, 127}},                    // the letter A of table 0
      {0x42C1, {0x80, 10, 20, 0xB0, 5, 0x7F}},                   // full-width A: a relative step (+5, -1)
      {0x4541, {0x80, 0, 64, 0xA0, 127, 64}}};                   // the ideograph one
  Installation() {
    qz::reset_nls_blocks();
    qz::dlm::reset();
    drive.point_settings();
    drive.write(kSysFont, stroke_font(system_streams, 0x4600));
    set_field(qz::nlsfil::kSystemFontPath, qz::nlsfil::kSystemFontPathLength, drive.path(kSysFont));
    drive.write("QZNLS/QZSYSCOD.TBL", code_table({{0x20, 0x4140}}));
    drive.write("QZNLS/QZJPNCOD.TBL", code_table({{0x20, 0x8140}, {'A', 0x8260}}));
    for (int n = 2; n < 8; ++n) drive.write("QZNLS/QZCODE" + std::to_string(n) + ".TBL", code_table({}));
    // Symbol 1 (cell 2, 1: code 0x0201): a move and two relative draws.
    drive.write("QZNLS/QZGEOTOL.FNT", stroke_font({{0x0201, {0x80, 10, 10, 0xB0, 5, 0x41, 0x7F, 3}}}, 0x021D, true));
  }
  void setting(const std::string& text) const {
    set_field(qz::nlsfil::kFontSetting, qz::nlsfil::kFontSettingLength, text);
  }
};

// Segmented font records: kind 4 pairs from byte 4, kind 5 items from byte 16;
// write_segmented puts the five files of a font into `dir` under `stem`.
inline Bytes point_record(const Bytes& pairs) {
  Bytes r = {0, 0, 0, 0};
  r.insert(r.end(), pairs.begin(), pairs.end());
  return r;
}
inline Bytes curve_record(const std::vector<unsigned>& items) {
  Bytes r(16, 0);
  for (unsigned i : items) put16be(r, i);
  return r;
}
inline void write_segmented(const Installation& inst, const std::string& dir, const char* stem,
                            const SegmentedFiles& f) {
  const std::string base = dir + "/" + stem;
  inst.drive.write(base + "1.IDX", f.index1);
  inst.drive.write(base + "2.IDX", f.index2);
  inst.drive.write(base + "A.DAT", f.a);
  inst.drive.write(base + "B.DAT", f.b);
  inst.drive.write(base + "C.DAT", f.c);
}
inline void write_segmented(const Installation& inst, const std::string& dir, const char* stem,
                            const std::map<int, Bytes>& records, const std::vector<int>& in_b = {}) {
  write_segmented(inst, dir, stem, segmented_font(records, in_b));
}

inline std::vector<qz::dlm::Message> messages_of(const char* kind) {
  std::vector<qz::dlm::Message> out;
  for (const auto& m : qz::dlm::messages())
    if (m.kind == kind) out.push_back(m);
  return out;
}

}  // namespace qz::test::nlsfiles
