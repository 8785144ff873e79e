// Data compaction: records that stay in place, records that move with the
// header word that names them, records nobody names or whose owner is no
// live element, zero words and empty free records, damaged arrays (a negative length, a record running past
// the data end), the detail table with its renumbering, report and message,
// and the calls around the compaction.
#include <cstring>
#include <string>
#include <vector>

#include "QZVMI2/pack_fixture.h"
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzssr.h"

namespace qz::test {
namespace {

class DataPack : public PackModel {
 protected:
  std::vector<std::int32_t> data_words() {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i < raw().data_end(); ++i) out.push_back(raw().d(i));
    return out;
  }
  std::vector<std::string> dwm_log() {
    std::vector<std::string> out;
    for (const std::string& line : qz::display::log()) {
      if (line.rfind("DWM_", 0) == 0) out.push_back(line);
    }
    return out;
  }
};

TEST_F(DataPack, RecordsAllOwnedAndInPlaceAreLeftAlone) {
  build->point(1, 2);
  build->line(0, 0, 3, 4);
  const auto words = data_words();
  const std::int32_t end = raw().data_end();
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_EQ(data_words(), words);
  EXPECT_EQ(raw().data_end(), end);
  EXPECT_EQ(raw().words().word(29), end);
}

TEST_F(DataPack, RecordAfterAFreeRecordMovesWithTheWordThatNamesIt) {
  // The four header words that may name a record, in the order tried.
  for (int w : {7, 8, 9, 6}) {
    SCOPED_TRACE("header word " + std::to_string(w));
    TearDown();
    SetUp();
    ElementPointer gone = build->point(9, 9);
    ElementPointer p = build->point(1, 2);
    const auto geometry = payload(p.index);
    ASSERT_TRUE(qz::vmi1::take_out(gone));
    std::int32_t rec = raw().h(p.index + 7);
    if (w != 7) {
      // Give p a second record at the data end, named by header word w.
      ElementPointer q = build->point(5, 5);
      rec = raw().h(q.index + 7);
      raw().set_d(rec + 1, p.index);
      raw().set_h(q.index + 7, 0);
      ASSERT_TRUE(raw().h(p.index + w) == 0);
      raw().set_h(p.index + w, rec);
      raw().set_d(rec + 2, 0);  // an empty list when it serves as set or attribute list
      raw().set_h(q.index, 0);  // q itself is dead now
    }
    EXPECT_EQ(C_mgrpl_pack(), 0);
    EXPECT_NE(raw().h(p.index + w), rec) << "the record moved down";
    EXPECT_EQ(raw().d(raw().h(p.index + w) + 1), p.index) << "the word names the moved record";
    EXPECT_EQ(payload(p.index), geometry);
  }
}

TEST_F(DataPack, RecordThatItsOwnerDoesNotNameIsDropped) {
  ElementPointer p = build->point(1, 2);
  ElementPointer q = build->point(3, 4);
  const std::int32_t stray = raw().h(q.index + 7);
  raw().set_h(q.index + 7, raw().h(p.index + 7));  // q no longer names its record
  raw().set_h(q.index, 0);
  const std::int32_t end = raw().data_end();
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_EQ(raw().data_end(), end - raw().d(stray)) << "the stray record is gone";
}

TEST_F(DataPack, ZeroWordsAndEmptyFreeRecordsAreSteppedOver) {
  ElementPointer gone = build->point(9, 9);
  ElementPointer b = build->point(3, 4);
  const auto geometry = payload(b.index);
  const std::int32_t hole = raw().h(gone.index + 7);
  ASSERT_EQ(raw().d(hole), 6);
  ASSERT_TRUE(qz::vmi1::take_out(gone));
  // The six free words become: an empty free record (0, 0), a single zero
  // word followed by a non-zero word, and a free record of three words.
  const std::int32_t words[6] = {0, 0, 0, 3, 0, 9};
  for (int i = 0; i < 6; ++i) raw().set_d(hole + i, words[i]);
  const std::int32_t end = raw().data_end();
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_EQ(raw().h(b.index + 7), hole);
  EXPECT_EQ(payload(b.index), geometry);
  EXPECT_EQ(raw().data_end(), end - 6);
  EXPECT_EQ(raw().words().word(29), end - 6);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataPack, RecordWhoseOwnerIsNoLiveHeaderIndexIsDropped) {
  // A six-word record before the first element's record, its owner word
  // naming no element; the record after it moves down over it.
  struct Case {
    const char* what;
    std::int32_t owner;  // 0: the slot of the element taken out
  };
  const Case cases[] = {{"owner 41, no 12k + 1", 41},    {"owner 1024", 1024}, {"negative owner", -6},
                        {"12k + 1 beyond the header end", 12001}, {"a free slot", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ElementPointer gone = build->point(9, 9);
    ElementPointer b = build->point(3, 4);
    const auto geometry = payload(b.index);
    const std::int32_t hole = raw().h(gone.index + 7);
    ASSERT_EQ(raw().d(hole), 6);
    ASSERT_TRUE(qz::vmi1::take_out(gone));
    raw().set_d(hole + 1, c.owner != 0 ? c.owner : gone.index);
    const std::int32_t end = raw().data_end();
    EXPECT_EQ(C_mgrpl_pack(), 0);
    EXPECT_EQ(raw().h(b.index + 7), hole) << "the record after it took its place";
    EXPECT_EQ(payload(b.index), geometry);
    EXPECT_EQ(raw().data_end(), end - 6);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(DataPack, DamagedDataArrayStopsTheWalkAtTheDamage) {
  struct Case {
    const char* what;
    std::int32_t length;  // length word written over the damaged record
  };
  const Case cases[] = {{"negative length", -5}, {"record past the data end", 1 << 20}, {"most negative", INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ElementPointer gone = build->point(9, 9);
    ElementPointer kept = build->point(1, 2);
    ElementPointer bad = build->point(3, 4);
    ElementPointer after = build->point(5, 6);
    ASSERT_TRUE(qz::vmi1::take_out(gone));
    const std::int32_t bad_rec = raw().h(bad.index + 7);
    raw().set_d(bad_rec, c.length);
    const std::int32_t end = raw().data_end();
    const std::int32_t capacity = static_cast<std::int32_t>(raw().slot().data_capacity);
    std::vector<std::int32_t> tail;
    for (std::int32_t i = bad_rec; i < end; ++i) tail.push_back(raw().d(i));
    const auto kept_geometry = payload(kept.index);
    const std::int32_t after_rec = raw().h(after.index + 7);
    EXPECT_EQ(C_mgrpl_pack(), 0);
    EXPECT_EQ(raw().data_end(), end) << "the data end stays";
    EXPECT_EQ(static_cast<std::int32_t>(raw().slot().data_capacity), capacity);
    EXPECT_EQ(payload(kept.index), kept_geometry) << "the record before the damage moved with its header";
    std::vector<std::int32_t> tail_after;
    for (std::int32_t i = bad_rec; i < end; ++i) tail_after.push_back(raw().d(i));
    EXPECT_EQ(tail_after, tail) << "the damaged record and all after it stay in place";
    EXPECT_EQ(raw().h(after.index + 7), after_rec) << "the record after the damage is still named where it was";
    // The gap before the damage is cleared to zero words, none of them a
    // record the repair after a load could take for another.
    const std::int32_t gap = raw().h(kept.index + 7) + raw().d(raw().h(kept.index + 7));
    for (std::int32_t i = gap; i < bad_rec; ++i) EXPECT_EQ(raw().d(i), 0) << "gap word " << i;
  }
}

TEST_F(DataPack, DetailTableLosesItsZeroEntries) {
  // Detail 2's entry was cleared when it was erased; its cell is still there.
  ElementPointer d1 = build->detail(), d2 = build->detail(), d3 = build->detail();
  build->table(3003, 23, {3, d1.index, 0, d3.index});
  for (ElementPointer d : {d1, d2, d3}) {
    const std::int32_t info[6] = {d.index, 0, view.index, 0, 0, 0};
    int slot = 0;
    ASSERT_EQ(C_cel_addtinf(1, d.index, reinterpret_cast<const char*>(info), &slot), 0);
  }
  ElementPointer table{};
  ASSERT_EQ(C_meqry_getmdlh(3003, &table), 0);
  const std::int32_t length = raw().d(raw().h(table.index + 7));
  DTCOM.word(3) = 3;
  ElementPointer active = d3;
  ASSERT_EQ(C_mgoper_activd(1, &active), 0);
  EXPECT_EQ(C_mgrpl_pack(), 0);
  ASSERT_EQ(C_meqry_getmdlh(3003, &table), 0);
  const std::int32_t rec = raw().h(table.index + 7);
  EXPECT_EQ(raw().d(rec), length - 1);
  EXPECT_EQ(raw().d(rec + 2), 2);
  EXPECT_EQ(raw().d(rec + 3), d1.index);
  EXPECT_EQ(raw().d(rec + 4), d3.index);
  EXPECT_EQ(DTCOM.word(3), 2);
  EXPECT_EQ(C_cel_gtdtcnt(), 2) << "the cell of slot 2 is freed";
  int slot = 0;
  EXPECT_EQ(C_cel_gtdtinf(1, d2.index, nullptr, &slot), 1);
  EXPECT_EQ(C_cel_gtdtinf(1, d3.index, nullptr, &slot), 0);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(dwm_log(), (std::vector<std::string>{"DWM_mwh_PackDetail " + std::to_string(model) + " 2",
                                                  "DWM_mwh_TitleString " + std::to_string(model)}));
  const auto msgs = qz::dlm::messages();
  ASSERT_EQ(qz::dlm::shown_messages(), std::vector<int>{138});
  EXPECT_EQ(msgs.back().ints, std::vector<int>{2});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataPack, DetailTableOfOneZeroEntryOnlyCountsNone) {
  build->table(3003, 23, {1, 0});
  ElementPointer table{};
  ASSERT_EQ(C_meqry_getmdlh(3003, &table), 0);
  const std::int32_t rec = raw().h(table.index + 7);
  const std::int32_t length = raw().d(rec);
  DTCOM.word(3) = 1;
  EXPECT_EQ(C_mgrpl_pack(), 0);
  ASSERT_EQ(C_meqry_getmdlh(3003, &table), 0);
  EXPECT_EQ(raw().d(raw().h(table.index + 7)), length);
  EXPECT_EQ(raw().d(raw().h(table.index + 7) + 2), 0);
  EXPECT_EQ(DTCOM.word(3), 1);
  EXPECT_TRUE(dwm_log().empty());
}

TEST_F(DataPack, SavedScreensFollowTheRenumberedDetails) {
  ElementPointer d1 = build->detail(), d2 = build->detail(), d3 = build->detail();
  build->table(3003, 23, {3, d1.index, 0, d3.index});
  (void)d2;
  // A work-station element holding the four screens (240 payload words).
  std::vector<double> reals(120, 0.0);
  reals[31] = 3.0;   // screen 1: detail page 3 -> 2
  reals[54] = 1.0;   // screen 2: page 1 stays
  reals[77] = 0.0;   // screen 3: main page stays
  reals[100] = 2.0;  // screen 4: page 2 (the removed one) -> 1
  std::vector<std::int32_t> words(240);
  std::memcpy(words.data(), reals.data(), 240 * 4);
  ElementPointer ws = build->table(3017, 30, words);
  EXPECT_EQ(C_mgrpl_pack(), 0);
  double got[4] = {};
  for (int k = 0; k < 4; ++k) ASSERT_EQ(C_mgqry_retrve(&ws, 1, 31 + 23 * k, &got[k]), 0);
  EXPECT_EQ(got[0], 2.0);
  EXPECT_EQ(got[1], 1.0);
  EXPECT_EQ(got[2], 0.0);
  EXPECT_EQ(got[3], 1.0);
  EXPECT_TRUE(qz::dlm::shown_messages().empty()) << "no detail active, no message";
}

TEST_F(DataPack, RefusedWhenTheActiveModelCannotBeMadeCurrent) {
  MD.active() = 0;
  EXPECT_EQ(C_mgrpl_pack(), 1);
}

TEST_F(DataPack, OlderModelTypeIsCheckedAfterTheCompaction) {
  build->point(1, 1);
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_TRUE(qz::cvt::v2dchk_calls().empty());
  qz::cvt::set_model_type(2);
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_EQ(qz::cvt::v2dchk_calls(), std::vector<int>{model});
  EXPECT_EQ(qz::mlt::traversal_saves(), 0) << "the traversal state is put back";
}

}  // namespace
}  // namespace qz::test
