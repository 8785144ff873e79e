// Part nesting: dissolving part instances into the view or detail that
// holds them, moving the parts of moved instances, the refusals, and the
// clearing of shared references.
#include <vector>

#include "common/model_word.h"
#include "support/qz_model.h"
#include "support/qz_nesting.h"
#include "qzparts1.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

class Nesting : public qz::test::BuiltModel {
 protected:
  // A part instance of `subtype` whose owning part element (type 2003) lies
  // in `where`; the instance itself lies in no chain.
  ElementPointer instance(int subtype, const ElementPointer& where) {
    activate(where);
    const auto [inst, part] = qz::test::store_part_instance(raw(), subtype);
    EXPECT_NE(inst.index, 0);
    EXPECT_EQ(C_meqry_getpaptr(&inst), part.index);
    activate(view);
    return inst;
  }
  void activate(const ElementPointer& h) {
    if (C_mgqry_getgt(&h) == 3005) {
      ASSERT_EQ(C_mgoper_activv(&h), 0);
    } else {
      ASSERT_EQ(C_mgoper_activd(1, &h), 0);
    }
  }
  // A line stored in holder h.
  ElementPointer line_in(const ElementPointer& h, double y) {
    activate(h);
    const ElementPointer l = build->line(0, y, 10, y);
    activate(view);
    return l;
  }
  ElementPointer stored_in(const ElementPointer& h, int type) {
    activate(h);
    const std::int32_t v[QZ_HEADER_VALUES] = {type, 0, 1};
    const double data[4] = {1, 2, 1, 0};
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelm(v, 4, data, qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    activate(view);
    return e;
  }
  // A 3099 element with its eight chains empty, held by nothing.
  ElementPointer element_3099() {
    const std::int32_t v[QZ_HEADER_VALUES] = {3099, 0, 1};
    std::vector<std::int32_t> payload(30, 0);
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelm_l(v, 30, payload.data(), qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    const std::int32_t d = raw().h(e.index + 7);
    for (int k = 0; k < 24; ++k) raw().set_d(d + 2 + k, e.index);
    return e;
  }
  qz::test::RawModel& raw() { return build->raw(); }
  std::vector<std::int32_t> triple(const ElementPointer& h, int chain) {
    const std::int32_t d = raw().h(h.index + 7);
    const int k = 3 * (chain - 1);
    return {raw().d(d + 2 + k), raw().d(d + 3 + k), raw().d(d + 4 + k)};
  }
  bool live(const ElementPointer& e) { return raw().live(e.index); }
  void expect_list_protocol() {
    EXPECT_EQ(qz::parts1::stale_collects(), 0);
    EXPECT_FALSE(qz::parts1::holding());
  }
};

TEST_F(Nesting, DissolvingIntoEmptyChainsHandsOverTheInstancesChains) {
  const ElementPointer inst = instance(10, view);
  const ElementPointer part{model, C_meqry_getpaptr(&inst)};
  const ElementPointer a = line_in(inst, 1), b = line_in(inst, 2);
  const ElementPointer marker = stored_in(inst, 2000);
  ASSERT_EQ(C_mgqry_getvwptr(&a), inst.index);

  EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
  EXPECT_EQ(triple(view, 2), (std::vector<std::int32_t>{a.index, b.index, b.index}));
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(triple(inst, c), (std::vector<std::int32_t>(3, inst.index))) << "chain " << c;
  }
  EXPECT_EQ(C_mgqry_getvwptr(&a), view.index);
  EXPECT_EQ(C_mgqry_getvwptr(&b), view.index);
  EXPECT_FALSE(live(marker)) << "type-2000 elements are erased";
  EXPECT_FALSE(live(part)) << "the owning part is erased";
  EXPECT_EQ(C_parts_gtmodelm(), 0) << "parts-model mode put back";
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

TEST_F(Nesting, DissolvingAppendsToTheHoldersChains) {
  const ElementPointer first = build->line(0, 0, 5, 5);
  const ElementPointer inst = instance(20, view);
  const ElementPointer a = line_in(inst, 1);
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
  EXPECT_EQ(triple(view, 2), (std::vector<std::int32_t>{first.index, a.index, a.index}));
  EXPECT_EQ(raw().h(first.index + 11), a.index);
  EXPECT_EQ(raw().h(a.index + 10), first.index);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Nesting, NestClearWithoutInstancesChangesNothing) {
  build->line(0, 0, 5, 5);
  const auto before = raw().snapshot();
  EXPECT_EQ(C_parts_nestclr(&view), 0);
  EXPECT_EQ(raw().snapshot(), before);
  expect_list_protocol();
}

TEST_F(Nesting, NestClearDissolvesNestedInstancesInnermostFirst) {
  const ElementPointer outer = instance(10, view);
  const ElementPointer inner = instance(10, outer);
  const ElementPointer a = line_in(outer, 1), b = line_in(inner, 2);
  const ElementPointer outer_part{model, C_meqry_getpaptr(&outer)};
  const ElementPointer inner_part{model, C_meqry_getpaptr(&inner)};
  EXPECT_EQ(C_parts_nestclr(&view), 0);
  EXPECT_EQ(C_mgqry_getvwptr(&a), view.index);
  EXPECT_EQ(C_mgqry_getvwptr(&b), view.index);
  EXPECT_FALSE(live(outer_part));
  EXPECT_FALSE(live(inner_part));
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

TEST_F(Nesting, Subtype21StopsTheWalkAndLeavesTheRestAlone) {
  const ElementPointer first = instance(10, view);
  const ElementPointer a = line_in(first, 1);
  const ElementPointer refusing = instance(21, view);
  EXPECT_EQ(C_parts_nestclr(&view), 3);
  EXPECT_EQ(C_mgqry_getvwptr(&a), first.index) << "the instance before it in header order is untouched";
  EXPECT_EQ(C_parts_nestchg(&view, &refusing), 3);
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

TEST_F(Nesting, Refusals) {
  const ElementPointer inst = instance(10, view);
  line_in(inst, 1);
  const ElementPointer a_line = build->line(0, 0, 1, 1);
  const ElementPointer foreign{model + 1, inst.index};
  EXPECT_EQ(C_parts_nestchg(&a_line, &inst), 1) << "holder no view or detail";
  EXPECT_EQ(C_parts_nestchg(&view, &a_line), 1) << "no part instance";
  EXPECT_EQ(C_parts_nestchg(&view, &foreign), 1) << "another model";
  EXPECT_EQ(C_parts_nestclr(&a_line), 1);
  EXPECT_EQ(C_parts_nestclr(&inst), 1) << "an instance is no holder to clear";
  qz::pdu::protect(inst);
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 1) << "protected";
  qz::pdu::protect(inst, false);
  qz::vmi1::set_current_part(model, inst.index);
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 2) << "a part is open";
  EXPECT_EQ(C_parts_nestclr(&view), 2);
  qz::vmi1::set_current_part(model, 0);
  qz::parts1::fail_collect(1);
  EXPECT_EQ(C_parts_nestclr(&view), 1) << "nesting not collectable";
  // A set pointer on a nested instance refuses the clear.
  ElementPointer set{};
  int st = -1;
  const ElementPointer members[2] = {inst, {model, 0}};
  C_mecrt_makset(3012, 0, 1, members, &set, &st);
  ASSERT_EQ(st, 0);
  const auto with_set = raw().snapshot();
  EXPECT_EQ(C_parts_nestclr(&view), 1) << "elements in sets";
  EXPECT_EQ(raw().snapshot(), with_set);
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

// A damaged model whose parts nest in a loop (each instance's part held by
// the other instance): the show check's steps outwards end after as many
// steps as the model has slots, and the dissolve is refused with the model
// untouched.
TEST_F(Nesting, PartsNestingInALoopAreRefused) {
  const ElementPointer a = instance(10, view);
  const ElementPointer b = instance(10, a);
  const ElementPointer a_part{model, C_meqry_getpaptr(&a)};
  raw().set_h(a_part.index + 5, b.index);  // a's part now lies in b
  ASSERT_EQ(C_mgqry_getvwptr(&a_part), b.index);
  const auto before = raw().snapshot();
  EXPECT_EQ(C_parts_nestchg(&view, &a), 1);
  EXPECT_EQ(C_parts_nestchg(&view, &b), 1);
  EXPECT_EQ(raw().snapshot(), before);
  expect_list_protocol();
}

TEST_F(Nesting, ARefusalAfterTheShowCheckLeavesTheHiddenContentsHidden) {
  const ElementPointer inst = instance(10, view);
  const ElementPointer a = line_in(inst, 1);
  const ElementPointer part{model, C_meqry_getpaptr(&inst)};
  C_mgrpl_setshob(0, &part);
  ASSERT_EQ(C_mgqry_getshob(&a), 1);
  // The shared-reference check and the show check collect first; the
  // clear's own collection (the third) fails.
  qz::parts1::fail_collect(3);
  EXPECT_EQ(C_parts_nestclr(&view), 1);
  EXPECT_EQ(C_mgqry_getshob(&a), 0) << "the show check has already hidden the contents";
  EXPECT_EQ(C_mgqry_getvwptr(&a), inst.index) << "the chains are not changed";
  EXPECT_TRUE(live(part));
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

TEST_F(Nesting, AHiddenPartFurtherOutHidesTheContentsOfItsInstance) {
  const ElementPointer outer = instance(10, view);
  const ElementPointer inner = instance(10, outer);
  const ElementPointer a = line_in(outer, 1), b = line_in(inner, 2);
  const ElementPointer outer_part{model, C_meqry_getpaptr(&outer)};
  C_mgrpl_setshob(0, &outer_part);
  EXPECT_EQ(C_parts_nestchg(&view, &inner), 0);
  // The step outwards reaches the outer instance, whose part is hidden: the
  // contents of that instance are hidden; the dissolved ones keep their bit.
  EXPECT_EQ(C_mgqry_getshob(&a), 0);
  EXPECT_EQ(C_mgqry_getshob(&b), 1);
  EXPECT_EQ(C_mgqry_getvwptr(&b), view.index);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Nesting, MovedInstancesMoveTheirPartIntoChain6) {
  const ElementPointer detail = build->detail();
  const ElementPointer inst = instance(11, detail);
  const ElementPointer part{model, C_meqry_getpaptr(&inst)};
  ASSERT_EQ(C_mgqry_getvwptr(&part), detail.index);
  const ElementPointer text = stored_in(view, 1000);  // already in chain 6 of the view
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
  EXPECT_EQ(C_mgqry_getvwptr(&part), view.index);
  const auto t = triple(view, 6);
  EXPECT_EQ(t[1], part.index);
  EXPECT_EQ(t[2], part.index);
  EXPECT_EQ(raw().h(text.index + 11), part.index) << "appended after the last element";
  EXPECT_EQ(raw().h(part.index + 11), view.index);
  EXPECT_EQ(triple(detail, 6), (std::vector<std::int32_t>(3, detail.index)));
  EXPECT_TRUE(live(part)) << "a moved part is kept";
  EXPECT_MODEL_SOUND(model);

  // Again: the part already lies in the holder; nothing changes.
  const auto before = raw().snapshot();
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
  EXPECT_EQ(raw().snapshot(), before);
}

// The part of a moved instance may lie in chain 6 of any holder of view
// chains: a 3099 element or another part instance as well as a view or a
// detail. It leaves that chain for the end of the holder's chain 6.
TEST_F(Nesting, MovedPartsLeaveEveryKindOfHolder) {
  struct Case {
    const char* what;
    bool in_3099;  // else in a part instance held by the view
    int subtype;
  };
  for (const Case& c : {Case{"a 3099 element, subtype 11", true, 11}, Case{"a 3099 element, subtype 30", true, 30},
                        Case{"a part instance, subtype 11", false, 11},
                        Case{"a part instance, subtype 30", false, 30}}) {
    SCOPED_TRACE(c.what);
    const ElementPointer from = c.in_3099 ? element_3099() : instance(10, view);
    const ElementPointer inst = instance(c.subtype, from);
    const ElementPointer part{model, C_meqry_getpaptr(&inst)};
    ASSERT_EQ(C_mgqry_getvwptr(&part), from.index);
    ASSERT_EQ(triple(from, 6), (std::vector<std::int32_t>(3, part.index)));
    const std::int32_t last = triple(view, 6)[1];
    EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
    EXPECT_EQ(C_mgqry_getvwptr(&part), view.index);
    EXPECT_EQ(triple(view, 6)[1], part.index);
    EXPECT_EQ(triple(view, 6)[2], part.index);
    if (last != view.index) {
      EXPECT_EQ(raw().h(last + 11), part.index) << "appended after the last element";
    }
    EXPECT_EQ(raw().h(part.index + 11), view.index);
    EXPECT_EQ(triple(from, 6), (std::vector<std::int32_t>(3, from.index))) << "its old chain is empty";
    EXPECT_TRUE(live(part));
    EXPECT_MODEL_SOUND(model);
    expect_list_protocol();
  }
}

// The clear dissolves innermost first: the moved instance inside another
// instance has its part moved out of that instance into the view, then the
// outer instance is dissolved.
TEST_F(Nesting, NestClearMovesThePartOfAnInstanceInsideAnother) {
  const ElementPointer outer = instance(10, view);
  const ElementPointer inner = instance(11, outer);
  const ElementPointer a = line_in(outer, 1);
  const ElementPointer outer_part{model, C_meqry_getpaptr(&outer)};
  const ElementPointer inner_part{model, C_meqry_getpaptr(&inner)};
  EXPECT_EQ(C_parts_nestclr(&view), 0);
  EXPECT_EQ(C_mgqry_getvwptr(&inner_part), view.index);
  EXPECT_TRUE(live(inner_part)) << "a moved part is kept";
  EXPECT_EQ(triple(view, 6)[1], inner_part.index);
  EXPECT_EQ(C_mgqry_getvwptr(&a), view.index);
  EXPECT_FALSE(live(outer_part)) << "the dissolved instance's part is erased";
  EXPECT_MODEL_SOUND(model);
  expect_list_protocol();
}

TEST_F(Nesting, MovingAPartOutOfTheMiddleKeepsTheChainAndItsMark) {
  const ElementPointer detail = build->detail();
  const ElementPointer before_it = stored_in(detail, 1000);
  const ElementPointer inst = instance(30, detail);
  const ElementPointer part{model, C_meqry_getpaptr(&inst)};
  const ElementPointer after_it = stored_in(detail, 1000);
  // Put the mark of chain 6 on the part that moves.
  raw().set_d(raw().h(detail.index + 7) + 2 + 17, part.index);
  EXPECT_EQ(C_parts_nestchg(&view, &inst), 0);
  EXPECT_EQ(triple(detail, 6), (std::vector<std::int32_t>{before_it.index, after_it.index, before_it.index}));
  EXPECT_EQ(raw().h(before_it.index + 11), after_it.index);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Nesting, AMovedPartInsideAnotherMovedInstanceIsRefused) {
  const ElementPointer outer = instance(30, view);
  const ElementPointer inner = instance(30, outer);
  const auto before = raw().snapshot();
  EXPECT_EQ(C_parts_nestchg(&view, &inner), 4);
  EXPECT_EQ(raw().snapshot(), before);
  EXPECT_EQ(C_parts_nestchg(&view, &outer), 0) << "the outer one moves";
  EXPECT_MODEL_SOUND(model);
}

// A damaged owning-part word of a moved instance: the part it names lies in
// no chain 6 of a holder, so there is nothing to take out of a chain, and
// threading that element into the holder's chain 6 would leave a chain that
// the header compaction breaks. The instance is refused and nothing changes.
TEST_F(Nesting, AMovedInstanceWhosePartLiesInNoChainIsRefused) {
  const ElementPointer detail = build->detail();
  const ElementPointer other = instance(10, view);
  const ElementPointer holder_3099 = element_3099();
  struct Case {
    const char* what;
    int subtype;
    std::int32_t part;  // 0: the instance itself
  };
  for (const Case& c : {Case{"the instance itself", 30, 0}, Case{"the model-header element", 30, 1},
                        Case{"the view", 11, view.index}, Case{"the detail", 30, detail.index},
                        Case{"another instance", 11, other.index},
                        Case{"a 3099 element", 11, holder_3099.index}}) {
    const ElementPointer inst = instance(c.subtype, detail);
    raw().set_d(raw().h(inst.index + 7) + 2 + 30, c.part == 0 ? inst.index : c.part);
    const auto before = raw().snapshot();
    EXPECT_EQ(C_parts_nestchg(&view, &inst), 1) << c.what;
    EXPECT_EQ(raw().snapshot(), before) << c.what;
    EXPECT_MODEL_SOUND(model);
    expect_list_protocol();
  }
}

TEST_F(Nesting, SharedReferencesOfAWholeModel) {
  const ElementPointer in_view = instance(10, view);
  const ElementPointer detail = build->detail();
  const ElementPointer in_detail = instance(10, detail);
  instance(10, view);  // in no set: its part keeps its references
  for (const ElementPointer& i : {in_view, in_detail}) {
    ElementPointer set{};
    int st = -1;
    const ElementPointer members[2] = {i, {model, 0}};
    C_mecrt_makset(3012, 0, 1, members, &set, &st);
    ASSERT_EQ(st, 0);
  }
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  EXPECT_EQ(C_parts_alrmshpa(model), 0);
  const auto removed = qz::parts1::removed_shared();
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].index, C_meqry_getpaptr(&in_view));
  EXPECT_EQ(removed[1].index, C_meqry_getpaptr(&in_detail));
  EXPECT_EQ(MD.current(), other);
  EXPECT_EQ(MD.active(), model);
  expect_list_protocol();

  qz::parts1::fail_collect(2);  // the detail's collection
  EXPECT_EQ(C_parts_alrmshpa(model), 1);
  EXPECT_EQ(MD.current(), other);
  expect_list_protocol();
}

}  // namespace
