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
#pragma once

#include "qzincl.h"

extern "C" qz::WordBlock<9156> NLSUCD;

namespace qz {
// Zeroes the national language blocks, as a fresh load leaves them (tests).
void reset_nls_blocks();
}  // namespace qz
