// Group view modes, aborts, classification of the selection, the
// large-selection test and display by code.
#include <string>
#include <vector>

#include "common/model_word.h"
#include "qzssr.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace {

class GroupModes : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    qz::test::BuiltModel::SetUp();
    C_group_chggpmdl();
    C_group_intcurgp();
    for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
  }
  void select(const ElementPointer& e) { C_group_addtmp(&e); }
  void group_mode(int g) {
    GPCOM2.word(9) = g;
    GPCOM2.word(18) = g;
    GPCOM2.word(17) = 1;
  }
  int chktmp() {
    int r = -1;
    C_group_chktmp(&r);
    return r;
  }
  // A part instance in the active view holding one line; the instance's
  // owning part `owner` (payload word 30) lies in `holder_of_owner`.
  ElementPointer line_in_instance(const ElementPointer& holder_of_owner) {
    EXPECT_EQ(C_mgoper_activv(&holder_of_owner), 0);
    const ElementPointer owner = build->point(0, 0);
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    std::vector<std::int32_t> payload(31, 0);
    std::int32_t v[QZ_HEADER_VALUES] = {3410, 10, 1};
    ElementPointer instance{};
    int status = -1;
    C_mgcrt_stoelm_l(v, 31, payload.data(), qz::vmi::Word{}, &instance, &status);
    qz::test::RawModel raw{model};
    const std::int32_t d = raw.h(instance.index + 7);
    for (int k = 0; k < 24; ++k) raw.set_d(d + 2 + k, instance.index);
    raw.set_d(d + 2 + 30, owner.index);
    EXPECT_EQ(C_mgoper_activd(1, &instance), 0);
    const ElementPointer line = build->line(0, 0, 1, 1);
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    return line;
  }
  // The temporary string table holding two text elements, and GPCOM word
  // 35 set, as a command leaves them before an abort.
  void fill_string_table() {
    strings = {build->text(5, 5, "A"), build->text(6, 5, "B")};
    STRTBL.word(200) = strings[0].index;
    STRTBL.word(201) = strings[1].index;
    STRTBL.word(601) = 2;
    STRTBL.word(600) = 1;
    GPCOM.word(35) = 7;
  }
  bool string_alive(std::size_t k) {
    int status = -1;
    C_mgqry_ptrchk(&strings[k], &status);
    return status == 0;
  }
  std::vector<ElementPointer> strings;
};

TEST_F(GroupModes, ClassificationOfTheSelection) {
  EXPECT_EQ(chktmp(), 0) << "empty selection";
  const ElementPointer here = build->line(0, 0, 1, 0);
  select(here);
  EXPECT_EQ(chktmp(), 1) << "in the active view";
  C_group_setgrpmd(0, 0);
  EXPECT_EQ(chktmp(), 2) << "current group not in view mode";
  C_group_setgrpmd(1, 0);

  C_group_cltmplst();
  const ElementPointer nested = line_in_instance(view);
  // Not editable while no part is open, so placed in the list directly.
  GPCOM2.word(27) = model;
  C_group_addgpbit(&nested);
  EXPECT_EQ(chktmp(), 4) << "inside a part instance placed in the active view";
  int r = -1;
  C_group_chktmpe(&nested, &r);
  EXPECT_EQ(r, 4);
  C_group_chktmpe(&here, &r);
  EXPECT_EQ(r, 0) << "not in the selection";

  C_group_cltmplst();
  const ElementPointer other_view = build->view();
  const ElementPointer there = build->line(0, 0, 2, 0);
  C_mgoper_activv(&view);
  select(there);
  EXPECT_EQ(chktmp(), 2) << "another view";
  (void)other_view;

  // The second list.
  C_group_sbcptlst();
  C_group_sbchktmp(&r);
  EXPECT_EQ(r, 2);
}

TEST_F(GroupModes, AnotherModelIsClassThree) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  qz::test::ModelBuilder b(other);
  b.model_header();
  const ElementPointer v2 = b.view();
  const ElementPointer e = b.line(0, 0, 1, 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  // The list holds an element of the other model; the active view is in this one.
  GPCOM2.word(27) = other;
  C_group_addgpbit(&e);
  EXPECT_EQ(chktmp(), 3);
  EXPECT_EQ(MD.current(), model) << "the drawing's model is left current";
  (void)v2;
}

// Group 2 with both members in the active view is aborted in either view
// mode: in mode 0 because group mode may be aborted by view, in mode 1
// because its first member lies in the active view.
TEST_F(GroupModes, AbortClearsHeaderBitsAndEmptiesTheGroup) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "view mode " << mode);
    if (mode != 0) {
      TearDown();
      SetUp();
    }
    const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 0, 0, 1);
    group_mode(2);
    select(a);
    select(b);
    ASSERT_EQ(GPCOM2.word(13), 2);
    ASSERT_NE(C_mgqry_getgrpb(2, &a), 0);
    C_group_setgrpmd(mode, 2);
    ASSERT_EQ(chktmp(), mode == 0 ? 2 : 1);
    fill_string_table();
    C_group_grpabt();
    EXPECT_EQ(GPCOM2.word(13), 0);
    EXPECT_EQ(C_mgqry_getgrpb(2, &a), 0);
    EXPECT_EQ(C_mgqry_getgrpb(2, &b), 0);
    EXPECT_EQ(C_group_grpvumod(), 1) << "an aborted group goes back to view mode 1";
    EXPECT_EQ(GPCOM2.word(17), 1) << "the mode word is put back";
    EXPECT_FALSE(string_alive(0)) << "the temporary strings are erased";
    EXPECT_FALSE(string_alive(1));
    EXPECT_EQ(STRTBL.word(601), 0);
    EXPECT_EQ(STRTBL.word(600), -1);
    EXPECT_EQ(STRTBL.word(200), 0);
    EXPECT_EQ(GPCOM.word(35), 0);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(GroupModes, GroupInAnotherViewIsKeptWhenViewModeForbidsTheAbort) {
  const ElementPointer other_view = build->view();
  const ElementPointer there = build->line(0, 0, 3, 0);
  C_mgoper_activv(&view);
  group_mode(1);
  select(there);
  fill_string_table();
  C_group_grpabt();  // class 2 and chkgrpmd 0 (view mode 1): nothing
  EXPECT_EQ(GPCOM2.word(12), 1);
  EXPECT_NE(C_mgqry_getgrpb(1, &there), 0);
  EXPECT_TRUE(string_alive(0)) << "the temporary strings stay";
  EXPECT_TRUE(string_alive(1));
  EXPECT_EQ(STRTBL.word(601), 2);
  EXPECT_EQ(GPCOM.word(35), 7);
  (void)other_view;
}

TEST_F(GroupModes, ClearAllGroupsKeepsTheControlWords) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  for (int g : {1, 3}) {
    group_mode(g);
    select(a);
  }
  GPCOM2.word(9) = 3;
  GPCOM2.word(18) = 2;
  C_group_clralgrp();
  EXPECT_EQ(C_mgqry_getgrpb(1, &a), 0);
  EXPECT_EQ(C_mgqry_getgrpb(3, &a), 0);
  EXPECT_EQ(GPCOM2.word(12), 0);
  EXPECT_EQ(GPCOM2.word(14), 0);
  EXPECT_EQ(GPCOM2.word(9), 3);
  EXPECT_EQ(GPCOM2.word(18), 2);
  EXPECT_EQ(GPCOM2.word(17), 1);
  EXPECT_EQ(GPCOM2.word(28 + model), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(GroupModes, PreparingTheTemporaryList) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  group_mode(1);
  select(a);
  GPCOM2.word(17) = 0;
  C_group_cltmplst();
  C_group_inttmp();
  EXPECT_EQ(GPCOM2.word(16), 1) << "seeded from group 1";
  GPCOM2.word(23) = 1;
  C_group_cltmplst();
  C_group_inttmp();
  EXPECT_EQ(GPCOM2.word(16), 0) << "held";
  GPCOM2.word(23) = 0;
  GPCOM2.word(19) = 1;
  C_group_setgrpmd(0, 1);
  C_group_inttmp();
  EXPECT_EQ(GPCOM2.word(16), 0);
  EXPECT_EQ(GPCOM2.word(12), 0) << "group 1 aborted by the abort switch";
}

TEST_F(GroupModes, StringTableReset) {
  const ElementPointer s1 = build->text(0, 0, "A"), s2 = build->text(1, 0, "B");
  STRTBL.word(200) = s1.index;
  STRTBL.word(201) = 0;
  STRTBL.word(202) = s2.index;
  STRTBL.word(601) = 3;
  STRTBL.word(5) = 9;
  STRTBL.word(700) = 9;
  C_group_intstr();
  int status = -1;
  C_mgqry_ptrchk(&s1, &status);
  EXPECT_NE(status, 0) << "erased";
  C_mgqry_ptrchk(&s2, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(STRTBL.word(601), 0);
  EXPECT_EQ(STRTBL.word(600), -1);
  EXPECT_EQ(STRTBL.word(1002), -1);
  EXPECT_EQ(STRTBL.word(5), 0);
  EXPECT_EQ(STRTBL.word(700), 0);
  STRTBL.word(601) = 1 << 20;  // damaged count
  C_group_intstr();
  EXPECT_EQ(STRTBL.word(601), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(GroupModes, LargeSelectionBound) {
  // The rate is computed once per process, so the check runs in a freshly
  // started copy of the program (a forked child would inherit the rate an
  // earlier test left behind).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QZPF2.set_real(280, 6.0);
        MODEL.word(4) = 1201;
        GPCOM2.word(17) = 0;
        GPCOM2.word(16) = 6;
        const int six = C_group_cktmpcnt();
        MODEL.word(4) = 1201;
        GPCOM2.word(16) = 7;
        const int seven = C_group_cktmpcnt();
        GPCOM2.word(17) = 1;
        GPCOM2.word(9) = 2;
        GPCOM2.word(13) = 7;
        const int group = C_group_cktmpcnt();
        std::exit(six == 0 && seven == 1 && group == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GroupModes, DisplayByCode) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer member = build->line(0, 0, 0, 1);
  const ElementPointer set = build->set(3012, 0, {member});
  select(a);
  select(set);
  QZPF2.set_real(280, 1200.0);  // a high rate: never a large selection
  const struct {
    int code;
    int shown, bright;  // expected bits of a and of the set's member
  } cases[] = {{2, 1, 1}, {0, 0, 0}, {1, 1, 0}, {12, 1, 1}, {10, 1, 0}, {99, 1, 0}};
  for (const auto& c : cases) {
    C_group_nshgrp(c.code);
    for (const ElementPointer& e : {a, member}) {
      EXPECT_EQ(C_mgqry_getshob(&e), c.shown) << "code " << c.code;
      EXPECT_EQ(C_mgqry_getbrtb(&e), c.bright) << "code " << c.code;
    }
  }
  qz::display::reset();
  GREST.word(0) = 0;
  C_group_cltmplst();
  C_group_nshgrp(0);
  const auto log = qz::display::log();
  ASSERT_GE(log.size(), 3u) << "an empty selection still clears and redraws";
  EXPECT_EQ(log.back().rfind("SSR_ssr_ssr 1 0", 0), 0u) << log.back();
}

TEST_F(GroupModes, TypeCheck) {
  const ElementPointer e = build->line(0, 0, 1, 0);
  const struct {
    int type, subtype, status;
  } cases[] = {{1, 0, 0}, {1000, 0, 0}, {3011, 2, 0}, {3011, 1, 1}, {9000, 0, 0}, {9500, 3, 0},
               {9501, 0, 1}, {3012, 0, 1}, {3021, 0, 0}, {4, 0, 1}};
  for (const auto& c : cases) {
    const int type[2] = {c.type, c.subtype};
    ElementPointer out{};
    int status = -1;
    C_group_valide(0, &e, type, &out, &status);
    EXPECT_EQ(status, c.status) << c.type << "/" << c.subtype;
    EXPECT_EQ(out.index, e.index);
  }
}

}  // namespace
