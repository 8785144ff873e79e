// Part checks: the edit gate, the pick check and the contents pointer.
#include <string>
#include <vector>

#include "support/qz_fixture.h"

namespace {

class Parts : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    part = add_element(3410);
    view = add_element(3005);
    in_part = add_element(2, {}, part);
    in_view = add_element(2, {}, view);
    loose = add_element(2, {}, 0);
    // Give the part element a data record long enough for payload word 28.
    const int d = MODEL.word(2);
    // The record takes 31 words, one-based d to d + 30: a length word, the part's own index, then
    // payload words 0 to 28. The last write is at zero-based d + 29, so d + 30 reserved data words
    // just cover it.
    reserve(MODEL.word(18), d + 30);
    slot().data_block[d - 1] = 31;
    slot().data_block[d] = part;
    slot().data_block[d - 1 + 2 + 28] = 4321;
    // Header word 7 holds the one-based start of the data record, while the blocks are zero-based.
    // MODEL words 2 and 19 must move along, to the first free data word (d + 31) and the last used
    // one (d + 30).
    slot().header_block[part + 7 - 1] = d;
    MODEL.word(2) = d + 31;
    MODEL.word(19) = d + 30;
  }

  ElementPointer at(int h) const { return {model, h}; }

  // Sets the part in two places. PartModeQueries later resets only the first, which is enough for
  // C_parts_actpelm to accept an element of the view again.
  void open_part() {
    qz::vmi1::set_current_part(model, part);
    MODEL.word(27) = part;
  }

  // Header indices, 0 until SetUp has run. in_part, in_view and loose share type 2 and differ in
  // their holder, so the holder explains differing answers.
  int part = 0, view = 0, in_part = 0, in_view = 0, loose = 0;
};

TEST_F(Parts, EditGate) {
  const ElementPointer p_in_part = at(in_part), p_in_view = at(in_view), p_loose = at(loose);
  // No parts mode, no open part.
  EXPECT_EQ(C_parts_modelm(&p_loose), 1) << "view pointer 0";
  EXPECT_EQ(C_parts_modelm(&p_in_view), 1) << "held by a view";
  EXPECT_EQ(C_parts_modelm(&p_in_part), 0) << "inside a part instance";
  // An open part: only its own elements.
  open_part();
  EXPECT_EQ(C_parts_modelm(&p_in_part), 1);
  EXPECT_EQ(C_parts_modelm(&p_in_view), 0);
  // A view pointer of 0 passes even while a part is open.
  EXPECT_EQ(C_parts_modelm(&p_loose), 1);
  // Parts-model mode: everything of the active model.
  qz::parts::state().modelm = 1;
  EXPECT_EQ(C_parts_modelm(&p_in_view), 1);
  // Another model than the active one: never.
  const ElementPointer foreign{model + 1, loose};
  // The parts-model switch is still 1 here, so the foreign model number alone causes the refusal.
  EXPECT_EQ(C_parts_modelm(&foreign), 0);
  EXPECT_EQ(C_parts_modelm(nullptr), 0);
}

TEST_F(Parts, PartModeQueries) {
  EXPECT_EQ(C_parts_ckpartmd(1, model), 0);
  open_part();
  EXPECT_EQ(C_parts_ckpartmd(1, model), 1);
  EXPECT_EQ(C_parts_ckpartmd(2, model), 0);
  qz::parts::state().partsm = 5;
  // The answer is 0 or 1: the 5 in partsm comes back as 1.
  EXPECT_EQ(C_parts_ckpartmd(2, model), 1);
  EXPECT_EQ(C_parts_ckpartmd(3, model), 0);

  const ElementPointer p_in_part = at(in_part), p_in_view = at(in_view);
  EXPECT_EQ(C_parts_actpelm(&p_in_part), 1);
  EXPECT_EQ(C_parts_actpelm(&p_in_view), 0);
  qz::vmi1::set_current_part(model, 0);
  EXPECT_EQ(C_parts_actpelm(&p_in_view), 1) << "no part open";
}

TEST_F(Parts, PickCheck) {
  const ElementPointer e = at(in_view), none{model, 0}, other = at(in_part);
  EXPECT_EQ(C_parts_chkpelm(&e, &none), 1) << "check not in force";
  MIMG1.word(1) = 1;
  EXPECT_EQ(C_parts_chkpelm(&e, &none), 1) << "no part open";
  EXPECT_EQ(C_parts_chkpelm(&e, &other), 0) << "a second element needs a 6 in MODEL words 7 to 14";
  MODEL.word(11) = 6;
  EXPECT_EQ(C_parts_chkpelm(&e, &other), 1);
  open_part();
  // e is held by the view and other by the open part. With index 0 there is no second element, so
  // e itself is judged and refused until pckelm is set.
  EXPECT_EQ(C_parts_chkpelm(&e, &other), 1) << "the second element's view decides";
  EXPECT_EQ(C_parts_chkpelm(&e, &none), 0) << "the element's own view decides";
  qz::parts::state().pckelm = 1;
  EXPECT_EQ(C_parts_chkpelm(&e, &none), 1);
}

TEST_F(Parts, PickOfAnOverlayMemberFrame) {
  MIMG1.word(1) = 1;
  const int overlay = C_mltmi_miopen(12, 16);
  ASSERT_GT(overlay, 0);
  // An element of type 2004 in the overlay drawing's model.
  MD.slot(overlay)->header_block[0] = 2004 << 16;
  const ElementPointer frame{overlay, 1}, none{model, 0};
  EXPECT_EQ(C_parts_chkpelm(&frame, &none), 0) << "no overlay active";
  FKOVY2.word(3) = 1;
  FKOVY2.word(7) = overlay;
  EXPECT_EQ(C_parts_chkpelm(&frame, &none), 1);
  // Word 3 stays 1, so only the model comparison can turn the answer back to 0.
  FKOVY2.word(7) = overlay + 1;
  EXPECT_EQ(C_parts_chkpelm(&frame, &none), 0) << "not the overlay drawing's model";
}

TEST_F(Parts, ContentsPointer) {
  ElementPointer out{-1, -1};
  EXPECT_EQ(C_parts_cntptr(3, &out), 0) << "no part open";
  open_part();
  EXPECT_EQ(C_parts_cntptr(3, &out), 0) << "neither switch set";
  qz::parts::state().contpk = 1;
  // With only contpk set, a mask of 1 fails and a mask of 2 succeeds, returning the 4321 that
  // SetUp stored in payload word 28.
  EXPECT_EQ(C_parts_cntptr(1, &out), 0) << "bit 0 asks for the shown switch";
  EXPECT_EQ(C_parts_cntptr(2, &out), 1);
  EXPECT_EQ(out.model, model);
  EXPECT_EQ(out.index, 4321);
}

TEST_F(Parts, RefusalMessageNamesTheModelKind) {
  // The message number follows the open part (5 without, 6 with), and the text follows the model
  // type.
  struct {
    bool part_open;
    int type;
    int message;
    const char* text;
  } cases[] = {{false, 3, 5, "V3 "}, {true, 1, 6, "V2S"}, {false, 2, 5, "V2D"}};
  for (const auto& c : cases) {
    qz::dlm::reset();
    qz::vmi1::set_current_part(model, c.part_open ? part : 0);
    qz::cvt::set_model_type(c.type);
    C_parts_modmsg();
    const auto& calls = qz::dlm::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "DLM_msg_setblock");
    EXPECT_EQ(calls[1].name, "DLM_msg_pcmsgc");
    EXPECT_EQ(calls[1].ints, (std::vector<int>{c.message, 1}));
    EXPECT_EQ(calls[1].text, c.text);
    EXPECT_EQ(calls[2].name, "DLM_msg_endblock");
  }
}

}  // namespace
