// Common blocks of the data-library stand-in that belong to dimensioning,
// and the named fields of the two host-filled blocks that dimensioning reads
// (JVSSR and QZPRF of qzincl.h).
//
//   DMDTA  current dimension settings (word n at byte 4n; doubles and texts
//          named by their byte)
//   DMDEF  their defaults: the layout of DMDTA bytes 0 to 447
//   DMSPC  the dimension in hand: text parameters, scratch values and the
//          eight member slots
//   DMTXT  the parts of the dimension text in hand (1,492 bytes)
//   DMCM2  further settings (word 8 is set by the host)
//   DMQCK  sequence state of the linear creation commands
//
// Each field is a named offset below with a static_assert that it lies
// inside its block; code reads and writes the fields through the blocks'
// word, real, half and bytes accessors (DMDTA.word(dm::dta::kDimensionType),
// DMDTA.real(dm::dta::kLeaderAngleByte)), never through a cast pointer.
//
// Workload: a few field accesses per dimensioning command; the accessors are
// inline and bounds-checked.
#pragma once

#include <cstddef>

#include "qzincl.h"

// The blocks, with their sizes in words (the list the host program's
// table of blocks by name is made from).
#define QZ_DIM_BLOCKS(X) \
  X(DMDTA, 128) /* at least 123 words are addressed */ \
  X(DMDEF, 112) /* bytes 0 to 447, the layout of DMDTA's */ \
  X(DMSPC, 88)  /* words 0 to 87 */ \
  X(DMTXT, 373) /* 1,492 bytes */ \
  X(DMCM2, 9)   /* words 0 to 8 */ \
  X(DMQCK, 4)   /* words 0 to 3 */

#define QZ_DECLARE_DIM_BLOCK(name, words) extern "C" qz::WordBlock<words> name;
QZ_DIM_BLOCKS(QZ_DECLARE_DIM_BLOCK)
#undef QZ_DECLARE_DIM_BLOCK

namespace qz::dm {

using qz::bytes_inside;
using qz::word_inside;

// ---- DMDTA, current settings ----
namespace dta {
inline constexpr std::size_t kPrimaryUnit = 0;        // 1 mm, 2 cm, 3 m, 4 ft, 7 in, ... (by the units value)
inline constexpr std::size_t kPrimaryForm = 1;        // 0 value, 1 with tolerances, 2 limits, 3 boxed
inline constexpr std::size_t kWitnessEndMark = 2;     // end mark of witness lines: 4, 5 or 6
inline constexpr std::size_t kHostValuesFirst = 3;    // words 3-5 from QZPF2 words 15-17
inline constexpr std::size_t kHostValues = 3;
inline constexpr std::size_t kLengthDecimals = 6;     // decimals code of primary lengths
inline constexpr std::size_t kAngleDecimals = 7;      // decimals code of angles
inline constexpr std::size_t kSecondaryDecimals = 10; // decimals code of secondary lengths
inline constexpr std::size_t kSecondaryLayout = 11;   // 0 or 5550
inline constexpr std::size_t kValueTextSwitch = 12;   // switch of the value text composer
inline constexpr std::size_t kTypeStyle = 13;         // 1 for dimension types 1 and 6 (sets of 3016)
inline constexpr std::size_t kMenuItem = 14;          // current item of the dimension menu
inline constexpr std::size_t kSecondaryUnit = 16;     // 1 to 8; 0 no secondary value
inline constexpr std::size_t kSecondaryForm = 17;     // codes as kPrimaryForm
// Doubles, by byte.
inline constexpr std::size_t kLeaderAngleByte = 72;        // words 18-19, degrees (60.0)
inline constexpr std::size_t kSecondLeaderAngleByte = 80;  // words 20-21, degrees
inline constexpr std::size_t kMinimumSpaceByte = 88;       // words 22-23, not written by the library
inline constexpr std::size_t kPrimaryUpperDevByte = 96;    // words 24-25
inline constexpr std::size_t kPrimaryLowerDevByte = 104;   // words 26-27
inline constexpr std::size_t kSymmetricReachByte = 112;    // words 28-29, not written by the library
inline constexpr std::size_t kSecondaryUpperDevByte = 120; // words 30-31
inline constexpr std::size_t kSecondaryLowerDevByte = 128; // words 32-33
inline constexpr std::size_t kClearedByte = 136;           // words 34-35, cleared at initialisation
inline constexpr std::size_t kOvershootByte = 152;         // words 38-39, witness-line overshoot
inline constexpr std::size_t kTextHeightByte = 160;        // words 40-41, dimension text height
// Texts.
inline constexpr std::size_t kPrefixTextsByte = 176;  // 16 prefix texts of 11 bytes (10 characters and a 0)
inline constexpr std::size_t kPrefixTextBytes = 11;
inline constexpr std::size_t kPrefixTexts = 16;
inline constexpr std::size_t kPrefixAreaBytes = kPrefixTexts * kPrefixTextBytes;  // 176
inline constexpr std::size_t kUserTextsByte = 352;    // six blank-padded texts of 16 bytes:
inline constexpr std::size_t kUserTextBytes = 16;     //   primary user, lower and upper tolerance,
inline constexpr std::size_t kUserTexts = 6;          //   secondary user, lower and upper tolerance
inline constexpr std::size_t kUserAreaBytes = kUserTexts * kUserTextBytes;  // 96
inline constexpr std::size_t kPrimaryUserTextByte = 352;
inline constexpr std::size_t kPrimaryLowerTolByte = 368;
inline constexpr std::size_t kPrimaryUpperTolByte = 384;
inline constexpr std::size_t kSecondaryUserTextByte = 400;
inline constexpr std::size_t kSecondaryLowerTolByte = 416;
inline constexpr std::size_t kSecondaryUpperTolByte = 432;
inline constexpr std::size_t kSettingsBytes = 448;    // bytes 0-447, the part DMDEF mirrors
// Words past the texts.
inline constexpr std::size_t kDimLineEndMark = 112;   // end mark code of dimension lines
inline constexpr std::size_t kAngleCurveSwitch = 113; // arc ends of a new subtype-8 angle dimension
inline constexpr std::size_t kRubberBandWait = 114;   // 1 while a rubber-band wait is armed
inline constexpr std::size_t kDatumSwitch = 118;      // 1 dimension line shown in datum and radius series
inline constexpr std::size_t kFitTolHeight = 119;     // tolerance text height mode of fit classes, 1-3
inline constexpr std::size_t kDevTolHeight = 120;     // tolerance text height mode of deviations, 1-3
inline constexpr std::size_t kDimensionType = 121;    // 1 to 6
inline constexpr std::size_t kBoxedText = 122;        // 1 or 0

static_assert(word_inside<decltype(DMDTA)::kWords>(kBoxedText));
static_assert(bytes_inside<decltype(DMDTA)::kWords>(kTextHeightByte, 8));
static_assert(kPrefixTextsByte + kPrefixAreaBytes == kUserTextsByte);
static_assert(kUserTextsByte + kUserAreaBytes == kSettingsBytes);
static_assert(kSecondaryUpperTolByte + kUserTextBytes == kSettingsBytes);
static_assert(kSettingsBytes == 4 * kDimLineEndMark);
static_assert(bytes_inside<decltype(DMDEF)::kWords>(0, kSettingsBytes));
}  // namespace dta

// ---- DMSPC, the dimension in hand ----
namespace spc {
inline constexpr std::size_t kTextParamsWord = 0;     // TextParameters: 5 reals then 9 ints (words 0-13)
inline constexpr std::size_t kTextParamsWords = 14;
inline constexpr std::size_t kTextAngleWord = 5;      // tenths of a degree
inline constexpr std::size_t kTextJustWord = 10;      // justification code
inline constexpr std::size_t kTextNextWord = 11;      // further text parameter (0, 2 or 5)
inline constexpr std::size_t kTextParam12Word = 12;   // QZPF2 word 14 times 10
inline constexpr std::size_t kTextStringByte = 56;    // text string area from word 14
inline constexpr std::size_t kHeaderBufferWord = 44;  // words 44-53, a header record buffer
inline constexpr std::size_t kHeaderBufferWords = 10;
inline constexpr std::size_t kScratchPairByte = 216;  // words 54-57, two doubles
inline constexpr std::size_t kScratchPointsByte = 232;// words 58-69, scratch points and a LineRecord
inline constexpr std::size_t kArcRadiusByte = 280;    // words 70-71, double
inline constexpr std::size_t kSlotsWord = 72;         // eight ElementPointer slots, words 72-87
inline constexpr std::size_t kSlots = 8;
inline constexpr std::size_t kLeaderIndexWord = 83;   // slot 5's header index: non-zero, a leader
// Word of slot k's model number; its header index follows.
constexpr std::size_t slot_word(std::size_t k) { return kSlotsWord + 2 * k; }

static_assert(word_inside<decltype(DMSPC)::kWords>(slot_word(kSlots - 1) + 1));
static_assert(kHeaderBufferWord + kHeaderBufferWords == kScratchPairByte / 4);
static_assert(bytes_inside<decltype(DMSPC)::kWords>(kArcRadiusByte, 8));
static_assert(slot_word(5) + 1 == kLeaderIndexWord);
}  // namespace spc

// ---- DMTXT, the parts of the dimension text ----
namespace txt {
inline constexpr std::size_t kPrimaryLenWord = 0;
inline constexpr std::size_t kPrimaryByte = 4;        // 80 bytes
inline constexpr std::size_t kPrimaryBytes = 80;
inline constexpr std::size_t kPrimaryTolLenWord = 21;
inline constexpr std::size_t kPrimaryTolByte = 88;    // 512 bytes, tolerance and user text
inline constexpr std::size_t kPrimaryTolBytes = 512;
inline constexpr std::size_t kSecondaryLenWord = 150;
inline constexpr std::size_t kSecondaryByte = 604;    // 80 bytes
inline constexpr std::size_t kSecondaryBytes = 80;
inline constexpr std::size_t kSecondaryTolLenWord = 171;
inline constexpr std::size_t kSecondaryTolByte = 688; // 80 bytes
inline constexpr std::size_t kSecondaryTolBytes = 80;
inline constexpr std::size_t kWholeLenWord = 192;
inline constexpr std::size_t kWholeByte = 772;        // 512 bytes, the whole text
inline constexpr std::size_t kWholeBytes = 512;
inline constexpr std::size_t kIndentWord = 322;       // length of the prefix in front of the value
inline constexpr std::size_t kWorkByte = 1292;        // 200 bytes of work areas
inline constexpr std::size_t kWorkBytes = 200;

static_assert(kPrimaryByte + kPrimaryBytes == 4 * kPrimaryTolLenWord);
static_assert(kPrimaryTolByte + kPrimaryTolBytes == 4 * kSecondaryLenWord);
static_assert(kSecondaryByte + kSecondaryBytes == 4 * kSecondaryTolLenWord);
static_assert(kSecondaryTolByte + kSecondaryTolBytes == 4 * kWholeLenWord);
static_assert(kWholeByte + kWholeBytes <= 4 * kIndentWord);  // word 321 lies between them, unused
static_assert(kWorkByte + kWorkBytes == decltype(DMTXT)::kBytes);
static_assert(decltype(DMTXT)::kBytes == 1492);
}  // namespace txt

// ---- DMCM2, further settings ----
namespace cm2 {
inline constexpr std::size_t kZeroSuppression = 0;  // 0 none, 1 trailing, 2 leading, 3 both
inline constexpr std::size_t kLeaderEndMark = 1;    // default end mark of leaders
inline constexpr std::size_t kType3Flag = 2;        // 1 for dimension type 3
inline constexpr std::size_t kLeaderForm910 = 3;    // leader-form switch of subtypes 9, 10 / 19, 20
inline constexpr std::size_t kLeaderForm56 = 4;     // leader-form switch of subtypes 5, 6 / 23, 24
inline constexpr std::size_t kHostEntryFlag = 8;    // set by the host: the first entry leaves DMDTA word 120
static_assert(word_inside<decltype(DMCM2)::kWords>(kHostEntryFlag));
}  // namespace cm2

// ---- DMQCK, sequence state of the linear commands ----
namespace qck {
inline constexpr std::size_t kSequenceMode = 0;   // 0 single, 1 baseline, 2 chain, 3 overall
inline constexpr std::size_t kSequenceCount = 1;  // dimensions made in the sequence
inline constexpr std::size_t kSpacingByte = 8;    // words 2-3, keyed spacing (double)
static_assert(bytes_inside<decltype(DMQCK)::kWords>(kSpacingByte, 8));
}  // namespace qck

// ---- JVSSR and QZPRF (host-filled, read only) ----
namespace jvssr {
// 0: text box half-sizes are half the displayed size plus the extra widths;
// non-zero: half of the sum.
inline constexpr std::size_t kTextBoxFormula = 4;
static_assert(word_inside<decltype(JVSSR)::kWords>(kTextBoxFormula));
}  // namespace jvssr
namespace qzprf {
inline constexpr std::size_t kLengthDecimalsByte = 64;  // int16: default decimals code of primary lengths
inline constexpr std::size_t kAngleDecimalsByte = 66;   // int16: default decimals code of angles
static_assert(bytes_inside<decltype(QZPRF)::kWords>(kAngleDecimalsByte, 2));
}  // namespace qzprf

// Zeroes the dimensioning blocks, as a fresh load leaves them (called by
// qz::reset_common_blocks).
void reset_dim_blocks();

}  // namespace qz::dm
