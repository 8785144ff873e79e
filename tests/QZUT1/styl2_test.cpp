// Line style and width: style items and line-end marks, user widths with
// their width-table use counts (also when a write fails), the current line
// settings and the inheritance switches.
#include <vector>

#include "support/qz_model.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

class Styles : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    a = build->line(0, 0, 10, 0);
    b = build->line(0, 1, 10, 1);
  }
  int style_of(const ElementPointer& e, std::vector<int32_t>* data = nullptr) {
    int s = -1;
    int32_t d[2] = {-1, -1};
    EXPECT_EQ(C_styl2_getstyl(&e, &s, d), 0);
    if (data != nullptr) *data = {d[0], d[1]};
    return s;
  }
  // Use count of the entry holding `width` (-1 when none).
  int uses(double width) {
    std::vector<WidthTableEntry> t(239);
    int count = 0;
    if (C_styl2_getwtbl(239, &count, t.data()) != 0) return -1;
    for (int i = 0; i < count && i < 239; ++i) {
      if (t[static_cast<std::size_t>(i)].width == width) return t[static_cast<std::size_t>(i)].count;
    }
    return -1;
  }
  int entry_of(const ElementPointer& e) {
    int code = 0, entry = 0, attr = 0;
    double w = 0;
    C_mgqry_getwdth(&e, &code, &entry, &attr, &w);
    return entry;
  }
  std::vector<std::int32_t> raw_snapshot() { return build->raw().snapshot(); }
  ElementPointer a{}, b{};
};

TEST_F(Styles, Style7CarriesLineEndMarks) {
  EXPECT_EQ(C_styl2_chgstyl(&a, 7, 0, 0), 0);
  EXPECT_EQ(style_of(a), 7);
  EXPECT_EQ(C_mgqry_gethend1(&a), 5);
  EXPECT_EQ(C_mgqry_gethend2(&a), 5);
  const auto before = raw_snapshot();
  EXPECT_EQ(C_styl2_chgstyl(&a, 7, 0, 0), 0);
  EXPECT_EQ(raw_snapshot(), before) << "7 to 7 writes nothing";
  EXPECT_EQ(C_styl2_chgstyl(&a, 3, 0, 0), 0);
  EXPECT_EQ(style_of(a), 3);
  EXPECT_EQ(C_mgqry_gethend1(&a), 0);
  EXPECT_EQ(C_mgqry_gethend2(&a), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Styles, UserStylesKeepTheirData) {
  ASSERT_EQ(C_styl2_chgstyl(&a, 205, 11, 22), 0);
  std::vector<int32_t> d;
  EXPECT_EQ(style_of(a, &d), 205);
  EXPECT_EQ(d, (std::vector<int32_t>{11, 22}));
  // The same style with new data rewrites the item and no header field.
  const int header_word = build->raw().h(a.index + 2);
  ASSERT_EQ(C_styl2_chgstyl(&a, 205, 33, 44), 0);
  EXPECT_EQ(style_of(a, &d), 205);
  EXPECT_EQ(d, (std::vector<int32_t>{33, 44}));
  EXPECT_EQ(build->raw().h(a.index + 2), header_word);
  // Back to a plain style: the item goes.
  ASSERT_EQ(C_styl2_chgstyl(&a, 2, 0, 0), 0);
  EXPECT_EQ(C_mgqry_getdlen(&a), 0);
  // A user style without its item reads 100 lower.
  C_mgrpl_chghls(&b, 230);
  EXPECT_EQ(style_of(b, &d), 130);
  EXPECT_EQ(d, (std::vector<int32_t>{0, 0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Styles, UserWidthsCountTheirUses) {
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.5, 3), 0);
  ASSERT_EQ(C_styl2_chgwdth(&b, 100, 0.5, 3), 0);
  EXPECT_EQ(C_mgqry_gethlw(&a), 100);
  EXPECT_EQ(uses(0.5), 2);
  EXPECT_EQ(entry_of(a), entry_of(b));
  // Within the tolerance with the same attribute: nothing to do.
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.5005, 3), 0);
  EXPECT_EQ(uses(0.5), 2);
  // 0.001 away: another entry.
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.501, 3), 0);
  EXPECT_EQ(uses(0.5), 1);
  EXPECT_EQ(uses(0.501), 1);
  EXPECT_NE(entry_of(a), entry_of(b));
  // Only the attribute changes.
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.501, 9), 0);
  int code = 0, entry = 0, attr = 0;
  double w = 0;
  C_mgqry_getwdth(&a, &code, &entry, &attr, &w);
  EXPECT_EQ(attr, 9);
  EXPECT_EQ(uses(0.501), 1);
  // Back to a plain width: the item and the use go.
  ASSERT_EQ(C_styl2_chgwdth(&a, 4, 0.0, 0), 0);
  EXPECT_EQ(C_mgqry_gethlw(&a), 4);
  EXPECT_EQ(uses(0.501), 0);
  EXPECT_EQ(C_mgqry_getdlen(&a), 0);
  // Freeing widths.
  EXPECT_EQ(C_styl2_delwdth(0.5), 3) << "still used by b";
  EXPECT_EQ(C_styl2_delwdth(0.501), 0);
  EXPECT_EQ(uses(0.501), -1);
  EXPECT_EQ(C_styl2_delwdth(0.501), 2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Styles, AFailedItemWriteLeavesNoWidthInUseFreeable) {
  ASSERT_EQ(C_styl2_chgwdth(&b, 100, 0.5, 1), 0);
  // a: width 0.5 through an item 5002 of two data words, as an older writer
  // may have left it; rewriting it with one word must move its record.
  int entry = 0, count = 0;
  ASSERT_EQ(C_merpl_addwdth(0.5, &entry, &count), 0);
  const int32_t item[2] = {entry | (1 << 16), 0};
  ASSERT_EQ(C_mgrpl_repadta(&a, 1, 5002, 2, item), 0);
  C_mgrpl_chghlw(&a, 100);
  ASSERT_EQ(C_merpl_addwcnt(entry, 1), 0);
  ASSERT_EQ(uses(0.5), 2);
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.7, 1), 0) << "room for the new entry first";
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.5, 1), 0);
  // Now the same with the data array full: the move fails.
  ASSERT_EQ(C_mgrpl_repadta(&a, 1, 5002, 2, item), 0);
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1);
  const int r = C_styl2_chgwdth(&a, 100, 0.7, 1);
  EXPECT_NE(r, 0);
  const int now = entry_of(a);
  int code = 0, e2 = 0, attr = 0;
  double w = 0;
  C_mgqry_getwdth(&a, &code, &e2, &attr, &w);
  // Whatever the item names now is counted for it; the other entry is not.
  EXPECT_EQ(r, 100) << "the record could not move";
  EXPECT_EQ(w, 0.7) << "the item was written in place all the same";
  EXPECT_EQ(uses(w), w == 0.5 ? 2 : 1) << "entry " << now;
  EXPECT_EQ(C_styl2_delwdth(w), 3) << "the width a uses cannot be freed";
  EXPECT_EQ(uses(0.5), w == 0.5 ? 2 : 1);
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Styles, AFailedFirstItemChangesNoCount) {
  ASSERT_EQ(C_styl2_chgwdth(&b, 100, 0.5, 1), 0);
  qz::vmi1::fail_store(1);  // the new item's record cannot be made
  EXPECT_EQ(C_styl2_chgwdth(&a, 100, 0.5, 1), 100);
  EXPECT_EQ(uses(0.5), 1);
  EXPECT_NE(C_mgqry_gethlw(&a), 100) << "the header keeps its width code";
  qz::vmi1::fail_store(0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Styles, AFullTableChangesNothing) {
  for (int i = 0; i < 239; ++i) {
    int entry = 0, count = 0;
    ASSERT_EQ(C_merpl_addwdth(1.0 + i * 0.01, &entry, &count), 0) << i;
  }
  const auto before = raw_snapshot();
  EXPECT_NE(C_styl2_chgwdth(&a, 100, 9.999, 0), 0);
  EXPECT_EQ(raw_snapshot(), before);
  // getwtbl copies what fits and reports the whole count.
  std::vector<WidthTableEntry> t(10);
  int count = 0;
  EXPECT_EQ(C_styl2_getwtbl(10, &count, t.data()), 2);
  EXPECT_GE(count, 239);
  EXPECT_DOUBLE_EQ(t[9].width, 1.09);
}

TEST_F(Styles, NotEditableGives9) {
  qz::vmi1::set_current_part(model, view.index);  // a part is open: a is not in it
  EXPECT_EQ(C_styl2_chgwdth(&a, 100, 0.5, 0), 9);
  qz::vmi1::set_current_part(model, 0);
}

TEST_F(Styles, CurrentLineSettings) {
  int entry = 0, count = 0;
  ASSERT_EQ(C_merpl_addwdth(0.35, &entry, &count), 0);
  EXPECT_EQ(C_styl2_lwmod(100, 4, 0.0), 9);
  EXPECT_EQ(C_styl2_lwmod(100, 4, 0.9), 2);
  EXPECT_EQ(LWLS2.word(1), 0) << "left as it was";
  EXPECT_EQ(C_styl2_lwmod(100, 4, 0.3504), 0);
  EXPECT_EQ(LWLS2.word(1), 100);
  EXPECT_EQ(LWLS2.word(2), 4);
  EXPECT_EQ(LWLS2.word(3), entry);
  EXPECT_DOUBLE_EQ(LWLS2.real(16), 0.3504);
  EXPECT_EQ(C_styl2_lwmod(5, 4, 0.35), 0);
  EXPECT_EQ((std::vector<int>{LWLS2.word(1), LWLS2.word(2), LWLS2.word(3)}), (std::vector<int>{5, 0, 0}));
  EXPECT_EQ(LWLS2.real(16), 0.0);

  for (auto [style, stored] : {std::pair{250, 150}, {199, 199}, {200, 100}}) {
    C_styl2_ls2mod(style);
    EXPECT_EQ(LWLS2.word(0), stored) << style;
  }
  for (auto [kind, mode] : {std::pair{11, 3}, {10, 0}, {21, 3}, {5, 3}, {20, 0}}) {
    C_styl2_lwdisp(kind);
    EXPECT_EQ(LWLS2.word(6), mode) << kind;
  }
}

TEST_F(Styles, InheritanceSwitchesAndDefaultStyle) {
  EXPECT_EQ(C_styl2_stinhert(2, 1), 0);
  EXPECT_EQ(C_styl2_gtinhert(2), 1);
  EXPECT_EQ(MODAL.word(5), 1);
  EXPECT_EQ(C_styl2_stinhert(2, 2), 300);
  EXPECT_EQ(C_styl2_gtinhert(2), 1);
  EXPECT_EQ(C_styl2_stinhert(5, 1), 300);
  EXPECT_EQ(C_styl2_stinhert(-1, 0), 300);
  EXPECT_EQ(C_styl2_gtinhert(5), 0);
  MODAL.word(1) = 9;
  EXPECT_EQ(C_styl2_chkstyl1(), 0) << "outside 0..7";
  MODAL.word(1) = 3;
  EXPECT_EQ(C_styl2_chkstyl1(), 0) << "read once for the run";
}

}  // namespace
