// Built-in data of the stroke fonts: the ASCII stroke table, the
// replacement strokes of the system font, the default settings of each font
// type, the font type names of the font setting and the names of the
// national-language files. Everything the fonts take as given is here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "qznls.h"

namespace qz::nls::fonts {

// ---- file names (a drive letter and one of these make a drive path) ----
inline constexpr std::string_view kDirectory = "\\QZNLS\\";
inline constexpr std::string_view kSystemFontFile = "QZSYSFNT.FNT";    // second attempt at the system font
inline constexpr std::string_view kUserAreaFile = "QZOFSUSR.FNT";      // user-area file of the offset font
inline constexpr std::string_view kSymbolFontFile = "QZGEOTOL.FNT";    // tolerance symbol font
inline constexpr std::string_view kStrokePairFile = "QZSTRKPR.DAT";    // stroke pair table
inline constexpr std::string_view kUserCodeFile = "QZUSRCOD.TBL";      // user code table
inline constexpr std::string_view kUserTable1File = "QZUSRCV1.TBL";    // user conversion tables
inline constexpr std::string_view kUserTable2File = "QZUSRCV2.TBL";
inline constexpr std::string_view kUserPairFile = "QZUSRPR.DAT";       // user code pairs
// Code table n: table 0 (system font) and 1 (Japanese) by fixed names, the
// others "QZCODE<n>.TBL".
inline constexpr std::string_view kCodeTable0File = "QZSYSCOD.TBL";
inline constexpr std::string_view kCodeTable1File = "QZJPNCOD.TBL";
inline constexpr std::string_view kCodeTableFormat = "QZCODE%d.TBL";
// Segmented fonts: two index files and data files A, B, C in the font's
// directory, "SEGP" names for the point font (kind 4), "SEGC" for the curve
// font (kind 5).
inline constexpr std::array<std::string_view, 5> kSegmentedPointFiles = {"SEGP1.IDX", "SEGP2.IDX", "SEGPA.DAT",
                                                                         "SEGPB.DAT", "SEGPC.DAT"};
inline constexpr std::array<std::string_view, 5> kSegmentedCurveFiles = {"SEGC1.IDX", "SEGC2.IDX", "SEGCA.DAT",
                                                                         "SEGCB.DAT", "SEGCC.DAT"};

// ---- text file number formats ----
// Code tables and user code pairs hold hexadecimal numbers ("8260",
// "0x8260"); the stroke pair file holds decimal positions.
inline constexpr int kCodeTableBase = 16;

// ---- font setting ----
// Type names, compared on their first three characters (either case):
// types 1 to 4 as the setting names them, and SGC for the segmented curve
// font (type 5), which no other name reaches.
inline constexpr std::array<std::string_view, 5> kTypeNames = {"VEC", "IDX", "OFS", "SEG", "SGC"};
// The default type as kept (1 to 4) and as used (1, 2, 3, 2).
inline constexpr int kDefaultTypeKept = 2;
constexpr int default_type_used() {
  constexpr int used[4] = {1, 2, 3, 2};
  return used[kDefaultTypeKept - 1];
}

// ---- default settings (344 bytes) of each font type, and of the system font ----
constexpr NlsFontSettings settings_of(int kind, double width, double height, std::string_view file) {
  NlsFontSettings s{};
  s.kind = kind;
  s.cell_width = width;
  s.cell_height = height;
  for (double& p : s.stroke) p = 0.0;
  s.stroke[0] = 1.0;  // stroke scale in x
  s.stroke[1] = 1.0;  // stroke scale in y
  for (std::size_t i = 0; i < file.size() && i + 1 < sizeof s.file_name; ++i) s.file_name[i] = file[i];
  return s;
}
inline constexpr NlsFontSettings kSystemFontDefaults = settings_of(0, 127.0, 127.0, "C:\\QZNLS\\QZSYSFNT.FNT");
// Types 1 to 5 (index type - 1); the kind equals the type.
inline constexpr std::array<NlsFontSettings, 5> kTypeDefaults = {
    settings_of(1, 1.0, 1.0, ""),
    settings_of(2, 23.0, 23.0, "C:\\QZNLS\\FONT\\IDX"),
    settings_of(3, 15.0, 15.0, "C:\\QZNLS\\FONT\\QZOFSSTD.FNT"),
    settings_of(4, 31.0, 31.0, "C:\\QZNLS\\FONT\\SEGP"),
    settings_of(5, 255.0, 255.0, "C:\\QZNLS\\FONT\\SEGC")};

// ---- replacement strokes of the system font: an open box, as a point stream ----
inline constexpr std::array<std::uint8_t, 14> kReplacementStrokes = {0x80, 16, 16, 0xA0, 111, 16, 111, 111,
                                                                      16,   111, 16, 16,  0x80, 0x80};

// ---- the ASCII stroke table: characters 33 to 105, 23 bytes each ----
// Byte 0 the number of points n (at most 22), then n points, x in the high
// four bits and y in the low four bits (y up). One polyline per character.
using AsciiGlyph = std::array<std::uint8_t, 23>;
const std::array<AsciiGlyph, 73>& ascii_table();

}  // namespace qz::nls::fonts
