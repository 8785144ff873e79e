// Tests of the hidden parts of the edit menu and of the datum lines: the
// item states by creation item, type, subtype and kind code; the exchange
// of the witness-line subtypes; the shared line of a stacked datum sequence
// (extension, split, the datum mark, take back and keep, calls for another
// dimension); the datum's own witness line; and the edit of a stacked datum
// dimension, whose move redraws that witness line and whose preview shows a
// copy of it. The definition record and the datum's witness line are state
// that only the library's own commands set, so this program compiles those
// sources in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/edit_menu.h"
#include "qzdlm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

TEST(EditMenuOf, CreationItems) {
  const int menus[] = {50, 3, 8, 13, 17, 22, 27, 31, 36, 41, 46, 50, 50};
  for (int w = 0; w <= 12; ++w) EXPECT_EQ(qz::dm::edit_menu_of(w), menus[w]) << w;
  EXPECT_EQ(qz::dm::edit_menu_of(-1), 50);
}

class EditParts : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kTypeStyle) = 0;
    DMDTA.word(dta::kDimensionType) = 2;
  }
};

TEST_F(EditParts, ItemStates) {
  struct Case {
    int gt, sgt, kind, type, w;
    std::array<int, 5> states;  // items 2, 7, 8, 9, 10
  };
  const Case cases[] = {
      {3015, 1, 0, 2, 3, {1, 1, 1, 1, 1}},     {3016, 1, 0, 2, 3, {1, 1, 1, 0, 0}},
      {3015, 4, 0, 2, 3, {1, 1, 1, 1, 0}},     {3015, 4, 0, 2, 4, {0, 1, 1, 1, 0}},
      {3015, 25, 0, 2, 5, {0, 1, 1, 0, 0}},    {3015, 15, 0, 2, 5, {1, 1, 1, 1, 0}},
      {3015, 26, 0, 2, 6, {0, 1, 1, 0, 0}},    {3015, 16, 0, 2, 6, {1, 1, 1, 1, 0}},
      {3015, 7, 0, 5, 7, {1, 0, 1, 0, 0}},     {3015, 7, 0, 2, 7, {1, 0, 1, 1, 0}},
      {3015, 12, 0, 2, 8, {1, 1, 1, 0, 0}},    {3015, 3, 0, 3, 8, {1, 1, 1, 1, 1}},
      {3015, 1, 0, 4, 8, {1, 1, 1, 1, 0}},     {3015, 3, 0, 1, 8, {1, 1, 1, 0, 0}},
      {3015, 1, 0, 2, 9, {0, 1, 1, 1, 0}},     {3015, 4, 0, 2, 11, {0, 1, 1, 1, 0}},
      {3015, 5, 0, 2, 11, {0, 1, 1, 1, 0}},    {3015, 15, 0, 2, 11, {1, 1, 1, 1, 0}},
      {3015, 25, 0, 2, 11, {0, 1, 1, 0, 0}},   {3015, 7, 3021, 2, 11, {1, 0, 1, 0, 0}},
      {3015, 7, 3015, 2, 11, {1, 0, 1, 1, 0}}, {3015, 8, 3021, 2, 11, {1, 1, 1, 0, 0}},
      {3015, 8, 3015, 2, 11, {1, 1, 1, 1, 0}}, {3015, 12, 0, 2, 11, {1, 1, 1, 0, 0}},
      {3015, 11, 0, 2, 11, {0, 1, 1, 1, 0}},   {3015, 27, 0, 2, 11, {0, 1, 1, 1, 0}},
      {3015, 2, 0, 2, 11, {1, 1, 1, 1, 1}},
  };
  const int items[] = {2, 7, 8, 9, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gt) + " subtype " + std::to_string(c.sgt) + " kind " + std::to_string(c.kind) +
                 " type " + std::to_string(c.type) + " item " + std::to_string(c.w));
    const ElementPointer set = dim_set(c.gt, c.sgt, {1.0, 0.0}, {});
    if (c.kind != 0) C_utdim_st5dimgt(&set, static_cast<short>(c.kind));
    DMDTA.word(dta::kDimensionType) = c.type;
    DMDTA.word(dta::kMenuItem) = c.w;
    dlm::reset();
    C_dmedit_setmenu(&set, 13, 2, 2, 7, 8, 9, 10);
    EXPECT_EQ(dlm::calls_named("DLM_menu_setid").size(), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dlm::item_enabled(13, 2, items[i]), c.states[i]) << "item " << items[i];
  }
}

TEST_F(EditParts, WitnessLineSubtypesInOrder) {
  // Dimension line from S = (0, 20) to (30, 20); witness line 1 (subtype 2)
  // and 2 (subtype 3) upright at the given x (a negative x: parallel to the
  // dimension line, no crossing).
  struct Case {
    const char* what;
    int subtype;
    double x1, x2;
    bool exchanged;
  };
  const Case cases[] = {
      {"in order", 1, 0, 30, false},
      {"reversed", 1, 30, 0, true},
      {"neither at the start", 1, 30, 40, false},
      {"first does not cross", 1, -1, 0, false},
      {"subtype 14, second at the start", 14, 30, 0, false},
      {"subtype 14, second elsewhere", 14, 0, 30, true},
      {"subtype 14, second does not cross", 14, 0, -1, true},
  };
  auto witness = [&](int kind, double x) {
    return x < 0 ? line(kind, 0, 10, 30, 10) : line(kind, x, 0, x, 21);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer l = line(1, 0, 20, 30, 20);
    const ElementPointer w1 = witness(2, c.x1), w2 = witness(3, c.x2);
    const ElementPointer set = loaded(3015, c.subtype, {30.0, 0.0}, {l, w1, w2, text(kFrame + "30" + kFrame)});
    C_sgtchk(&set);
    EXPECT_EQ(C_mgqry_getsgt(&w1), c.exchanged ? 3 : 2);
    EXPECT_EQ(C_mgqry_getsgt(&w2), c.exchanged ? 2 : 3);
    EXPECT_EQ(qz::dm::slot(qz::dm::kSlotWitness1).index, c.exchanged ? w2.index : w1.index) << "slots loaded again";
  }
  // Without a second witness line nothing changes.
  const ElementPointer l = line(1, 0, 20, 30, 20);
  const ElementPointer w1 = line(2, 30, 0, 30, 21);
  const ElementPointer set = loaded(3015, 1, {30.0, 0.0}, {l, w1, text(kFrame + "30" + kFrame)});
  C_sgtchk(&set);
  EXPECT_EQ(C_mgqry_getsgt(&w1), 2);
}

// ---- datum lines ----

class Datum : public EditParts {
 protected:
  void SetUp() override {
    EditParts::SetUp();
    DMDTA.set_real(dta::kOvershootByte, 2.0);
    qz::dm::global_u1_y = {};
  }
  void TearDown() override {
    DMQCK.word(qz::dm::qck::kSequenceMode) = 0;
    DMQCK.word(qz::dm::qck::kSequenceCount) = 0;
    qz::vmi1::fail_store(0);
    EditParts::TearDown();
  }
  // A one-witness-line dimension from the datum (0, 0) to (x, 0), its
  // dimension line on y = 20; its members loaded.
  ElementPointer datum_dim(double x, double y = 20.0) {
    std::vector<double> def = {x, y, std::fabs(x), 0, 0, x, 0, 0, 1, 0, 0};
    ElementPointer set{model, 0};
    int status = -1;
    C_fkdm2_makdim(1, 0, 9, def.data(), &set, &status);
    EXPECT_EQ(status, 0);
    C_fkdm2_dmprim(&set);
    return set;
  }
  static std::pair<double, double> span_of(const ElementPointer& line) {
    double a[2], b[2];
    C_fkdm1_dmendp(&line, a, b);
    return {a[0], b[0]};
  }
  static ElementPointer line_of(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(qz::dm::kSlotLine);
  }
  static int mark(const ElementPointer& line) { return C_mgqry_gethend1(&line); }
  // Starts a sequence with its first dimension (to x = 30), the datum mark
  // on its line.
  ElementPointer first() {
    const ElementPointer d = datum_dim(30);
    const ElementPointer l = qz::dm::slot(qz::dm::kSlotLine);
    C_mgrpl_chghend1(&l, 3);
    EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(1, const_cast<ElementPointer*>(&d)), 0);
    return d;
  }
  ElementPointer add(double x) {
    ElementPointer d = datum_dim(x);
    EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(2, &d), 0);
    return d;
  }
};

TEST_F(Datum, LineGrowsOutwardAndSplitsAPiece) {
  const ElementPointer d1 = first(), d2 = add(60);
  const ElementPointer l1 = line_of(d1), l2 = line_of(d2);
  EXPECT_EQ(span_of(l1), std::make_pair(0.0, 30.0));
  EXPECT_EQ(span_of(l2), std::make_pair(30.0, 60.0)) << "extended beyond the first";
  ElementPointer d3 = add(45);
  const ElementPointer l3 = line_of(d3);
  EXPECT_EQ(span_of(l3), std::make_pair(30.0, 45.0)) << "the part nearer the datum";
  EXPECT_EQ(span_of(l2), std::make_pair(45.0, 60.0));
  EXPECT_EQ(mark(l1), 3);
  // A take back restores the piece; a keep splits it again.
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(3, &d3), 0);
  EXPECT_EQ(span_of(l2), std::make_pair(30.0, 60.0));
  EXPECT_EQ(mark(l2), 0);
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(4, &d3), 0);
  EXPECT_EQ(span_of(l2), std::make_pair(45.0, 60.0));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Datum, SplittingThePieceWithTheMarkMovesTheMark) {
  const ElementPointer d1 = first();
  ElementPointer d2 = add(15);
  const ElementPointer l1 = line_of(d1), l2 = line_of(d2);
  EXPECT_EQ(span_of(l2), std::make_pair(0.0, 15.0));
  EXPECT_EQ(span_of(l1), std::make_pair(15.0, 30.0));
  EXPECT_EQ(mark(l2), 3);
  EXPECT_EQ(mark(l1), 0);
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(3, &d2), 0);
  EXPECT_EQ(span_of(l1), std::make_pair(0.0, 30.0)) << "the piece and its mark come back";
  EXPECT_EQ(mark(l1), 3);
}

TEST_F(Datum, PointOnTheOtherSideExtendsThatSide) {
  const ElementPointer d1 = first();
  add(60);
  const ElementPointer d3 = add(-20);
  // From the datum end of the first piece out to the new foot.
  const auto s = span_of(line_of(d3));
  EXPECT_NEAR(s.first, 0.0, 1e-9) << "from the datum";
  EXPECT_NEAR(s.second, -20.0, 1e-9);
  // The next point beyond extends from the far end of that side.
  const ElementPointer d4 = add(-35);
  const auto s4 = span_of(line_of(d4));
  EXPECT_NEAR(s4.first, -20.0, 1e-9) << "from the far end of that side";
  EXPECT_NEAR(s4.second, -35.0, 1e-9);
  EXPECT_EQ(span_of(line_of(d1)), std::make_pair(0.0, 30.0));
}

TEST_F(Datum, CallsForAnotherDimensionChangeNothing) {
  first();
  const ElementPointer d2 = add(60);
  ElementPointer d3 = add(45);
  const ElementPointer l2 = line_of(d2);
  ElementPointer other = datum_dim(100, 50);
  // Another sequence's take back and keep: the split stays.
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(3, &other), 0);
  EXPECT_EQ(span_of(l2), std::make_pair(45.0, 60.0));
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(4, &other), 0);
  // A keep without a take back changes nothing; the take back of the
  // addition still restores the piece, a second one does nothing more.
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(4, &d3), 0);
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(3, &d3), 0);
  EXPECT_EQ(span_of(l2), std::make_pair(30.0, 60.0));
  const ElementPointer l3 = line_of(d3);
  C_mgrpl_replce(&l3, 5, 0, std::array<double, 5>{0, 1, 20, 30, 60}.data());
  EXPECT_EQ(C_fkdm1_dmhzvt_datum_wit(3, &d3), 0);
  EXPECT_EQ(span_of(l2), std::make_pair(30.0, 60.0));
}

TEST_F(Datum, DatumWitnessLine) {
  const ElementPointer d = datum_dim(30);
  const std::array<ElementPointer, 8> before = [] {
    std::array<ElementPointer, 8> s{};
    for (std::size_t k = 0; k < 8; ++k) s[k] = qz::dm::slot(k);
    return s;
  }();
  EXPECT_EQ(C_fkdm1_dtmfln(), 0);
  for (std::size_t k : {0u, 2u, 3u, 4u}) EXPECT_EQ(qz::dm::slot(k).index, before[k].index) << "slot " << k;
  EXPECT_EQ(mark(qz::dm::slot(qz::dm::kSlotLine)), 3) << "the datum end is marked";
  const ElementPointer w = qz::dm::DM_prptr;
  ASSERT_TRUE(qz::dm::live(w));
  EXPECT_EQ(C_mgqry_getsgt(&w), 11);
  EXPECT_EQ(special(w, 0), -1e-10);
  C_fkdm2_dmprim(&w);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine), text = qz::dm::slot(qz::dm::kSlotText);
  EXPECT_EQ(qz::dm::DM_witptr.index, line.index);
  double a[2], b[2];
  C_fkdm1_dmendp(&line, a, b);
  EXPECT_NEAR(a[0], 0.0, 1e-9);
  EXPECT_NEAR(a[1], 0.0, 1e-9) << "from the datum point";
  EXPECT_NEAR(b[0], 0.0, 1e-9);
  // The line runs up to the end of witness line 1 continued past the
  // dimension line by the overshoot; the move that places the blank text
  // there lengthens it by the text's reach.
  EXPECT_GE(b[1], 22.0 - 1e-9) << "past the dimension line by the overshoot";
  const std::string t = stored(text);
  EXPECT_EQ(t.find_first_not_of(' '), std::string::npos) << "blank text";
  EXPECT_EQ(qz::dm::DM_pnt, (std::array<double, 2>{0.0, 0.0}));
  EXPECT_EQ(C_mgqry_getbrtb(&w), 1) << "highlighted outside a preview";
  (void)d;
}

TEST_F(Datum, DatumWitnessLineRefused) {
  datum_dim(30);
  C_mgqry_update(1);
  const std::string before = dump_model(model);
  const ElementPointer saved = qz::dm::slot(qz::dm::kSlotText);
  for (long n : {1L, 3L}) {
    SCOPED_TRACE(n);
    dlm::reset();
    qz::vmi1::fail_store(n);
    EXPECT_EQ(C_fkdm1_dtmfln(), 100);
    qz::vmi1::fail_store(0);
    EXPECT_TRUE(dlm::shown_messages().empty()) << "no message for a full model";
    EXPECT_EQ(qz::dm::slot(qz::dm::kSlotText).index, saved.index);
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- the edit of a stacked datum dimension ----

TEST_F(Datum, EditMovesAndPreviewsTheDatumWitnessLine) {
  ElementPointer d = datum_dim(30);
  ASSERT_EQ(C_fkdm1_dtmfln(), 0);
  C_fkdm2_dmprim(&d);
  DMQCK.word(qz::dm::qck::kSequenceMode) = 2;
  DMQCK.word(qz::dm::qck::kSequenceCount) = 1;
  DMDTA.word(dta::kMenuItem) = 1;
  std::vector<std::array<double, 2>> preview_ends;
  DialogueOptions o;
  o.remover = [&](const ElementPointer& e) {
    if (C_mgqry_getgt(&e) == 2) {
      double a[2], b[2];
      C_fkdm1_dmendp(&e, a, b);
      preview_ends.push_back({b[0], b[1]});
    }
    if (C_mgqry_getgt(&e) >= 3011) {
      C_meers_setutl(&e, 4);
    } else {
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
  };
  int event = -1;
  DialogueRun run = run_dialogue([&] {
    C_fkdm1_dmedit(5, &d, &event);
    return 1;
  }, {dlm::indicate(30, 40), dlm::move(30, 60), dlm::end()}, o);
  EXPECT_EQ(event, 6);
  double a[2], b[2];
  C_fkdm1_dmendp(&qz::dm::DM_witptr, a, b);
  EXPECT_NEAR(b[0], 0.0, 1e-9);
  // Up from the datum point past the dimension line at y = 40 by the
  // overshoot 2.
  EXPECT_NEAR(b[1], 42.0, 1e-9) << "follows the moved dimension";
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 2);
  ASSERT_EQ(preview_ends.size(), 1u);
  EXPECT_NEAR(preview_ends[0][1], 62.0, 1e-9) << "the preview's copy follows the cursor";
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
