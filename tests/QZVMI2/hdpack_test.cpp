// Header compaction: the survivors of a mixed model keep their geometry and
// relations under their new header indices, erased elements are gone, the
// tables and cells follow, and every failure (a stored index that fails,
// a fault forced at any conversion, a cell that cannot be written, a
// refused model) leaves both arrays and MODEL exactly as they were.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "QZVMI2/pack_fixture.h"
#include "qzcrt.h"
#include "qzin.h"
#include "qzut1.h"
#include "qzut2.h"

namespace qz::test {
namespace {

// Compacts the header array through C_mgrpl_hdpack and checks the outcome by comparing the model
// before and after the call. Header slots are 12 words long and start at index 1, so n packed
// survivors end at 12n + 1. A test first builds a model and, where it needs free slots, removes
// elements, because compaction has work to do only then. For a success it compares survivors or
// the indices gathered by stored_indices, which are collected under the old numbering before the
// call. For a failure it takes a snapshot after the damage is in place and expects the same words
// afterwards.
class HeaderPack : public PackModel {
 protected:
  // Where a header index is stored for an element.
  enum class Where { Header, Owner, Payload, SetList, AttributeList };
  static const char* where_name(Where w) {
    switch (w) {
      case Where::Header: return "header word";
      case Where::Owner: return "owner of the record named by header word";
      case Where::Payload: return "payload word";
      case Where::SetList: return "set list entry";
      case Where::AttributeList: return "attribute list entry";
    }
    // Reached only by a value outside the enumerators; it keeps a return on each path through the
    // function.
    return "";
  }
  // The meaning of `at` depends on `where`: a word offset for header and payload entries, a
  // position for the two lists. For an owner, `at` is the header word that leads to the record,
  // while `value` comes from the record itself.
  struct Stored {
    Where where;
    std::int32_t at;
    std::int32_t value;
  };
  // Every header index stored for the element at h, by the layout of each
  // kind of element the mixed model holds.
  std::vector<Stored> stored_indices(std::int32_t h) {
    std::vector<Stored> out;
    const int t = raw().type(h);
    const bool holder = qz::test::is_holder_type(t);
    // Holders and types 3001, 3003 and 3004 add nothing for words 5, 10 and 11, so the mapping
    // test does not compare those words for them.
    if (!holder && t != 3001 && t != 3003 && t != 3004) {
      for (int w : {5, 10, 11}) out.push_back({Where::Header, w, raw().h(h + w)});
    }
    // Words 6 to 9 are indices into the data array, which renumbering headers does not change.
    // What has to follow is the owner stored one word after the start of each record; a zero word
    // means there is no record to look at.
    for (int w : {6, 7, 8, 9}) {
      if (const std::int32_t r = raw().h(h + w); r != 0) out.push_back({Where::Owner, w, raw().d(r + 1)});
    }
    const auto p = payload(h);
    const auto size = static_cast<std::int32_t>(p.size());
    auto word = [&](std::int32_t k) { out.push_back({Where::Payload, k, p[static_cast<std::size_t>(k)]}); };
    // Payload word 0 counts the members that start at word 1. With a count of 2, words 1 and 2 are
    // taken; the cap at size - 1 keeps too large a count from reading past the payload.
    if ((qz::test::is_set_type(t) || t == 3003) && size > 0) {
      for (std::int32_t k = 1; k <= std::min(p[0], size - 1); ++k) word(k);
    } else if (holder) {
      // The first 24 payload words of a holder are its chains. The further words that name
      // elements differ by type, so they come from words_after_chains, and each is checked against
      // the payload size.
      for (std::int32_t k = 0; k < 24 && k < size; ++k) word(k);
      for (std::int32_t k : words_after_chains(t))
        if (k < size) word(k);
    } else if (t == 3004) {
      // Entries are four words long and the first word of each names an element. The test on k + 3
      // drops an incomplete last entry: a payload of 10 words gives k = 0 and 4, but not 8.
      for (std::int32_t k = 0; k + 3 < size; k += 4) word(k);
    } else if (names_in_last_word(t) && size > 0) {
      word(size - 1);
    } else if (t == 3001 && size > 21) {
      // Word 21 is the count of the indices that begin at word 22, so a count of 14 covers words
      // 22 to 35. The size must exceed 21 before the count itself can be read.
      for (std::int32_t k = 22; k <= std::min(21 + p[21], size - 1); ++k) word(k);
    }
    const auto sets = raw().list(raw().h(h + 8));
    for (std::size_t k = 0; k < sets.size(); ++k) out.push_back({Where::SetList, static_cast<std::int32_t>(k), sets[k]});
    const auto attributes = raw().list(raw().h(h + 9));
    for (std::size_t k = 0; k < attributes.size(); ++k) {
      out.push_back({Where::AttributeList, static_cast<std::int32_t>(k), attributes[k]});
    }
    return out;
  }
  int hdpack(int mode) {
    // Starting at -1 makes a status that was never written differ from both success and the
    // expected failures.
    int status = -1;
    C_mgrpl_hdpack(mode, &status);
    return status;
  }
  int alive() {
    int n = 0;
    for (std::int32_t h = 1; h < raw().header_end(); h += 12) n += raw().live(h) ? 1 : 0;
    return n;
  }
};

TEST_F(HeaderPack, MixedModelKeepsEverySurvivorAndDropsTheErased) {
  build_mixed(1000);
  EXPECT_MODEL_SOUND(model);
  // Keyed by header index, which works across C_mgrpl_pack because that step leaves the surviving
  // headers in their slots. After hdpack the same key could belong to another element.
  std::map<std::int32_t, std::vector<std::int32_t>> geometry;
  for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
    if (raw().live(h)) geometry[h] = payload(h);
  }
  // Filing: the erase-marked elements go, then the data array is compacted.
  MDLCTL.word(0) = 1;
  EXPECT_EQ(C_mgrpl_pack(), 0);
  MDLCTL.word(0) = 0;
  EXPECT_MODEL_SOUND(model);
  for (std::int32_t h : marked_) EXPECT_FALSE(raw().live(h)) << "erase-marked h" << h << " survived";
  int unchanged = 0;
  for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
    if (!raw().live(h)) continue;
    EXPECT_EQ(raw().h(h + 4) & 0x4, 0) << "h" << h << " still erase-marked";
    const int t = raw().type(h);
    // Sets, holders and types from 3001 up are left out because their payloads can name other
    // elements, so removing the erase-marked ones may rightly change them.
    if (qz::test::is_set_type(t) || qz::test::is_holder_type(t) || t >= 3001) continue;
    EXPECT_EQ(payload(h), geometry[h]) << "geometry of h" << h;
    ++unchanged;
  }
  // Guards against a comparison loop that skipped nearly everything and so passed without proving
  // much.
  EXPECT_GT(unchanged, 300);
  const auto before = survivors();
  const int live = alive();
  // If each slot were live the array would end at 12 * live + 1, for example 3601 for 300
  // elements. A later end proves that there are gaps for the compaction to close.
  ASSERT_GT(raw().header_end(), 12 * live + 1) << "the model has free slots";
  ASSERT_EQ(hdpack(2), 0);
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(raw().header_end(), 12 * live + 1);
  EXPECT_EQ(raw().words().word(3), raw().header_end()) << "no free slot is left";
  EXPECT_EQ(alive(), live);
  expect_same(survivors(), before);
  // The tables and cells name the moved elements.
  ElementPointer symbols{};
  ASSERT_EQ(C_meqry_getmdlh(3004, &symbols), 0) << "the model-header record follows the symbol table";
  const std::int32_t new_detail = payload(first_of(3003)).at(1);
  EXPECT_EQ(new_detail, first_of(3007));
  std::int32_t info[6] = {};
  int slot = 0;
  ASSERT_EQ(C_cel_gtdtinf(1, new_detail, reinterpret_cast<char*>(info), &slot), 0) << "the detail cell follows the detail";
  EXPECT_EQ(raw().type(info[2]), 3005);
  std::int32_t rec[4] = {}, in[4] = {};
  ASSERT_EQ(C_cel_gtavinf(0, 1, rec, in), 0);
  EXPECT_EQ(raw().type(rec[0]), 3008);
  EXPECT_TRUE(raw().live(rec[2]));
  // The attribute-value index is keyed by header index, so it must pair the new index in rec[0]
  // with slot 1. An entry left under the old index would make this differ.
  EXPECT_EQ(qz::cel::av_index(model), (std::vector<std::pair<int32_t, int>>{{rec[0], 1}}));
  const auto sym = payload(symbols.index);
  for (std::size_t k = 0; k < sym.size(); k += 4) EXPECT_TRUE(raw().live(sym[k])) << "symbol entry " << k / 4;
  EXPECT_EQ(raw().type(raw().words().word(5)), 3005) << "MODEL word 5 follows the view";
  EXPECT_EQ(qz::in::intsym_calls(), std::vector<int>{1});
  EXPECT_EQ(SYDTA.word(16), symbols.index);
}

// Builds the expected numbering independently of the code under test, then checks each collected
// index against it, so a single unconverted word is reported with its element type and place.
TEST_F(HeaderPack, EveryStoredIndexFollowsTheReferenceMapping) {
  build_mixed(600);
  MDLCTL.word(0) = 1;
  EXPECT_EQ(C_mgrpl_pack(), 0);
  MDLCTL.word(0) = 0;
  // The reference mapping: the i-th survivor gets header index 12i + 1.
  std::map<std::int32_t, std::int32_t> moved_to;
  for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
    // The size is read before the insertion takes place, so the first survivor gets 1, the second
    // 13 and the third 25.
    if (raw().live(h)) moved_to.emplace(h, static_cast<std::int32_t>(12 * moved_to.size() + 1));
  }
  // Zero means no element and must stay zero. An index that belongs to no survivor turns into -1,
  // which no stored index may equal after a correct compaction, so the comparison fails.
  auto expected = [&](std::int32_t v) { return v == 0 ? 0 : (moved_to.count(v) ? moved_to[v] : -1); };
  std::map<std::int32_t, std::vector<Stored>> before;
  int moved_last_words = 0;
  std::map<int, int> moved_holder_words;  // by holder type
  for (const auto& [h, n] : moved_to) {
    before[h] = stored_indices(h);
    const int t = raw().type(h);
    for (const Stored& s : before[h]) {
      // An index that maps to itself would look right even if nobody converted it. Only words
      // whose value must change are counted, which shows that the comparison below really
      // exercises them.
      if (s.where != Where::Payload || expected(s.value) == s.value) continue;
      if (names_in_last_word(t)) ++moved_last_words;
      if (qz::test::is_holder_type(t) && s.at >= 24) ++moved_holder_words[t];
    }
  }
  ASSERT_GT(moved_last_words, 20) << "references, part elements and curves name elements that move";
  EXPECT_EQ(moved_holder_words, (std::map<int, int>{{3005, 4}, {3007, 6}, {3410, 5}}))
      << "views, details and the part instance name elements that move after their chains";
  ASSERT_EQ(hdpack(2), 0);
  EXPECT_MODEL_SOUND(model);
  for (const auto& [h, n] : moved_to) {
    const auto after = stored_indices(n);
    // The element is looked up under its new index, and the two lists are paired by position.
    // Equal lengths must be asserted first, or the loop could read past the end of the old list.
    ASSERT_EQ(after.size(), before[h].size()) << "h" << h << " now h" << n;
    for (std::size_t k = 0; k < after.size(); ++k) {
      const Stored& s = before[h][k];
      EXPECT_EQ(after[k].value, expected(s.value))
          << "type " << raw().type(n) << " h" << h << " now h" << n << ": " << where_name(s.where) << " " << s.at;
    }
  }
}

TEST_F(HeaderPack, ForcedFailureAtAnyConversionLeavesTheModelByteIdentical) {
  // Count the conversions of a whole compaction on one model ...
  build_mixed(300);
  ASSERT_EQ(C_mgrpl_pack(), 0);
  const auto before = raw().snapshot();
  qz::ut2::reset_ptrcv2();
  ASSERT_EQ(hdpack(2), 0);
  const long total = qz::ut2::ptrcv2_calls();
  ASSERT_GT(total, 100);
  // ... then fail each chosen one on the same model built again: in the
  // check pass, at its last word, in the rewrite pass and in the tables.
  for (long k : {1L, total / 4, total / 2 - 1, total / 2, total / 2 + 1, 3 * total / 4, total - 2, total - 1, total}) {
    SCOPED_TRACE("failing conversion " + std::to_string(k) + " of " + std::to_string(total));
    // The counting run has already compacted its model, so each round needs a new one. The fixture
    // steps are called by hand because the framework runs them once per test, not once per loop
    // round.
    TearDown();
    SetUp();
    build_mixed(300);
    ASSERT_EQ(C_mgrpl_pack(), 0);
    const auto snap = raw().snapshot();
    // The call number k means the same conversion as in the counting run only if the model is
    // identical word for word.
    ASSERT_EQ(snap, before) << "the rebuilt model differs";
    qz::ut2::reset_ptrcv2();
    qz::ut2::fail_ptrcv2(k);
    EXPECT_EQ(hdpack(2), 1);
    EXPECT_EQ(raw().snapshot(), snap);
    EXPECT_TRUE(qz::in::intsym_calls().empty()) << "symbols set up after a failure";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(HeaderPack, CellThatCannotBeWrittenBackLeavesModelAndCellsAsTheyWere) {
  build_mixed(200);
  // The model is not rebuilt between names: each failed attempt must leave it as it was, so the
  // next name starts from the same state and the final call can still compact it.
  for (const char* name : {"C_cel_fravdt", "C_cel_adavinf", "C_cel_gtdtinf", "C_cel_addtinf", "C_cel_mkpaidx"}) {
    SCOPED_TRACE(name);
    const auto snap = raw().snapshot();
    std::int32_t info[6] = {};
    int slot = 0;
    ASSERT_EQ(C_cel_gtdtinf(0, 1, reinterpret_cast<char*>(info), &slot), 0);
    std::int32_t rec[4] = {}, in[4] = {};
    ASSERT_EQ(C_cel_gtavinf(0, 1, rec, in), 0);
    // Armed after the baseline reads, because C_cel_gtdtinf is itself among the names and an
    // earlier read would meet the failure instead of the compaction.
    qz::cel::fail_next(name);
    EXPECT_EQ(hdpack(2), 1);
    EXPECT_EQ(raw().snapshot(), snap);
    std::int32_t after[6] = {};
    ASSERT_EQ(C_cel_gtdtinf(0, 1, reinterpret_cast<char*>(after), &slot), 0);
    EXPECT_EQ(std::memcmp(after, info, sizeof info), 0);
    std::int32_t rec_after[4] = {}, in_after[4] = {};
    ASSERT_EQ(C_cel_gtavinf(0, 1, rec_after, in_after), 0);
    EXPECT_EQ(std::memcmp(rec_after, rec, sizeof rec), 0);
    EXPECT_EQ(qz::cel::av_index(model), (std::vector<std::pair<int32_t, int>>{{rec[0], 1}}));
  }
  EXPECT_EQ(hdpack(2), 0) << "with nothing failing the same model compacts";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HeaderPack, MemberNamingAnErasedElementFailsBeforeAnythingMoves) {
  ElementPointer a = build->point(1, 1), b = build->point(2, 2), c = build->point(3, 3);
  ElementPointer set = build->set(3012, 0, {b, c});
  ASSERT_TRUE(qz::vmi1::take_out(a));
  // A damaged member list: its second member names a freed slot.
  const std::int32_t r = raw().h(set.index + 7);
  // The payload begins at r + 2 with the member count, so r + 3 is the first member and r + 4 the
  // second.
  raw().set_d(r + 4, a.index);
  const auto snap = raw().snapshot();
  EXPECT_EQ(hdpack(2), 1);
  EXPECT_EQ(raw().snapshot(), snap);
}

TEST_F(HeaderPack, StaleIndexInModelWordOrCellFailsInTheCheckPass) {
  ElementPointer a = build->point(1, 1);
  build->point(2, 2);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  struct Case {
    const char* what;
    void (*damage)(std::int32_t dead);
  };
  const Case cases[] = {
      {"MODEL word 21", [](std::int32_t dead) { MODEL.word(21) = dead; }},
      {"detail cell", [](std::int32_t dead) {
         const std::int32_t info[6] = {0, 1, 0, 0, 0, 0};
         int slot = 0;
         C_cel_addtinf(1, dead, reinterpret_cast<const char*>(info), &slot);
       }},
      {"attribute value", [](std::int32_t dead) {
         const std::int32_t rec[4] = {0, 0, dead, 0};
         C_cel_adavinf(0, 1, rec, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cells and MODEL word 21 are put back for each case, so just one stale index is present at a
    // time and the failure can be traced to it.
    qz::cel::reset();
    MODEL.word(21) = 0;
    c.damage(a.index);
    const auto snap = raw().snapshot();
    EXPECT_EQ(hdpack(2), 1);
    EXPECT_EQ(raw().snapshot(), snap);
  }
}

TEST_F(HeaderPack, TypeTenThousandElementRefusesTheCompaction) {
  // The element named by payload word 32 of element 1's record refuses;
  // that record need not lie at the start of the data array.
  const struct {
    const char* what;
    bool moved;  // element 1's record moved to the data end first
    bool named;  // its payload word 32 names the type-10000 element
    int status;
  } cases[] = {
      {"record in place", false, true, 10},
      {"record moved", true, true, 10},
      {"only data word 35 names it, the moved record does not", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ElementPointer a = build->point(1, 1);
    ElementPointer lock = build->point(2, 2);
    // The type sits in the upper half of header word 0, hence the shift by 16.
    raw().set_h(lock.index, static_cast<std::int32_t>(10000u << 16));
    if (c.moved) {
      // One word shorter: the record moves to the data end.
      std::vector<std::int32_t> words(35, 0);
      int status = -1;
      C_mgrpl_repdat(&header, 35, words.data(), &status);
      ASSERT_EQ(status, 0);
      // Beyond 35 the record no longer covers data word 35, so writing there next cannot alter the
      // moved record.
      ASSERT_GT(raw().h(1 + 7), 35);
      raw().set_d(35, lock.index);  // what used to be payload word 32
    }
    // The record index plus 2 is payload word 0. For a record at data index 1, payload word 32 is
    // data word 1 + 2 + 32 = 35; for the moved record it is further on.
    if (c.named) raw().set_d(raw().h(1 + 7) + 2 + 32, lock.index);
    ASSERT_TRUE(qz::vmi1::take_out(a));
    const auto snap = raw().snapshot();
    EXPECT_EQ(hdpack(0), c.status);
    if (c.status != 0) {
      EXPECT_EQ(raw().snapshot(), snap);
    }
  }
}

TEST_F(HeaderPack, NoMemoryForTheCopyRaisesMemoryFullAndChangesNothing) {
  auto model_for_compaction = [&] {
    TearDown();
    SetUp();
    build_mixed(100);
    ASSERT_EQ(C_mgrpl_pack(), 0);
  };
  model_for_compaction();
  // Resetting right before the call makes the count cover the compaction alone, without the
  // allocations spent on building the model.
  qz::crt::reset();
  ASSERT_EQ(hdpack(2), 0);
  const long total = qz::crt::calls();
  ASSERT_GE(total, 1);
  // Each allocation of the compaction failing in turn: the one of the copy
  // refuses with the memory status, the model untouched.
  int refused = 0;
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(total));
    model_for_compaction();
    const auto snap = raw().snapshot();
    C_subcore_msgflg(0);
    qz::crt::reset();
    qz::crt::fail_nth(n);
    const int status = hdpack(2);
    qz::crt::reset();
    EXPECT_EQ(C_subcore_msgflg(5), 1) << "memory full raised";
    if (status == QZ_STORE_FULL) {
      ++refused;
      EXPECT_EQ(raw().snapshot(), snap);
      EXPECT_TRUE(qz::in::intsym_calls().empty());
      EXPECT_MODEL_SOUND(model);
    } else {
      // A later allocation (the selection pages rebuilt after the move)
      // failing does not undo the compaction.
      EXPECT_EQ(status, 0);
    }
  }
  // Exactly one of the allocations may refuse the compaction; the failure of another must still
  // let it finish with status 0.
  EXPECT_EQ(refused, 1);
}

TEST_F(HeaderPack, NoFreeSlotInModeTwoChangesNothing) {
  build->point(1, 1);
  build->line(0, 0, 1, 1);
  ASSERT_EQ(raw().words().word(3), raw().header_end());
  const auto snap = raw().snapshot();
  EXPECT_EQ(hdpack(2), 0);
  EXPECT_EQ(raw().snapshot(), snap);
  EXPECT_TRUE(qz::in::intsym_calls().empty());
}

TEST_F(HeaderPack, DeadSlotsOnlyAtTheEndAreCutOffWithoutConverting) {
  build->point(1, 1);
  ElementPointer b = build->point(2, 2), c = build->point(3, 3);
  const std::int32_t end = raw().header_end();
  ASSERT_TRUE(qz::vmi1::take_out(c));
  ASSERT_TRUE(qz::vmi1::take_out(b));
  ASSERT_NE(raw().words().word(3), raw().header_end());
  qz::ut2::reset_ptrcv2();
  EXPECT_EQ(hdpack(2), 0);
  // No survivor lies behind the two freed slots, so no index changes and no conversion is needed.
  // The end simply drops by 2 * 12 = 24 words.
  EXPECT_EQ(qz::ut2::ptrcv2_calls(), 0);
  EXPECT_EQ(raw().header_end(), end - 24);
  EXPECT_EQ(raw().words().word(3), end - 24);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HeaderPack, CheckModeMovesNothing) {
  ElementPointer a = build->point(1, 1);
  ElementPointer b = build->point(2, 2);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  const std::int32_t end = raw().header_end();
  const auto geometry = payload(b.index);
  // Everything but the work words (header word 3 of each slot, the scratch
  // space of the numbering) stays as it was.
  auto without_work_words = [&] {
    auto s = raw().snapshot();
    // Header indices count from 1, so word 3 of the first slot is i = 4, at snapshot position 64 +
    // 3 = 67. The loop goes one slot past the end, so that slot's work word is masked as well.
    for (std::int32_t i = 1; i < end + 12; ++i) {
      if ((i - 1) % 12 == 3) s[64 + static_cast<std::size_t>(i) - 1] = 0;  // after the 64 MODEL words
    }
    return s;
  };
  const auto snap = without_work_words();
  EXPECT_EQ(hdpack(1), 0);
  EXPECT_EQ(raw().header_end(), end);
  EXPECT_EQ(raw().type(b.index), 1);
  EXPECT_EQ(payload(b.index), geometry);
  EXPECT_EQ(without_work_words(), snap);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HeaderPack, TolerantModeSkipsAFailingElementThatIsNotBright) {
  ElementPointer a = build->point(1, 1), b = build->point(2, 2), c = build->point(3, 3);
  ElementPointer set = build->set(3012, 0, {b, c});
  ASSERT_TRUE(qz::vmi1::take_out(a));
  raw().set_d(raw().h(set.index + 7) + 4, a.index);  // a member that names a freed slot
  QZPF2.word(46) = -1;
  EXPECT_EQ(hdpack(2), 0);
  EXPECT_EQ(raw().header_end(), raw().words().word(3));
  // Bright, the same element fails the compaction.
  TearDown();
  SetUp();
  a = build->point(1, 1), b = build->point(2, 2), c = build->point(3, 3);
  set = build->set(3012, 0, {b, c});
  ASSERT_TRUE(qz::vmi1::take_out(a));
  raw().set_d(raw().h(set.index + 7) + 4, a.index);
  // Bit 0x800 of header word 4 marks the element bright. It is the one difference from the first
  // half of the test, and it turns the skipped element into a failure.
  raw().set_h(set.index + 4, raw().h(set.index + 4) | 0x800);
  QZPF2.word(46) = -1;
  const auto snap = raw().snapshot();
  EXPECT_EQ(hdpack(2), 1);
  EXPECT_EQ(raw().snapshot(), snap);
}

// Converting one record twice would take an index that is already new and look it up as if it were
// old, giving a wrong element without any error. Two headers that share a record must therefore
// stop the compaction.
TEST_F(HeaderPack, RecordNamedTwiceFailsInsteadOfBeingConvertedTwice) {
  ElementPointer a = build->point(1, 1), b = build->point(2, 2), c = build->point(3, 3);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  raw().set_h(c.index + 7, raw().h(b.index + 7));  // c's data pointer names b's record
  const auto snap = raw().snapshot();
  EXPECT_EQ(hdpack(2), 1);
  EXPECT_EQ(raw().snapshot(), snap);
}

TEST_F(HeaderPack, ActiveModelThatCannotBeMadeCurrentGivesItsStatus) {
  MD.active() = 0;
  EXPECT_EQ(hdpack(2), 1);
}

TEST_F(HeaderPack, PointerConversionKinds) {
  ElementPointer a = build->point(1, 1), b = build->point(2, 2);
  // Clearing the work words leaves every element without a number. Only b then gets one, so a is
  // an existing element that still has to be refused.
  C_mgrpl_clrwork();
  raw().set_h(b.index + 3, 13);  // b's forwarding word
  struct Case {
    std::int32_t word;
    int kind;
    int result;
    std::int32_t after;
  };
  // Kind 1 checks an index and keeps it, kind 2 replaces it by the forwarding word, here 13. Kinds
  // 11 and 12 do the same but refuse zero, and kind 3 is refused. The value -11 is a multiple of
  // 12 away from 1, so it lines up with a slot and only its range is wrong. Each refused word
  // stays unchanged.
  const Case cases[] = {
      {0, 1, 0, 0},   {0, 11, 1, 0},          {0, 2, 0, 0},           {0, 12, 1, 0},
      {b.index, 1, 0, b.index}, {b.index, 11, 0, b.index}, {b.index, 2, 0, 13}, {b.index, 12, 0, 13},
      {a.index, 1, 1, a.index}, {b.index + 1, 1, 1, b.index + 1}, {raw().header_end(), 1, 1, raw().header_end()},
      {-11, 1, 1, -11}, {b.index, 3, 1, b.index},
  };
  const std::int32_t d = raw().h(b.index + 7) + 2;  // b's first payload word holds the test word
  for (const Case& c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " kind " + std::to_string(c.kind));
    std::int32_t w = c.word;
    EXPECT_EQ(C_tool1_ptrcv2(&w, c.kind), c.result);
    EXPECT_EQ(w, c.after);
    raw().set_d(d, c.word);
    EXPECT_EQ(C_mgrpl_ptrcvt(2, d, c.kind), c.result);
    EXPECT_EQ(raw().d(d), c.after);
  }
  EXPECT_EQ(C_mgrpl_ptrcvt(2, 0, 1), 1) << "index 0";
  EXPECT_EQ(C_mgrpl_ptrcvt(2, raw().data_end(), 2), 1) << "index at the data end";
  EXPECT_EQ(C_mgrpl_ptrcvt(1, b.index + 6, 1), 0) << "an additional-data word of 0 in the header array";
  EXPECT_EQ(C_mgrpl_ptrcvt(1, b.index + 5, 1), 1) << "the view word names the view, not numbered here";
}

// Runs without C_mgrpl_pack, so the data array is still as build_mixed left it. The survivors must
// come through the same, which shows that packing the data first is not a precondition.
TEST_F(HeaderPack, HeaderCompactionWithoutDataCompactionFirst) {
  build_mixed(200);
  EXPECT_MODEL_SOUND(model);
  const auto before = survivors();
  EXPECT_EQ(hdpack(2), 0);
  EXPECT_MODEL_SOUND(model);
  expect_same(survivors(), before);
}
}  // namespace
}  // namespace qz::test
