// Drawing file reader: builder files of both byte orders, plain and
// compressed, the size limits, the plot data, the completion order, the
// older-format loader's codes, and damaged and hostile files, each of which
// must be refused with no model left open and the open models as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qz_outside.h"
#include "qzssr.h"

namespace qz::test {
namespace {

// A refused load is judged by what it leaves behind, not only by its code. The check expects no
// open model at all, so a test that keeps an earlier model open cannot use it.
class DwioLoad : public DwioFixture {
 protected:
  // The words of model m's arrays, as the builder takes them.
  static DrawingFileLayout words_of(int m) {
    DrawingFileLayout s;
    take_model(s, m);
    return s;
  }
  // A failed load changed nothing: no model open, no handle open.
  void expect_nothing_left(int result, int32_t m, const std::string& what) {
    EXPECT_NE(result, 0) << what;
    EXPECT_EQ(m, 0) << what;
    EXPECT_EQ(MD.open_models(), 0) << what;
    EXPECT_EQ(MD.current(), 0) << what;
    EXPECT_EQ(qznet::open_handles(), 0) << what;
  }
};

TEST_F(DwioLoad, PlainFilesOfBothByteOrdersLoadTheSameModel) {
  const DrawingFileLayout layout = one_element_layout();
  ASSERT_EQ(layout.header.size(), 12u);
  ASSERT_EQ(layout.data.size(), 100u);
  for (const bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    DrawingFileLayout s = layout;
    s.little_endian = little;
    s.plot_ints = {3, 2};
    s.plot_doubles[1] = 12.5;
    const DrawingFileImage img = build_drawing_file(s);
    // 872 is 424 bytes before the arrays, 12 header words of 4 bytes (48) and 100 data words
    // (400).
    ASSERT_EQ(img.file.size(), 872u);
    // The top bit of the first byte tells the reader the byte order: set for little-endian, clear
    // for big-endian.
    EXPECT_EQ(img.file[0] & 0x80, little ? 0x80 : 0);
    put(img);
    int32_t m = 0;
    ASSERT_EQ(load(&m), 0);
    ASSERT_GT(m, 0);
    const auto& w = *qz::mlt::model_words(m);
    // Both ends are one past the last word, so 12 header words give 13 and 100 data words give
    // 101.
    EXPECT_EQ(w.word(4), 13);
    EXPECT_EQ(w.word(2), 101);
    const DrawingFileLayout back = words_of(m);
    EXPECT_EQ(back.header, layout.header);
    EXPECT_EQ(back.data, layout.data);
    // The word at 5006 plus the model number holds 3 after this reader; the older loader leaves 2
    // there.
    EXPECT_EQ(V2V3MD.word(static_cast<std::size_t>(5006 + m)), 3);
    int32_t total = 0, parameters = 0, reserved = -1;
    C_mltmi_dwsiz(0, m, &total, &parameters, &reserved);
    EXPECT_EQ(total, 872);
    EXPECT_EQ(parameters, 400);
    EXPECT_EQ(reserved, 0);
    int32_t ints[2] = {};
    char flag = 0, text[40] = {};
    double plot[11] = {};
    C_mltmi_drmplt(0, m, ints, &flag, plot, text);
    EXPECT_EQ(ints[0], 3);
    EXPECT_EQ(ints[1], 2);
    EXPECT_EQ(plot[1], 12.5);
    EXPECT_EQ(flag, 'N');
    std::uint32_t halves[2];
    // Copying the bytes shows the marker in the upper 16 bits of each half without any conversion
    // of the double. The test sets only plot double 1, so double 0 still has what the builder put
    // there.
    std::memcpy(halves, &plot[0], 8);
    EXPECT_EQ(halves[0] >> 16, 0xFDEAu) << "the first double keeps its marker";
    EXPECT_EQ(halves[1] >> 16, 0xFDEAu);
    char name[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    C_mltmi_drmatr(0, m, name, type, attributes, compat);
    EXPECT_EQ(std::string(name, 20), name20("PART1"));
    EXPECT_EQ(qznet::open_handles(), 0);
    C_mltmi_miclos(m);
  }
}

TEST_F(DwioLoad, CompressedArraysComeFromTheirRecords) {
  for (const bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    DrawingFileLayout s = one_element_layout();
    s.compressed = true;
    s.little_endian = little;
    const DrawingFileImage img = build_drawing_file(s);
    // The record lengths are those of the plain arrays: 12 words make 48 bytes and 100 words make
    // 400.
    EXPECT_EQ(img.record5001.size(), 48u);
    EXPECT_EQ(img.record5002.size(), 400u);
    put(img);
    int32_t m = 0;
    qznet::clear_calls();
    ASSERT_EQ(load(&m), 0);
    EXPECT_EQ(qz::mlt::model_words(m)->word(4), 13);
    EXPECT_EQ(qz::mlt::model_words(m)->word(2), 101);
    EXPECT_EQ(words_of(m).data, s.data);
    EXPECT_EQ(qznet::open_handles(), 0);
    // Both records are opened for reading in their compressed form, as the
    // writer stores them (arguments: ..., record, access, compress, length).
    std::vector<std::vector<std::string>> opens;
    // The calls are collected in the order they were made, so the comparison also requires the
    // header record 5001 to be opened before the data record 5002.
    for (const auto& c : qznet::calls())
      if (c.name == "C_apl_opnapd") opens.push_back({c.args.at(5), c.args.at(6), c.args.at(7)});
    EXPECT_EQ(opens, (std::vector<std::vector<std::string>>{{"5001", "1", "1"}, {"5002", "1", "1"}}));
    C_mltmi_miclos(m);
  }
}

TEST_F(DwioLoad, ConfiguredSizesLimitTheLoadUnlessLarge) {
  put(build_drawing_file(one_element_layout()));
  // The limit is compared with the end, not with the number of words. A data end of 101 is refused
  // under a limit of 100 although the array has just 100 words, and passes under 101.
  struct Case {
    int header, data, large, result;
  } cases[] = {
      {12, 1000, 0, 10},   // header end 13 over 12 header words
      {13, 100, 0, 10},    // data end 101 over 100 data words
      {12, 1000, 1, 0},    // the large flag lifts both limits
      {0, 1000, 0, 0},     // a limit of 0: not checked
      {13, 101, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header << " " << c.data << " large " << c.large);
    // These two words replace the 4800 and 20000 of the fixture. They are read at load time, so
    // each case can set its own pair over the same stored file.
    MIMG1.word(1005) = c.header;
    MIMG1.word(1006) = c.data;
    int32_t m = 0;
    EXPECT_EQ(load(&m, c.large), c.result);
    if (c.result != 0) expect_nothing_left(c.result, m, "limits");
    if (m != 0) C_mltmi_miclos(m);
  }
}

TEST_F(DwioLoad, PlotDataComeFromTheType3300ElementWhenThereIsOne) {
  // Without the element the file's plot data stay.
  DrawingFileLayout s = one_element_layout();
  s.plot_ints = {7, 8};
  put(build_drawing_file(s));
  int32_t m = 0;
  ASSERT_EQ(load(&m), 0);
  int32_t ints[2] = {};
  char flag = 0, text[40] = {};
  double plot[11] = {};
  C_mltmi_drmplt(0, m, ints, &flag, plot, text);
  EXPECT_EQ(ints[0], 7);
  EXPECT_EQ(ints[1], 8);
  C_mltmi_miclos(m);

  // With one: integer 0 from payload word 1, integer 1 from payload double
  // 1 truncated, the doubles from double 2, the text from word 26.
  const int b = C_mltmi_miopen(200, 400);
  C_mltmi_micrnt(b);
  C_mltmi_miactv(b);
  {
    qz::host::ElementBuilder build(b);
    build.model_header();
    // Double n of the payload lies at words 2n and 2n + 1. The 11 plot doubles start at double 2
    // and fill words 4 to 25, and the text takes words 26 to 35, which are 40 characters; hence 36
    // words.
    std::vector<std::int32_t> payload(36, 0);
    payload[1] = 42;
    // 2.9 tells truncation from rounding: the expected integer is 2, where rounding would give 3.
    const double size = 2.9, first = 100.0;
    std::memcpy(&payload[2], &size, 8);
    std::memcpy(&payload[4], &first, 8);
    std::memcpy(&payload[26], "PLOT TEXT", 9);
    build.table(3300, 31, payload);
  }
  // The words are copied out while the model is still open, and the model is closed before the
  // load so that only the loaded one remains.
  DrawingFileLayout with = words_of(b);
  C_mltmi_miclos(b);
  put(build_drawing_file(with));
  ASSERT_EQ(load(&m), 0);
  C_mltmi_drmplt(0, m, ints, &flag, plot, text);
  EXPECT_EQ(ints[0], 42);
  EXPECT_EQ(ints[1], 2);
  EXPECT_EQ(plot[0], 100.0);
  EXPECT_EQ(std::string(text, 9), "PLOT TEXT");
  EXPECT_EQ(flag, 'N') << "the plot flag byte stays";
  C_mltmi_miclos(m);
}

TEST_F(DwioLoad, CompletionRunsInItsOrderAndRestoresTheOpenModels) {
  // An earlier model, current and active, stays so.
  const int earlier = C_mltmi_miopen(64, 64);
  C_mltmi_micrnt(earlier);
  C_mltmi_miactv(earlier);
  put(build_drawing_file(one_element_layout()));
  // The log is emptied after the earlier model has been set up, so what is read below comes from
  // the load alone.
  qz::display::reset();
  int32_t m = 0;
  ASSERT_EQ(load(&m), 0);
  EXPECT_EQ(MD.current(), earlier);
  EXPECT_EQ(MD.active(), earlier);
  EXPECT_EQ(MD.open_models(), 2);
  std::vector<std::string> order;
  for (const std::string& line : qz::display::log()) {
    // Lines of other calls are passed over, but those kept stay in the order of the log. The test
    // therefore fixes only how these five follow one another.
    for (const char* name : {"C_cvt_vtmax", "C_cel_frcel", "C_cel_mkcel", "C_pdu_cvtpdset", "C_dwgswap"}) {
      if (line.rfind(name, 0) == 0) order.push_back(line);
    }
  }
  const std::string mm = std::to_string(m);
  // The swap comes first and carries the two ends, 13 and 101. The two cell steps carry the number
  // of the new model, though the earlier model is current again once the load returns.
  EXPECT_EQ(order, (std::vector<std::string>{"C_dwgswap 1 13 101", "C_cvt_vtmax 0", "C_cel_frcel " + mm,
                                             "C_cel_mkcel " + mm, "C_pdu_cvtpdset"}));
}

TEST_F(DwioLoad, OlderFormatCheckAndTypeChangeRefuseTheLoad) {
  put(build_drawing_file(one_element_layout()));
  struct Case {
    int v2dchk, chkmdchg, result;
  } cases[] = {{0, 0, 0}, {1, 0, 10}, {0, 1, 40}};
  // The first case shows that an older model type alone does not refuse the load. A failing format
  // check then gives 10 and a refused type change gives 40, both after the model has been read, so
  // it must be closed again.
  for (const Case& c : cases) {
    qz::cvt::set_model_type(2);  // the model counts as an older one after the load
    qz::cvt::fail_v2dchk(c.v2dchk);
    qz::outside::set_answer("C_sgldbl_chkmdchg", c.chkmdchg);
    int32_t m = 0;
    EXPECT_EQ(load(&m), c.result);
    if (c.result != 0) expect_nothing_left(c.result, m, "older-format check");
    if (m != 0) C_mltmi_miclos(m);
  }
  // The loop leaves the forced model type set, so it is taken back here.
  qz::cvt::clear_model_type();
}

TEST_F(DwioLoad, OlderFormatLoaderCodesAreMapped) {
  struct Case {
    int loader, word6011, result;
  } cases[] = {{2, 0, 200},   {5, 0, 300},   {100, 0, 10},  {300, 0, 100}, {500, 0, 99}, {600, 0, 31},
               {600, 31, 31}, {600, 60, 60}, {600, 65, 65}, {600, 7, 99},  {900, 0, 40}, {12345, 0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loader " << c.loader << " word 6011 " << c.word6011);
    // Word 6011 counts only with loader code 600. There 31, 60 and 65 pass through, 0 gives 31 and
    // another value such as 7 gives 99. Codes outside the table, such as 12345, also end as 99.
    qz::outside::set_answer("C_V2_miload", c.loader);
    V2V3MD.word(6011) = c.word6011;
    int32_t m = 0;
    // With a first argument of 1 the four place arguments stay empty and the name is the full path
    // of the work file. That file is not created here, since the loader's answer is set
    // beforehand.
    EXPECT_EQ(C_dwio_miload(1, 0, "", "", "", "", (base / "J0001.WRK").c_str(), &m), c.result);
    expect_nothing_left(c.result, m, "loader code");
  }
  EXPECT_TRUE(qznet::calls().empty()) << "a counterpart work file is not read through the store";
}

TEST_F(DwioLoad, OlderFormatFilesGoThroughTheOlderLoader) {
  DrawingFileLayout s = one_element_layout();
  // This version value in the reserved field is all that sets the file apart from a current one,
  // and it sends both kinds of volume to the older loader.
  s.reserved = qz::cvt::kOlderFormatVersion;
  // Stored on a native volume, and as a counterpart work file.
  put(build_drawing_file(s));
  write_file(base / "J0001.WRK", build_drawing_file(s).file);
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    int32_t m = 0;
    const int r = kind == 0 ? load(&m) : C_dwio_miload(1, 0, "", "", "", "", (base / "J0001.WRK").c_str(), &m);
    ASSERT_EQ(r, 0);
    // The 2 shows which loader ran; the data words below are the same as a current file would
    // give.
    EXPECT_EQ(V2V3MD.word(static_cast<std::size_t>(5006 + m)), 2);
    EXPECT_EQ(words_of(m).data, s.data);
    C_mltmi_miclos(m);
  }
  // A damaged older file is refused by the loader (500 -> 99).
  DrawingFileImage cut = build_drawing_file(s);
  // Four bytes are one word, so the file ends one word short while its header still promises the
  // full length.
  cut.file.resize(cut.file.size() - 4);
  put(cut);
  int32_t m = 0;
  EXPECT_EQ(load(&m), 99);
  expect_nothing_left(99, m, "damaged older file");
}

TEST_F(DwioLoad, StorageFailuresAreMapped) {
  put(build_drawing_file(one_element_layout()));
  int32_t m = 0;
  EXPECT_EQ(load(&m, 0, "NOSUCH"), 1);
  expect_nothing_left(1, m, "not stored");
  struct Case {
    qznet::Family family;
    // n counts the files-family calls of one load, so a change in the reader's sequence of calls
    // moves these places. Codes 60, 65 and 31 come back as they are, while 7 and 9 turn into 99.
    int n, code, result;
  } cases[] = {
      {qznet::Family::files, 1, 60, 60},  // the version query
      {qznet::Family::files, 2, 65, 65},  // the first open
      {qznet::Family::files, 3, 7, 99},   // the header read
      {qznet::Family::files, 5, 31, 31},  // the second open
      {qznet::Family::files, 7, 9, 99},   // the block read
      {qznet::Family::files, 8, 9, 99},   // the header array read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "call " << c.n << " answers " << c.code);
    qznet::fail_nth(c.family, c.n, c.code);
    m = 0;
    const int r = load(&m);
    EXPECT_EQ(r, c.result);
    expect_nothing_left(r, m, "storage failure");
    qznet::reset();
    // WSRV is configured again after the reset so that the next case can reach drive D.
    qznet::HostConfig w;
    w.name = "WSRV";
    w.home_drive = 'D';
    qznet::set_host(w);
  }
}

// The close that ends a plain load: a failing close gives its own result,
// a warning 99; the model is closed.
TEST_F(DwioLoad, FinalCloseGivesItsOwnResult) {
  put(build_drawing_file(one_element_layout()));
  // The place of the last close among the files-family calls of a load.
  const std::set<std::string> files = {"C_dwg_open",  "C_dwg_c_open", "C_dwg_read",    "C_dwg_write",
                                       "C_dwg_seek",  "C_dwg_close",  "C_dwg_getdwgv", "C_dwg_c_getdwgv"};
  int32_t m = 0;
  // The place of the last close is measured on a sound load instead of being written as a number,
  // so it follows the reader when calls are added or removed before it.
  qznet::clear_calls();
  ASSERT_EQ(load(&m), 0);
  // The measuring load succeeded, and its model would otherwise be counted as left open by the
  // failing loads below.
  C_mltmi_miclos(m);
  int n = 0, last_close = 0;
  for (const auto& c : qznet::calls()) {
    if (!files.count(c.name)) continue;
    ++n;
    if (c.name == "C_dwg_close") last_close = n;
  }
  ASSERT_GT(last_close, 0);
  struct Case {
    int code, result;
  } cases[] = {{65, 65}, {31, 31}, {7, 7}, {150, 99}};
  // Code 7 stays 7 at this close, whereas the same code from the header read becomes 99. By now
  // the model is complete, so the failure must also undo a finished load.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    qznet::fail_nth(qznet::Family::files, last_close, c.code);
    m = 0;
    const int r = load(&m);
    EXPECT_EQ(r, c.result);
    expect_nothing_left(r, m, "failing close");
  }
}

TEST_F(DwioLoad, DamagedHeadersAreRefused) {
  const DrawingFileLayout good = one_element_layout();
  // Each entry damages one field of a fresh copy, so a refusal can be traced to that field. A
  // header end of 25, for example, claims 24 header words; with the 100 data words that is 496
  // bytes, and the file has only 448 for its arrays.
  struct Case {
    const char* what;
    void (*damage)(DrawingFileLayout&);
  } cases[] = {
      {"parameter length 399", [](DrawingFileLayout& s) { s.parameter_length = 399; }},
      {"parameter length 1000000", [](DrawingFileLayout& s) { s.parameter_length = 1000000; }},
      {"header end 0", [](DrawingFileLayout& s) { s.header_end = 0; }},
      {"header end negative", [](DrawingFileLayout& s) { s.header_end = -12; }},
      {"data end 0", [](DrawingFileLayout& s) { s.data_end = 0; }},
      {"header end beyond the largest array", [](DrawingFileLayout& s) { s.header_end = 16777218; }},
      {"data end beyond the largest array", [](DrawingFileLayout& s) { s.data_end = 0x7FFFFFFF; }},
      {"header end beyond the file", [](DrawingFileLayout& s) { s.header_end = 25; }},
      {"model word 0", [](DrawingFileLayout& s) { s.model_word = 0; }},
      {"model word no header index", [](DrawingFileLayout& s) { s.model_word = 2; }},
      {"model word beyond the header end", [](DrawingFileLayout& s) { s.model_word = 25; }},
      {"type code of another program", [](DrawingFileLayout& s) { std::memcpy(&s.block[60], "31", 2); }},
      {"unreadable feature pair", [](DrawingFileLayout& s) { s.block[68 + 4] = 0x0C; }},
  };
  for (const Case& c : cases) {
    DrawingFileLayout s = good;
    c.damage(s);
    put(build_drawing_file(s));
    int32_t m = 0;
    expect_nothing_left(load(&m), m, c.what);
  }
}

TEST_F(DwioLoad, TruncatedFilesAreRefused) {
  for (const bool compressed : {false, true}) {
    DrawingFileLayout s = one_element_layout();
    s.compressed = compressed;
    const DrawingFileImage whole = build_drawing_file(s);
    for (std::size_t cut = 0; cut < whole.file.size(); cut += (cut < 24 || (cut > 416 && cut < 428) ? 1 : 29)) {
      // Only the main file is shortened. The records of a compressed drawing are stored whole, so
      // they cannot be the cause of the refusal.
      DrawingFileImage img = whole;
      img.file.resize(cut);
      put(img);
      int32_t m = 0;
      const int r = load(&m);
      // A compressed file has nothing after its block, so only cuts into
      // the first 424 bytes damage it.
      expect_nothing_left(r, m, "file cut at " + std::to_string(cut));
    }
  }
}

TEST_F(DwioLoad, DamagedRecordsAreRefused) {
  DrawingFileLayout s = one_element_layout();
  s.compressed = true;
  const DrawingFileImage whole = build_drawing_file(s);
  // The 48-byte header record shrinks to 47 bytes and the 400-byte data record to 398, so neither
  // divides into whole words.
  struct Case {
    const char* what;
    void (*damage)(DrawingFileImage&);
  } cases[] = {
      {"header record not a multiple of 4", [](DrawingFileImage& i) { i.record5001.pop_back(); }},
      {"data record not a multiple of 4", [](DrawingFileImage& i) { i.record5002.resize(398); }},
  };
  for (const Case& c : cases) {
    DrawingFileImage img = whole;
    c.damage(img);
    put(img);
    int32_t m = 0;
    EXPECT_EQ(load(&m), 99) << c.what;
    expect_nothing_left(99, m, c.what);
  }
  // A missing record: the query fails.
  put(whole);
  // The sound drawing is stored first, so that the main file and record 5001 are in order and only
  // the data record is absent.
  fs::remove(fs::path(drawing_path().string() + ".R5002"));
  int32_t m = 0;
  EXPECT_EQ(load(&m), 99);
  expect_nothing_left(99, m, "missing record");
}

TEST_F(DwioLoad, DirectoryVolumesUseTheFileName) {
  // The directory volume finds its file by the drawing name and this extension, here PART1.DRW.
  // The fixture sets the extension back to empty after the test.
  C_drm_cfsext_os(".DRW");
  write_file(base / "d" / "OSDIR" / "PART1.DRW", build_drawing_file(one_element_layout()).file);
  int32_t m = 0;
  // A first argument of 2 selects a directory volume: drive and group stay empty, and the whole
  // directory path goes where the user name stands for a native place.
  ASSERT_EQ(C_dwio_miload(2, 0, "WSRV", "", "", "D:\\OSDIR", name20("PART1").c_str(), &m), 0);
  EXPECT_EQ(qz::mlt::model_words(m)->word(4), 13);
  C_mltmi_miclos(m);
}

TEST_F(DwioLoad, TableFullRefusesBeforeAnyStorageCall) {
  put(build_drawing_file(one_element_layout()));
  // Only the count is raised to 1000, without opening that many models. The 7 put into m shows
  // that the reader clears the number even when it refuses at once.
  MD.open_models() = 1000;
  int32_t m = 7;
  EXPECT_EQ(load(&m), 100);
  EXPECT_EQ(m, 0);
  EXPECT_TRUE(qznet::calls().empty());
  // No models stand behind the raised count, so closing models cannot bring it down and it is set
  // back by hand.
  MD.open_models() = 0;
}

}  // namespace
}  // namespace qz::test
