// Drawing file writer: the layout of a new drawing, the filing stamps with
// a fixed clock, the level halfwords, compressed stores, the round trip
// through the reader (identical arrays and block, byte-identical rewrite,
// little-endian files written back big-endian, a record of no element
// dropped and the arrays kept over two filings), failures midway that leave
// the stored drawing and the model as they were, dimension type codes
// around filing, the volume kinds, the older-format writer, and the
// verification of what was written, over several read pieces too.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qz_outside.h"
#include "qzdm.h"
#include "qzin.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"
#include "sysrt_files.h"

namespace qz::test {
namespace {

std::uint32_t be32_at(const FileBytes& f, std::size_t at) {
  return (std::uint32_t{f[at]} << 24) | (std::uint32_t{f[at + 1]} << 16) | (std::uint32_t{f[at + 2]} << 8) |
         f[at + 3];
}
std::string text_at(const FileBytes& f, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(&f[at]), n);
}

class DwioSave : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    qz_sysrt_set_date(2024, 3, 15, 9, 5, 0);  // day 75 of 2024, 09:05
    login("ALICE", "PW");
    fs::create_directories(user_dir());
  }
  void TearDown() override {
    qz_sysrt_use_real_date();
    DwioFixture::TearDown();
  }

  // A new drawing of one element whose record takes `data_words` data
  // words (100 unless given): header end 13, data end data_words + 1, the
  // drawing records of C_dwio_mistart.
  int new_drawing(const char* name = "PART1", int data_words = 100) {
    int32_t m = 0;
    EXPECT_EQ(C_dwio_mistart(0, 0, "", "", "", "", name20(name).c_str(), &m), 0);
    qz::ModelSlot& s = *MD.slot(m);
    std::fill(s.header_block, s.header_block + s.header_capacity, 0);
    std::fill(s.data_block, s.data_block + s.data_capacity, 0);
    auto& w = *qz::mlt::model_words(m);
    w.word(4) = 1;
    w.word(2) = 1;
    const int before = MD.current(), active = MD.active();
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    qz::host::ElementBuilder b(m);
    b.model_header();
    auto& raw = b.raw();
    const std::int32_t r = raw.h(8);
    raw.set_d(r, data_words - (r - 1));
    w.word(2) = data_words + 1;
    w.word(3) = w.word(4);  // no header slot is free
    if (qz::mlt::is_open(before)) C_mltmi_micrnt(before);
    if (qz::mlt::is_open(active)) C_mltmi_miactv(active);
    return m;
  }
  int save(int m, int compress = 0, const char* name = "PART1", int kind = 0) {
    return C_dwio_misave(kind, compress, m, "WSRV", "D:", "MECH", "ALICE", name20(name).c_str());
  }
  int verify(const char* name = "PART1") {
    return C_dwio_verify(0, "WSRV", "D:", "MECH", "ALICE", name20(name).c_str());
  }
  FileBytes stored(const std::string& name = "PART1") const { return read_file(drawing_path(name)); }
  static std::vector<std::int32_t> header_words(int m) {
    DrawingFileLayout s;
    take_model(s, m);
    return s.header;
  }
  static std::vector<std::int32_t> data_words(int m) {
    DrawingFileLayout s;
    take_model(s, m);
    return s.data;
  }
  static std::string block_of(int m) { return std::string(reinterpret_cast<char*>(MD.parameter_block(m)), 400); }
};

TEST_F(DwioSave, NewDrawingFileLayout) {
  const int m = new_drawing();
  const int other = C_mltmi_miopen(8, 8);
  C_mltmi_micrnt(other);
  C_mltmi_miactv(other);
  ASSERT_EQ(save(m), 0);
  const FileBytes f = stored();
  ASSERT_EQ(f.size(), 872u);
  EXPECT_EQ(be32_at(f, 0), 872u);
  EXPECT_EQ(be32_at(f, 4), 400u);
  EXPECT_EQ(be32_at(f, 8), 13u);
  EXPECT_EQ(be32_at(f, 12), 101u);
  EXPECT_EQ(be32_at(f, 16), 0u);
  EXPECT_EQ(text_at(f, 40, 20), name20("PART1"));
  EXPECT_EQ(text_at(f, 80, 4), std::string("30\0\0", 4));
  EXPECT_EQ(static_cast<std::int32_t>(be32_at(f, 420)), qz::mlt::model_words(m)->word(3)) << "the model word";
  EXPECT_EQ(qznet::open_handles(), 0);
  EXPECT_EQ(MD.current(), other);
  EXPECT_EQ(MD.active(), other);
}

TEST_F(DwioSave, StampsWithAFixedClock) {
  const int m = new_drawing();
  ASSERT_EQ(save(m), 0);
  FileBytes f = stored();
  // A first save: equal creation and update stamps.
  EXPECT_EQ(text_at(f, 20 + 184, 20), std::string("ALICE   ") + "0905" + "2024075 ");
  EXPECT_EQ(text_at(f, 20 + 204, 20), std::string("ALICE   ") + "0905" + "2024075 ");
  EXPECT_EQ(block_of(m).substr(204, 20), std::string("ALICE   ") + "0905" + "2024075 ")
      << "the model's block holds the new stamps";

  // A later save of a model with a time stamp keeps the creation stamp.
  const int32_t stamp[6] = {2024, 3, 15, 9, 5, 0};
  C_mltmi_mistim(m, stamp);
  qz_sysrt_set_date(2025, 1, 2, 14, 30, 0);
  login("BOB", "PW");
  ASSERT_EQ(save(m), 0);
  f = stored();
  EXPECT_EQ(text_at(f, 20 + 184, 20), std::string("ALICE   ") + "0905" + "2024075 ");
  EXPECT_EQ(text_at(f, 20 + 204, 20), std::string("BOB     ") + "1430" + "2025002 ");

  // A model whose time stamp is zero again counts as never stored.
  const int32_t none[6] = {};
  C_mltmi_mistim(m, none);
  ASSERT_EQ(save(m), 0);
  EXPECT_EQ(text_at(stored(), 20 + 184, 20), std::string("BOB     ") + "1430" + "2025002 ");
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, StampFlagsKeepThePreviousUpdate) {
  struct Case {
    int keep_date, keep_uid;
    const char* update;
  } cases[] = {
      {0, 0, "BOB     14302025002 "},
      {1, 0, "BOB     09052024075 "},
      {0, 1, "ALICE   14302025002 "},
      {1, 1, "ALICE   09052024075 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "date " << c.keep_date << " uid " << c.keep_uid);
    qz::outside::reset();
    qz_sysrt_set_date(2024, 3, 15, 9, 5, 0);
    login("ALICE", "PW");
    const int m = new_drawing();
    ASSERT_EQ(save(m), 0);
    qz::outside::set_answer("C_init1_flgfldat", c.keep_date);
    qz::outside::set_answer("C_init1_flgfluid", c.keep_uid);
    qz_sysrt_set_date(2025, 1, 2, 14, 30, 0);
    login("BOB", "PW");
    ASSERT_EQ(save(m), 0);
    EXPECT_EQ(text_at(stored(), 20 + 204, 20), c.update);
    C_mltmi_miclos(m);
  }
}

TEST_F(DwioSave, LevelHalfwordsAndCompatibilityBytes) {
  MDINF2.word(0) = 0x70000123;
  const int m = new_drawing();
  ASSERT_EQ(save(m), 0);
  FileBytes f = stored();
  const std::size_t c = 20 + 68;
  EXPECT_EQ(f[c + 10], 0x81);
  EXPECT_EQ(f[c + 11], 0x81);
  EXPECT_EQ(f[c + 12], 0x23);
  EXPECT_EQ(f[c + 13], 0x01);
  EXPECT_EQ(f[c + 14], 0x23);
  EXPECT_EQ(f[c + 15], 0x01);
  // A later program: the creating level stays, the saving level follows.
  MDINF2.word(0) = 0x0456;
  ASSERT_EQ(save(m), 0);
  f = stored();
  EXPECT_EQ(f[c + 12], 0x23);
  EXPECT_EQ(f[c + 13], 0x01);
  EXPECT_EQ(f[c + 14], 0x56);
  EXPECT_EQ(f[c + 15], 0x04);
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, OpenAttributesAndRasterFlag) {
  const int m = new_drawing();
  qz::outside::set_answer("C_raster_gtptr", 0);  // raster data present
  ASSERT_EQ(save(m), 0);
  char attributes[10] = {};
  int32_t h = 0;
  ASSERT_EQ(C_dwg_open("WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), 2, attributes, 2, 1, &h), 0);
  C_dwg_close(h);
  EXPECT_EQ(std::string(attributes, 10), std::string("N1 1......"));
  EXPECT_EQ(MD.parameter_block(m)[67], '1');
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, CompressedStore) {
  const int m = new_drawing();
  qznet::clear_calls();
  ASSERT_EQ(save(m, 1), 0);
  const auto header = header_words(m), data = data_words(m);
  const FileBytes f = stored();
  ASSERT_EQ(f.size(), 424u);
  EXPECT_EQ(be32_at(f, 0), 872u);
  EXPECT_EQ(be32_at(f, 8), 1u);
  EXPECT_EQ(be32_at(f, 12), 1u);
  EXPECT_EQ(read_file(fs::path(drawing_path().string() + ".R5001")).size(), 48u);
  EXPECT_EQ(read_file(fs::path(drawing_path().string() + ".R5002")).size(), 400u);
  EXPECT_EQ(storage_calls("C_dwg_v4dwgbgn"), 1);
  EXPECT_EQ(storage_calls("C_dwg_v4dwgend"), 1);
  EXPECT_EQ(qznet::open_handles(), 0);
  C_mltmi_miclos(m);
  int32_t back = 0;
  ASSERT_EQ(load(&back), 0);
  EXPECT_EQ(header_words(back), header);
  EXPECT_EQ(data_words(back), data);
  C_mltmi_micrnt(back);
  EXPECT_EQ(verify(), 0);
  C_mltmi_miclos(back);
}

TEST_F(DwioSave, RoundTripThroughTheReader) {
  // A model of several elements: arrays and block read back unchanged.
  const int m = new_drawing();
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  {
    qz::host::ElementBuilder b(m);
    b.line(0, 0, 10, 5);
    b.circle(3, 4, 2);
    b.point(1, 1);
  }
  qz::mlt::set_drawing_text(m, "ROUND TRIP");
  ASSERT_EQ(save(m), 0);
  const auto header = header_words(m), data = data_words(m);
  const std::string block = block_of(m);
  int32_t back = 0;
  ASSERT_EQ(load(&back), 0);
  EXPECT_EQ(header_words(back), header);
  EXPECT_EQ(data_words(back), data);
  std::string loaded = block_of(back);
  // The file's first plot double carries the writer's marker.
  EXPECT_EQ(loaded.substr(0, 232), block.substr(0, 232));
  EXPECT_EQ(loaded.substr(240), block.substr(240));
  const FileBytes first = stored();
  C_mltmi_miclos(m);

  // Read back with its time stamp set, written again with a fixed clock and
  // both stamp flags set: the same bytes.
  const int32_t stamp[6] = {2024, 3, 15, 9, 5, 0};
  C_mltmi_mistim(back, stamp);
  qz::outside::set_answer("C_init1_flgfldat", 1);
  qz::outside::set_answer("C_init1_flgfluid", 1);
  qz_sysrt_set_date(2030, 6, 1, 23, 59, 0);
  ASSERT_EQ(save(back, 0, "PART2"), 0);
  FileBytes second = stored("PART2");
  ASSERT_EQ(second.size(), first.size());
  std::memcpy(&second[40], "PART1", 5);  // the name is set on every save
  EXPECT_TRUE(second == first);
  C_mltmi_miclos(back);
}

TEST_F(DwioSave, RecordOfNoElementIsNotFiledAndRefilingKeepsTheArrays) {
  // A record whose owner word names no element lies before the first
  // element's record: the filing drops it, so the file loads, and filed
  // and loaded again the drawing comes back with the same arrays.
  const int m = new_drawing();
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  {
    qz::host::ElementBuilder b(m);
    const ElementPointer gone = b.point(9, 9);
    b.point(1, 2);
    b.line(0, 0, 3, 4);
    const std::int32_t hole = b.raw().h(gone.index + 7);
    ASSERT_TRUE(qz::vmi1::take_out(gone));
    b.raw().set_d(hole + 1, 41);
  }
  ASSERT_EQ(save(m), 0);
  int32_t first = 0;
  ASSERT_EQ(load(&first), 0);
  EXPECT_MODEL_SOUND(first);
  EXPECT_EQ(header_words(first), header_words(m));
  EXPECT_EQ(data_words(first), data_words(m));
  ASSERT_EQ(save(first, 0, "PART2"), 0);
  int32_t second = 0;
  ASSERT_EQ(load(&second, 0, "PART2"), 0);
  EXPECT_EQ(header_words(second), header_words(first));
  EXPECT_EQ(data_words(second), data_words(first));
  C_mltmi_miclos(second);
  C_mltmi_miclos(first);
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, LittleEndianFileIsWrittenBackBigEndian) {
  DrawingFileLayout s = one_element_layout();
  s.little_endian = true;
  put(build_drawing_file(s));
  int32_t m = 0;
  ASSERT_EQ(load(&m), 0);
  ASSERT_EQ(save(m, 0, "PART3"), 0);
  const FileBytes f = stored("PART3");
  EXPECT_EQ(f[0] & 0x80, 0);
  EXPECT_EQ(be32_at(f, 4), 400u);
  EXPECT_EQ(be32_at(f, 8), 13u);
  EXPECT_EQ(be32_at(f, 12), 101u);
  for (std::size_t i = 0; i < s.header.size(); ++i)
    EXPECT_EQ(be32_at(f, 424 + 4 * i), static_cast<std::uint32_t>(s.header[i])) << "header word " << i + 1;
  C_mltmi_miclos(m);
  int32_t back = 0;
  ASSERT_EQ(load(&back, 0, "PART3"), 0);
  EXPECT_EQ(header_words(back), s.header);
  EXPECT_EQ(data_words(back), s.data);
  C_mltmi_miclos(back);
}

TEST_F(DwioSave, FailureMidwayKeepsTheStoredDrawingAndTheModel) {
  struct Case {
    const char* what;
    int compress;
    qznet::Family family;
    int nth;  // of the family's calls during the save
    int code, result;
  } cases[] = {
      {"open", 0, qznet::Family::files, 1, 60, 60},
      {"header write", 0, qznet::Family::files, 2, 65, 65},
      {"data array write", 0, qznet::Family::files, 4, 31, 31},
      {"close", 0, qznet::Family::files, 5, 9, 99},
      {"record open", 1, qznet::Family::records, 1, 65, 65},
      {"second record write", 1, qznet::Family::records, 5, 65, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int m = new_drawing();
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    {
      qz::host::ElementBuilder b(m);
      b.text(1.0, 2.0, "AB", 3.5);
    }
    ASSERT_EQ(save(m, c.compress), 0);
    const FileBytes before = stored();
    const auto header = header_words(m), data = data_words(m);
    for (int g = 0; g < 4; ++g) GPCOM.word(967 + 4 * static_cast<std::size_t>(m - 1) + g) = 10 + g;
    GPCOM2.word(9) = 3;
    const int earlier = C_mltmi_miopen(8, 8);
    C_mltmi_micrnt(earlier);
    C_mltmi_miactv(earlier);
    qz_sysrt_set_date(2025, 1, 2, 14, 30, 0);  // the new file would differ
    qznet::fail_nth(c.family, c.nth, c.code);
    EXPECT_EQ(save(m, c.compress), c.result);
    qz_sysrt_set_date(2024, 3, 15, 9, 5, 0);
    EXPECT_TRUE(stored() == before) << "the stored drawing is untouched";
    EXPECT_EQ(header_words(m), header);
    EXPECT_EQ(data_words(m), data) << "the texts are back in the installation's code";
    for (int g = 0; g < 4; ++g) EXPECT_EQ(GPCOM.word(967 + 4 * static_cast<std::size_t>(m - 1) + g), 10 + g);
    EXPECT_EQ(GPCOM2.word(9), 3);
    EXPECT_EQ(MD.current(), earlier);
    EXPECT_EQ(MD.active(), earlier);
    EXPECT_EQ(qznet::open_handles(), 0);
    C_mltmi_miclos(earlier);
    C_mltmi_miclos(m);
  }
}

// A write that stops short without a failure ends the writing as a failed
// one: nothing more is written, the result is 99 and the stored drawing is
// as it was.
TEST_F(DwioSave, ShortWriteEndsTheWriting) {
  const int m = new_drawing();
  ASSERT_EQ(save(m), 0);
  const FileBytes before = stored();
  qznet::clear_calls();
  qznet::short_write_nth(3, 8);  // open, head, then the header array: 8 bytes of it
  EXPECT_EQ(save(m), 99);
  std::vector<std::string> after_open;
  for (const auto& c : qznet::calls())
    if (c.name.rfind("C_dwg_", 0) == 0 && c.name != "C_dwg_open") after_open.push_back(c.name);
  EXPECT_EQ(after_open, (std::vector<std::string>{"C_dwg_write", "C_dwg_write", "C_dwg_close"}))
      << "the data array is not written after the short write";
  EXPECT_TRUE(stored() == before);
  EXPECT_EQ(qznet::open_handles(), 0);
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, CloseWarningCountsAsFailure) {
  const int m = new_drawing();
  qznet::fail_nth(qznet::Family::files, 5, 100);
  EXPECT_EQ(save(m), 99);
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, FailedBracketEndIsTheWritesFailure) {
  const int m = new_drawing();
  ASSERT_EQ(save(m, 1), 0);
  const FileBytes before = stored();
  qznet::set_disk_full(true);
  EXPECT_EQ(save(m, 1), 65);
  qznet::set_disk_full(false);
  EXPECT_TRUE(stored() == before);
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, DimensionCodesAroundFiling) {
  const int m = new_drawing();
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  ElementPointer set{};
  {
    qz::host::ElementBuilder b(m);
    const ElementPointer a = b.line(0, 0, 10, 0);
    set = b.set(3016, 1, {a});
  }
  C_utdim_st5dimgt(&set, 3020);
  ASSERT_EQ(C_cmpat_drmmdlut(1), 0);
  ASSERT_EQ(save(m), 0);
  C_mltmi_micrnt(m);
  EXPECT_EQ(C_mgqry_getgt(&set), 3020) << "the writer leaves the specific code";
  const FileBytes f = stored();
  const std::size_t word1 = 424 + 4 * static_cast<std::size_t>(set.index - 1);
  EXPECT_EQ(be32_at(f, word1) >> 16, 3020u) << "stored as 3020";
  C_mltmi_micrnt(m);
  ASSERT_EQ(C_cmpat_drmmdlut(2), 0);
  EXPECT_EQ(C_mgqry_getgt(&set), 3016) << "the copy brings 3016 back";
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, VolumeKindsRefuseTheWrongModelType) {
  struct Case {
    int kind, type, result;
  } cases[] = {{1, 3, 592}, {2, 2, 792}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int m = new_drawing();
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    ElementPointer t{};
    {
      qz::host::ElementBuilder b(m);
      t = b.text(1.0, 2.0, "AB", 3.5);
    }
    const auto text_words = [&t] {
      std::vector<std::int32_t> w(static_cast<std::size_t>(C_mgqry_getdleng(&t)));
      C_mgqry_retrve_l(&t, static_cast<int>(w.size()), 0, w.data());
      return w;
    };
    const auto before = text_words();
    ASSERT_FALSE(before.empty()) << "the text's data words are read";
    qz::cvt::set_model_type(c.type);
    const int other = C_mltmi_miopen(8, 8);
    C_mltmi_micrnt(other);
    C_mltmi_miactv(other);
    EXPECT_EQ(C_dwio_misave(c.kind, 0, m, "WSRV", "", "", "D:\\OSDIR", name20("PART9").c_str()), c.result);
    qz::cvt::clear_model_type();
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(MD.active(), other);
    C_mltmi_miclos(other);
    C_mltmi_micrnt(m);
    EXPECT_EQ(text_words(), before) << "the texts are back";
    EXPECT_FALSE(fs::exists(base / "d" / "OSDIR" / "PART9"));
    C_mltmi_miclos(m);
  }
}

TEST_F(DwioSave, OlderTypesGoToTheOlderWriter) {
  const int m = new_drawing();
  qz::cvt::set_model_type(2);
  ASSERT_EQ(save(m), 0);
  int32_t version = 0, information[2] = {};
  ASSERT_EQ(C_dwg_getdwgv("WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), &version, information), 0);
  EXPECT_EQ(version, 2);
  C_mltmi_micrnt(m);
  EXPECT_EQ(verify(), 0);
  EXPECT_TRUE(qz::outside::warnings().empty());

  struct Case {
    int answer, storage, result;
  } cases[] = {{600, 60, 60}, {600, 7, 99}, {5, 0, 99}, {100, 0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    qz::outside::set_answer("C_V2_misave", c.answer);
    V2V3MD.word(6011) = c.storage;
    EXPECT_EQ(save(m), c.result);
  }
  qz::cvt::clear_model_type();
  qz::outside::reset();
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, OlderWriterWarning) {
  const int m = new_drawing();
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  {
    qz::host::ElementBuilder b(m);
    b.table(3300, 31, std::vector<std::int32_t>(36, 0));
  }
  qz::cvt::set_model_type(1);
  ERRUTCM.word(13266) = 1;
  ASSERT_EQ(save(m), 0);
  EXPECT_EQ(qz::outside::warnings(), std::vector<int>{114});
  qz::cvt::clear_model_type();
  C_mltmi_miclos(m);
}

TEST_F(DwioSave, SlotNotInUse) { EXPECT_EQ(save(7), 1); }

TEST_F(DwioSave, VerificationOfWhatWasWritten) {
  // Filing keeps a copy, the pack shrinks the model, the copy comes back:
  // the file is checked against what was written, not the model now.
  const int m = new_drawing();
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  {
    qz::host::ElementBuilder b(m);
    const ElementPointer gone = b.line(0, 0, 1, 1);
    b.line(0, 0, 2, 2);
    int status = 0;
    C_mgers_erasee(&gone, &status);
  }
  int32_t total = 0, parameters = 400, reserved = 7;
  C_mltmi_dwsiz(1, m, &total, &parameters, &reserved);
  ASSERT_EQ(C_cmpat_drmmdlut(1), 0);
  ASSERT_EQ(save(m), 0);
  C_mltmi_micrnt(m);
  ASSERT_EQ(C_cmpat_drmmdlut(2), 0);
  C_mltmi_micrnt(m);
  EXPECT_EQ(verify(), 0);

  // One byte short.
  FileBytes f = stored();
  f.pop_back();
  write_file(drawing_path(), f);
  EXPECT_EQ(verify(), 70);
  // A model not written in this run: its ends and size record.
  C_mltmi_miclos(m);
  put(build_drawing_file(one_element_layout()));
  int32_t back = 0;
  ASSERT_EQ(load(&back), 0);
  C_mltmi_micrnt(back);
  EXPECT_EQ(verify(), 0);
  FileBytes g = stored();
  g.push_back(0);
  write_file(drawing_path(), g);
  EXPECT_EQ(verify(), 70);
  EXPECT_EQ(C_dwio_verify(0, "WSRV", "D:", "MECH", "ALICE", name20("NONE").c_str()), 70);
  EXPECT_EQ(qznet::open_handles(), 0);
  C_mltmi_miclos(back);
}

TEST_F(DwioSave, VerificationOfACompressedStore) {
  const int m = new_drawing();
  ASSERT_EQ(save(m, 1), 0);
  C_mltmi_micrnt(m);
  EXPECT_EQ(verify(), 0);
  const fs::path r2 = drawing_path().string() + ".R5002";
  FileBytes rec = read_file(r2);
  rec.resize(rec.size() - 4);
  write_file(r2, rec);
  EXPECT_EQ(verify(), 70) << "a record short of its array";
  struct Case {
    int kind, type, result;
  } cases[] = {{1, 3, 592}, {2, 2, 792}, {1, 2, 0}};
  for (const Case& c : cases) {
    qz::cvt::set_model_type(c.type);
    EXPECT_EQ(C_dwio_verify(c.kind, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str()), c.result);
  }
  qz::cvt::clear_model_type();
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// A drawing larger than one read piece of 4,092 bytes: every piece after
// the 20-byte head is counted, a last piece that ends short as well, and a
// read that fails midway fails the verification.
TEST_F(DwioSave, VerificationReadsEveryPieceOfALargeDrawing) {
  struct Case {
    const char* what;
    int data_words;
    std::size_t file_bytes;  // 424 + 4 x 12 header words + 4 x data words
  };
  const Case cases[] = {
      {"two whole pieces", 1933, 20 + 2 * 4092},
      {"three pieces and 176 bytes", 3000, 20 + 3 * 4092 + 176},
  };
  const std::set<std::string> files = {"C_dwg_open", "C_dwg_c_open", "C_dwg_read",     "C_dwg_write",
                                       "C_dwg_seek", "C_dwg_close",  "C_dwg_getdwgv", "C_dwg_c_getdwgv"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int m = new_drawing("BIG", c.data_words);
    ASSERT_EQ(save(m, 0, "BIG"), 0);
    ASSERT_EQ(stored("BIG").size(), c.file_bytes);
    C_mltmi_micrnt(m);
    qznet::clear_calls();
    EXPECT_EQ(verify("BIG"), 0);
    // The place of the second piece's read among the file calls.
    int n = 0, reads = 0, second_piece = 0;
    for (const auto& call : qznet::calls()) {
      if (!files.count(call.name)) continue;
      ++n;
      if (call.name == "C_dwg_read" && ++reads == 3) second_piece = n;
    }
    ASSERT_GT(second_piece, 0);
    qznet::fail_nth(qznet::Family::files, second_piece, 65);
    EXPECT_EQ(verify("BIG"), 70) << "the second piece cannot be read";
    EXPECT_EQ(qznet::open_handles(), 0);
    EXPECT_EQ(verify("BIG"), 0);
    C_mltmi_miclos(m);
    fs::remove(drawing_path("BIG"));
  }
}

TEST_F(DwioSave, VerificationOfHostileFiles) {
  const int m = new_drawing();
  ASSERT_EQ(save(m), 0);
  C_mltmi_micrnt(m);
  const FileBytes good = stored();
  struct Case {
    const char* what;
    FileBytes bytes;
  };
  FileBytes huge = good;
  huge[0] = 0x7F;  // a total far beyond the file
  FileBytes marked = good;
  marked[0] |= 0x80;  // the byte-order mark alone does not change the total
  FileBytes longer = good;
  longer.insert(longer.end(), 5000, 0xAB);
  const Case cases[] = {
      {"empty", {}},
      {"ten bytes", FileBytes(good.begin(), good.begin() + 10)},
      {"header only", FileBytes(good.begin(), good.begin() + 20)},
      {"huge total", huge},
      {"longer than written", longer},
      {"garbage", FileBytes(872, 0xFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(drawing_path(), c.bytes);
    EXPECT_EQ(verify(), 70);
    EXPECT_EQ(qznet::open_handles(), 0);
  }
  write_file(drawing_path(), marked);
  EXPECT_EQ(verify(), 0);
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(DwioSave, EmptyDataArrayIsStoredOnlyCompressed) {
  // A plain file cannot say "no data words": its end of 1 means record 5002.
  const int m = new_drawing();
  MD.slot(m)->header_block[7] = 0;  // element 1 without its record: the pack leaves no data words
  EXPECT_EQ(save(m), 99);
  EXPECT_EQ(qz::mlt::model_words(m)->word(2), 1);
  EXPECT_FALSE(fs::exists(drawing_path()));
  ASSERT_EQ(save(m, 1), 0);
  EXPECT_EQ(read_file(fs::path(drawing_path().string() + ".R5002")).size(), 0u);
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test
