// The stored overlay member list, the view identifiers and the axis
// selection of the model-interface stand-in.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/qz_model.h"

namespace {

class StoredMemberList : public qz::test::BuiltModel {};

TEST_F(StoredMemberList, EntriesAreTheWordsOfTheType3200Element) {
  // 13 * 3 + 5 gives 44 words: three whole entries of 13 words and 5 words that cannot fill a
  // fourth, so the count must come out as 3.
  std::vector<std::int32_t> words(13 * 3 + 5);  // three entries and a rest
  // Each word gets a different value, so an entry read from a shifted position fails the byte
  // comparison below.
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int32_t>(k * 7919);
  build->table(3200, 28, words);
  std::array<OvMemberEntry, 200> entries{};
  int count = -1;
  ASSERT_EQ(C_meqry_getovly(200, &count, entries.data()), 0);
  ASSERT_EQ(count, 3);
  // An entry is 13 words of 4 bytes, 52 bytes, and is copied as stored with no conversion.
  EXPECT_EQ(std::memcmp(entries.data(), words.data(), 3 * 52), 0);
  ASSERT_EQ(C_meqry_getovly(2, &count, entries.data()), 0);
  EXPECT_EQ(count, 2) << "at most the maximum";
  ASSERT_EQ(C_meqry_getovly(0, &count, entries.data()), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(StoredMemberList, MissingListsAndBadArgumentsAreRefused) {
  std::array<OvMemberEntry, 4> entries{};
  int count = -1;
  EXPECT_EQ(C_meqry_getovly(4, &count, entries.data()), 1);
  EXPECT_EQ(count, 0);
  // Two words hold no whole entry. The list exists, so the status is 0 with count 0, whereas the
  // absent list above gives status 1.
  build->table(3200, 28, {1, 2});  // shorter than one entry
  EXPECT_EQ(C_meqry_getovly(4, &count, entries.data()), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(C_meqry_getovly(-1, &count, entries.data()), 1);
  // The list element recorded in the model-header record is no list.
  build->table(3200, 28, {});
  qz::test::RawModel raw{model};
  // The word at index 1 + 7 is the data index of the element at index 1; + 2 steps over the
  // record's length and owner words. Payload word 28 is where the list's index is looked up, and
  // it now names a view, which the type check must refuse.
  raw.set_d(raw.h(1 + 7) + 2 + 28, view.index);
  EXPECT_EQ(C_meqry_getovly(4, &count, entries.data()), 1);
}

class ViewIdentifiers : public qz::test::BuiltModel {};

TEST_F(ViewIdentifiers, LookUpByIdentifierAndIdentifierOfAView) {
  ASSERT_EQ(qz::vmi1::set_view_id(view, "PV"), 0);
  // A second view makes the lookup tell two identifiers apart instead of returning whichever view
  // comes first.
  const ElementPointer front = build->view();
  ASSERT_EQ(qz::vmi1::set_view_id(front, "FR"), 0);
  ElementPointer found{};
  int status = -1;
  C_meqry_vuid(1, const_cast<char*>("FR"), &found, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(found.index, front.index);
  C_meqry_vuid(1, const_cast<char*>("PV"), &found, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(found.index, view.index);
  // An unknown identifier also clears the result, so the view found by the call before does not
  // linger in it.
  C_meqry_vuid(1, const_cast<char*>("XX"), &found, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(found.index, 0);

  // The identifier is two characters without a terminating null; do not pass this array to string
  // functions.
  char id[2] = {'?', '?'};
  C_meqry_vuid(2, id, const_cast<ElementPointer*>(&front), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(id[0], 'F');
  EXPECT_EQ(id[1], 'R');
  const ElementPointer point = build->point(1.0, 2.0);
  id[0] = '?';
  // On refusal the identifier buffer stays as it was, which the '?' put back beforehand shows.
  C_meqry_vuid(2, id, const_cast<ElementPointer*>(&point), &status);
  EXPECT_EQ(status, 1) << "no view";
  EXPECT_EQ(id[0], '?');
  C_meqry_vuid(3, id, &found, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(qz::vmi1::set_view_id(point, "AB"), 1);
}

TEST_F(ViewIdentifiers, AxisSelectionIsReportedForTheCurrentModelOnly) {
  ElementPointer element{};
  int flag = -1;
  qz::vmi1::ViewState axis{};
  C_meqry_caxsel(&axis, &element, &flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(element.model, model);
  EXPECT_EQ(element.index, 0);

  qz::vmi1::ViewState chosen{};
  // A value other than zero tells the stored axis from a zero-initialised one.
  chosen.origin_y = 3.5;
  qz::vmi1::select_axis(model, chosen, view);
  C_meqry_caxsel(&axis, &element, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(axis.origin_y, 3.5);
  EXPECT_EQ(element.index, view.index);

  // The selection belongs to one model: with another model current the flag drops to 0, although
  // nothing was forgotten.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  C_meqry_caxsel(&axis, &element, &flag);
  EXPECT_EQ(flag, 0);
  // The first model must be current again before the selection is forgotten, otherwise the final 0
  // would only repeat the result for the other model.
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  qz::vmi1::forget_axis(model);
  C_meqry_caxsel(&axis, &element, &flag);
  EXPECT_EQ(flag, 0);
}

}  // namespace
