// Indexed font files: parameter checks, opening, records by key from the
// files and from loaded data, headers, the write-mode refusal, and damaged
// index and data files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "qzcrt.h"
#include "qznls.h"

namespace qz::test::nlsfiles {
namespace {

// A file set of number 0, kind 1, all three file sets, style 3.
struct IxSet {
  Drive drive;
  std::string dir = "N:\\FONT\\IX";
  Bytes r1 = ix_record({1, 2, 3, 4, 5}), r2 = ix_record({9, 8, 7}), r3 = ix_record({0x33}),
        r4 = ix_record({0x44, 0x44}), r5 = ix_record({0x55});

  explicit IxSet(bool write_all = true) {
    if (!write_all) return;
    drive.write("FONT/IX/N00KH01.FNH", Bytes(128, 'D'));
    drive.write("FONT/IX/N00KH15.FNH", Bytes(128, 'U'));
    drive.write("FONT/IX/N00KH19.FNH", Bytes(128, 'S'));
    Bytes d1 = r1;
    d1.insert(d1.end(), r2.begin(), r2.end());
    IxSegment s1{1, 0x4040, 0x4FFE, static_cast<std::uint32_t>(d1.size()), {{1, 0}, {95, static_cast<std::uint32_t>(r1.size())}}, 1504};
    IxSegment s2{2, 0xB0A1, 0xB0FE, static_cast<std::uint32_t>(r3.size()), {{1, 0}}, 94};
    IxSegment s3{3, 0xC0A1, 0xC0FE, 0, {{1, 0}}, 94};
    drive.write("FONT/IX/N00KI01.FNI", ix_index({s1, s2, s3}));
    drive.write("FONT/IX/N00KI15.FNI", ix_index({IxSegment{15, 0x80A1, 0x80FE, 0, {{1, 0}}, 94}}));
    drive.write("FONT/IX/N00KI19.FNI",
                ix_index({IxSegment{16, 0, 0xFF, static_cast<std::uint32_t>(r5.size()), {{'A' + 1, 0}}, 256}}));
    drive.write("FONT/IX/N00KD01.FND", d1);
    drive.write("FONT/IX/N00KD02.FND", r3);
    drive.write("FONT/IX/N00KD15.FND", r4);
    drive.write("FONT/IX/N00KD16.FND", r5);
  }
  int open(NlsIxBlock** b, int mode = 0, int sets = 7) const {
    const int number = 0, kind = 1, style = 3;
    return NLS_strk_ixopen(b, &number, &kind, &sets, &mode, &style, dir.c_str());
  }
};

int read(NlsIxBlock* b, int kind, int key, std::vector<unsigned char>& out, int with_header = 0) {
  const int x = 0, size = static_cast<int>(out.size());
  return NLS_strk_ixread(&b, &kind, &key, &x, out.data(), &size, &with_header);
}

TEST(NlsIxFont, OpenParameters) {
  struct Case {
    int number, kind, sets, mode, style;
    std::size_t dir_length;
    int result;
  };
  const Case cases[] = {
      {0, 1, 2, 0, 9, 10, 0},    // the style is ignored without the single-byte set
      {0, 1, 3, 0, 5, 10, -1},   // ... and checked with it
      {0, 1, 3, 0, 4, 10, 0},  {0, 2, 2, 0, 0, 10, -1}, {-1, 1, 2, 0, 0, 10, -1}, {0, 1, 0, 0, 0, 10, -1},
      {0, 1, 8, 0, 0, 10, -1}, {0, 1, 2, 3, 0, 10, -1}, {0, 1, 2, 2, 0, 10, 0},   {0, 0, 1, 0, 0, 152, 0},
      {0, 0, 1, 0, 0, 153, -1}};
  for (const Case& c : cases) {
    const std::string dir(c.dir_length, 'D');
    EXPECT_EQ(NLS_strk_ixcheck(&c.number, &c.kind, &c.sets, &c.mode, &c.style, dir.c_str()), c.result)
        << c.number << " " << c.kind << " " << c.sets << " " << c.mode << " " << c.style << " " << c.dir_length;
    NlsIxBlock block;
    EXPECT_EQ(NLS_strk_ixmake(&block, &c.number, &c.kind, &c.sets, &c.mode, &c.style, dir.c_str()), c.result);
  }
}

TEST(NlsIxFont, MissingFilesGiveMinusTwo) {
  IxSet set(false);
  NlsIxBlock* b = reinterpret_cast<NlsIxBlock*>(1);
  EXPECT_EQ(set.open(&b), -2);
  EXPECT_EQ(b, nullptr);
}

TEST(NlsIxFont, RecordsByKeyFromTheFiles) {
  IxSet set;
  NlsIxBlock* b = nullptr;
  ASSERT_EQ(set.open(&b), 0);
  std::vector<unsigned char> out(64, 0xEE);
  // 0x4040 is entry 1 of its segment; the rest of the output is zeroed.
  ASSERT_EQ(read(b, 1, 0x4040, out), static_cast<int>(set.r1.size()));
  EXPECT_TRUE(std::equal(set.r1.begin(), set.r1.end(), out.begin()));
  EXPECT_EQ(out[set.r1.size()], 0);
  EXPECT_EQ(out.back(), 0);
  ASSERT_EQ(read(b, 1, 0x41A1, out), static_cast<int>(set.r2.size()));  // entry 1 + 94
  EXPECT_TRUE(std::equal(set.r2.begin(), set.r2.end(), out.begin()));
  EXPECT_EQ(read(b, 1, 0xB0A1, out), static_cast<int>(set.r3.size()));
  EXPECT_EQ(read(b, 1, 0x80A1, out), static_cast<int>(set.r4.size()));  // user area
  ASSERT_EQ(read(b, 0, 'A', out), static_cast<int>(set.r5.size()));     // single-byte set
  EXPECT_EQ(out[4], 0x55);

  struct Error {
    int kind, key, result;
  };
  for (const Error e : {Error{1, 0xC0A1, -7}, {1, 0xB0A2, -6}, {1, 0x5041, -11}, {1, 0x4140, -11}, {0, 0x100, -1},
                        {2, 0x4040, -1}, {1, 0x10000, -1}, {0, 'B', -6}}) {
    EXPECT_EQ(read(b, e.kind, e.key, out), e.result) << std::hex << e.key;
  }
  int kind = 1, key = 0x4040, x = 2, size = 64, header = 0;
  EXPECT_EQ(NLS_strk_ixread(&b, &kind, &key, &x, out.data(), &size, &header), -1);

  // With the header: the user area's header takes the double-byte place.
  std::vector<unsigned char> small(135), big(136);
  EXPECT_EQ(read(b, 1, 0x4040, small, 1), -8);
  std::vector<unsigned char> tiny(7);
  EXPECT_EQ(read(b, 1, 0x4040, tiny, 0), -8);
  EXPECT_EQ(read(b, 1, 0x4040, big, 1), -8);  // 128 + 9 bytes do not fit in 136
  std::vector<unsigned char> room(200);
  ASSERT_EQ(read(b, 1, 0x4040, room, 1), 128 + static_cast<int>(set.r1.size()));
  EXPECT_EQ(room[0], 'U');
  EXPECT_EQ(room[128 + 4], 1);
  unsigned char header_bytes[128];
  const int k0 = 0;
  EXPECT_EQ(NLS_strk_ixheader(b, &k0, nullptr, header_bytes), 128);
  EXPECT_EQ(header_bytes[0], 'S');
  EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);
  EXPECT_EQ(b, nullptr);
}

TEST(NlsIxFont, AttachLoadsOnceAndReadsTheSameRecords) {
  IxSet set;
  NlsIxBlock* b = nullptr;
  ASSERT_EQ(set.open(&b), 0);
  const int selection = 99, x = 0, zero = 0;
  EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, nullptr, &zero), 3 * 1024);  // files 1, 2, 16 (15 is empty)
  EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, nullptr, &zero), 0);         // nothing the second time
  // The test's files are gone: the records come from memory.
  set.drive.remove("FONT/IX/N00KD01.FND");
  std::vector<unsigned char> out(64);
  ASSERT_EQ(read(b, 1, 0x41A1, out), static_cast<int>(set.r2.size()));
  EXPECT_TRUE(std::equal(set.r2.begin(), set.r2.end(), out.begin()));
  EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);

  ASSERT_EQ(set.open(&b), 0);
  std::vector<unsigned char> buffer(1024);
  const int size = 1024, one = 1;
  EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, buffer.data(), &size), -8);
  const int bad[] = {0, 128};
  for (int s : bad) EXPECT_EQ(NLS_strk_ixattach(&b, &s, &x, nullptr, &zero), -1);
  EXPECT_EQ(NLS_strk_ixattach(&b, &one, &x, buffer.data(), &zero), -1);  // a buffer of size 0
  EXPECT_EQ(NLS_strk_ixfree(b), 0);
  EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);
}

// The data file sizes come from the index: one larger than the file is
// refused before the library sizes a buffer for it; the caller's buffer is
// first held against the declared size, then the file is read short.
TEST(NlsIxFont, AttachRefusesADataSizeBeyondTheFile) {
  struct Case {
    std::uint32_t declared;  // size of data file 1 in the index (the file holds 10 bytes)
    bool own_buffer;         // attach into the caller's buffer of 1,024 bytes
    bool present;            // the data file exists
    int result;
  };
  const Case cases[] = {
      {10, false, true, 1024},          {10, true, true, 1024},  {11, false, true, -3},
      {11, true, true, -3},             {0x7FFFFFF0u, false, true, -3}, {0x7FFFFFF0u, true, true, -8},
      {0x2BFFFFFFu, false, true, -3},   {0x7FFFFFF0u, false, false, -2}, {10, true, false, -2},
  };
  for (const Case& c : cases) {
    IxSet set;
    set.drive.write("FONT/IX/N00KI01.FNI", ix_index({IxSegment{1, 0x41A1, 0x4FFE, c.declared, {{1, 0}}, 94}}));
    set.drive.write("FONT/IX/N00KD01.FND", ix_record({1, 2, 3, 4, 5, 6}));
    if (!c.present) set.drive.remove("FONT/IX/N00KD01.FND");
    NlsIxBlock* b = nullptr;
    ASSERT_EQ(set.open(&b), 0);
    void* const chain = b->chain;
    std::vector<unsigned char> buffer(1024);
    const int selection = 1, x = 0, zero = 0, size = 1024;
    qz::crt::reset();
    EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, c.own_buffer ? buffer.data() : nullptr,
                                c.own_buffer ? &size : &zero),
              c.result)
        << c.declared << (c.own_buffer ? " into the caller's buffer" : "") << (c.present ? "" : ", no file");
    if (c.result < 0) {
      EXPECT_EQ(b->chain, chain) << "no buffer chained for " << c.declared;
      EXPECT_EQ(qz::crt::calls(), 0) << "nothing allocated for " << c.declared;
    }
    EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);
  }
}

TEST(NlsIxFont, WriteModesRefuseReading) {
  IxSet set;
  NlsIxBlock* b = nullptr;
  ASSERT_EQ(set.open(&b, 1), 0);
  std::vector<unsigned char> out(64);
  EXPECT_EQ(read(b, 1, 0x4040, out), -10);
  const int selection = 1, x = 0, zero = 0;
  EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, nullptr, &zero), -10);
  EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);
}

TEST(NlsIxFont, BlockMadeInPlace) {
  NlsIxBlock block;
  const int number = 3, kind = 0, sets = 1, mode = 0, style = 2;
  ASSERT_EQ(NLS_strk_ixmake(&block, &number, &kind, &sets, &mode, &style, "N:\\X"), 0);
  EXPECT_EQ(std::string(block.path), "N:\\X\\N03S");
  std::vector<unsigned char> out(64);
  EXPECT_EQ(read(&block, 0, 0x80, out), -11);  // style 2 holds 0 to 0x7F only
  EXPECT_EQ(read(&block, 0, 0x41, out), -11);  // no index read: no segment
  NlsIxBlock* p = &block;
  EXPECT_EQ(NLS_strk_ixclose(&p, nullptr), 0);
  EXPECT_EQ(NLS_strk_ixclose(&p, nullptr), -1);
  NlsIxBlock garbage{};
  EXPECT_EQ(NLS_strk_ixfree(&garbage), -1);
}

TEST(NlsIxFont, DamagedFilesGiveErrors) {
  IxSet set;
  // An index that claims 255 segments but holds one.
  Bytes index = ix_index({IxSegment{1, 0x41A1, 0x4FFE, 100, {{1, 0}, {2, 0x7FFFFFF0u}, {3, 8}}, 3}});
  index[6] = 255;
  set.drive.write("FONT/IX/N00KI01.FNI", index);
  // A data file with a record whose length runs past its end.
  set.drive.write("FONT/IX/N00KD01.FND", Bytes{0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6});
  NlsIxBlock* b = nullptr;
  ASSERT_EQ(set.open(&b), 0);
  std::vector<unsigned char> out(64);
  EXPECT_EQ(read(b, 1, 0x5041, out), -11);  // beyond the last segment
  EXPECT_EQ(read(b, 1, 0x4040, out), -11);  // before the first code
  EXPECT_EQ(read(b, 1, 0x41A1, out), -8);   // record longer than the output
  EXPECT_EQ(read(b, 1, 0x41A2, out), -3);   // offset beyond the file
  EXPECT_EQ(read(b, 1, 0x41A4, out), -8);   // entry beyond the index
  std::vector<unsigned char> big(70000);
  EXPECT_EQ(read(b, 1, 0x41A1, big), -3);   // the record is cut short
  EXPECT_EQ(read(b, 1, 0x41A3, out), -3);   // record head beyond the file end
  const int selection = 1, x = 0, zero = 0;
  EXPECT_EQ(NLS_strk_ixattach(&b, &selection, &x, nullptr, &zero), -3);  // declared 100 bytes, holds 10
  EXPECT_EQ(NLS_strk_ixclose(&b, nullptr), 0);

  // A truncated header.
  set.drive.write("FONT/IX/N00KH15.FNH", Bytes(20, 'U'));
  EXPECT_EQ(set.open(&b), -3);
  EXPECT_EQ(b, nullptr);
}

}  // namespace
}  // namespace qz::test::nlsfiles
