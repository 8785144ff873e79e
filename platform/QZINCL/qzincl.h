// Stand-in for the host's data library: the common blocks shared by every
// library of the drafting program.
//
// A common block is addressed as the host addresses it: word n at byte 4n.
// WordBlock gives that view with bounds-checked accessors, so that code reads
// like its description ("MODEL word 4", "UNITS byte 8"). Reals and texts that
// sit inside word arrays are copied with memcpy, never read through a cast
// pointer.
//
// Words that hold addresses in the host cannot hold a 64-bit pointer, so the
// blocks that carry addresses have typed forms: the model directory `MD`
// (ModelDirectory) and the selection-bitmap pages (GroupBitPage, first page
// `GPLIST`). The base pointers MD4H, MD2H, MD4D and MD2D of the host are not
// blocks here: they are derived from the current model's slot of `MD` by the
// element storage accessors, so they can never disagree with it.
//
// Workload: every model reader and writer touches these blocks; the accessors
// are inline and check their index against the block size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "qztypes.h"  // OvMemberEntry

namespace qz {

// Reports a word or byte offset outside a common block and stops: the offsets
// are constants of the calling code, so this is a programming fault.
[[noreturn]] void common_block_fault(const char* what, std::size_t offset, std::size_t size);

template <std::size_t Words>
struct WordBlock {
  static constexpr std::size_t kWords = Words;
  static constexpr std::size_t kBytes = Words * 4;

  std::int32_t w[Words];  // word n at byte 4n

  // Word n (read and write).
  std::int32_t& word(std::size_t n) {
    if (n >= Words) common_block_fault("word", n, Words);
    return w[n];
  }
  std::int32_t word(std::size_t n) const {
    if (n >= Words) common_block_fault("word", n, Words);
    return w[n];
  }
  // The double at byte offset `byte`.
  double real(std::size_t byte) const {
    check_bytes(byte, sizeof(double));
    double v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(w) + byte, sizeof v);
    return v;
  }
  void set_real(std::size_t byte, double v) {
    check_bytes(byte, sizeof(double));
    std::memcpy(reinterpret_cast<unsigned char*>(w) + byte, &v, sizeof v);
  }
  // The 16-bit value at byte offset `byte`.
  std::int16_t half(std::size_t byte) const {
    check_bytes(byte, 2);
    std::int16_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(w) + byte, 2);
    return v;
  }
  void set_half(std::size_t byte, std::int16_t v) {
    check_bytes(byte, 2);
    std::memcpy(reinterpret_cast<unsigned char*>(w) + byte, &v, 2);
  }
  // `len` bytes from byte offset `byte`, for texts and names.
  std::span<unsigned char> bytes(std::size_t byte, std::size_t len) {
    check_bytes(byte, len);
    return {reinterpret_cast<unsigned char*>(w) + byte, len};
  }
  std::span<const unsigned char> bytes(std::size_t byte, std::size_t len) const {
    check_bytes(byte, len);
    return {reinterpret_cast<const unsigned char*>(w) + byte, len};
  }
  void clear() { std::memset(w, 0, sizeof w); }

 private:
  static void check_bytes(std::size_t byte, std::size_t len) {
    if (byte > kBytes || len > kBytes - byte) common_block_fault("byte", byte, kBytes);
  }
};

// True when word `w` lies inside a block of `Words` words (for the
// static_asserts of the named block fields).
template <std::size_t Words>
constexpr bool word_inside(std::size_t w) {
  return w < Words;
}
// True when `len` bytes from byte `b` lie inside a block of `Words` words.
template <std::size_t Words>
constexpr bool bytes_inside(std::size_t b, std::size_t len) {
  return b + len <= Words * 4;
}

// Highest model number the table of open models hands out; MD holds one slot
// per model number from 1 to kMaxModel.
inline constexpr int kMaxModel = 1023;

// Where one model's arrays live: the host's MD words 7m - 1 to 7m + 2.
struct ModelSlot {
  std::uint32_t header_capacity;  // word 7m - 1: header capacity in words
  std::int32_t* header_block;     // word 7m: header block (word i at block[i - 1])
  std::uint32_t data_capacity;    // word 7m + 1: data capacity in words
  std::int32_t* data_block;       // word 7m + 2: data block (word i at block[i - 1])
};

// The model directory `MD`.
struct ModelDirectory {
  std::int32_t w[7];                 // words 0 to 6; word 2 current model, word 3 active model
  ModelSlot slots[kMaxModel + 1];    // slots[m] for model m; slots[0] unused

  std::int32_t& word(std::size_t n) {
    if (n >= 7) common_block_fault("MD word", n, 7);
    return w[n];
  }
  // Number of the current model, whose arrays the base accessors address.
  std::int32_t& current() { return w[2]; }
  // Number of the active model, the drawing's model whose elements alone are editable.
  std::int32_t& active() { return w[3]; }
  // Slot of model m, or nullptr when m is no model number.
  ModelSlot* slot(std::int32_t m) {
    return (m >= 1 && m <= kMaxModel) ? &slots[m] : nullptr;
  }

  // Slot words the host keeps beside the four array words: slot word
  // 5 + 7 x (m - 1) is 1 while model m is open, slot word 11 + 7 x (m - 1)
  // the address of its 400-byte drawing parameter block (owned by the model
  // table). Word 1 of MD is the number of open models.
  std::int32_t slot_in_use[kMaxModel + 1];       // [m]: 1 while model m is open
  unsigned char* slot_parameters[kMaxModel + 1];  // [m]: the model's parameter block
  // Slot word 5 + 7 x (m - 1); 0 for a number that is no model number.
  std::int32_t in_use(std::int32_t m) const { return (m >= 1 && m <= kMaxModel) ? slot_in_use[m] : 0; }
  // Slot word 11 + 7 x (m - 1); nullptr for a number that is no model number.
  unsigned char* parameter_block(std::int32_t m) const {
    return (m >= 1 && m <= kMaxModel) ? slot_parameters[m] : nullptr;
  }
  // Word 1: the number of open models.
  std::int32_t& open_models() { return w[1]; }
};

// One page of the selection bitmaps, covering 6,400 element slots. The host
// page is 4,808 bytes (previous-page word, 1,200 bitmap words, next-page
// word); here the two links are typed pointers and the page is allocated by
// sizeof.
struct GroupBitPage {
  GroupBitPage* prev;           // word 0: previous page, nullptr on the first
  std::uint32_t bits[1200];     // words 1 to 1200: the six bitmaps
  GroupBitPage* next;           // word 1201: next page, nullptr on the last

  static constexpr std::size_t kBitmapWords = 1200;
  static constexpr std::int32_t kSlotsPerPage = 6400;
  // Bitmap word n, 1 to 1200 as the host numbers page words.
  std::uint32_t& word(std::size_t n) {
    if (n < 1 || n > kBitmapWords) common_block_fault("GroupBitPage word", n, kBitmapWords);
    return bits[n - 1];
  }
};

// The overlay member table `OVLY`: 201 OvMemberEntry records, member n at
// byte 52n (entry 0 is never a member), then the last 12 bytes of the host's
// 2,616-word block, which nothing uses. Typed fields (OVLY.entry[n].status)
// and, for code that addresses the block by byte as the host does, the
// WordBlock accessors half, set_half and bytes (memcpy inside, offsets
// bounds-checked). Named offsets of the overlay state blocks FKOVY2 and
// FKOVY3 are in qzincl_ovly.h.
struct OvMemberTable {
  static constexpr std::size_t kWords = 2616;
  static constexpr std::size_t kBytes = kWords * 4;
  static constexpr std::size_t kEntries = 201;      // entries 0 to 200
  static constexpr std::size_t kEntryBytes = 52;    // one OvMemberEntry

  OvMemberEntry entry[kEntries];  // entry n: member n (1 to 200)
  unsigned char tail[12];         // bytes 10452-10463: unused rest of the block

  // Entry n, 0 to 200.
  OvMemberEntry& member(std::size_t n) {
    if (n >= kEntries) common_block_fault("OVLY entry", n, kEntries);
    return entry[n];
  }
  const OvMemberEntry& member(std::size_t n) const {
    if (n >= kEntries) common_block_fault("OVLY entry", n, kEntries);
    return entry[n];
  }
  // The 16-bit value at byte offset `byte`.
  std::int16_t half(std::size_t byte) const {
    std::int16_t v;
    std::memcpy(&v, bytes(byte, 2).data(), 2);
    return v;
  }
  void set_half(std::size_t byte, std::int16_t v) { std::memcpy(bytes(byte, 2).data(), &v, 2); }
  // `len` bytes from byte offset `byte`.
  std::span<unsigned char> bytes(std::size_t byte, std::size_t len) {
    if (byte > kBytes || len > kBytes - byte) common_block_fault("OVLY byte", byte, kBytes);
    return {reinterpret_cast<unsigned char*>(this) + byte, len};
  }
  std::span<const unsigned char> bytes(std::size_t byte, std::size_t len) const {
    if (byte > kBytes || len > kBytes - byte) common_block_fault("OVLY byte", byte, kBytes);
    return {reinterpret_cast<const unsigned char*>(this) + byte, len};
  }
  void clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

// The entry layout is an interface between separately built libraries.
static_assert(sizeof(OvMemberEntry) == 52);
static_assert(offsetof(OvMemberEntry, status) == 0);
static_assert(offsetof(OvMemberEntry, priority) == 2);
static_assert(offsetof(OvMemberEntry, colour) == 4);
static_assert(offsetof(OvMemberEntry, show) == 6);
static_assert(offsetof(OvMemberEntry, plot) == 8);
static_assert(offsetof(OvMemberEntry, spare) == 10);
static_assert(offsetof(OvMemberEntry, name) == 12 && sizeof(OvMemberEntry::name) == 20);
static_assert(offsetof(OvMemberEntry, reserved) == 32 && sizeof(OvMemberEntry::reserved) == 20);
static_assert(offsetof(OvMemberTable, entry) == 0);
static_assert(sizeof(OvMemberTable) == OvMemberTable::kBytes, "OVLY is 2,616 words");

}  // namespace qz

// The common blocks. Sizes are in words and cover every word the libraries
// address; each block starts zeroed when the data library is loaded.
#define QZ_COMMON_BLOCKS(X) \
  X(MODEL, 64)        /* sizes and state of the current model */          \
  X(UNITS, 64)        /* units value (byte 0) and resolution (byte 8) */  \
  X(GPCOM2, 29 + qz::kMaxModel + 1) /* group-list control words; word 28 + m per model */ \
  X(GPCOM, 967 + 4 * (qz::kMaxModel + 1)) /* group settings, view modes from byte 3868 */ \
  X(STRTBL, 1024)     /* temporary string table (words 0 to 1003) */       \
  X(SUBCORE, 16)      /* timed interruption checks */                     \
  X(IUEQZ, 64)        /* user-exit word and related host flags */         \
  X(IUEMQZD, 64)      /* user-exit settings of drawing management */      \
  X(MDLCTL, 16)       /* model control: word 0 set around filing compaction */ \
  X(SYDTA, 64)        /* symbol table state */                            \
  X(MIMG1, 2048)      /* raster and pick settings */                      \
  X(FKOVY2, 1024)     /* overlay state */                                 \
  X(FKOVY3, 512)      /* saved overlay view */                            \
  X(QZFILE, 1024)     /* file paths set by the host */                    \
  X(QZPF2, 256)       /* system parameters */                             \
  X(QZPF3, 8192)      /* system parameters */                             \
  X(QZPRF, 64)        /* profile settings */                              \
  X(PROFILE, 64)      /* word 0: the compress flag shared with the host */ \
  X(QZRSTR, 1024)     /* restart settings */                              \
  X(KANJI, 64)        /* character-code settings */                       \
  X(LWLS2, 64)        /* current line width and style */                  \
  X(MODAL, 64)        /* current modal attributes and inheritance switches */ \
  X(UTLTY, 64)        /* scratch points (fields in qzincl_corner.h) */    \
  X(COLR, 64)         /* colour settings */                               \
  X(ELPUTL, 64)       /* similar-ellipse switch (qzincl_corner.h) */      \
  X(MDINF, 256)       /* model information */                             \
  X(MDINF2, 256)      /* model information */                             \
  X(V2V3MD, 8192)     /* model types per model (word 5006 + model) */     \
  X(ERRUTCM, 16384)   /* error reporting */                               \
  X(JVSSR, 64)        /* display settings of the counterpart conversion */ \
  X(GREST, 64)        /* group restore settings */                        \
  X(GPRPT, 64)        /* group report settings */                         \
  X(DTCOM, 64)        /* detail settings */                               \
  X(PTCOM, 64)        /* part settings */                                 \
  X(SETAT, 64)        /* set attributes */                                \
  X(SRPAT, 64)        /* search patterns */                               \
  X(SYCOM, 128)       /* symbol settings */                               \
  X(MRKDT, 14)        /* marker elements: 7 ElementPointer slots (model, header index) */ \
  X(WNCOM, 32)        /* window function state (qzincl_wn.h) */            \
  X(TRELEM, 16)       /* element transform: word 0 the header-keep flag */

#define QZ_DECLARE_BLOCK(name, words) extern "C" qz::WordBlock<words> name;
QZ_COMMON_BLOCKS(QZ_DECLARE_BLOCK)
#undef QZ_DECLARE_BLOCK

extern "C" qz::ModelDirectory MD;
extern "C" qz::GroupBitPage GPLIST;
extern "C" qz::OvMemberTable OVLY;  // overlay member table (qz::OvMemberTable above)

namespace qz {
// Settings that a library keeps in its own data instead of a common block
// (the corner entry's save area of its settings) are named here by the
// library when it is loaded, so that a host program can fill and read them
// by name as it does the blocks. `bytes` must live as long as the library;
// naming an area again replaces it. The real host has its own means; the
// stand-in's registry is only this table.
void name_private_area(const char* name, std::span<unsigned char> bytes);
// The area of that name; empty when no loaded library named one.
std::span<unsigned char> private_area(std::string_view name);

// Zeroes every common block, as a fresh load of the data library leaves
// them, and frees the appended selection pages. It does not touch the model
// arrays: close the models first. The text-parameter blocks of
// qzincl_text.h, the dimensioning blocks of qzincl_dim.h and the corner
// and offset blocks of qzincl_corner.h are cleared too. For tests.
void reset_common_blocks();
}  // namespace qz
