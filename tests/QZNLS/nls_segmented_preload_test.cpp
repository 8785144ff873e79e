// The preload of the segmented fonts on a Japanese installation: the leading
// parts of the data files that fit into 120,000 bytes are held in memory
// when the font opens, in the order file A (records of indexes below 4,418),
// file B, file C; every other character, and one whose record runs past the
// end of the preload, is read from its data file.
//
// To see which records come from memory, the data files are rewritten in
// place after the font has opened: a preloaded character keeps its first
// strokes, a character read from its file shows the new ones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "QZNLS/nls_installation_files.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test::nlsfiles {
namespace {

// The Shift-JIS code of segmented-font index i: JIS row 0x21 + i / 94 and
// cell 0x21 + i % 94, turned into Shift-JIS (odd rows take the second bytes
// 0x40 to 0x9E, even rows 0x9F to 0xFC).
constexpr unsigned sjis_of_index(int i) {
  const unsigned row = 0x21u + static_cast<unsigned>(i / 94), cell = 0x21u + static_cast<unsigned>(i % 94);
  const unsigned first = ((row + 1) >> 1) + (row <= 0x5E ? 0x70u : 0xB0u);
  const unsigned second = (row & 1) != 0 ? cell + (cell >= 0x60 ? 0x20u : 0x1Fu) : cell + 0x7Eu;
  return first << 8 | second;
}
static_assert(sjis_of_index(15 * 94) == 0x889F);
static_assert(sjis_of_index(84 * 94) == 0xEB40);
static_assert(sjis_of_index(1) == 0x8141);

// A kind-4 record of `size` bytes: a move to (id, 10 v) and a line to
// (id + 20, 10 v + 1), the end pair, then zero bytes.
Bytes record(int id, int v, std::size_t size) {
  Bytes r = point_record({static_cast<std::uint8_t>(0x80 | id), static_cast<std::uint8_t>(10 * v),
                          static_cast<std::uint8_t>(id + 20), static_cast<std::uint8_t>(10 * v + 1), 0x00, 0xFF});
  r.resize(size, 0);
  return r;
}

struct Placed {
  int index;          // segmented-font index
  std::size_t size;   // record bytes
  bool in_b;          // data file B (indexes below 7,802 only)
  bool preloaded;     // lies inside the preloaded part
};

// Records in the order they lie in their files (offsets in brackets):
//   A: index 1 [0, 60000), 1410 [60000, 60020), 4417 [60020, 60040),
//      4418 [60040, 60060), 5000 [60060, 60080); the part for indexes
//      below 4,418 ends at 60,040, with the record of 4,417, so that the
//      records on both sides of the bound tell where it lies.
//   B: index 1411 [0, 50000), 1412 [50000, 50020): whole, 50,020 bytes.
//   C: 7896 [0, 9000), 7897 [9000, 9020), 7898 [9020, 10020): the 9,940
//      bytes left of the 120,000 (60,040 + 50,020 + 9,940) end inside 7898.
const Placed kRecords[] = {
    {1, 60000, false, true},    {15 * 94, 20, false, true}, {4417, 20, false, true},
    {4418, 20, false, false},   {5000, 20, false, false},
    {1411, 50000, true, true},  {1412, 20, true, true},
    {7896, 9000, false, true},  {7897, 20, false, true},    {7898, 1000, false, false},
};

SegmentedFiles font_files(int v) {
  std::map<int, Bytes> records;
  std::vector<int> in_b;
  int id = 1;
  for (const Placed& p : kRecords) {
    records[p.index] = record(id++, v, p.size);
    if (p.in_b) in_b.push_back(p.index);
  }
  return segmented_font(records, in_b);
}

void expect_version(int v, bool preloaded_only_old) {
  int id = 1;
  for (const Placed& p : kRecords) {
    const int want = preloaded_only_old && p.preloaded ? 1 : v;
    SCOPED_TRACE("index " + std::to_string(p.index) + ", strokes of version " + std::to_string(want));
    expect_points(travel(sjis_of_index(p.index)), {{double(id), 10.0 * want, false}, {id + 20.0, 10.0 * want + 1, true}},
                  31.0);
    ++id;
  }
}

TEST(NlsSegmentedPreload, LeadingPartsInMemoryTheRestFromTheDataFiles) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    const SegmentedFiles first = font_files(1);
    // The layout the comment above describes.
    ASSERT_EQ(first.a.size(), 60080u);
    ASSERT_EQ(first.b.size(), 50020u);
    ASSERT_EQ(first.c.size(), 10020u);
    write_segmented(inst, "FONT/SEG", "SEGP", first);
    inst.setting("SEG,N:\\FONT\\SEG");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    ASSERT_EQ(NLS_strk_GetFontPointer()->state, 4);
    expect_version(1, false);

    // New strokes in the same places: only what was not preloaded changes.
    const SegmentedFiles second = font_files(2);
    inst.drive.overwrite("FONT/SEG/SEGPA.DAT", second.a);
    inst.drive.overwrite("FONT/SEG/SEGPB.DAT", second.b);
    inst.drive.overwrite("FONT/SEG/SEGPC.DAT", second.c);
    expect_version(2, true);
  });
}

}  // namespace
}  // namespace qz::test::nlsfiles
