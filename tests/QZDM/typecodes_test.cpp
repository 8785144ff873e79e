// Dimension type codes: the side table in header halfword 2h + 2 (reader,
// gated writer with the header grow step and its memory failures), the
// conversion of the codes in the save and load order, and the check of the
// special data of radius and diameter dimensions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "QZDM/dm_fixture.h"
#include "common/model_word.h"
#include "qzcrt.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kMemoryFullAsk = 5;  // C_subcore_msgflg: is the memory-full flag raised?

class TypeCodes : public qz::test::DimModel {
 protected:
  // The halfword 2h + 2 as stored, whatever it holds.
  std::int16_t side_entry(const ElementPointer& e) {
    const std::int32_t w = build->raw().h(e.index + 1);
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(w) >> 16) & 0xFFFF);
  }
  int raw_type(const ElementPointer& e) { return build->raw().type(e.index); }
  std::uint32_t capacity() { return build->raw().slot().header_capacity; }
  // A dimension set of `type` holding `special` and one line.
  ElementPointer dim_of(int type, std::vector<double> special) {
    return dim_set(type, 1, std::move(special), {line_member(1, 0, 0, 10, 0)});
  }
};

TEST_F(TypeCodes, ReaderAnswersOnlyTheFiveCodes) {
  const ElementPointer line = build->line(0, 0, 10, 0);
  struct Case {
    std::int16_t stored;
    int read;
  };
  for (const Case c : {Case{0, 0}, Case{3015, 3015}, Case{3016, 3016}, Case{3019, 3019}, Case{3020, 3020},
                       Case{3021, 3021}, Case{3017, 0}, Case{0x0102, 0}, Case{-3015, 0}}) {
    build->raw().set_h(line.index + 1, static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                           static_cast<std::uint16_t>(c.stored)) << 16));
    EXPECT_EQ(C_utdim_gt5dimgt(&line), c.read) << "halfword " << c.stored;
  }
  EXPECT_EQ(C_utdim_gt5dimgt(nullptr), 0);
}

TEST_F(TypeCodes, WriterStoresTheHalfwordOnlyAndLeavesTheModelUnchanged) {
  const ElementPointer set = dim_of(3015, {5.0});
  build->raw().set_h(set.index + 1, 0x1234);  // the other halfword of the word
  C_mltmi_miattr(model, 8, 0);
  C_utdim_st5dimgt(&set, 3019);
  EXPECT_EQ(side_entry(set), 3019);
  EXPECT_EQ(build->raw().h(set.index + 1) & 0xFFFF, 0x1234);
  EXPECT_EQ(C_utdim_gt5dimgt(&set), 3019);
  EXPECT_EQ(raw_type(set), 3015) << "the type stays";
  EXPECT_EQ(C_mltmi_miqatr(model, 8), 0) << "not marked changed";
}

TEST_F(TypeCodes, GateRefusesAnElementOfAnotherModel) {
  const ElementPointer set = dim_of(3015, {5.0});
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  const std::uint32_t other_capacity = MD.slot(other)->header_capacity;
  const ElementPointer foreign{other, set.index};
  C_utdim_st5dimgt(&foreign, 3019);
  EXPECT_EQ(side_entry(set), 0) << "the active model's element is untouched";
  EXPECT_EQ(MD.slot(other)->header_capacity, other_capacity) << "nothing written in the other model";
  EXPECT_EQ(MD.current(), model);
}

TEST_F(TypeCodes, WriteBeyondTheHeaderGrowsArrayAndPageChain) {
  const int pages = GPCOM2.word(0);
  // An index whose selection bit lies on a page the chain does not have yet.
  const int h = 12 * (qz::GroupBitPage::kSlotsPerPage * pages + 1) + 1;
  ASSERT_LT(capacity(), static_cast<std::uint32_t>(h + 1));
  const ElementPointer far{model, h};
  C_utdim_st5dimgt(&far, 3021);
  EXPECT_EQ(capacity(), static_cast<std::uint32_t>(h + 1)) << "grown to exactly the word written";
  EXPECT_EQ(GPCOM2.word(0), pages + 1);
  EXPECT_EQ(C_utdim_gt5dimgt(&far), 3021);
  EXPECT_EQ(C_subcore_msgflg(kMemoryFullAsk), 0);
}

TEST_F(TypeCodes, FailedArrayGrowthWritesNothingFailedPageStillWrites) {
  const int pages = GPCOM2.word(0);
  const int h = 12 * (qz::GroupBitPage::kSlotsPerPage * pages + 1) + 1;
  const ElementPointer far{model, h};

  // The page is appended (call 1), the array growth (call 2) fails.
  qz::crt::fail_nth(2);
  const std::uint32_t before = capacity();
  C_utdim_st5dimgt(&far, 3021);
  EXPECT_EQ(capacity(), before) << "no growth, no write";
  EXPECT_EQ(C_subcore_msgflg(kMemoryFullAsk), 1);
  EXPECT_EQ(GPCOM2.word(0), pages + 1);
  C_subcore_msgflg(0);

  // Further out, on yet another page: the page (call 1) fails, the array
  // grows and the code is written.
  const int h2 = 12 * (qz::GroupBitPage::kSlotsPerPage * (pages + 1) + 1) + 1;
  const ElementPointer farther{model, h2};
  qz::crt::fail_nth(1);
  C_utdim_st5dimgt(&farther, 3020);
  EXPECT_EQ(C_subcore_msgflg(kMemoryFullAsk), 1);
  EXPECT_EQ(GPCOM2.word(0), pages + 1) << "the page was not appended";
  EXPECT_EQ(capacity(), static_cast<std::uint32_t>(h2 + 1));
  EXPECT_EQ(C_utdim_gt5dimgt(&farther), 3020);
}

// The save and load order on a fixture: sets recorded as 3019, 3021 (both
// of working type 3015), 3020 and 0 (both 3016).
TEST_F(TypeCodes, SaveThenLoadKeepsTheCodesAndOpensWithTheWorkingTypes) {
  const ElementPointer a = dim_of(3015, {1.0, 0.0, 2.0, 3.0});
  const ElementPointer b = dim_of(3015, {4.0});
  const ElementPointer c = dim_of(3016, {5.0});
  const ElementPointer d = dim_of(3016, {6.0});
  C_utdim_st5dimgt(&a, 3019);
  C_utdim_st5dimgt(&b, 3021);
  C_utdim_st5dimgt(&c, 3020);
  const ElementPointer line = build->line(0, 5, 10, 5);
  C_mgrpl_setbrtb2(1, &line);
  C_mgrpl_setbrtb2(1, &a);
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0) << "another model current; the drawing's is active";

  C_utdim_cvdimtyp(1);
  EXPECT_EQ(MD.current(), other);
  EXPECT_EQ(MD.active(), model);
  EXPECT_EQ(raw_type(a), 3019);
  EXPECT_EQ(raw_type(b), 3021);
  EXPECT_EQ(raw_type(c), 3020);
  EXPECT_EQ(raw_type(d), 3016) << "an entry of 0 keeps the type";
  EXPECT_EQ(side_entry(a), 3019);
  EXPECT_EQ(side_entry(b), 3021);
  EXPECT_EQ(side_entry(c), 3020);
  EXPECT_EQ(side_entry(d), 0);
  EXPECT_EQ(special(a, 3), 3.0) << "special data unchanged";
  EXPECT_EQ(C_mgqry_getbrtb(&a), 1) << "the save leaves the bright bits";
  EXPECT_EQ(C_parts_gtmodelm(), 0) << "parts-model state put back";

  // The words the writer stores, read back as a load does.
  C_utdim_cvdimtyp(0);
  EXPECT_EQ(MD.current(), other);
  EXPECT_EQ(raw_type(a), 3015);
  EXPECT_EQ(raw_type(b), 3015);
  EXPECT_EQ(raw_type(c), 3016);
  EXPECT_EQ(raw_type(d), 3016);
  EXPECT_EQ(C_utdim_gt5dimgt(&a), 3019);
  EXPECT_EQ(C_utdim_gt5dimgt(&b), 3021);
  EXPECT_EQ(C_utdim_gt5dimgt(&c), 3020);
  EXPECT_EQ(C_utdim_gt5dimgt(&d), 3016) << "recorded at the load";
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{model, h};
    EXPECT_EQ(C_mgqry_getbrtb(&e), 0) << "h" << h << " bright after the load";
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- radius and diameter special data ----

class RadiusData : public TypeCodes {
 protected:
  // A radius (25) or diameter (26) set: special data, the dimension line
  // with normal (0, 1), c = 5, running from t1 = 20 to 30, and a text.
  ElementPointer radius_set(int type, int subtype, std::vector<double> special) {
    const ElementPointer line = member(2, 1, {0.0, 1.0, 5.0, 20.0, 30.0});
    const ElementPointer text = build->text(25.0, 5.0, "R8", 2.5);
    return dim_set(type, subtype, std::move(special), {line, text});
  }
  std::vector<double> special_data(const ElementPointer& set) {
    const ElementPointer sub = members(set).front();
    std::vector<double> v(static_cast<std::size_t>(C_mgqry_getdleng(&sub) / 2));
    C_meqry_getsdt(&set, static_cast<int>(v.size()), 0, v.data());
    return v;
  }
};

TEST_F(RadiusData, RewritesFiveDoublesWithTheCentre) {
  const ElementPointer set = radius_set(3016, 25, {8.0, 0.25, 99.0});
  EXPECT_EQ(C_utdim_ckrdiadt(&set), 0);
  EXPECT_EQ(special_data(set), (std::vector<double>{8.0, 0.25, 12.0, 5.0, 8.0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(RadiusData, DiameterHalvesAndTheViewScaleMultiplies) {
  qz::vmi1::view_state().scale = 2.0;
  const ElementPointer set = radius_set(3016, 26, {-8.0, 0.0});
  EXPECT_EQ(C_utdim_ckrdiadt(&set), 0);
  // r = |-8| / 2 x 2 = 8: the centre 8 before the line's start.
  EXPECT_EQ(special_data(set), (std::vector<double>{-8.0, 0.0, 12.0, 5.0, 8.0}));
}

TEST_F(RadiusData, OldSingleRecordIsConverted) {
  const float old[5] = {0.5f, 8.0f, 1.0f, 2.0f, 3.0f};  // second value, value, then three more
  std::int32_t words[5];
  std::memcpy(words, old, sizeof words);
  const std::int32_t hv[QZ_HEADER_VALUES] = {3009, 0, 1};
  ElementPointer sub{};
  int status = -1;
  C_mgcrt_stoelm_l(hv, 5, words, qz::vmi::Word{}, &sub, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer line = member(2, 1, {0.0, 1.0, 5.0, 20.0, 30.0});
  const ElementPointer text = build->text(25.0, 5.0, "R8", 2.5);
  const ElementPointer set = build->set(3016, 25, {sub, line, text});
  EXPECT_EQ(C_utdim_ckrdiadt(&set), 0);
  EXPECT_EQ(C_mgqry_getdleng(&sub), 10);
  EXPECT_EQ(special_data(set), (std::vector<double>{8.0, 0.5, 12.0, 5.0, 8.0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(RadiusData, WhichSetsAreTreated) {
  struct Case {
    int type, subtype, code, dimension_type;
    bool rewritten;
  };
  for (const Case c : {Case{3016, 25, 0, 2, true}, Case{3020, 26, 0, 2, true}, Case{3016, 1, 0, 2, false},
                       Case{3015, 25, 0, 2, false}, Case{3015, 25, 0, 5, true}, Case{3015, 25, 3021, 2, true},
                       Case{3015, 25, 3020, 2, true}, Case{3015, 25, 3019, 5, false}, Case{3011, 25, 0, 5, false}}) {
    C_utdim_stdimtyp(c.dimension_type);
    const ElementPointer set = radius_set(c.type, c.subtype, {8.0, 0.0});
    if (c.code != 0) C_utdim_st5dimgt(&set, static_cast<short>(c.code));
    EXPECT_EQ(C_utdim_ckrdiadt(&set), 0);
    EXPECT_EQ(special_data(set).size(), c.rewritten ? 5u : 2u)
        << "type " << c.type << " subtype " << c.subtype << " code " << c.code << " kind " << c.dimension_type;
  }
}

TEST_F(RadiusData, NoSpecialDataAndNoRoom) {
  const ElementPointer line = member(2, 1, {0.0, 1.0, 5.0, 20.0, 30.0});
  const ElementPointer bare = build->set(3016, 25, {line});
  EXPECT_EQ(C_utdim_ckrdiadt(&bare), 600);

  const ElementPointer set = radius_set(3016, 25, {8.0, 0.25});
  C_fkdm2_dmprim(&set);  // the slots are loaded before the store is made to fail
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_utdim_ckrdiadt(&set), 100);
  EXPECT_EQ(special_data(set), (std::vector<double>{8.0, 0.25})) << "the old data stays";
}

TEST_F(RadiusData, TheSetsOwnViewIsActiveMeanwhileAndPutBack) {
  const ElementPointer set = radius_set(3016, 25, {8.0, 0.0});
  const ElementPointer other = build->view();  // now the active view
  ASSERT_NE(other.index, view.index);
  qz::vmi1::view_state().scale = 1.0;
  EXPECT_EQ(C_utdim_ckrdiadt(&set), 0);
  EXPECT_EQ(MODEL.word(5), other.index) << "the active view is put back";
}

}  // namespace
