// Sub-data and name elements of sets: the values of a set inserted into its
// type-3009 first member or stored in a new one, the name of a named set.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QZVMI2/filing_fixture.h"

namespace qz::test {
namespace {

// Fixture whose helpers read a set back after each call: the member list in order, an element's
// values as doubles, and a name as raw characters. The cases compare these with what
// C_merpl_putsdt or C_merpl_putnam was given.
class SetSubData : public FilingModel {
 protected:
  // Header word 7 of the set leads to its member list. The order of the list is kept, so entry 0
  // is the first member, where the cases look for sub-data and names.
  std::vector<ElementPointer> members(const ElementPointer& set) {
    std::vector<ElementPointer> out;
    for (std::int32_t h : raw().list(raw().h(set.index + 7))) out.push_back({model, h});
    return out;
  }
  // A double takes two data words, so a length of 6 gives three values. An element without data
  // gives an empty vector and is not read.
  std::vector<double> reals(const ElementPointer& e) {
    std::vector<double> out(static_cast<std::size_t>(length(e) / 2));
    if (!out.empty()) C_mgqry_retrve(&e, static_cast<int>(out.size()), 0, out.data());
    return out;
  }
  // Copies 20 bytes, so the argument must hold at least five 32-bit words. Trailing blanks stay in
  // the result and count in comparisons.
  static std::string name_of(const std::vector<std::int32_t>& words) {
    std::string s(20, '\0');
    std::memcpy(s.data(), words.data(), 20);
    return s;
  }
};

TEST_F(SetSubData, ValuesGoIntoTheSetsSubDataElement) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer dim = build->dimension({10.0, 20.0}, {a, b});
  // Taken before the call and read after it, so the check shows that the values went into this
  // same element and not into a replacement.
  const ElementPointer sub = members(dim).at(0);
  const double values[2] = {1.5, 2.5};
  int status = -1;
  // Two values go in at position 1, behind one existing value: {10, 20} becomes {10, 1.5, 2.5,
  // 20}. Position 0 would put them in front.
  C_merpl_putsdt(&dim, 2, 1, values, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reals(sub), (std::vector<double>{10.0, 1.5, 2.5, 20.0})) << "inserted at value 1";
  EXPECT_EQ(members(dim).size(), 3u) << "no member added";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SetSubData, ASetWithoutSubDataGetsANewFirstMember) {
  struct Case {
    int set_type;
    // Follows the type of the set: 2 for a 3030 set, 0 for the 3015 and 9000 sets.
    int subtype;  // of the new sub-data element
    std::vector<int> brackets;
  };
  const Case cases[] = {{3015, 0, {}}, {3030, 2, {15}}, {9000, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set_type);
    const ElementPointer a = build->point(0, 0), b = build->line(0, 0, 1, 1);
    const ElementPointer set = build->set(c.set_type, 0, {a, b});
    // The OR sets the two low bits and keeps the rest of the header word.
    raw().set_h(set.index + 2, raw().h(set.index + 2) | 0x3);  // a colour for the header values
    const double values[3] = {4.0, 5.0, 6.0};
    int status = -1;
    C_merpl_putsdt(&set, 3, 0, values, &status);
    EXPECT_EQ(status, 0);
    const auto m = members(set);
    // Stops the case here on a wrong count, because the lines below index m[0] to m[2].
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].index, a.index);
    EXPECT_EQ(m[2].index, b.index);
    EXPECT_EQ(raw().type(m[0].index), 3009);
    EXPECT_EQ(C_mgqry_getsgt(&m[0]), c.subtype);
    EXPECT_EQ(C_mgqry_gethcolr(&m[0]), C_mgqry_gethcolr(&set)) << "header values from the set";
    EXPECT_EQ(reals(m[0]), (std::vector<double>{4.0, 5.0, 6.0}));
    EXPECT_TRUE(qz::vmi1::store_modes().empty()) << "the store-mode bracket is closed";
    EXPECT_MODEL_SOUND(model);
  }
}

// Two kinds of refusal are told apart by status: a set or element that takes no sub-data gives 0,
// bad arguments give 1. The snapshots show that neither kind changes the model.
TEST_F(SetSubData, RefusedSetsAreLeftAlone) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer named = build->set(3012, 0, {a});
  const double v = 1.0;
  const auto before = raw().snapshot();
  int status = -1;
  C_merpl_putsdt(&named, 1, 0, &v, &status);
  EXPECT_EQ(status, 0) << "a named set takes no sub-data";
  C_merpl_putsdt(&a, 1, 0, &v, &status);
  EXPECT_EQ(status, 0) << "not a set";
  EXPECT_EQ(raw().snapshot(), before);
  // Not editable: the set lies in a model that is not the active one.
  const ElementPointer dim = build->dimension({1.0}, {a});
  // Building the dimension changed the model, so the calls below need a fresh snapshot to compare
  // with.
  const auto editable = raw().snapshot();
  const ElementPointer elsewhere{model + 1, dim.index};
  status = -1;
  C_merpl_putsdt(&elsewhere, 1, 0, &v, &status);
  EXPECT_EQ(status, 0);
  C_merpl_putsdt(&dim, -1, 0, &v, &status);
  EXPECT_EQ(status, 1) << "a negative count";
  C_merpl_putsdt(&dim, 1, 0, nullptr, &status);
  EXPECT_EQ(status, 1) << "no values";
  EXPECT_EQ(raw().snapshot(), editable);
}

TEST_F(SetSubData, ADeadFirstMemberIsReported) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 1);
  const ElementPointer set = build->set(3015, 0, {a, b});
  ASSERT_TRUE(qz::vmi1::take_out(a));  // the set's list no longer names it
  set_pw(set, 1, a.index);              // a damaged list that still does
  const double v = 1.0;
  // Taken after the list is damaged, so the final comparison covers just the two calls, sub-data
  // and name.
  const auto before = raw().snapshot();
  int status = -1;
  C_merpl_putsdt(&set, 1, 0, &v, &status);
  EXPECT_EQ(status, 1);
  C_merpl_putnam(&set, "NAME", &status);
  EXPECT_EQ(raw().snapshot(), before);
}

TEST_F(SetSubData, NamedSetsGetTheirNameElement) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer named = build->set(3012, 0, {a});
  // Exactly 20 characters plus the terminator, which fills the five words that name_of reads.
  char name[21] = "BRACKET ASSEMBLY  01";
  int status = -1;
  C_merpl_putnam(&named, name, &status);
  EXPECT_EQ(status, 0);
  auto m = members(named);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(raw().type(m[0].index), 3009);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 1);
  EXPECT_EQ(name_of(payload(m[0])), std::string(name, 20));
  EXPECT_TRUE(qz::vmi1::store_modes().empty());
  EXPECT_MODEL_SOUND(model);
  // A second name overwrites the first; no member is added.
  char other[21] = "SHAFT               ";
  status = -1;
  C_merpl_putnam(&named, other, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(members(named).size(), 2u);
  // m still holds the members from before the second call, so this reads the original name element
  // and shows that it was reused.
  EXPECT_EQ(name_of(payload(m[0])), std::string(other, 20));
  EXPECT_MODEL_SOUND(model);
  // Other sets: nothing, and the status is left as it was.
  const ElementPointer dim = build->dimension({1.0}, {a});
  const auto before = raw().snapshot();
  // A value the call would not be expected to set, so finding 77 afterwards shows that status was
  // not written.
  status = 77;
  C_merpl_putnam(&dim, name, &status);
  EXPECT_EQ(status, 77);
  EXPECT_EQ(raw().snapshot(), before);
}

TEST_F(SetSubData, ANewElementThatCannotJoinItsSetStaysAndTheStatusSaysSo) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer set = build->set(3015, 0, {a});
  // The store succeeds; the set's list cannot grow.
  qz::vmi1::fail_store(2);
  const double v = 3.0;
  int status = -1;
  C_merpl_putsdt(&set, 1, 0, &v, &status);
  // Ends the forced failure before the results are checked.
  qz::vmi1::fail_store(0);
  EXPECT_NE(status, 0);
  EXPECT_EQ(members(set).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
