// Model-header record and model-wide tables: the packed bytes, the version
// texts, the model text, the width, colour and pattern tables, the overlay
// list, the symbol data and the writes into another open model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzty1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "QZVMI2/payload_fixture.h"
#include "support/qz_model.h"

namespace {

// Checks the calls that fill the model-header record and the tables hanging from it by reading the
// stored words back rather than trusting the returned status alone. The fixture supplies an open
// model with a header record; a test calls a writer and then compares payload words, record
// lengths or a whole snapshot of the arrays. Header words hold the element indexes of the tables,
// so a table is reached either through its word or through C_meqry_getmdlh with its type. Refusals
// are tested by the status, often with an unchanged snapshot beside it. Versions extends the
// fixture with a known system text that must be in MDINF before C_merpl_verson runs.
class ModelHeader : public qz::test::PayloadModel {
 protected:
  // Entry k counts from 1 and takes three payload words, the use count and then the two halves of
  // a double. Entry 2 therefore has its count in word 3 and its width in words 4 and 5. The halves
  // are joined with memcpy because the words are 32-bit integers.
  double width_of(const ElementPointer& t, int k) {
    std::int32_t w[2] = {pw(t, 3 * (k - 1) + 1), pw(t, 3 * (k - 1) + 2)};
    double d;
    std::memcpy(&d, w, 8);
    return d;
  }
  // Looks the table up afresh by its type, so a test also proves that the header leads to it.
  ElementPointer width_table() {
    ElementPointer t{};
    EXPECT_EQ(C_meqry_getmdlh(3120, &t), 0);
    return t;
  }
  // A width table of n entries (use count k, width 0.1 k), recorded.
  ElementPointer widths(int n, int free_at = 0) {
    // A width of 0.0 marks a free entry. The default free_at of 0 matches no k, since k starts at
    // 1. A free entry still gets its count k here, so a test can see whether reuse clears it.
    std::vector<std::int32_t> p(3 * static_cast<std::size_t>(n), 0);
    for (int k = 1; k <= n; ++k) {
      const double w = k == free_at ? 0.0 : 0.1 * k;
      p[3 * (k - 1)] = k;
      std::memcpy(&p[3 * (k - 1) + 1], &w, 8);
    }
    return build->table(3120, 27, p);
  }
  // Model attribute 8 is the changed mark; a value other than 0 means the model was marked.
  bool changed() { return C_mltmi_miqatr(model, 8) != 0; }
};

// Word 0 packs three values: the dimension in the low byte, the view in the next byte and the
// precision in the upper half. Setting view 7 on 0x0302 gives 0x0702, and precision 0x1234 then
// gives 0x12340702.
TEST_F(ModelHeader, PackedBytesKeepTheirNeighbours) {
  set_pw(header, 0, 0x7FFF0302);
  EXPECT_EQ(C_merpl_setdim(5), 0);
  EXPECT_EQ(pw(header, 0), 0x7FFF0305);
  set_pw(header, 0, 0x0302);
  EXPECT_EQ(C_mgrpl_setview(7), 0);
  EXPECT_EQ(pw(header, 0), 0x0702);
  EXPECT_EQ(C_merpl_setdbl(0x1234), 0);
  EXPECT_EQ(pw(header, 0), 0x12340702);
  EXPECT_FALSE(changed()) << "direct writers do not mark the model changed";
  EXPECT_MODEL_SOUND(model);
}

// Each byte writer changes its own byte of the packed word and no other
// bit, whatever the neighbouring byte holds: a view byte of 128 or more, a
// dimension byte of 128 or more, or a precision halfword with its sign bit.
TEST_F(ModelHeader, ByteWritersTable) {
  using Writer = int (*)(int);
  const struct {
    const char* name;
    Writer write;
    // Unsigned, because patterns such as 0xFFFF00FF do not fit a signed 32-bit word without a
    // narrowing error in the braces.
    std::uint32_t before;
    int value;
    std::uint32_t after;
  } table[] = {
      {"setdim", C_merpl_setdim, 0x00000302u, 5, 0x00000305u},
      {"setview", C_mgrpl_setview, 0x00000302u, 7, 0x00000702u},
      {"setdim", C_merpl_setdim, 0x00008105u, 3, 0x00008103u},
      {"setview", C_mgrpl_setview, 0x00008105u, 7, 0x00000705u},
      {"setdim", C_merpl_setdim, 0x7FFF8105u, 0x90, 0x7FFF8190u},
      {"setview", C_mgrpl_setview, 0x000081FFu, 0x80, 0x000080FFu},
      {"setview", C_mgrpl_setview, 0xFFFF00FFu, 0xFE, 0xFFFFFEFFu},
      {"setdim", C_merpl_setdim, 0x8000FF00u, 0xFF, 0x8000FFFFu},
      {"setdim", C_merpl_setdim, 0x12340202u, 0x105, 0x12340205u},
      {"setview", C_mgrpl_setview, 0x12340302u, 0x107, 0x12340702u},
  };
  // The last two rows pass values wider than a byte: 0x105 must store 05 and 0x107 must store 07,
  // with the surplus bit dropped instead of carried into the neighbouring byte.
  for (const auto& c : table) {
    set_pw(header, 0, static_cast<std::int32_t>(c.before));
    EXPECT_EQ(c.write(c.value), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(pw(header, 0)), c.after)
        << c.name << "(" << c.value << ") on 0x" << std::hex << c.before;
  }
  EXPECT_FALSE(changed());
  EXPECT_MODEL_SOUND(model);
}

// Words 1 and 2 hold the units as a double, and words 3 to 20 hold the 72 bytes of model
// information (18 words of four bytes). Word 21 is the first one past the text and has to stay 0.
TEST_F(ModelHeader, UnitsAndModelInformation) {
  const double units = 25.4;
  C_merpl_setupi(&units);
  double back;
  std::int32_t w[2] = {pw(header, 1), pw(header, 2)};
  std::memcpy(&back, w, 8);
  EXPECT_EQ(back, 25.4);
  char info[72];
  for (int i = 0; i < 72; ++i) info[i] = static_cast<char>('a' + i % 26);
  // The text is passed without a terminating zero; the length is fixed at 72 bytes.
  C_merpl_setmdinf(info);
  std::int32_t got[18];
  for (int i = 0; i < 18; ++i) got[i] = pw(header, 3 + i);
  EXPECT_EQ(std::memcmp(got, info, 72), 0);
  EXPECT_EQ(pw(header, 21), 0) << "word 21 is not part of the model information";
  EXPECT_MODEL_SOUND(model);
}

// The type chooses the header word that receives the element index, for example 3110 goes to word
// 25 and 3400 to word 34. Type 3130 has no word here: the call returns 1 and the arrays stay as
// they were.
TEST_F(ModelHeader, SetmdlhWritesTheWordOfItsTypeOnly) {
  const ElementPointer p{model, 61};
  EXPECT_EQ(C_merpl_setmdlh(3100, &p), 0);
  EXPECT_EQ(pw(header, 26), 61);
  const struct { int type, word; } table[] = {{3110, 25}, {3120, 27}, {3200, 28}, {2004, 29}, {3017, 30}, {3300, 31}, {3400, 34}, {3140, 35}};
  for (auto c : table) {
    EXPECT_EQ(C_merpl_setmdlh(c.type, &p), 0);
    EXPECT_EQ(pw(header, c.word), 61) << c.type;
  }
  const auto before = build->raw().snapshot();
  EXPECT_EQ(C_merpl_setmdlh(3130, &p), 1);
  EXPECT_EQ(build->raw().snapshot(), before);
}

TEST_F(ModelHeader, DirectWritesStayInsideAShortRecord) {
  // A model-header record of only 20 payload words: a write to word 26
  // would land in the next record.
  qz::test::reset_process_state();
  // The member model is replaced too, so that the fixture's helpers and the soundness check work
  // on the new model. It is made both current and active before anything is stored in it.
  model = C_mltmi_miopen(12, 16);
  C_mltmi_micrnt(model);
  C_mltmi_miactv(model);
  qz::test::ModelBuilder b(model);
  const std::int32_t hv[QZ_HEADER_VALUES] = {3000};
  std::vector<std::int32_t> payload(20, 0);
  ElementPointer h{};
  int st = 0;
  C_mgcrt_stoelm_l(hv, 20, payload.data(), qz::vmi::Word{}, &h, &st);
  // Stored after the short header so that an overrun has a neighbour to damage; its type is
  // checked again at the end.
  const ElementPointer next = b.point(1, 2);
  const auto before = b.raw().snapshot();
  const ElementPointer p{model, 61};
  // The status is 0 even though nothing is written, so a caller cannot tell from it that the
  // record was too short.
  EXPECT_EQ(C_merpl_setmdlh(3100, &p), 0);
  EXPECT_EQ(b.raw().snapshot(), before);
  EXPECT_EQ(C_mgqry_getgt(&next), 1);
  EXPECT_MODEL_SOUND(model);
}

class Versions : public ModelHeader {
 protected:
  void SetUp() override {
    ModelHeader::SetUp();
    // Clears four bytes more than the text needs, so that byte 33, which a later test sets, starts
    // from a known value.
    std::memset(MDINF.bytes(0, 36).data(), 0, 36);
    std::memcpy(MDINF.bytes(0, 32).data(), kSystem, 32);
  }
  // The first text starts at byte 0 of the model information, payload words 3 to 10, and the
  // second at byte 32, words 11 to 18. first_byte has to be a multiple of 4, since whole words are
  // read.
  std::string text(int first_byte) {
    std::int32_t w[8];
    for (int i = 0; i < 8; ++i) w[i] = pw(header, 3 + first_byte / 4 + i);
    return std::string(reinterpret_cast<char*>(w), 32);
  }
  void put_text(int first_byte, const char* t) {
    std::int32_t w[8];
    std::memcpy(w, t, 32);
    for (int i = 0; i < 8; ++i) set_pw(header, 3 + first_byte / 4 + i, w[i]);
  }
  // 33 characters: 32 of text with the trailing blank, and the terminating zero, which is not
  // copied into the record.
  static constexpr char kSystem[33] = "SYSTEM VERSION 07.10 BUILD 0001 ";
  static constexpr char kOther[33] = "SYSTEM VERSION 06.00 BUILD 0042 ";
};

// Mode 2 stores the system text as the first version. Mode 1 stores it as the second and must
// leave the first alone, which is why the first is set to a different text in between.
TEST_F(Versions, WriteFirstAndSecond) {
  int mode = 2;
  C_merpl_verson(&mode);
  EXPECT_EQ(text(0), std::string(kSystem, 32));
  EXPECT_TRUE(changed()) << "written through the data-record replacement";
  put_text(0, kOther);
  mode = 1;
  C_merpl_verson(&mode);
  EXPECT_EQ(text(0), std::string(kOther, 32));
  EXPECT_EQ(text(32), std::string(kSystem, 32));
  EXPECT_MODEL_SOUND(model);
}

// The mode is both input and answer: 0 asks for the comparison and is overwritten with 0 when
// either stored text equals the system text, or 1 when neither does. It must be set to 0 again
// before the next call.
TEST_F(Versions, CompareWithEither) {
  struct Case { const char* first; const char* second; int expect; } cases[] = {
      {kOther, kSystem, 0}, {kSystem, kOther, 0}, {kOther, kOther, 1}};
  for (const auto& c : cases) {
    put_text(0, c.first);
    put_text(32, c.second);
    int mode = 0;
    C_merpl_verson(&mode);
    EXPECT_EQ(mode, c.expect);
  }
}

// With IUEQZ word 0 set, the text stored has an A at byte 18, so 07.10 becomes 07.A0. The A must
// not remain in MDINF, and byte 33 must come back as it was.
TEST_F(Versions, UserExitReadsAAtByte18AndRestores) {
  IUEQZ.word(0) = 1;
  MDINF.bytes(33, 1)[0] = 'z';
  int mode = 2;
  C_merpl_verson(&mode);
  std::string expect(kSystem, 32);
  expect[18] = 'A';
  EXPECT_EQ(text(0), expect);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(MDINF.bytes(0, 32).data()), 32), std::string(kSystem, 32));
  EXPECT_EQ(MDINF.bytes(33, 1)[0], 'z');
}

// Item 5020 is placed behind another item, so the writer has to walk the data record to find it.
TEST_F(ModelHeader, ModelTextGoesIntoItem5020) {
  std::vector<std::int32_t> item(17, 0);
  ASSERT_EQ(C_mgrpl_repadta(&header, 1, 5001, 2, item.data()), 0);
  ASSERT_EQ(C_mgrpl_repadta(&header, -1, 5020, 17, item.data()), 0);
  char text[68];
  for (int i = 0; i < 68; ++i) text[i] = static_cast<char>('A' + i % 26);
  EXPECT_EQ(C_merpl_rplmdtxt(text), 0);
  int d = 0, n = 0;
  ASSERT_EQ(C_mgqry_ptrck2(&header, &d, &n), 0);
  std::int32_t got[17];
  // The text starts after two leading record words, the three words of item 5001 (its packed word
  // and two of data) and the packed word of item 5020, that is at d + 6.
  for (int i = 0; i < 17; ++i) got[i] = build->raw().d(d + 2 + 3 + 1 + i);
  EXPECT_EQ(std::memcmp(got, text, 68), 0);
  EXPECT_MODEL_SOUND(model);
}

// The 68-byte text needs 17 words but the item has 4. Writing it anyway would run over the item
// stored behind it, so the call leaves the record alone and still returns 0.
TEST_F(ModelHeader, ShortModelTextItemIsLeftAlone) {
  std::vector<std::int32_t> item(4, 7);
  ASSERT_EQ(C_mgrpl_repadta(&header, 1, 5020, 4, item.data()), 0);
  ASSERT_EQ(C_mgrpl_repadta(&header, -1, 5001, 4, item.data()), 0);
  const auto before = build->raw().snapshot();
  char text[68] = {};
  EXPECT_EQ(C_merpl_rplmdtxt(text), 0);
  EXPECT_EQ(build->raw().snapshot(), before);
}

// ---- width table ----

TEST_F(ModelHeader, FirstWidthCreatesTheTable) {
  int index = -1, count = -1;
  // A new width is reported with use count 0: adding a width does not count as using it. The first
  // table has exactly one entry and no spare ones.
  EXPECT_EQ(C_merpl_addwdth(0.35, &index, &count), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(count, 0);
  const ElementPointer t = width_table();
  EXPECT_EQ(length(t), 3);
  EXPECT_EQ(width_of(t, 1), 0.35);
  EXPECT_EQ(pw(header, 27), t.index);
  EXPECT_MODEL_SOUND(model);
}

// A stored width 0.0004 away from the wanted one counts as the same, and its use count of 6 is
// returned. At 0.0009 away it does not, so a second entry is made and the table grows by ten
// entries, from 1 to 11.
TEST_F(ModelHeader, WidthFoundWithinTolerance) {
  std::vector<std::int32_t> p(3, 0);
  const double w = 0.5004;
  p[0] = 6;
  std::memcpy(&p[1], &w, 8);
  build->table(3120, 27, p);
  int index = 0, count = 0;
  EXPECT_EQ(C_merpl_addwdth(0.5, &index, &count), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(count, 6);
  const double w2 = 0.5009;
  std::memcpy(&p[1], &w2, 8);
  const ElementPointer t = width_table();
  C_mgrpl_replce_l(&t, 3, 0, p.data());
  EXPECT_EQ(C_merpl_addwdth(0.5, &index, &count), 0);
  EXPECT_EQ(index, 2) << "0.5009 is another width";
  EXPECT_EQ(length(width_table()), 3 * 11) << "new entry and nine free ones";
  EXPECT_MODEL_SOUND(model);
}

// The free second entry is taken before the table is lengthened. Its old count of 2 is cleared,
// and the length stays at 12 words.
TEST_F(ModelHeader, FreeWidthEntryIsReused) {
  const ElementPointer t = widths(4, 2);
  int index = 0, count = -1;
  EXPECT_EQ(C_merpl_addwdth(0.75, &index, &count), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(width_of(t, 2), 0.75);
  EXPECT_EQ(pw(t, 3), 0);
  EXPECT_EQ(length(t), 12);
}

// Growth by ten would take 235 entries to 245, but the table stops at 239. A width beyond that
// returns 1 with index 0 and changes nothing.
TEST_F(ModelHeader, WidthTableFillsUpToItsLimit) {
  widths(235);
  int index = 0, count = 0;
  EXPECT_EQ(C_merpl_addwdth(99.0, &index, &count), 0);
  EXPECT_EQ(index, 236);
  ElementPointer t = width_table();
  EXPECT_EQ(length(t), 3 * 239) << "236 entries plus 3 free ones";
  EXPECT_EQ(width_of(t, 236), 99.0);
  EXPECT_EQ(width_of(t, 237), 0.0);
  EXPECT_EQ(width_of(t, 235), 0.1 * 235);
  // Fill the three free entries, then the table is full.
  for (double w : {101.0, 102.0, 103.0}) EXPECT_EQ(C_merpl_addwdth(w, &index, &count), 0);
  EXPECT_EQ(index, 239);
  const auto before = build->raw().snapshot();
  EXPECT_EQ(C_merpl_addwdth(104.0, &index, &count), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(build->raw().snapshot(), before);
  EXPECT_MODEL_SOUND(model);
}

// Entry 2 starts with count 2, so adding 5 gives 7 and taking 10 away gives -3. Entries 0 and 4
// lie outside the table and return 9, yet a change of 0 returns 0 even for entry 4.
TEST_F(ModelHeader, WidthUseCount) {
  const ElementPointer t = widths(3);
  EXPECT_EQ(C_merpl_addwcnt(2, 5), 0);
  EXPECT_EQ(pw(t, 3), 7);
  EXPECT_EQ(C_merpl_addwcnt(2, -10), 0);
  EXPECT_EQ(pw(t, 3), -3) << "no lower bound";
  EXPECT_EQ(C_merpl_addwcnt(0, 1), 9);
  EXPECT_EQ(C_merpl_addwcnt(4, 1), 9);
  EXPECT_EQ(C_merpl_addwcnt(4, 0), 0);
}

// The status for a missing active model differs by call: the two width-adding calls return 9, the
// two table-storing calls return 1.
TEST_F(ModelHeader, WidthCallsWithoutActiveModel) {
  MD.active() = 0;
  int index = 0, count = 0;
  EXPECT_EQ(C_merpl_addwdth(1.0, &index, &count), 9);
  EXPECT_EQ(C_merpl_addwcnt(1, 1), 9);
  const WidthTableEntry e{0, 1.0};
  EXPECT_EQ(C_merpl_putwtbl(1, &e), 1);
  EXPECT_EQ(C_merpl_putovly(0, nullptr), 1);
}

TEST_F(ModelHeader, ShorterWidthTableLeavesAFreeRecord) {
  const ElementPointer t = widths(5);
  const WidthTableEntry e[2] = {{3, 1.5}, {4, 2.5}};
  EXPECT_EQ(C_merpl_putwtbl(2, e), 0);
  EXPECT_EQ(length(t), 6);
  EXPECT_EQ(pw(t, 0), 3);
  EXPECT_EQ(width_of(t, 2), 2.5);
  // Word index + 7 of the element gives the start of its data record, whose payload begins two
  // words in. Five entries took 15 payload words and two now take 6, so the nine words left start
  // at d + 2 + 6 = d + 8. The free record's length of 9 includes its own two leading words.
  const std::int32_t d = build->raw().h(t.index + 7);
  EXPECT_EQ(build->raw().d(d + 8), 9) << "free record of the nine words left";
  EXPECT_EQ(build->raw().d(d + 9), 0);
  EXPECT_MODEL_SOUND(model);
  // One word shorter: a single free word is zeroed, not a record of length 1.
  const WidthTableEntry one[2] = {{1, 1.0}, {2, 2.0}};
  widths(0);
  EXPECT_EQ(C_merpl_putwtbl(2, one), 0);
  EXPECT_MODEL_SOUND(model);
}

// A refused store must leave no table behind for the header to find, hence the lookup returning 1.
TEST_F(ModelHeader, WidthTableStoreRefusedWhenFull) {
  qz::vmi1::fail_store(1);
  const WidthTableEntry e{0, 1.0};
  EXPECT_EQ(C_merpl_putwtbl(1, &e), 100);
  ElementPointer t{};
  EXPECT_EQ(C_meqry_getmdlh(3120, &t), 1);
  EXPECT_MODEL_SOUND(model);
}

// ---- colour table ----

TEST_F(ModelHeader, FirstColourFormTakesTenEntries) {
  std::int32_t entries[12];
  for (int i = 0; i < 12; ++i) entries[i] = 100 + i;
  ElementPointer t{};
  int status = -1;
  C_merpl_stcolr(12, entries, &t, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(C_mgqry_getgt(&t), 3100);
  EXPECT_EQ(length(t), 30);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pw(t, i), 100 + i);
  EXPECT_EQ(pw(t, 10), 0);
  EXPECT_EQ(pw(header, 26), t.index);
  // Fewer entries: the rest become 0; a short table grows to 30.
  C_merpl_stcolr(3, entries, &t, &status);
  // Word 3 held 103 from the first call; with three entries given it is cleared, not kept.
  EXPECT_EQ(pw(t, 3), 0);
  EXPECT_MODEL_SOUND(model);
}

// The element index stays the same when its record grows, so references to the table remain valid.
// Word 11 keeps its 5 because this form rewrites just the first ten words.
TEST_F(ModelHeader, FirstColourFormGrowsAShortTable) {
  const ElementPointer old = build->table(3100, 26, std::vector<std::int32_t>(12, 5));
  ElementPointer t{};
  int status = -1;
  const std::int32_t e[1] = {9};
  C_merpl_stcolr(1, e, &t, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.index, old.index);
  EXPECT_EQ(length(t), 30);
  EXPECT_EQ(pw(t, 0), 9);
  EXPECT_EQ(pw(t, 11), 5);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelHeader, ColourTableNoRoom) {
  qz::vmi1::fail_store(1);
  // The pointer starts with index 99 so that the test can see it reset to 0 on failure.
  ElementPointer t{model, 99};
  int status = -1;
  const std::int32_t e[1] = {9};
  C_merpl_stcolr(1, e, &t, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(t.index, 0);
}

// The second argument is the payload word to start at, counted from 0, and it must be at least 27.
// Three entries from word 28 end at word 30, so the table grows from 30 to 31 words. Word 27,
// skipped by that call, keeps its value.
TEST_F(ModelHeader, SecondColourForm) {
  ElementPointer t{};
  int status = -1;
  const std::int32_t e[3] = {7, 8, 9};
  C_merpl_stcolr2(3, 27, e, &t, &status);
  EXPECT_EQ(status, 1) << "no colour table yet";
  build->table(3100, 26, std::vector<std::int32_t>(30, 4));
  C_merpl_stcolr2(3, 26, e, &t, &status);
  EXPECT_EQ(status, 1) << "at 26 is the first form";
  C_merpl_stcolr2(3, 28, e, &t, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length(t), 31);
  EXPECT_EQ(pw(t, 27), 4);
  EXPECT_EQ(pw(t, 28), 7);
  EXPECT_EQ(pw(t, 30), 9);
  EXPECT_EQ(pw(t, 0), 4) << "the words before keep their place";
  // Writing inside the table neither lengthens nor shortens it.
  C_merpl_stcolr2(1, 27, e, &t, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pw(t, 27), 7);
  EXPECT_EQ(length(t), 31);
  const std::int32_t r[2] = {-1, -2};
  // Overwrites two words from word 1 on, below the range that C_merpl_stcolr2 accepts.
  C_merpl_rpcolr(2, 1, r);
  EXPECT_EQ(pw(t, 1), -1);
  EXPECT_EQ(pw(t, 2), -2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelHeader, SecondColourFormRefusesALongTable) {
  build->table(3100, 26, std::vector<std::int32_t>(1031, 0));
  ElementPointer t{};
  int status = -1;
  const std::int32_t e[1] = {1};
  C_merpl_stcolr2(1, 30, e, &t, &status);
  EXPECT_EQ(status, 1);
}

// Four entries from word 29 need 33 words, so the table of 30 would have to grow. The first
// allocation is made to fail, and the table must keep its length.
TEST_F(ModelHeader, SecondColourFormWithoutBuffer) {
  const ElementPointer table = build->table(3100, 26, std::vector<std::int32_t>(30, 0));
  qz::crt::fail_nth(1);
  ElementPointer t{};
  int status = -1;
  const std::int32_t e[4] = {1, 2, 3, 4};
  C_merpl_stcolr2(4, 29, e, &t, &status);
  EXPECT_EQ(status, 1);
  qz::crt::reset();
  EXPECT_EQ(length(table), 30);
}

// ---- pattern table ----

TEST_F(ModelHeader, PatternTableCreateAppendReuseAndFull) {
  const ElementPointer p1 = build->point(0, 0), p2 = build->point(1, 1);
  int status = -1;
  C_merpl_stptrn(7, &p1, &status);
  ASSERT_EQ(status, 0);
  ElementPointer t{};
  ASSERT_EQ(C_meqry_getmdlh(3110, &t), 0);
  EXPECT_EQ(length(t), 2);
  EXPECT_EQ(pw(t, 0), p1.index);
  // An entry is two words: the index of the pattern element, then the number passed in the low
  // half with 1 in the high half.
  EXPECT_EQ(pw(t, 1), 7 | (1 << 16));
  C_merpl_stptrn(8, &p2, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length(t), 4);
  EXPECT_EQ(pw(t, 2), p2.index);
  // An element index of 0 marks the entry as free, whatever its second word still holds.
  set_pw(t, 0, 0);
  C_merpl_stptrn(9, &p2, &status);
  EXPECT_EQ(length(t), 4) << "the free entry is reused";
  EXPECT_EQ(pw(t, 1), 9 | (1 << 16));
  EXPECT_MODEL_SOUND(model);
  // 125 entries: full.
  std::vector<std::int32_t> full(250, 0);
  // 125 entries of two words, none with index 0, so there is neither a free entry nor room to
  // append.
  for (int k = 0; k < 125; ++k) full[2 * k] = p1.index, full[2 * k + 1] = k;
  build->table(3110, 25, full);
  const auto before = build->raw().snapshot();
  C_merpl_stptrn(1, &p2, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(build->raw().snapshot(), before);
}

// ---- overlay list ----

TEST_F(ModelHeader, OverlayListAndSubOverlayRepair) {
  std::vector<std::int32_t> members(26);
  for (int i = 0; i < 26; ++i) members[i] = i + 1;
  EXPECT_EQ(C_merpl_putovly(2, members.data()), 0);
  ElementPointer list{};
  ASSERT_EQ(C_meqry_getmdlh(3200, &list), 0);
  EXPECT_EQ(length(list), 26);
  EXPECT_EQ(pw(list, 25), 26);
  EXPECT_EQ(C_merpl_putovly(1, members.data()), 0);
  EXPECT_EQ(length(list), 13);
  EXPECT_MODEL_SOUND(model);
  // Sub-overlay item one word short of its record.
  std::vector<std::int32_t> item(3, 0);
  ASSERT_EQ(C_mgrpl_repadta(&list, 1, 5003, 3, item.data()), 0);
  int d = 0, n = 0;
  ASSERT_EQ(C_mgqry_ptrck2(&list, &d, &n), 0);
  // An item's length counts its packed word, so three data words make 4. With the two leading
  // words the record is 6 long.
  ASSERT_EQ(n, 4);
  build->raw().set_d(d + 2, (5003 << 16) | 3);  // record length 6, item length 3 = L - 3
  // The repair raises the item length from 3 to 4, so that the item again reaches the end of its
  // record. A second run must not raise it further.
  C_merpl_sbovly();
  EXPECT_EQ(build->raw().d(d + 2), (5003 << 16) | 4);
  C_merpl_sbovly();
  EXPECT_EQ(build->raw().d(d + 2), (5003 << 16) | 4) << "already whole";
}

// ---- symbol data ----

TEST_F(ModelHeader, SymbolDataItemsAndUseCounts) {
  const ElementPointer table = build->table(3004, 24, std::vector<std::int32_t>(12, 0));
  // The symbol calls find their table through these words: word 16 holds the element index and
  // word 1 the number of symbols.
  SYDTA.word(16) = table.index;
  SYDTA.word(1) = 3;
  // Symbols count from 0 here and have four items, so symbol 2, item 3 is word 4 * 2 + 3 = 11.
  // Symbols outside 0 to 2 and item 4 are refused with 1.
  EXPECT_EQ(C_merpl_ptssydat(2, 3, 44), 0);
  EXPECT_EQ(pw(table, 11), 44);
  EXPECT_EQ(C_merpl_ptssydat(3, 0, 1), 1);
  EXPECT_EQ(C_merpl_ptssydat(0, 4, 1), 1);
  EXPECT_EQ(C_merpl_ptssydat(-1, 0, 1), 1);
  // An element referring to symbol 3 (payload word 11).
  const std::int32_t hv[QZ_HEADER_VALUES] = {2002};
  std::vector<std::int32_t> p(12, 0);
  p[11] = 3;
  ElementPointer e{};
  int st = 0;
  C_mgcrt_stoelm_l(hv, 12, p.data(), qz::vmi::Word{}, &e, &st);
  // The element names its symbol counting from 1, so its 3 means the entry in words 8 to 11. The
  // use count in word 11 goes from 44 to -6, as there is no lower bound, and SYDTA word 21
  // receives the new count as well.
  C_merpl_adscnt(&e, -50);
  EXPECT_EQ(pw(table, 11), -6);
  EXPECT_EQ(SYDTA.word(21), -6);
  set_pw(e, 11, 4);
  C_merpl_adscnt(&e, 1);
  EXPECT_EQ(pw(table, 11), -6) << "symbol 4 is outside the table";
  EXPECT_MODEL_SOUND(model);
}

// The table belongs to the active model while another one is current. The write has to reach the
// active model's table and then leave the other model current, as the caller had it.
TEST_F(ModelHeader, SymbolDataPutsTheCurrentModelBack) {
  const ElementPointer table = build->table(3004, 24, std::vector<std::int32_t>(4, 0));
  SYDTA.word(16) = table.index;
  SYDTA.word(1) = 1;
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  EXPECT_EQ(C_merpl_ptssydat(0, 1, 5), 0);
  EXPECT_EQ(MD.current(), other);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(pw(table, 1), 5);
}

// ---- writes into another open model ----

TEST_F(ModelHeader, StpcaptrWritesIntoTheElementsOwnModel) {
  // A second model, open but neither current nor active.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  qz::test::ModelBuilder ob(other);
  ob.model_header();
  const ElementPointer target = ob.view();
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  const auto mine = build->raw().snapshot();
  C_merpl_stpcaptr(&target, 4711);
  // Read through the second model's own arrays: payload word 24 of the view, behind the two
  // leading words of its record.
  EXPECT_EQ(ob.raw().d(ob.raw().h(target.index + 7) + 2 + 24), 4711);
  EXPECT_EQ(build->raw().snapshot(), mine) << "nothing written into the current model";
  EXPECT_EQ(MD.active(), model);
  EXPECT_EQ(MD.current(), model);
  EXPECT_MODEL_SOUND(model);
  EXPECT_MODEL_SOUND(other);
}

// ---- pattern names ----

TEST_F(ModelHeader, PatternNameCheck) {
  const std::int32_t hv[QZ_HEADER_VALUES] = {2110};
  std::int32_t name[4];
  std::memcpy(name, "HATCH45         ", 16);
  ElementPointer pat{};
  int st = 0;
  C_mgcrt_stoelm_l(hv, 4, name, qz::vmi::Word{}, &pat, &st);
  int status = -1;
  C_merpl_addpat(&pat, &status);
  EXPECT_EQ(status, 1) << "unknown to the installation";
  qz::arf::add_pattern("HATCH45");
  C_merpl_addpat(&pat, &status);
  EXPECT_EQ(status, 0);
  const ElementPointer pt = build->point(0, 0);
  C_merpl_addpat(&pt, &status);
  EXPECT_EQ(status, 1);
  const ElementPointer dead{model, 1201};
  C_merpl_addpat(&dead, &status);
  EXPECT_EQ(status, 1);
}

}  // namespace
