// Detail erase (everything drawn in a detail, the detail, its table slot
// and its detail information), detail-name clearing, marker erase, the
// erase of temporary mark elements and of the temporary-element walks.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "erase_fixture.h"
#include "qzparts2.h"
#include "qzut4.h"
#include "support/qz_chains.h"

namespace qz::test {
namespace {

class DetailErase : public qz::test::EraseModel {
 protected:
  void SetUp() override {
    EraseModel::SetUp();
    // Which word of the model-header record names the detail table is the
    // model interface's choice: the table is recorded where the lookup
    // finds it.
    const std::int32_t record = raw().h(header.index + 7);
    for (int word = 20; word < 36 && table_.index == 0; ++word) {
      if (raw().d(record + 2 + word) != 0) continue;
      const ElementPointer t = build->table(3003, word, {0, 0, 0, 0, 0});
      ElementPointer found{};
      if (C_meqry_getmdlh(3003, &found) == 0 && found.index == t.index) {
        table_ = t;
      } else {
        raw().set_d(record + 2 + word, 0);
        int st = -1;
        C_mgers_erasee(&t, &st);
      }
    }
    ASSERT_NE(table_.index, 0);
  }
  // A detail with its detail information and the next slot of the table.
  ElementPointer add_detail(const char* name = "DETAIL") {
    const ElementPointer d = build->detail(false);
    std::array<char, 24> info{};
    std::memcpy(info.data() + 12, name, std::min<std::size_t>(8, std::strlen(name)));
    int slot = 0;
    EXPECT_EQ(C_cel_addtinf(1, d.index, info.data(), &slot), 0);
    const std::int32_t r = raw().h(table_.index + 7);
    const std::int32_t n = raw().d(r + 2) + 1;
    raw().set_d(r + 2, n);
    raw().set_d(r + 2 + n, d.index);
    return d;
  }
  std::vector<std::int32_t> table_slots() {
    const std::int32_t r = raw().h(table_.index + 7);
    std::vector<std::int32_t> out;
    for (int k = 0; k <= 4; ++k) out.push_back(raw().d(r + 2 + k));
    return out;  // count, then slots 1 to 4
  }
  void activate(const ElementPointer& d) { ASSERT_EQ(C_mgoper_activd(1, &d), 0); }
  void deactivate() {
    const ElementPointer none{model, 0};
    C_mgoper_activd(0, &none);
  }
  // A dimension set (sub-data, dimension line, text) in the active holder.
  ElementPointer dimension(std::vector<ElementPointer>* parts) {
    const ElementPointer dl = build->line(0, 0, 10, 0), tx = build->text(5, 1, "10");
    const ElementPointer s = build->dimension({10.0}, {dl, tx});
    if (parts != nullptr) *parts = {dl, tx, {model, members(s)[0]}};
    return s;
  }
  ElementPointer table_{};
};

TEST_F(DetailErase, DetailWithADimensionAndALine) {
  const ElementPointer keep = add_detail("KEEP");
  const ElementPointer d = add_detail("GOES");
  activate(d);
  std::vector<ElementPointer> parts;
  const ElementPointer dim = dimension(&parts);
  const ElementPointer line = build->line(0, 5, 10, 5);
  deactivate();
  const ElementPointer in_view = build->point(1, 1);
  // Tables and details lie in no chain of the view (the header compaction
  // keeps their view, up and down words as they are).
  ASSERT_TRUE(chain(raw(), view.index, 6).empty());
  EXPECT_MODEL_SOUND(model);

  EXPECT_EQ(C_meers_erased(&d), 0);
  for (const ElementPointer& e : parts) EXPECT_FALSE(live(e)) << e.index;
  EXPECT_FALSE(live(dim));
  EXPECT_FALSE(live(line));
  EXPECT_FALSE(live(d));
  EXPECT_TRUE(live(keep));
  EXPECT_TRUE(live(in_view));
  // The last slot goes: the count drops by one.
  EXPECT_EQ(table_slots(), (std::vector<std::int32_t>{1, keep.index, 0, 0, 0}));
  std::array<char, 24> info{};
  int slot = 0;
  EXPECT_NE(C_cel_gtdtinf(1, d.index, info.data(), &slot), 0);
  EXPECT_EQ(C_cel_gtdtinf(1, keep.index, info.data(), &slot), 0);
  EXPECT_EQ(slot, 1);
  // The view stays active with its chains untouched, the parts-model mode
  // is back, the traversal selects every class.
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(chain(raw(), view.index, 1), (std::vector<std::int32_t>{in_view.index}));
  EXPECT_EQ(qz::parts::state().modelm, 0);
  const auto sel = qz::vmi1::selection();
  EXPECT_EQ(std::vector<int>(sel.classes, sel.classes + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailErase, EarlierSlotKeepsTheCountAndAnotherActiveDetailStaysActive) {
  const ElementPointer d1 = add_detail("ONE");
  const ElementPointer d2 = add_detail("TWO");
  activate(d1);
  const ElementPointer p = build->point(0, 0);
  activate(d2);
  EXPECT_EQ(C_meers_erased(&d1), 0);
  EXPECT_FALSE(live(p));
  EXPECT_EQ(table_slots(), (std::vector<std::int32_t>{2, 0, d2.index, 0, 0}));
  EXPECT_EQ(MODEL.word(6), d2.index);
  // The emptied detail information keeps its entry: the later detail keeps
  // its entry number, in step with its table slot.
  std::array<char, 24> info{};
  int slot = 0;
  EXPECT_EQ(C_cel_gtdtinf(1, d2.index, info.data(), &slot), 0);
  EXPECT_EQ(slot, 2);
  EXPECT_MODEL_SOUND(model);
  // Erasing the active detail leaves the view active.
  EXPECT_EQ(C_meers_erased(&d2), 0);
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(table_slots()[0], 1);
  EXPECT_MODEL_SOUND(model);
}

// Named sets are emptied in the set walk, their members go with the other
// elements; the base curve is refused in the first element walk (its
// offset group is used), the derived curve takes the group with it, and the
// second walk erases the base curve: the last erase succeeded, result 0.
TEST_F(DetailErase, SetsOffsetCurvesAndTheTwoElementWalks) {
  const ElementPointer d = add_detail();
  activate(d);
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer named = named_set({a, b});
  const auto [base, derived] = offset_curves();
  ASSERT_EQ(join_offset_group(derived), 0);
  const ElementPointer user = make_set(9100, {build->point(2, 0), build->point(3, 0)});
  deactivate();
  EXPECT_EQ(C_meers_erased(&d), 0);
  for (const ElementPointer& e : {a, b, named, base, derived, user}) EXPECT_FALSE(live(e)) << e.index;
  EXPECT_FALSE(live(d));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailErase, ResultIsTheLastRefusedErase) {
  const ElementPointer d = add_detail();
  activate(d);
  const ElementPointer p = build->point(0, 0);
  // A base curve whose offset group lives on in the view: its erase is
  // refused in both walks.
  const ElementPointer stays = element(15, 0, std::vector<std::int32_t>(12, 0));
  deactivate();
  std::vector<std::int32_t> words(12, 0);
  words[10] = stays.index;
  ASSERT_EQ(join_offset_group(element(15, 2, words)), 0);
  EXPECT_EQ(C_meers_erased(&d), 3);
  EXPECT_FALSE(live(p));
  EXPECT_TRUE(live(stays));
  EXPECT_FALSE(live(d));
}

TEST_F(DetailErase, Refusals) {
  const ElementPointer d = add_detail();
  activate(d);
  const ElementPointer p = build->point(0, 0);
  deactivate();
  const auto before = raw().snapshot();
  const ElementPointer null_index{model, 0};
  EXPECT_EQ(C_meers_erased(&view), 7);  // a view, not a detail
  EXPECT_EQ(C_meers_erased(&p), 7);
  EXPECT_EQ(C_meers_erased(&null_index), 7);
  EXPECT_EQ(C_meers_erased(nullptr), 7);
  EXPECT_EQ(raw().snapshot(), before);
  // Not in the active model.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  EXPECT_EQ(C_meers_erased(&d), 7);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(raw().snapshot(), before);
  // No detail information: refused, the parts-model mode and the active
  // view put back, nothing erased.
  ASSERT_EQ(C_cel_erdtinf(1, d.index, nullptr), 0);
  EXPECT_EQ(C_meers_erased(&d), 7);
  EXPECT_TRUE(live(p));
  EXPECT_TRUE(live(d));
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(qz::parts::state().modelm, 0);
  EXPECT_MODEL_SOUND(model);
}

// Mended: with another model current the set erase did nothing and the set
// walk found the same set forever. The active model is made current first,
// and the walk starts again only after a set really went.
TEST_F(DetailErase, EndsWhenAnotherModelIsCurrent) {
  const ElementPointer d = add_detail();
  activate(d);
  std::vector<ElementPointer> parts;
  const ElementPointer dim = dimension(&parts);
  deactivate();
  int other = 0;
  ElementPointer foreign{};
  ASSERT_NO_FATAL_FAILURE(other_model_point(other, foreign));
  EXPECT_EQ(C_meers_erased(&d), 0);
  EXPECT_FALSE(live(dim));
  for (const ElementPointer& e : parts) EXPECT_FALSE(live(e));
  EXPECT_TRUE(qz::test::RawModel{other}.live(foreign.index));
  EXPECT_MODEL_SOUND(model);
  EXPECT_MODEL_SOUND(other);
}

// ---- detail name ----

TEST_F(DetailErase, ClearTheDetailName) {
  const ElementPointer d = add_detail("OLDNAME");
  int st = -1;
  C_merpl_ptdlnm(&d, "ABCDEFGH", &st);
  ASSERT_EQ(st, 0);
  C_meers_erdlnm(&d, &st);
  EXPECT_EQ(st, 0);
  std::int32_t item[3] = {-1, -1, -1};
  ASSERT_EQ(C_mgqry_retadta(&d, 3, 1, 5007, -1, item), 0);
  EXPECT_EQ(item[0], 8 << 16);
  EXPECT_EQ(item[1], 0);
  EXPECT_EQ(item[2], 0);
  std::array<char, 24> info{};
  int slot = 0;
  ASSERT_EQ(C_cel_gtdtinf(1, d.index, info.data(), &slot), 0);
  EXPECT_EQ(std::string(info.data() + 12, 8), std::string(8, '\0'));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailErase, ClearTheDetailNameFailures) {
  // No detail information: the item is cleared, the cell routine's result
  // comes back.
  const ElementPointer bare = build->detail(false);
  int st = -1;
  C_meers_erdlnm(&bare, &st);
  EXPECT_EQ(st, 1);
  std::int32_t item[3] = {-1, -1, -1};
  EXPECT_EQ(C_mgqry_retadta(&bare, 3, 1, 5007, -1, item), 0);
  // A failed write of the detail information.
  const ElementPointer d = add_detail("NAME");
  qz::cel::fail_next("C_cel_addtinf");
  C_meers_erdlnm(&d, &st);
  EXPECT_EQ(st, 1);
  // Not editable: the item writer refuses, nothing else happens.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  const auto before = raw().snapshot();
  C_meers_erdlnm(&d, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(raw().snapshot(), before);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_MODEL_SOUND(model);
}

// ---- markers and temporary elements ----

TEST_F(DetailErase, MarkersInSlotsZeroAndThree) {
  const ElementPointer m0 = build->point(0, 0), m3 = build->point(3, 3), other = build->point(5, 5);
  MRKDT.word(0) = model;
  MRKDT.word(1) = m0.index;
  MRKDT.word(6) = model;
  MRKDT.word(7) = m3.index;
  MRKDT.word(8) = model;  // slot 4 names a model but no element: empty
  GPCOM.word(33) = 2;
  C_meers_delmrk();
  EXPECT_FALSE(live(m0));
  EXPECT_FALSE(live(m3));
  EXPECT_TRUE(live(other));
  for (int w = 0; w < 14; ++w) {
    if (w != 8) {
      EXPECT_EQ(MRKDT.word(w), 0) << "word " << w;
    }
  }
  EXPECT_EQ(GPCOM.word(33), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailErase, TemporaryMarkElements) {
  std::vector<ElementPointer> marks, kept;
  for (int t : {991, 992, 993, 999, 1999, 2999, 3999}) marks.push_back(element(t, 0, {0}));
  for (int t : {998, 990, 1998, 1}) kept.push_back(element(t, 0, {0}));
  C_meers_fixsmark();
  for (const ElementPointer& e : marks) EXPECT_FALSE(live(e)) << raw().type(e.index);
  for (const ElementPointer& e : kept) EXPECT_TRUE(live(e)) << raw().type(e.index);
  EXPECT_MODEL_SOUND(model);
}

class TemporaryErase : public DetailErase, public ::testing::WithParamInterface<bool> {
 protected:
  ElementPointer temporary(double x) {
    const std::int32_t v[QZ_HEADER_VALUES] = {1, 0, 1};
    const double data[2] = {x, 0};
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelt(v, 2, data, qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    return e;
  }
  void run() {
    if (GetParam()) {
      C_mgers_tmpers();
    } else {
      C_mgers_tmpersb();
    }
  }
};

TEST_P(TemporaryErase, ErasesTheTemporaryElementsOnly) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer t1 = temporary(1), t2 = temporary(2);
  const ElementPointer b = build->line(0, 0, 1, 1);
  const ElementPointer t3 = temporary(3);
  const ElementPointer marked = build->point(4, 4);
  C_merpl_setersb(1, &marked);  // walks as class 8, but its erase is refused
  C_mgoper_sttrvs(2, 3, 0, 0, 0, 0, 0, 0, 0);
  run();
  for (const ElementPointer& e : {t1, t2, t3}) EXPECT_FALSE(live(e)) << e.index;
  for (const ElementPointer& e : {a, b, marked}) EXPECT_TRUE(live(e)) << e.index;
  const auto sel = qz::vmi1::selection();
  EXPECT_EQ(std::vector<int>(sel.classes, sel.classes + 3), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(sel.flag, 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_P(TemporaryErase, NothingOfClassEight) {
  build->point(0, 0);
  const auto before = raw().snapshot();
  run();
  EXPECT_EQ(raw().snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Walks, TemporaryErase, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Forward" : "Backward"; });

}  // namespace
}  // namespace qz::test
