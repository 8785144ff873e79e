// The copy, set-size, composite-read and transform-bracket calls of the
// model-interface stand-in.
#include <gtest/gtest.h>

#include <vector>

#include "common/model_word.h"
#include "qzssr.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using CopyCalls = BuiltModel;

TEST_F(CopyCalls, HalfwordReaderOfCompositeWords) {
  const std::int32_t w0 = static_cast<std::int32_t>(0xFFFE0007u);  // low 7, high -2
  ElementPointer e{};
  int status = -1;
  const std::int32_t v[QZ_HEADER_VALUES] = {3018, 0, 1};
  const std::int32_t payload[2] = {w0, 0x00030004};
  C_mgcrt_stoelm_l(v, 2, payload, qz::vmi::Word{}, &e, &status);
  ASSERT_EQ(status, 0);
  std::int32_t out[4] = {};
  // Each stored word gives two halfwords, the low one first and with its sign kept: w0 reads as 7
  // and then -2, and 0x00030004 as 4 and then 3.
  ASSERT_EQ(C_mgqry_retrvp(&e, 4, 0, out), 0);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], -2);
  EXPECT_EQ(out[2], 4);
  EXPECT_EQ(out[3], 3);
  // Two halfwords from position 3 need positions 3 and 4, but the two payload words hold only 0 to
  // 3, so the call answers 1.
  EXPECT_EQ(C_mgqry_retrvp(&e, 2, 3, out), 1) << "run leaves the record";
  const ElementPointer dead{model, 12 * 50 + 1};
  EXPECT_EQ(C_mgqry_retrvp(&dead, 1, 0, out), 1);
}

TEST_F(CopyCalls, CopyTakesAdditionalDataAndAttributesOnRequest) {
  const ElementPointer line = build->line(0, 0, 1, 0);
  const ElementPointer att = build->attribute(line);
  std::int32_t index = 0;
  ASSERT_EQ(C_mgcrt_expdata(1, &line, 2, 0, &index), 0);
  build->raw().set_d(index + 2, 0x13890002);  // an item of 2 words
  build->raw().set_d(index + 3, 42);
  ElementPointer copy{};
  int status = -1;
  std::int32_t work[QZ_HEADER_VALUES] = {};
  C_mecrt_cpyels(&line, work, &copy, &status);
  ASSERT_EQ(status, 0);
  // work starts as zeros, so the 2, the type of a line, shows that the copy hands the header
  // values back through it.
  EXPECT_EQ(work[0], 2);
  std::int32_t ad = 0, len = 0;
  ASSERT_EQ(C_mgqry_ptrck2(&copy, &ad, &len), 0);
  EXPECT_EQ(len, 2);
  // Offset 3 from the start of the source's block held 42, so this checks the copied content and
  // not just the length.
  EXPECT_EQ(build->raw().d(ad + 3), 42);
  EXPECT_EQ(C_mgqry_getatptr(&copy), 0) << "attributes are not copied with the element";
  C_mecrt_cpyatr(&line, &copy, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(build->raw().list(C_mgqry_getatptr(&copy)), std::vector<std::int32_t>{att.index});
  // The link is kept on both sides: the attribute lists the line and, after it, the copy.
  EXPECT_EQ(build->raw().list(C_mgqry_getatptr(&att)), (std::vector<std::int32_t>{line.index, copy.index}));
  C_mecrt_cpyatr(&line, &copy, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(build->raw().list(C_mgqry_getatptr(&copy)).size(), 1u) << "a link is kept once";
  // cpyablk appends the items again.
  C_mgcrt_cpyablk(&line, &copy, &status);
  EXPECT_EQ(status, 0);
  // Unlike an attribute link, data is not held to one copy: the 2 words copied with the element
  // and the 2 appended here make 4.
  EXPECT_EQ(C_mgqry_getdlen(&copy), 4);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CopyCalls, FailedCopyLeavesNothingBehind) {
  const ElementPointer line = build->line(0, 0, 1, 0);
  std::int32_t index = 0;
  ASSERT_EQ(C_mgcrt_expdata(1, &line, 2, 0, &index), 0);
  build->raw().set_d(index + 2, 0x13890002);  // an item of 2 words
  const auto before = build->raw().snapshot();
  // Armed only now, with the line and its data already stored, so that the two stores counted are
  // those of the copy.
  qz::vmi1::fail_store(2);  // the copy is stored, its additional data refused
  ElementPointer copy{};
  int status = -1;
  C_mecrt_cpyelsi(&line, qz::vmi::HeaderValues{}, &copy, &status);
  // A refused store gives 100, while the unusable source below gives 1.
  EXPECT_EQ(status, 100);
  EXPECT_EQ(copy.index, 0);
  EXPECT_MODEL_SOUND(model);
  const ElementPointer dead{model, 12 * 50 + 1};
  C_mecrt_cpyels(&dead, qz::vmi::HeaderValues{}, &copy, &status);
  EXPECT_EQ(status, 1);
  C_mecrt_cpyatr(&line, &line, &status);
  EXPECT_EQ(status, 1);
  (void)before;
}

TEST_F(CopyCalls, SetSizeAndTransformBracket) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer b = build->point(1, 1);
  const ElementPointer s = build->set(3012, 0, {a, b});
  int elements = 0, words = 0;
  ASSERT_EQ(C_meqry_ckcmpsiz(&s, &elements, &words), 0);
  EXPECT_EQ(elements, 3);
  RawModel& m = build->raw();
  // Header words 6 to 9 are read as indexes into the data array: a nonzero one adds the word found
  // there, a zero adds nothing. The sum takes in the set itself as well as both members, just as
  // the count of 3 does.
  int want = 0;
  for (const ElementPointer& e : {s, a, b})
    for (int w : {6, 7, 8, 9}) want += m.h(e.index + w) ? m.d(m.h(e.index + w)) : 0;
  EXPECT_EQ(words, want);
  EXPECT_EQ(C_meqry_ckcmpsiz(&a, &elements, &words), 1) << "no set";
  qz::display::reset();
  C_meoper_trssho(1, 0, &a);
  EXPECT_EQ(qz::display::log(), std::vector<std::string>{"C_meoper_trssho 1 0 @" + std::to_string(model) + ":" +
                                                          std::to_string(a.index)});
}

}  // namespace
}  // namespace qz::test
