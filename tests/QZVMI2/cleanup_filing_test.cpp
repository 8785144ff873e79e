// Clean-up before filing: the symbol clean-up with its renumbering, the
// pattern clean-up, the drop of the protected-element elements, of the
// type-25 and type-2003/30 elements and of the raster images; each leaves a
// model the invariant checker accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "QZVMI2/filing_fixture.h"
#include "qz2r01.h"
#include "qzpd1.h"
#include "support/scratch_folder.h"

namespace qz::test {
namespace {

// Runs each clean-up on a small model built for the test, then compares which elements are still
// live, what their tables and owning slots hold, and whether the model passes the soundness check.
// The symbol and pattern tests fill a table, call the clean-up and read back the squeezed entries.
// The protected-element and raster tests also follow state held outside the model, namely buffers
// and a work file. Setup order matters: an element goes into the holder active when it is made, so
// tests activate a view, detail or part first. Refusal cases compare whole snapshots to show that
// nothing was written.
class Symbols : public FilingModel {};

TEST_F(Symbols, UnusedSymbolIsErasedAndTheTableRenumbered) {
  const Definition s1 = definition(1), s2 = definition(2), s3 = definition(3);
  // An entry is four words, the definition's index first and its use count last. The count alone
  // decides: s2 has 0 and goes although to2 still refers to it, while s1 (2) and s3 (1) stay.
  const ElementPointer t = symbols({{s1.detail.index, 11, 12, 2}, {s2.detail.index, 21, 22, 0}, {s3.detail.index, 31, 32, 1}});
  const ElementPointer to1 = reference(0, 1), to2 = reference(1, 2), to3 = reference(0, 3), to3b = reference(1, 3);
  const auto traversal = selection();
  // The save count is compared again at the end, so a clean-up that saves the traversal and leaves
  // without restoring it fails here.
  const int saves = qz::mlt::traversal_saves();
  int status = -1;
  C_meers_erases(1, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(s2.detail)) << "the unused symbol's definition is released";
  for (const ElementPointer& e : s2.contents) EXPECT_FALSE(live(e)) << "h" << e.index;
  for (const Definition* d : {&s1, &s3}) {
    EXPECT_TRUE(live(d->detail));
    for (const ElementPointer& e : d->contents) EXPECT_TRUE(live(e)) << "h" << e.index;
  }
  EXPECT_EQ(payload(t), (std::vector<std::int32_t>{s1.detail.index, 11, 12, 2, s3.detail.index, 31, 32, 1}))
      << "entry 3 moved to entry 2; two entries left";
  // References follow the renumbering: symbol 1 keeps its number, the reference to erased symbol 2
  // becomes 0, and both references to symbol 3 now say 2.
  EXPECT_EQ(C_meqry_gtsymidx(&to1), 1);
  EXPECT_EQ(C_meqry_gtsymidx(&to2), 0);
  EXPECT_EQ(C_meqry_gtsymidx(&to3), 2);
  EXPECT_EQ(C_meqry_gtsymidx(&to3b), 2);
  expect_symbols_recorded(2);
  // What the clean-up changed for its walks is put back.
  EXPECT_EQ(MODEL.word(5), view.index);
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(selection(), traversal);
  EXPECT_EQ(qz::mlt::traversal_saves(), saves);
  EXPECT_EQ(C_parts_gtmodelm(), 0);
  EXPECT_MODEL_SOUND(model);
}

// Mode 2 ignores the use count of 2 and erases the definition. Only the first word of the entry is
// cleared; the other three and the number of symbols stay, so the entry keeps its place.
TEST_F(Symbols, OtherModesEraseUsedSymbolsButKeepTheirCounts) {
  const Definition s1 = definition(1);
  const ElementPointer t = symbols({{s1.detail.index, 11, 12, 2}});
  ElementPointer active = s1.detail;  // the user works in the definition
  // Makes the definition about to be erased the active holder, so the erase has to cope with
  // removing the place where the user is working.
  ASSERT_EQ(C_mgoper_activd(1, &active), 0);
  int status = -1;
  C_meers_erases(2, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(s1.detail));
  for (const ElementPointer& e : s1.contents) EXPECT_FALSE(live(e));
  EXPECT_EQ(payload(t), (std::vector<std::int32_t>{0, 11, 12, 2}));
  EXPECT_EQ(SYDTA.word(1), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Symbols, SwitchTwoErasesWithoutRenumbering) {
  const Definition s1 = definition(1), s2 = definition(2), s3 = definition(3);
  const ElementPointer t = symbols({{s1.detail.index, 11, 12, 2}, {s2.detail.index, 21, 22, 0}, {s3.detail.index, 31, 32, 1}});
  const ElementPointer to3 = reference(0, 3);
  SYDTA.word(26) = 2;
  int status = -1;
  C_meers_erases(1, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(s2.detail));
  // The whole entry is zeroed where it stands, not just its first word as in mode 2. Entry 3 does
  // not move, so the reference to it stays valid without being rewritten.
  EXPECT_EQ(payload(t), (std::vector<std::int32_t>{s1.detail.index, 11, 12, 2, 0, 0, 0, 0, s3.detail.index, 31, 32, 1}));
  EXPECT_EQ(C_meqry_gtsymidx(&to3), 3);
  EXPECT_EQ(SYDTA.word(1), 3);
  EXPECT_EQ(SYDTA.word(3), 2) << "the first free entry";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Symbols, NothingIsDoneWhenRefused) {
  const Definition s1 = definition(1);
  const ElementPointer t = symbols({{s1.detail.index, 0, 0, 0}});
  struct Case {
    const char* name;
    void (*spoil)(std::int32_t table);
  };
  // Each function breaks one precondition. The second points SYDTA 12 words past the real table,
  // and 1501 is the first count over the limit.
  const Case cases[] = {
      {"switch 1", [](std::int32_t) { SYDTA.word(26) = 1; }},
      {"SYDTA names another element", [](std::int32_t table) { SYDTA.word(16) = table + 12; }},
      {"more than 1,500 symbols", [](std::int32_t) { SYDTA.word(1) = 1501; }},
      {"active model not open", [](std::int32_t) { MD.active() = 77; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int32_t> sydta(SYDTA.w, SYDTA.w + 32);
    c.spoil(t.index);
    // Taken after the spoiling, so the later comparison shows that the refused call itself wrote
    // nothing to SYDTA; the copy made before the spoiling serves to restore it.
    const std::vector<std::int32_t> spoilt(SYDTA.w, SYDTA.w + 32);
    const auto before = raw().snapshot();
    const int saves = qz::mlt::traversal_saves();
    int status = -1;
    C_meers_erases(1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(raw().snapshot(), before);
    EXPECT_EQ(std::vector<std::int32_t>(SYDTA.w, SYDTA.w + 32), spoilt);
    EXPECT_EQ(qz::mlt::traversal_saves(), saves);
    std::copy(sydta.begin(), sydta.end(), SYDTA.w);
    // Both SYDTA and the active model are put back on each round, since any one case may have
    // changed either; otherwise a later case could be refused for an earlier reason.
    MD.active() = model;
  }
  EXPECT_TRUE(live(s1.detail));
}

// Five unused entries, each with a definition that needs its own treatment. All five leave the
// table whether or not their definition could be erased, so the table ends empty even though the
// line and the second detail live on.
TEST_F(Symbols, DefinitionsThatCannotBeReleasedInPlace) {
  // 1: names a line of the view, no detail: nothing of the view is erased.
  const ElementPointer line = build->line(0, 0, 5, 5);
  const ElementPointer point = build->point(3, 3);
  // 2: holds an erase-marked element, which the walk leaves out: the
  // definition stays so that the element keeps a live holder.
  const Definition kept = definition(2);
  C_merpl_setersb(1, &kept.contents[1]);
  // 3: lies in the chain of the view (made while the view was active): it
  // goes through the full erase, which unlinks it.
  const ElementPointer chained = build->detail();
  // The detail is activated only so that the point made next lies inside it; the view is then made
  // active again before the other definitions are built.
  ASSERT_EQ(C_mgoper_activd(1, &chained), 0);
  const ElementPointer inside = build->point(9, 9);
  ASSERT_EQ(C_mgoper_activv(&view), 0);
  // 4: names a freed slot: it is not put on the free chain twice.
  const ElementPointer gone = build->point(7, 7);
  ASSERT_TRUE(qz::vmi1::take_out(gone));
  // 5: is listed in the detail table: the entry goes with it.
  const Definition listed = definition(5);
  const ElementPointer dtable = outside_views([&] { return build->table(3003, 23, {1, listed.detail.index}); });
  const ElementPointer t = symbols({{line.index, 0, 0, 0},
                                    {kept.detail.index, 0, 0, 0},
                                    {chained.index, 0, 0, 0},
                                    {gone.index, 0, 0, 0},
                                    {listed.detail.index, 0, 0, 0}});
  int status = -1;
  C_meers_erases(1, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(live(line));
  EXPECT_TRUE(live(point));
  EXPECT_TRUE(live(kept.detail));
  EXPECT_TRUE(live(kept.contents[1])) << "the erase-marked element stays";
  // Only the marked element is held back: its unmarked neighbour in the same definition is still
  // erased.
  EXPECT_FALSE(live(kept.contents[0]));
  EXPECT_FALSE(live(chained));
  EXPECT_FALSE(live(inside));
  EXPECT_FALSE(live(listed.detail));
  EXPECT_EQ(pw(dtable, 1), 0) << "the detail table no longer names it";
  EXPECT_EQ(length(t), 0) << "no symbol was in use";
  EXPECT_EQ(SYDTA.word(1), 0);
  EXPECT_MODEL_SOUND(model);
}

class Patterns : public FilingModel {};

// A pattern entry is a pair, the pattern's index and a word that tells whether it is in use. With
// both pairs unused nothing is left to list, so the table goes too and its slot in the model
// header must be cleared.
TEST_F(Patterns, UnusedPatternsAndTheEmptyTableGo) {
  const ElementPointer p1 = pattern(), p2 = pattern();
  const ElementPointer t = patterns({p1.index, 1, p2.index, 2});
  int status = -1;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(p1));
  EXPECT_FALSE(live(p2));
  EXPECT_FALSE(live(t));
  EXPECT_EQ(pw(header, 25), 0) << "the pattern-table slot of the model-header record";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Patterns, TableSlotIsClearedThroughTheModelHeadersOwnRecord) {
  // The model-header record moves to the end of the data array and the
  // compaction brings the view's record to data index 1, so that data word
  // 28 is the view's payload word 25.
  int index = 0;
  // Growing the header's record by two words makes it move, and the packing then closes the gap it
  // left, which lets the view's record slide down to index 1.
  ASSERT_EQ(C_mgcrt_expdata(2, &header, 2, length(header), &index), 0);
  ASSERT_EQ(C_mgrpl_pack(), 0);
  ASSERT_EQ(raw().h(view.index + 7), 1);
  // Header index 1 is the model header itself, so this confirms that its record is no longer at
  // data index 1; without that the test could not tell the two records apart.
  ASSERT_NE(raw().h(1 + 7), 1);
  // A payload starts two words into its record, so word 25 of a record at index 1 is data word 1 +
  // 2 + 25 = 28. The 777 is overwritten if the slot is cleared at that fixed place.
  set_pw(view, 25, 777);
  const ElementPointer p = pattern();
  const ElementPointer t = patterns({p.index, 4});
  ASSERT_EQ(pw(header, 25), t.index);
  int status = -1;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(t));
  EXPECT_EQ(pw(header, 25), 0);
  EXPECT_EQ(raw().d(28), 777) << "data word 28 belongs to the view";
  EXPECT_MODEL_SOUND(model);
}

// Of five pairs the first and fourth are in use; the two unused ones and the empty one are
// removed, leaving four payload words of ten.
TEST_F(Patterns, EntriesInUseStayAndTheRestIsSqueezedOut) {
  const ElementPointer p1 = pattern(), p2 = pattern(), p3 = pattern(), p4 = pattern();
  const ElementPointer t = patterns({p1.index, in_use(1), p2.index, 2, 0, 0, p3.index, in_use(3), p4.index, 4});
  const std::int32_t d = raw().h(t.index + 7);
  int status = -1;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(live(p1));
  EXPECT_FALSE(live(p2));
  EXPECT_TRUE(live(p3));
  EXPECT_FALSE(live(p4));
  EXPECT_EQ(raw().h(t.index + 7), d) << "the table keeps its place";
  EXPECT_EQ(payload(t), (std::vector<std::int32_t>{p1.index, in_use(1), p3.index, in_use(3)}));
  // The two kept pairs end at d + 5, so the six words from d + 6 to d + 11 are given back as three
  // free records of length 2 with owner 0. A gap without valid lengths would break any walk over
  // the data array.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(raw().d(d + 6 + 2 * r), 2) << "free record " << r;
    EXPECT_EQ(raw().d(d + 7 + 2 * r), 0) << "free record " << r;
  }
  EXPECT_EQ(pw(header, 25), t.index);
  EXPECT_MODEL_SOUND(model);
}

// Two kinds of failure are told apart. The marked pattern is refused, keeps its entry and the loop
// goes on to erase p2; the freed slot ends the loop, so p4 is never tried. Only p2's pair is
// squeezed out, and the status is still 0.
TEST_F(Patterns, ABadPatternStopsTheErasingAndARefusedEraseKeepsItsEntry) {
  const ElementPointer marked = pattern(), p2 = pattern(), dead = pattern(), p4 = pattern();
  C_merpl_setersb(1, &marked);
  const ElementPointer t = patterns({marked.index, 1, p2.index, 2, dead.index, 3, p4.index, 4});
  ASSERT_TRUE(qz::vmi1::take_out(dead));
  int status = -1;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(live(marked)) << "its erase is refused";
  EXPECT_FALSE(live(p2));
  EXPECT_TRUE(live(p4)) << "the erasing stopped at the bad entry";
  EXPECT_EQ(payload(t), (std::vector<std::int32_t>{marked.index, 1, dead.index, 3, p4.index, 4}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Patterns, ATableThatNamesItselfIsErasedWithoutWritingThroughItsFreedRecord) {
  const ElementPointer p = pattern();
  // The last pair is in use, which would normally keep the table. Here the table is erased as if
  // it were a pattern while its pairs are being worked through, so squeezing or rewriting it
  // afterwards would write into a freed record.
  const ElementPointer t = patterns({p.index, 1, 0, 0, p.index, in_use(2)});
  set_pw(t, 2, t.index);  // a damaged entry: the table itself, not in use
  // Copied before the call so that the whole header record can be compared, not just its table
  // slot; a stray write to a neighbouring word would show.
  const auto header_record = payload(header);
  int status = -1;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(live(t));
  EXPECT_FALSE(live(p));
  auto expect = header_record;
  expect[25] = 0;
  EXPECT_EQ(payload(header), expect) << "only the pattern-table slot changes";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Patterns, NoTableOrATableTooLongChangesNothing) {
  int status = -1;
  auto before = raw().snapshot();
  C_meers_erasep(&status);
  EXPECT_EQ(status, 1) << "no table: the pointer check's status";
  EXPECT_EQ(raw().snapshot(), before);
  const ElementPointer p = pattern();
  // 252 words make 126 pairs, more than the clean-up accepts. The first pair names a real, unused
  // pattern, so an erase that started before the length check would change the snapshot.
  std::vector<std::int32_t> words(252, 0);
  words[0] = p.index;
  patterns(words);
  before = raw().snapshot();
  C_meers_erasep(&status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(raw().snapshot(), before);
  MD.active() = 77;
  C_meers_erasep(&status);
  EXPECT_EQ(status, 1);
  MD.active() = model;
}

// Fixture for elements that a view, detail, part or the model header names through a slot in its
// own payload; the clean-up must erase the element and zero that slot.
class Protected : public FilingModel {
 protected:
  // A protected-element element (3131) stored in the active holder.
  ElementPointer protected_element() { return element(3131, 0, 4); }
};

// Builds one protected element in each kind of holder, activating the holder first so that the
// element is stored there. The slot differs by holder: payload word 28 in the view, 27 in the
// detail and the part, 33 in the model header.
TEST_F(Protected, EveryViewDetailPartAndTheModelsOwnGoAfterTheirBuffers) {
  proper_model_header();
  const ElementPointer in_view = protected_element();
  set_pw(view, 28, in_view.index);
  const ElementPointer detail = outside_views([&] { return build->detail(); });
  ASSERT_EQ(C_mgoper_activd(1, &detail), 0);
  const ElementPointer in_detail = protected_element();
  set_pw(detail, 27, in_detail.index);
  const ElementPointer part = outside_views([&] { return element(3410, 0, 31); });
  ASSERT_EQ(C_mgoper_activd(1, &part), 0);
  const ElementPointer in_part = protected_element();
  set_pw(part, 27, in_part.index);
  const ElementPointer own = outside_views([&] { return protected_element(); });
  set_pw(header, 33, own.index);
  for (const ElementPointer& e : {in_view, in_detail, in_part}) qz::pdu::hold_buffers(e, 6, 32);
  // The user is at work in the detail, with a part open.
  ASSERT_EQ(C_mgoper_activd(1, &detail), 0);
  // Leaves the detail active and a part current before the call; the checks after it require both
  // to be as they were, although the clean-up has to visit the other holders.
  qz::vmi1::set_current_part(model, part.index);
  const auto traversal = selection();
  const int saves = qz::mlt::traversal_saves();

  EXPECT_EQ(C_meers_pders(), 0);
  for (const ElementPointer& e : {in_view, in_detail, in_part, own}) EXPECT_FALSE(live(e)) << "h" << e.index;
  EXPECT_EQ(pw(view, 28), 0);
  EXPECT_EQ(pw(detail, 27), 0);
  EXPECT_EQ(pw(part, 27), 0);
  EXPECT_EQ(pw(header, 33), 0);
  std::vector<std::string> expect;
  // The expected log has two lines for each element, in the order view, detail, part. The model's
  // own element adds none, so its erase must not go through the buffer release.
  for (const ElementPointer& e : {in_view, in_detail, in_part}) {
    const std::string at = std::to_string(model) + ":" + std::to_string(e.index);
    expect.push_back("cptfree " + at + " live 0");
    expect.push_back("mfree " + at + " live 0");
    EXPECT_FALSE(qz::pdu::held(e).table);
    EXPECT_FALSE(qz::pdu::held(e).mask);
  }
  EXPECT_EQ(qz::pdu::buffer_log(), expect) << "both buffers released before each erase";
  EXPECT_EQ(MODEL.word(5), view.index);
  EXPECT_EQ(MODEL.word(6), detail.index);
  EXPECT_EQ(C_mgqry_getmcurp(model), part.index);
  EXPECT_EQ(selection(), traversal);
  EXPECT_EQ(qz::mlt::traversal_saves(), saves);
  EXPECT_EQ(C_parts_gtmodelm(), 0);
  EXPECT_MODEL_SOUND(model);
}

// Nothing is named in header word 33 here, so the last lookup fails and its 1 becomes the result.
// The view's element is erased all the same: a result of 1 does not mean that nothing changed.
TEST_F(Protected, WithoutTheModelsOwnTheResultIsTheLookupsStatus) {
  const ElementPointer in_view = protected_element();
  set_pw(view, 28, in_view.index);
  EXPECT_EQ(C_meers_pders(), 1);
  EXPECT_FALSE(live(in_view));
  EXPECT_EQ(qz::pdu::buffer_log().size(), 2u) << "released even when nothing was held";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(FilingModel, TypeDropsEraseTheirKindOnly) {
  struct Case {
    const char* name;
    int (*drop)();
    int type, subtype;       // dropped
    int near_type, near_subtype;  // kept
  };
  // Each case pairs the dropped kind with a near miss. Type 25 goes whatever its subtype, while
  // type 2003 goes only with subtype 30, so 2003/29 must survive.
  const Case cases[] = {
      {"ersbkout", C_meers_ersbkout, 25, 0, 26, 0},
      {"ersbkout any subtype", C_meers_ersbkout, 25, 7, 2003, 30},
      {"ersrfp", C_meers_ersrfp, 2003, 30, 2003, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once for the whole test, so each round tears it down and
    // builds a new model; leftovers of one case would otherwise reach the next.
    TearDown();
    SetUp();
    const ElementPointer a = element(c.type, c.subtype, 4), b = element(c.type, c.subtype, 4);
    const ElementPointer near = element(c.near_type, c.near_subtype, 4);
    EXPECT_EQ(c.drop(), 0);
    EXPECT_FALSE(live(a));
    EXPECT_FALSE(live(b));
    EXPECT_TRUE(live(near));
    EXPECT_MODEL_SOUND(model);
    // An erase-marked one is refused: it stays and the result is 1.
    const ElementPointer marked = element(c.type, c.subtype, 4), other = element(c.type, c.subtype, 4);
    C_merpl_setersb(1, &marked);
    EXPECT_EQ(c.drop(), 1);
    EXPECT_TRUE(live(marked));
    EXPECT_FALSE(live(other));
    EXPECT_MODEL_SOUND(model);
  }
}

class Rasters : public FilingModel {
 protected:
  // The work directory is set after the base set-up and points to a scratch folder of the test's
  // own, so work files never land in a shared place.
  void SetUp() override {
    FilingModel::SetUp();
    directory_ = qz::test::make_scratch_folder("qz_cleanup_raster_");
    qz::raster::set_work_directory(directory_.string());
  }
  void TearDown() override {
    qz::test::remove_scratch_folder(directory_);
    FilingModel::TearDown();
  }
  ElementPointer raster() { return element(2006, 0, 13); }
  // The list hangs on payload word 35 of the model header. Its first word is the count and the
  // raster indices follow, so {2, r1, r2} names two rasters.
  ElementPointer list(std::vector<std::int32_t> words) {
    return outside_views([&] { return build->table(3140, 35, words); });
  }
  std::filesystem::path directory_;
};

TEST_F(Rasters, AllRastersGoWithTheirList) {
  const ElementPointer r1 = raster(), r2 = raster(), other = element(2005, 0, 4);
  const ElementPointer l = list({2, r1.index, r2.index});
  EXPECT_EQ(C_meers_rstrall(), 0);
  EXPECT_FALSE(live(r1));
  EXPECT_FALSE(live(r2));
  EXPECT_FALSE(live(l));
  EXPECT_TRUE(live(other));
  EXPECT_EQ(pw(header, 35), 0);
  EXPECT_MODEL_SOUND(model);
  // No list: nothing happens.
  const auto before = raw().snapshot();
  EXPECT_EQ(C_meers_rstrall(), 0);
  EXPECT_EQ(raw().snapshot(), before);
}

// The count says 5 but the payload has room for one index. The loop must stop at the record's
// length, or the words behind it would be taken as element indices and unrelated elements erased.
TEST_F(Rasters, ACountBeyondTheListNamesNothingMore) {
  const ElementPointer r1 = raster(), after = element(1, 0, 4);
  const ElementPointer l = list({5, r1.index});
  EXPECT_EQ(C_meers_rstrall(), 0);
  EXPECT_FALSE(live(r1));
  EXPECT_FALSE(live(l));
  EXPECT_TRUE(live(after));
  EXPECT_MODEL_SOUND(model);
}

// Erasing the only listed raster also removes what served it: the model's work file, deleted
// exactly once, the list element and the header slot that named it.
TEST_F(Rasters, TheLastRasterTakesTheWorkFileAndTheList) {
  const ElementPointer r = raster();
  const ElementPointer l = list({1, r.index});
  ASSERT_TRUE(qz::raster::make_work_file(model, "raster image"));
  const std::filesystem::path file = qz::raster::work_file(model);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(C_meers_rstreras(&r), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(qz::raster::deleted(), std::vector<int>{model});
  EXPECT_FALSE(live(r));
  EXPECT_FALSE(live(l));
  EXPECT_EQ(pw(header, 35), 0);
  EXPECT_MODEL_SOUND(model);
}

// Four refusals against one snapshot: a raster that shares the list, an element of another type, a
// right index with the wrong model number, and a null pointer. The work file must stay as well,
// since r2 is still in the model.
TEST_F(Rasters, ARasterThatIsNotTheOnlyOneChangesNothing) {
  const ElementPointer r1 = raster(), r2 = raster(), text = build->text(0, 0, "x");
  list({2, r1.index, r2.index});
  ASSERT_TRUE(qz::raster::make_work_file(model, "raster image"));
  const auto before = raw().snapshot();
  EXPECT_EQ(C_meers_rstreras(&r1), 1);
  EXPECT_EQ(C_meers_rstreras(&text), 1) << "not a raster element";
  const ElementPointer elsewhere{model + 1, r1.index};
  EXPECT_EQ(C_meers_rstreras(&elsewhere), 1) << "not in the drawing";
  EXPECT_EQ(C_meers_rstreras(nullptr), 1);
  EXPECT_EQ(raw().snapshot(), before);
  EXPECT_TRUE(std::filesystem::exists(qz::raster::work_file(model)));
  EXPECT_TRUE(qz::raster::deleted().empty());
}

}  // namespace
}  // namespace qz::test
