// Common blocks of the data-library stand-in that belong to national
// language support.
//
// NLSUCD, the user code block: word 0 the user code table is loaded (1);
// word 1 the user conversion tables are loaded (1); word 2 the number of
// user code pairs; word 3 the number of columns; word 4 the number of
// entries; bytes 20 to 23 first row, last row, first column, last column of
// the user code table; from byte 24 up to 12,300 16-bit codes; from byte
// 24,624 up to 3,000 16-bit source codes and from byte 30,624 up to 3,000
// 16-bit target codes of the user code pairs.
//
// NLSFIL, the file-name settings of national language support (1,340
// bytes): drive letters of its files at byte 0 (user-area file of the offset
// font), 1 (code tables), 9 (tolerance symbol font), 12 (user code table), 22
// and 23 (the two user conversion tables), 24 (user code pairs) and 1338
// (stroke pair file); the font setting text ("type,path" or "path") at bytes
// 49 to 288 and the system font path at bytes 1288 to 1337, each ended by a
// zero byte or the end of its field.
//
// NLSFL2: byte 4 the drive letter of the second attempt at the system font.
//
// NLSSPM, the stroke parameter block (360 bytes): twelve doubles, each with
// a switch word that lets it override the font context's value when not 0:
// words 52 to 55 switch the doubles at bytes 224, 232, 240, 248 and words 64
// to 67 those at 272, 280, 288, 296 (stroke parameters 1 to 8 of the user's
// font); words 77 to 80 those at 328, 336, 344, 352 (stroke parameters 1 to
// 4 of the system font).
#pragma once

#include "qzincl.h"

// The blocks, with their sizes in words (the list the host program's
// table of blocks by name is made from).
#define QZ_NLS_BLOCKS(X) X(NLSUCD, 9156) X(NLSFIL, 335) X(NLSFL2, 2) X(NLSSPM, 90)

#define QZ_DECLARE_NLS_BLOCK(name, words) extern "C" qz::WordBlock<words> name;
QZ_NLS_BLOCKS(QZ_DECLARE_NLS_BLOCK)
#undef QZ_DECLARE_NLS_BLOCK

namespace qz::nlsfil {
// Byte offsets and lengths of the fields of NLSFIL.
inline constexpr std::size_t kUserAreaDrive = 0;
inline constexpr std::size_t kCodeTableDrive = 1;
inline constexpr std::size_t kSymbolDrive = 9;
inline constexpr std::size_t kUserCodeDrive = 12;
inline constexpr std::size_t kUserTable1Drive = 22;
inline constexpr std::size_t kUserTable2Drive = 23;
inline constexpr std::size_t kUserPairDrive = 24;
inline constexpr std::size_t kFontSetting = 49;
inline constexpr std::size_t kFontSettingLength = 240;
inline constexpr std::size_t kSystemFontPath = 1288;
inline constexpr std::size_t kSystemFontPathLength = 50;
inline constexpr std::size_t kStrokePairDrive = 1338;
}  // namespace qz::nlsfil

namespace qz {
// Zeroes the national language blocks, as a fresh load leaves them (tests).
void reset_nls_blocks();
}  // namespace qz
