// Common blocks of the data-library stand-in that belong to the corner and
// offset functions, and the named fields of the two general blocks they use
// (UTLTY and ELPUTL of qzincl.h).
//
//   CNCOM   corner settings (bytes 0-39, kept between uses of the corner
//           function) and the working record of the corner commands
//   OFCM1   offset settings and the switches of the offset service
//   OFCM2   offset menu choices, the chain list and the last pick
//   UTLTY   scratch points shared with the dimensioning library
//   ELPUTL  the similar-ellipse switch
//
// Each field is a named offset below (a word number, or a byte offset for
// doubles and element pointers, marked ...Byte) with a static_assert that it
// lies inside its block and, where a field has both, that its byte is four
// times its word. Element pointers are two words (model, header index),
// read and written with pointer_at / set_pointer_at (memcpy, as the blocks'
// own accessors do).
//
// Workload: a few field accesses per corner or offset command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qzincl.h"
#include "qztypes.h"

// The blocks, with their sizes in words (the list the host program's
// table of blocks by name is made from).
#define QZ_CORNER_BLOCKS(X) \
  X(CNCOM, 88) /* bytes 0 to 351 */ \
  X(OFCM1, 9)  /* words 0 to 8 */ \
  X(OFCM2, 218) /* bytes 0 to 871 */

#define QZ_DECLARE_CORNER_BLOCK(name, words) extern "C" qz::WordBlock<words> name;
QZ_CORNER_BLOCKS(QZ_DECLARE_CORNER_BLOCK)
#undef QZ_DECLARE_CORNER_BLOCK

namespace qz::corner {

using qz::bytes_inside;
using qz::word_inside;

inline constexpr std::size_t kPointerBytes = sizeof(ElementPointer);
static_assert(kPointerBytes == 8, "an element pointer is two words");

// The element pointer at byte `byte` of a block.
template <std::size_t Words>
ElementPointer pointer_at(const WordBlock<Words>& b, std::size_t byte) {
  ElementPointer e;
  std::memcpy(&e, b.bytes(byte, kPointerBytes).data(), kPointerBytes);
  return e;
}
template <std::size_t Words>
void set_pointer_at(WordBlock<Words>& b, std::size_t byte, const ElementPointer& e) {
  std::memcpy(b.bytes(byte, kPointerBytes).data(), &e, kPointerBytes);
}

// ---- CNCOM ----
namespace cn {
inline constexpr std::size_t kChamferAngleByte = 0;      // double, radians, in [1e-6, 2 pi), never pi
inline constexpr std::size_t kChamferDistanceByte = 8;   // double, view units, at most 1,000,000
inline constexpr std::size_t kReservedByte = 16;         // bytes 16-31, kept with the settings
inline constexpr std::size_t kReservedBytes = 16;
inline constexpr std::size_t kFilletRadiusByte = 32;     // double, view units, never negative
inline constexpr std::size_t kSettingsBytes = 40;        // bytes 0-39 survive between uses
inline constexpr double kDefaultChamferAngle = 0.7853982;  // 45 degrees, the seven-digit value
inline constexpr std::size_t kRadiusGiven = 20;          // 1 after a radius was keyed for the pair
inline constexpr std::size_t kSlotCorner = 21;           // slot-corner word
inline constexpr std::size_t kTrimming = 22;             // 1 both, 2 first, 3 second, 4 neither
inline constexpr std::size_t kArcChoice1 = 23;           // item 2 or 3 of column 2 of menu 2
inline constexpr std::size_t kArcChoice2 = 24;           // item 3 of column 2
inline constexpr std::size_t kFirstType = 25;            // 2 line, 3 arc, 15 curve, 21 multi-line, 0 none
inline constexpr std::size_t kSecondType = 26;
inline constexpr std::size_t kThirdType = 27;            // 1 point, 2 line (slot corner)
inline constexpr std::size_t kFirstElement = 28;         // ElementPointer, words 28-29
inline constexpr std::size_t kFirstElementByte = 112;
inline constexpr std::size_t kSecondElement = 30;
inline constexpr std::size_t kSecondElementByte = 120;
inline constexpr std::size_t kThirdElement = 32;
inline constexpr std::size_t kThirdElementByte = 128;
inline constexpr std::size_t kSlotElement = 34;          // made by the slot corner
inline constexpr std::size_t kSlotElementByte = 136;
inline constexpr std::size_t kFirstSavedByte = 144;      // doubles, bytes 144-199
inline constexpr std::size_t kSecondSavedByte = 200;     // doubles, bytes 200-255
inline constexpr std::size_t kSavedBytes = 56;           // 7 doubles each
inline constexpr std::size_t kThirdDataByte = 256;       // words, bytes 256-311
inline constexpr std::size_t kThirdDataBytes = 56;
inline constexpr std::size_t kFirstSegmentPickByte = 312;   // 2 doubles
inline constexpr std::size_t kSecondSegmentPickByte = 328;  // 2 doubles
inline constexpr std::size_t kFirstSegment = 86;         // multi-line segment (from 1), else 0
inline constexpr std::size_t kFirstSegmentByte = 344;
inline constexpr std::size_t kSecondSegment = 87;
inline constexpr std::size_t kSecondSegmentByte = 348;

using Block = decltype(CNCOM);
static_assert(bytes_inside<Block::kWords>(kChamferAngleByte, 8));
static_assert(bytes_inside<Block::kWords>(kChamferDistanceByte, 8));
static_assert(bytes_inside<Block::kWords>(kReservedByte, kReservedBytes));
static_assert(bytes_inside<Block::kWords>(kFilletRadiusByte, 8));
static_assert(kFilletRadiusByte + 8 == kSettingsBytes);
static_assert(word_inside<Block::kWords>(kRadiusGiven) && word_inside<Block::kWords>(kSlotCorner));
static_assert(word_inside<Block::kWords>(kTrimming) && word_inside<Block::kWords>(kArcChoice1));
static_assert(word_inside<Block::kWords>(kArcChoice2) && word_inside<Block::kWords>(kFirstType));
static_assert(word_inside<Block::kWords>(kSecondType) && word_inside<Block::kWords>(kThirdType));
static_assert(kFirstElementByte == 4 * kFirstElement && kSecondElementByte == 4 * kSecondElement);
static_assert(kThirdElementByte == 4 * kThirdElement && kSlotElementByte == 4 * kSlotElement);
static_assert(bytes_inside<Block::kWords>(kSlotElementByte, kPointerBytes));
static_assert(kSlotElementByte + kPointerBytes == kFirstSavedByte);
static_assert(kFirstSavedByte + kSavedBytes == kSecondSavedByte);
static_assert(kSecondSavedByte + kSavedBytes == kThirdDataByte);
static_assert(kThirdDataByte + kThirdDataBytes == kFirstSegmentPickByte);
static_assert(bytes_inside<Block::kWords>(kFirstSegmentPickByte, 16));
static_assert(bytes_inside<Block::kWords>(kSecondSegmentPickByte, 16));
static_assert(kFirstSegmentByte == 4 * kFirstSegment && kSecondSegmentByte == 4 * kSecondSegment);
static_assert(word_inside<Block::kWords>(kSecondSegment) && Block::kBytes == 352, "CNCOM ends at byte 351");
}  // namespace cn

// ---- UTLTY ----
namespace ut {
inline constexpr std::size_t kReferenceAByte = 0;   // 2 doubles: reference point A
inline constexpr std::size_t kReferenceBByte = 16;  // 2 doubles: reference point B
inline constexpr std::size_t kValuesByte = 32;      // up to 10 doubles: data values being trimmed (slot 1)
inline constexpr std::size_t kValues = 10;
// Byte of value i of trimming slot s (the end trimming passes slot 1).
constexpr std::size_t value_byte(std::size_t slot, std::size_t i) { return 24 + 8 * slot + 8 * i; }
inline constexpr std::size_t kTextExtentByte = 32;  // the dimensioning library's text width and height
using Block = decltype(UTLTY);
static_assert(bytes_inside<Block::kWords>(kReferenceAByte, 16) && bytes_inside<Block::kWords>(kReferenceBByte, 16));
static_assert(value_byte(1, 0) == kValuesByte);
static_assert(bytes_inside<Block::kWords>(kValuesByte, 8 * kValues));
static_assert(bytes_inside<Block::kWords>(kTextExtentByte, 16));
}  // namespace ut

// ---- OFCM1 ----
namespace of1 {
inline constexpr std::size_t kCopyCount = 0;        // copies of the last offset command (below 1 is 1)
inline constexpr std::size_t kMeasureSwitch = 1;    // 1 from the first element, 0 from the previous offset
inline constexpr std::size_t kDistance = 4;         // real in words 4-5, view units, kept positive
inline constexpr std::size_t kDistanceByte = 16;
inline constexpr std::size_t kCopyAttributes = 6;   // copy-attributes flag
inline constexpr std::size_t kOffsetFunction = 7;   // 1 while the offset function runs
inline constexpr std::size_t kInherit = 8;          // inherit flag
using Block = decltype(OFCM1);
static_assert(kDistanceByte == 4 * kDistance && bytes_inside<Block::kWords>(kDistanceByte, 8));
static_assert(word_inside<Block::kWords>(kCopyCount) && word_inside<Block::kWords>(kMeasureSwitch));
static_assert(word_inside<Block::kWords>(kCopyAttributes) && word_inside<Block::kWords>(kOffsetFunction));
static_assert(word_inside<Block::kWords>(kInherit) && Block::kWords == 9);
}  // namespace of1

// ---- OFCM2 ----
namespace of2 {
inline constexpr std::size_t kMenu1Item = 0;        // column 1 of menu 1 (1 when none)
inline constexpr std::size_t kOffsetKind = 1;       // column 1 of menu 2: 1 normal, 2 chain
inline constexpr std::size_t kBothSides = 2;        // column 2 of menu 2: 2 both sides
inline constexpr std::size_t kContinuous = 3;       // column 3 of menu 2: 2 continuous
inline constexpr std::size_t kChainByte = 16;       // 100 ElementPointers, entry k at byte 8 + 8k
inline constexpr std::size_t kChainEntries = 100;
// Byte of chain entry k (1 to 100).
constexpr std::size_t chain_byte(std::size_t k) { return 8 + 8 * k; }
inline constexpr std::size_t kChainCount = 204;     // number of chain elements
inline constexpr std::size_t kChainCountByte = 816;
inline constexpr std::size_t kLastEvent = 205;      // EventCode of the last wait (low 16 bits signed)
inline constexpr std::size_t kLastEventByte = 820;
inline constexpr std::size_t kSecondElementByte = 824;   // ElementPointer of the side-and-distance step
inline constexpr std::size_t kLastTypeByte = 832;        // type and subtype of the last pick
inline constexpr std::size_t kLastType = 208;
inline constexpr std::size_t kLastSubtype = 209;
inline constexpr std::size_t kAlternativeByte = 840;     // ElementPointer, alternative of the last pick
inline constexpr std::size_t kAlternativeFlagByte = 848; // 1: the alternative applies
inline constexpr std::size_t kAlternativeFlag = 212;
inline constexpr std::size_t kLastPickByte = 856;        // 2 doubles
using Block = decltype(OFCM2);
static_assert(word_inside<Block::kWords>(kMenu1Item) && word_inside<Block::kWords>(kContinuous));
static_assert(word_inside<Block::kWords>(kOffsetKind) && word_inside<Block::kWords>(kBothSides));
static_assert(chain_byte(1) == kChainByte && chain_byte(kChainEntries) + kPointerBytes == kChainCountByte);
static_assert(kChainCountByte == 4 * kChainCount && kLastEventByte == 4 * kLastEvent);
static_assert(bytes_inside<Block::kWords>(kSecondElementByte, kPointerBytes));
static_assert(kLastTypeByte == 4 * kLastType && kLastSubtype == kLastType + 1);
static_assert(bytes_inside<Block::kWords>(kAlternativeByte, kPointerBytes));
static_assert(kAlternativeFlagByte == 4 * kAlternativeFlag);
static_assert(bytes_inside<Block::kWords>(kLastPickByte, 16) && Block::kBytes == 872, "OFCM2 ends at byte 871");
}  // namespace of2

// ---- ELPUTL ----
namespace elp {
inline constexpr std::size_t kSimilarEllipse = 0;  // 1 while the offset function runs with QZPF3 word 11 set
static_assert(word_inside<decltype(ELPUTL)::kWords>(kSimilarEllipse));
}  // namespace elp

// ---- header values of new elements ----
// The corner and offset functions store new elements from arrays of
// QZ_HEADER_VALUES words in the model interface's order: type, subtype,
// show flag, line style, line width, colour, line-end mark 1, line-end mark
// 2; words 8 to 10 stay 0 (the retrievals write all eleven words).
enum HeaderValue : std::size_t {
  kType = 0,
  kSubtype = 1,
  kShowFlag = 2,
  kLineStyle = 3,
  kLineWidth = 4,
  kColour = 5,
  kLineEnd1 = 6,
  kLineEnd2 = 7,
};
using HeaderValues = std::array<std::int32_t, QZ_HEADER_VALUES>;
// The header values of a new element: type, subtype and show flag (0 a
// hidden working element, 1 a shown one), every attribute 0.
constexpr HeaderValues header_values(std::int32_t type, std::int32_t subtype, std::int32_t shown) {
  HeaderValues v{};
  v[kType] = type;
  v[kSubtype] = subtype;
  v[kShowFlag] = shown;
  return v;
}
static_assert(static_cast<int>(kLineEnd2) < static_cast<int>(QZ_HEADER_VALUES));

// Zeroes CNCOM, OFCM1 and OFCM2, as a fresh load leaves them (called by
// qz::reset_common_blocks).
void reset_corner_blocks();

}  // namespace qz::corner
