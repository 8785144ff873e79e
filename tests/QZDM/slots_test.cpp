// Tests of the member slots of the dimension in hand: slot loading by member
// kind and set subtype, the blank text of a set that lost its text, the
// member walk, the completeness check and the scripted picks that identify
// a dimension.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using DimSlots = DimModel;

// Slots depend on the member's kind and on what is already taken. Kinds 1 to 6 in order land in
// slots 0, 2, 3, 5, 6 and 1, while a kind 13 arriving with slot 3 full goes to slot 2.
TEST_F(DimSlots, MembersGoToTheirSlotsByKindAndSetSubtype) {
  struct Case {
    int subtype;
    std::vector<int> kinds;          // line members by kind, in member order
    std::vector<std::size_t> slots;  // the slot each ends in
    int additional;                  // index into kinds of slot 7's member, -1 none
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4, 5, 6}, {0, 2, 3, 5, 6, 1}, -1},
      {1, {1, 3, 13}, {0, 3, 2}, -1},       // the second witness kind takes slot 2 when 3 is full
      {1, {1, 2, 12}, {0, 2, 3}, 2},        // 12 also in slot 7
      {27, {1, 2, 12, 2}, {0, 2, 7, 3}, 2}, // in subtypes 27 to 30 only in slot 7
  };
  for (const Case& c : cases) {
    std::vector<ElementPointer> list;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      // Every line gets its own height i, so the members differ in geometry as well as in index.
      list.push_back(line_member(c.kinds[i], 0.0, static_cast<double>(i), 10.0, static_cast<double>(i)));
    }
    const ElementPointer text = build->text(5.0, 1.0, "\xff" "10\xff");
    list.push_back(text);
    const ElementPointer set = dim_set(3015, c.subtype, {10.0, 0.0, 0.0, -10.0}, list);
    C_fkdm2_dmprim(&set);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      // A member expected in slot 7 only is compared once, by the check of that slot after the
      // loop.
      if (static_cast<int>(i) == c.additional && c.slots[i] == 7) continue;
      EXPECT_EQ(qz::dm::slot(c.slots[i]).index, list[i].index) << "subtype " << c.subtype << " kind " << c.kinds[i];
    }
    if (c.additional >= 0) {
      EXPECT_EQ(qz::dm::slot(7).index, list[static_cast<std::size_t>(c.additional)].index);
    }
    EXPECT_EQ(qz::dm::slot(4).index, text.index);
    // Empty slots carry the model number too, so it is the index and not the model that tells
    // whether a slot is filled.
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(qz::dm::slot(k).model, model);
    EXPECT_EQ(DMTXT.word(0), 4) << "the text was split";
  }
}

// Both curves are of the same kind, so only their order decides: the first finds slot 0 free and
// the second moves on to slot 1. Slot 2 stays empty, because neither is taken for a witness line.
TEST_F(DimSlots, AnOffsetCurveIsTheDimensionLineAndThenTheSecondPart) {
  const ElementPointer c1 = member(15, 2, std::vector<double>(6, 0.0));
  const ElementPointer c2 = member(15, 2, std::vector<double>(6, 0.0));
  const ElementPointer set = dim_set(3015, 1, {1.0}, {c1, c2, build->text(0, 0, "x")});
  C_fkdm2_dmprim(&set);
  EXPECT_EQ(qz::dm::slot(0).index, c1.index);
  EXPECT_EQ(qz::dm::slot(1).index, c2.index);
  EXPECT_EQ(qz::dm::slot(2).index, 0);
}

TEST_F(DimSlots, ASetWithoutTextGetsABlankTextAtItsCentreAndCountsAsOutOfScale) {
  for (int subtype : {1, 9}) {
    // The line from (0, 0) to (10, 0) spans the parameters 0 to 10, its
    // range in special doubles 2 and 3; the centre is (5, 0).
    const ElementPointer line = line_member(1, 0.0, 0.0, 10.0, 0.0);
    const ElementPointer set = dim_set(3015, subtype, {12.0, 0.5, 0.0, 10.0}, {line});
    // A leftover angle is planted here, so the 0 expected below proves that loading the blank text
    // set it.
    DMSPC.word(qz::dm::spc::kTextAngleWord) = 77;
    C_fkdm2_dmprim(&set);
    const ElementPointer text = qz::dm::slot(4);
    ASSERT_NE(text.index, 0);
    EXPECT_EQ(C_mgqry_getgt(&text), 1000);
    EXPECT_EQ(C_mgqry_getsgt(&text), 3);
    const auto list = members(set);
    EXPECT_EQ(list.back().index, text.index) << "the text joined the set";
    int kind[2], length = 0, status = 1;
    double at[2] = {-1, -1};
    char s[520] = {};
    TextParameters p{};
    EXPECT_EQ(C_cptxt_brktxt(0, &text, kind, at, &p, &length, s, &status), 0);
    EXPECT_EQ(at[0], 5.0);
    EXPECT_EQ(at[1], 0.0);
    EXPECT_EQ(DMSPC.word(qz::dm::spc::kTextAngleWord), 0);
    EXPECT_EQ(DMSPC.word(qz::dm::spc::kTextJustWord), subtype == 9 ? 0 : 2);
    EXPECT_EQ(DMSPC.word(qz::dm::spc::kTextNextWord), subtype == 9 ? 2 : 0);
    // The measured value 12 only changes its sign, which is how a dimension is marked as out of
    // scale; the amount is kept.
    EXPECT_EQ(special(set, 0), -12.0);
    EXPECT_EQ(special(set, 1), 0.5) << "the other special values stay";
    EXPECT_EQ(special(set, 3), 10.0);

    // The set has a text from now on, so loading it again must neither add another nor turn the
    // sign back. The snapshot compares the stored model as a whole.
    const auto before = build->raw().snapshot();
    C_fkdm2_dmprim(&set);
    EXPECT_EQ(build->raw().snapshot(), before) << "a second load changes nothing";
    EXPECT_EQ(qz::dm::slot(4).index, text.index);
    EXPECT_MODEL_SOUND(model);
  }
  // A value already negative stays.
  const ElementPointer set = dim_set(3015, 1, {-3.0}, {line_member(1, 0, 0, 1, 0)});
  C_fkdm2_dmprim(&set);
  EXPECT_EQ(special(set, 0), -3.0);
}

// The members are listed with the leader and the text before the dimension line, so the walk has
// to go by kind and not by position.
TEST_F(DimSlots, TheMemberWalkNamesLineTextAndLeaderInTheCurrentModel) {
  const ElementPointer line = line_member(1, 0, 0, 10, 0);
  const ElementPointer leader = line_member(4, 0, 1, 5, 5);
  const ElementPointer text = build->text(1, 1, "7");
  const ElementPointer set = dim_set(3015, 1, {7.0}, {line_member(2, 0, 0, 0, 5), leader, text, line});
  ElementPointer l{}, t{}, d{};
  C_fkdm2_dmprix(&set, &l, &t, &d);
  EXPECT_EQ(l.index, line.index);
  EXPECT_EQ(t.index, text.index);
  EXPECT_EQ(d.index, leader.index);
  EXPECT_EQ(l.model, MD.current());
  // The same three variables are passed again with the earlier results still in them. The walk
  // must clear the index of what it does not find, while the model number is filled in regardless.
  const ElementPointer bare = dim_set(3015, 1, {7.0}, {line_member(2, 0, 0, 0, 5)});
  C_fkdm2_dmprix(&bare, &l, &t, &d);
  EXPECT_EQ(l.index, 0);
  EXPECT_EQ(t.index, 0);
  EXPECT_EQ(d.index, 0);
  EXPECT_EQ(t.model, MD.current());
}

TEST_F(DimSlots, CompletenessCheck) {
  // These build new elements on every call, so no two sets in the table share a member.
  auto line = [&] { return line_member(1, 0, 0, 10, 0); };
  auto wit = [&](int kind) { return line_member(kind, 0, 0, 0, 5); };
  auto text = [&] { return build->text(5, 1, "1"); };
  struct Case {
    const char* what;
    ElementPointer set;
    int type3;  // DMCM2 word 2
    int want;
  };
  const Case cases[] = {
      {"no special data", build->set(3015, 1, {line(), text()}), 0, 1},
      {"no dimension line", dim_set(3015, 1, {1.0}, {wit(2), wit(3), text()}), 0, 2},
      {"subtype 1 without witness line 2", dim_set(3015, 1, {1.0}, {line(), wit(2), text()}), 0, 5},
      {"subtype 7 without witness line 1", dim_set(3015, 7, {1.0}, {line(), wit(3), text()}), 0, 4},
      {"type 3016 needs no witness lines", dim_set(3016, 1, {1.0}, {line(), text()}), 0, 0},
      {"subtype 9 without its witness line", dim_set(3015, 9, {1.0}, {line(), text()}), 0, 6},
      {"dimension type 3 stops early", dim_set(3015, 9, {1.0}, {line(), text()}), 1, 0},
      {"complete", dim_set(3015, 1, {1.0}, {line(), wit(2), wit(3), text()}), 0, 0},
  };
  // The slots must be loaded for each set before it is checked, because the check reads them. One
  // set layout appears twice: subtype 9 without a witness line gives 6, but 0 when the flag for
  // type 3 is on.
  for (const Case& c : cases) {
    DMCM2.word(qz::dm::cm2::kType3Flag) = c.type3;
    C_fkdm2_dmprim(&c.set);
    EXPECT_EQ(C_fkdm2_dmchck(&c.set), c.want) << c.what;
  }
  DMCM2.word(qz::dm::cm2::kType3Flag) = 0;
  const ElementPointer set = dim_set(3015, 1, {1.0}, {line(), wit(2), wit(3), text()});
  C_fkdm2_dmprim(&set);
  // The text is taken out after loading, since loading a set that has none would give it a blank
  // text and the answer 3 would never come up.
  qz::dm::set_slot(4, {model, 0});
  EXPECT_EQ(C_fkdm2_dmchck(&set), 3) << "no live text";
}

// Reads one scripted pick through the pick service.
struct Pick {
  ElementPointer element{}, second{};
  int typepair[2] = {0, 0};
  // Starts at -1 so that the class 0, which means nothing lies under the pick, is seen to have
  // been written.
  int pick_class = -1;
  double point[2] = {0, 0};
};
Pick pick_through_seldet(dlm::Step step) {
  Pick p;
  run_dialogue([&] {
    int event = 0;
    // The scripted step has to be received as an event first; only then can the pick service ask
    // what was picked.
    DLM_attn_attn(1, &event);
    C_fkdm2_seldet(&p.element, p.typepair, &p.second, &p.pick_class, p.point);
    return 1;
  }, {std::move(step)});
  return p;
}

// A dimension is identified by a point of its own and not by the cursor. The cursor is at (0.5,
// 0.5) for the dimensions in the table, away from every expected point. Only a plain line gives
// the cursor position back, here (0.7, 0.8).
TEST_F(DimSlots, PicksIdentifyPointsAndDimensions) {
  const ElementPointer pt = build->point(3.0, 4.0);
  const ElementPointer plain = build->line(0, 0, 9, 9);
  // Subtype 9 of 3015: the second end of its dimension line.
  const ElementPointer end9 = dim_set(3015, 9, {1.0}, {line_member(1, 1, 1, 6, 1), build->text(2, 2, "1")});
  // 3016 subtype 1: its text position.
  const ElementPointer text16 = dim_set(3016, 1, {1.0}, {line_member(1, 1, 1, 6, 1), build->text(2.5, 3.5, "1")});
  // 3015 subtype 1 with a leader: the second end again; subtype 12 with one: the text.
  const ElementPointer led1 = dim_set(3015, 1, {1.0}, {line_member(1, 0, 0, 8, 0), line_member(4, 8, 0, 9, 1),
                                                        build->text(9, 1, "1")});
  const ElementPointer led12 = dim_set(3015, 12, {1.0}, {line_member(1, 0, 0, 8, 0), line_member(4, 8, 0, 9, 1),
                                                          build->text(9.5, 1.5, "1")});
  // An angle dimension: its arc's radius goes to DMSPC byte 280.
  const ElementPointer angle = dim_set(3015, 7, {45.0}, {member(3, 1, {0, 0, 7.5, 0, 0.7853981633974483}),
                                                          build->text(6, 3, "45")});
  struct Case {
    const char* what;
    dlm::Step step;
    double x, y;
  };
  const Case cases[] = {
      {"a point under the pick", dlm::pick(plain, 0.1, 0.2, pt), 3.0, 4.0},
      {"subtype 9", dlm::pick(end9, 0.5, 0.5), 6.0, 1.0},
      {"type 3016", dlm::pick(text16, 0.5, 0.5), 2.5, 3.5},
      {"a leader", dlm::pick(led1, 0.5, 0.5), 8.0, 0.0},
      {"a leader of subtype 12", dlm::pick(led12, 0.5, 0.5), 9.5, 1.5},
      {"a line", dlm::pick(plain, 0.7, 0.8, plain), 0.7, 0.8},
  };
  for (const Case& c : cases) {
    const Pick p = pick_through_seldet(c.step);
    EXPECT_NEAR(p.point[0], c.x, 1e-12) << c.what;
    EXPECT_NEAR(p.point[1], c.y, 1e-12) << c.what;
  }
  // Cleared first, so that the 7.5 found afterwards must come from the arc of the dimension picked
  // here.
  DMSPC.set_real(qz::dm::spc::kArcRadiusByte, 0.0);
  const Pick p = pick_through_seldet(dlm::pick(angle, 1.0, 1.0));
  EXPECT_EQ(DMSPC.real(qz::dm::spc::kArcRadiusByte), 7.5);
  EXPECT_EQ(p.element.index, angle.index);
  EXPECT_EQ(p.typepair[0], 3015);
  EXPECT_EQ(p.typepair[1], 7);
  EXPECT_EQ(p.point[0], 6.0) << "an angle dimension is identified by its text";
  EXPECT_EQ(p.point[1], 3.0);
  EXPECT_EQ(p.pick_class, 0) << "nothing under the pick";
}

}  // namespace
}  // namespace qz::test
