// Internal helpers of the indexed font files: the block tag, file names,
// the buffer chain, segment lookup and the parameter checks shared by the
// open, make and check calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "qznls.h"

namespace qz::nls::ix {

inline constexpr char kTag[4] = {'Q', 'Z', 'I', 'X'};
inline constexpr int kHeaderBytes = 128;
inline constexpr int kPage = 1024;
inline constexpr int kMaxDirectory = 152;
inline constexpr int kDescriptorBytes = 80;
inline constexpr int kFirstDescriptor = 16;

// File sets (bit values of the sets parameter) and their file numbers.
inline constexpr int kSingleSet = 1, kDoubleSet = 2, kUserSet = 4;
inline constexpr int kDoubleFile = 1, kUserFile = 15;
constexpr int single_file(int style) { return style + 16; }
// Index entries of the block.
inline constexpr int kStandardIndex = 0, kUserIndex = 1, kExtraIndex = 2;

bool valid(const NlsIxBlock* b);
// 0 when open would take the parameters, else -1.
int check(const int* number, const int* kind, const int* sets, const int* mode, const int* style, const char* directory);
// Zero-fills the block and sets tag, path, sets, mode and style (after check).
int make(NlsIxBlock* b, const int* number, const int* kind, const int* sets, const int* mode, const int* style,
         const char* directory);
// The path of a file of the set: part "H", "I" or "D" and its number.
std::string file_name(NlsIxBlock* b, char part, int number);
// A buffer of `size` bytes chained to the block (zeroed); null on failure.
unsigned char* chain_buffer(NlsIxBlock* b, std::size_t size);
// Frees the chain and forgets every pointer into it.
void free_chain(NlsIxBlock* b);
// The data file number of a segment type: above 15 count as 16, 0 as 2.
constexpr int data_file_of(int type) { return type > 15 ? 16 : type == 0 ? 2 : type; }
// Size of data file n as the segments of the indexes give it (0 unknown).
std::int64_t data_file_size(const NlsIxBlock* b, int n);
// Whether a VKX code belongs to the user area.
constexpr bool user_code(int key) { return key >= 0x80A1 && key <= 0xA0FE && (key & 0xFF) >= 0xA1 && (key & 0xFF) <= 0xFE; }
// Size of an open file; -1 when unknown.
long file_size(std::FILE* f);

}  // namespace qz::nls::ix
