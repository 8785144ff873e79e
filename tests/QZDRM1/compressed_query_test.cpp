// The query whether a stored drawing is in the compressed variant, on
// native and operating-system-directory volumes: the header array end of
// either byte order (bit 0x80 of byte 0 marks little-endian numbers), and
// the directory drawing read for its header without a format-version query.
// The counterpart form is tested with the conversion.
#include <gtest/gtest.h>

#include <string>

#include "QZDRM1/dwio_fixture.h"

namespace qz::test {
namespace {

class CompressedQuery : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    login("ALICE", "PW");
    ASSERT_EQ(C_drm_cfsext_os(".DRW"), 0);
  }
  // The file of a drawing of one element in the given byte order and form.
  DrawingFileImage image(bool little_endian, bool compressed) {
    DrawingFileLayout s = one_element_layout();
    s.little_endian = little_endian;
    s.compressed = compressed;
    return build_drawing_file(s);
  }
  // Stores it as drawing `name` of the directory D:\OSDIR (the file
  // `name`.DRW; the query reads only the file's header).
  void put_in_directory(const DrawingFileImage& img, const std::string& name) {
    write_file(base / "d" / "OSDIR" / (name + ".DRW"), img.file);
  }
};

struct Case {
  const char* what;
  bool little_endian;
  bool compressed;
};

// Every form on both volume kinds: the answer is the header array end read
// in the file's byte order (1: compressed).
TEST_F(CompressedQuery, HeaderArrayEndInEitherByteOrder) {
  for (const Case c : {Case{"big-endian, plain", false, false}, Case{"big-endian, compressed", false, true},
                       Case{"little-endian, plain", true, false}, Case{"little-endian, compressed", true, true}}) {
    SCOPED_TRACE(c.what);
    const DrawingFileImage img = image(c.little_endian, c.compressed);
    ASSERT_EQ((img.file[0] & 0x80) != 0, c.little_endian) << "the builder's byte-order mark";
    put(img, "FORM");
    put_in_directory(img, "FORM");
    int32_t compressed = 7;
    EXPECT_EQ(C_flut_orcmprs(kWin, "MECH", "ALICE", "FORM", &compressed), 0) << "native";
    EXPECT_EQ(compressed, c.compressed ? 1 : 0) << "native";
    compressed = 7;
    EXPECT_EQ(C_flut_orcmprs(kWinDir, "", "D:\\OSDIR", "FORM", &compressed), 0) << "directory";
    EXPECT_EQ(compressed, c.compressed ? 1 : 0) << "directory";
  }
}

// A directory drawing is read as the current format at once: a version
// query that would fail there is never made, and the header decides.
TEST_F(CompressedQuery, DirectoryDrawingIsReadWithoutAVersionQuery) {
  put_in_directory(image(false, true), "PACKED");
  put_in_directory(image(true, false), "PLAIN");
  qznet::fail_every("C_dwg_c_getdwgv", 65);
  qznet::start_calls();
  int32_t compressed = 7;
  EXPECT_EQ(C_flut_orcmprs(kWinDir, "", "D:\\OSDIR", "PACKED", &compressed), 0);
  EXPECT_EQ(compressed, 1);
  compressed = 7;
  EXPECT_EQ(C_flut_orcmprs(kWinDir, "", "D:\\OSDIR", "PLAIN", &compressed), 0);
  EXPECT_EQ(compressed, 0);
  qznet::stop_calls();
  EXPECT_EQ(storage_calls("C_dwg_c_getdwgv"), 0);
  EXPECT_EQ(storage_calls("C_dwg_c_open"), 2);
  // A drawing that is not there is the open's failure.
  EXPECT_EQ(C_flut_orcmprs(kWinDir, "", "D:\\OSDIR", "NOSUCH", &compressed), 1);
  EXPECT_EQ(compressed, 0);
  // On a native volume the version query stays the first step: its failure
  // is the answer.
  put(image(false, true), "PACKED");
  qznet::fail_every("C_dwg_getdwgv", 65);
  compressed = 7;
  EXPECT_EQ(C_flut_orcmprs(kWin, "MECH", "ALICE", "PACKED", &compressed), 65);
  EXPECT_EQ(compressed, 0);
}

}  // namespace
}  // namespace qz::test
