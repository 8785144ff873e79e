// Common blocks of the data-library stand-in that belong to the text
// services.
//
// TXTCM (current text parameters) and TXTDF (default text parameters, filled
// by the host): reals 0 to 4 as doubles at bytes 0 to 39, integers 0 to 8 as
// 32-bit words at bytes 40 to 75 (words 10 to 18). Real 0 is the text
// height, reals 1 and 2 the character width and spacing; integer 0 the
// angle in tenths of a degree, 5 the justification, 6 the leader style.
#pragma once

#include "qzincl.h"

// The blocks, with their sizes in words (the list the host program's
// table of blocks by name is made from).
#define QZ_TEXT_BLOCKS(X) X(TXTCM, 19) X(TXTDF, 19)

#define QZ_DECLARE_TEXT_BLOCK(name, words) extern "C" qz::WordBlock<words> name;
QZ_TEXT_BLOCKS(QZ_DECLARE_TEXT_BLOCK)
#undef QZ_DECLARE_TEXT_BLOCK

namespace qz::txtblk {
inline constexpr std::size_t kRealByte = 0;   // byte of real 0; real k at 8k
inline constexpr std::size_t kIntWord = 10;   // word of integer 0; integer k at word 10 + k
}  // namespace qz::txtblk

namespace qz {
// Zeroes TXTCM and TXTDF, as a fresh load leaves them (tests).
void reset_text_blocks();
}  // namespace qz
