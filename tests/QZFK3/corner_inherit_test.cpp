// Inherited attributes of corner elements: a new element between two
// elements takes the style, width, user width, colour and attribute
// elements both share, each by its inheritance switch; and the attribute
// queries of the model interface that the attribute step walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corner_fixture.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

// Style, width and colour of an element as the corner code sees them.
struct CornerLook {
  // These defaults are the look the target element gets before each case, so an expected
  // CornerLook{} means that nothing was inherited: style 1, width 2, colour 9. The values under
  // test, such as style 3 or width 5, differ from them so that an inherited one shows.
  int style = 1;
  std::int32_t data[2] = {0, 0};  // user-style data (styles of 200 and up)
  int width = 2;                  // width code; 100 a table width
  double table = 0.0;             // the table width of code 100
  int attribute = 0;              // its width attribute
  int colour = 9;
};

// give writes a CornerLook to an element and look_of reads one back, so a case states its inputs
// and its result in the same terms. A field added to CornerLook has to go into both, and into the
// comparisons of the first test.
class CornerInherit : public CornerModel {
 protected:
  void SetUp() override {
    CornerModel::SetUp();
    switches_on({});
  }
  // Inheritance switches 0 to 4: those listed are on, the others off.
  static void switches_on(std::initializer_list<int> on) {
    // All five are cleared before the listed ones are set, so the list is the whole state and not
    // an addition: {3} after {1, 2} leaves 1 and 2 off.
    for (int k = 0; k < 5; ++k) ASSERT_EQ(C_styl2_stinhert(k, 0), 0);
    for (int k : on) ASSERT_EQ(C_styl2_stinhert(k, 1), 0);
  }
  static void give(const ElementPointer& e, const CornerLook& l) {
    // A failed ASSERT ends this helper only, not the test that called it, and it needs a function
    // that returns void.
    ASSERT_EQ(C_styl2_chgstyl(&e, l.style, l.data[0], l.data[1]), 0);
    // Only code 100 carries a table width and a width attribute. For any other code those two
    // fields of the look are not written to the element.
    if (l.width == 100)
      ASSERT_EQ(C_styl2_chgwdth(&e, 100, l.table, l.attribute), 0);
    else
      C_mgrpl_chghlw(&e, l.width);
    C_mgrpl_chghcolr(&e, l.colour);
  }
  static CornerLook look_of(const ElementPointer& e) {
    CornerLook l;
    C_styl2_getstyl(&e, &l.style, l.data);
    l.width = C_mgqry_gethlw(&e);
    int code = 0, entry = 0;
    // The width code comes from the call above; this one is made for the table width and its
    // attribute, and its code and entry are dropped.
    C_mgqry_getwdth(&e, &code, &entry, &l.attribute, &l.table);
    l.colour = C_mgqry_gethcolr(&e);
    return l;
  }
  // The attribute elements an element carries, as header indices.
  static std::vector<int> attributes_of(const ElementPointer& e) {
    std::vector<int> out;
    // One attribute element is fetched per call, at offset i, so the result keeps the order of the
    // element's own list. The tests compare that order too.
    for (int i = 0; i < C_meqry_attcnt(&e); ++i) {
      ElementPointer a{};
      C_meqry_getatt(&e, 1, i, &a);
      out.push_back(a.index);
    }
    return out;
  }
};

TEST_F(CornerInherit, EachKindByItsSwitchWhenBothShareIt) {
  auto with = [](auto change) {
    CornerLook l;
    change(l);
    return l;
  };
  const CornerLook plain3 = with([](CornerLook& l) { l.style = 3; });
  // For a table width, equal codes are not enough: it needs switch 2, and both the value and the
  // attribute must agree. With 0.5 against 0.7, or attribute 3 against 4, the target keeps its
  // width 2.
  const struct {
    std::string what;
    std::initializer_list<int> switches;
    CornerLook a, b, x;  // the two elements and what the new one then has
  } cases[] = {
      {"switches off change nothing", {},
       with([](CornerLook& l) { l.style = 3; l.width = 5; l.colour = 4; }),
       with([](CornerLook& l) { l.style = 3; l.width = 5; l.colour = 4; }), CornerLook{}},
      {"styles 3 and 3", {0}, plain3, plain3, plain3},
      {"user styles take the first one's data", {0},
       with([](CornerLook& l) { l.style = 250; l.data[0] = 11; l.data[1] = 22; }),
       with([](CornerLook& l) { l.style = 250; l.data[0] = 33; l.data[1] = 44; }),
       with([](CornerLook& l) { l.style = 250; l.data[0] = 11; l.data[1] = 22; })},
      {"style 8 is never inherited", {0}, with([](CornerLook& l) { l.style = 8; }),
       with([](CornerLook& l) { l.style = 8; }),
       CornerLook{}},
      {"styles 3 and 4", {0}, plain3, with([](CornerLook& l) { l.style = 4; }), CornerLook{}},
      {"widths 5 and 5", {1}, with([](CornerLook& l) { l.width = 5; }), with([](CornerLook& l) { l.width = 5; }),
       with([](CornerLook& l) { l.width = 5; })},
      {"widths 5 and 6", {1}, with([](CornerLook& l) { l.width = 5; }), with([](CornerLook& l) { l.width = 6; }),
       CornerLook{}},
      {"width 13 is no code", {1}, with([](CornerLook& l) { l.width = 13; }), with([](CornerLook& l) { l.width = 13; }),
       CornerLook{}},
      {"table widths alike", {2},
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }),
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }),
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; })},
      {"table widths of other widths", {1, 2},
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }),
       with([](CornerLook& l) { l.width = 100; l.table = 0.7; l.attribute = 3; }), CornerLook{}},
      {"table widths of other attributes", {2},
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }),
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 4; }), CornerLook{}},
      {"table widths without their switch", {1},
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }),
       with([](CornerLook& l) { l.width = 100; l.table = 0.5; l.attribute = 3; }), CornerLook{}},
      {"colours alike", {3}, with([](CornerLook& l) { l.colour = 4; }), with([](CornerLook& l) { l.colour = 4; }),
       with([](CornerLook& l) { l.colour = 4; })},
      {"colours apart", {3}, with([](CornerLook& l) { l.colour = 4; }), with([](CornerLook& l) { l.colour = 5; }),
       CornerLook{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    switches_on(c.switches);
    // Each case makes its own three elements, so no look is left over from the case before.
    const ElementPointer a = line(0, 0, 10, 0), b = line(0, 0, 0, 10), x = arc(2, 2, 2, 3.14, 4.71);
    give(a, c.a);
    give(b, c.b);
    give(x, CornerLook{});
    // The status is 0 in every case, also where nothing is inherited, so only the look read back
    // tells the cases apart.
    EXPECT_EQ(C_fkcn1_mkinhelm(&a, &b, &x), 0);
    const CornerLook got = look_of(x);
    EXPECT_EQ(got.style, c.x.style);
    EXPECT_EQ(got.data[0], c.x.data[0]);
    EXPECT_EQ(got.data[1], c.x.data[1]);
    EXPECT_EQ(got.width, c.x.width);
    // Exact comparison is meant here: an inherited table width is expected to be the stored value
    // itself, with no arithmetic in between.
    EXPECT_EQ(got.table, c.x.table);
    EXPECT_EQ(got.attribute, c.x.attribute);
    EXPECT_EQ(got.colour, c.x.colour);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerInherit, SharedAttributeElementsFollowTheNewElementsOwn) {
  switches_on({4});
  const ElementPointer a = line(0, 0, 10, 0), b = line(0, 0, 0, 10), x = arc(2, 2, 2, 3.14, 4.71);
  const ElementPointer p = build->attribute(a, {1});
  const ElementPointer q = build->attribute(a, {2});
  // Before it is shared, q lists a single carrier. The call below then puts this same element on b
  // instead of making a second one like it.
  ASSERT_EQ(build->raw().list(build->raw().h(q.index + 9)).size(), 1u);
  int status = -1;
  ElementPointer share = q;
  C_merpl_addatt(&b, 1, 0, &share, &status);
  ASSERT_EQ(status, 0);
  // r is added after the sharing, so b lists q before r. Of p, q and r, only q is on both lines.
  const ElementPointer r = build->attribute(b, {3});
  const ElementPointer own = build->attribute(x, {4});
  ASSERT_EQ(attributes_of(a), (std::vector<int>{p.index, q.index}));
  ASSERT_EQ(attributes_of(b), (std::vector<int>{q.index, r.index}));

  EXPECT_EQ(C_fkcn1_mkinhelm(&a, &b, &x), 0);
  // The target's own element stays first and q is appended; p and r, each on one line only, are
  // left out.
  EXPECT_EQ(attributes_of(x), (std::vector<int>{own.index, q.index}));
  // q now lists the new element among its carriers.
  ElementPointer carriers[4];
  C_meqry_atelst(&q, 4, 0, carriers);
  // The carriers are a, b and then x, so the fourth place asked for shows how the list ends.
  EXPECT_EQ(carriers[2].index, x.index);
  EXPECT_EQ(carriers[3].model, 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerInherit, AttributeElementsNotApplicable) {
  const ElementPointer a = line(0, 0, 10, 0), b = line(0, 0, 0, 10), x = arc(2, 2, 2, 3.14, 4.71);
  const ElementPointer plain = line(5, 5, 6, 6);
  // q is put on both a and b, so the last two cases below are refused for the kind of element
  // passed, not for want of a shared one.
  const ElementPointer q = build->attribute(a, {2});
  ElementPointer share = q;
  int status = -1;
  C_merpl_addatt(&b, 1, 0, &share, &status);
  ASSERT_EQ(status, 0);
  const struct {
    std::string what;
    ElementPointer first, second, target;
  } cases[] = {
      {"the second carries none", a, plain, x},
      {"the first carries none", plain, a, x},
      {"an attribute element as the target", a, b, q},
      {"an attribute element as the first", q, b, x},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(C_fkcn1_cpsameat(&c.first, &c.second, &c.target), 300);
  }
  EXPECT_EQ(C_meqry_attcnt(&x), 0);
}

TEST_F(CornerInherit, ATargetInAnotherModelStillTakesTheRest) {
  // The two elements lie in a second model; the new element in the active
  // one, where its writers work.
  const int second_model = C_mltmi_miopen(12, 16);
  ASSERT_GT(second_model, 0);
  // The second model is made both current and active while its elements are built, shared and
  // coloured. Both settings go back to the first model before x is made, so that x lies there.
  ASSERT_EQ(C_mltmi_micrnt(second_model), 0);
  ASSERT_EQ(C_mltmi_miactv(second_model), 0);
  qz::test::ModelBuilder other(second_model);
  other.model_header();
  other.view();
  const ElementPointer a = other.line(0, 0, 10, 0), b = other.line(0, 0, 0, 10);
  other.attribute(a, {1});
  const ElementPointer q = other.attribute(b, {2});
  ElementPointer share = q;
  int status = -1;
  // The third argument is 1 because a already carries an attribute element; in the other tests the
  // receiving line carries none and it is 0.
  C_merpl_addatt(&a, 1, 1, &share, &status);
  ASSERT_EQ(status, 0);
  C_mgrpl_chghcolr(&a, 6);
  C_mgrpl_chghcolr(&b, 6);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  ASSERT_EQ(C_meqry_attcnt(&a), 2);
  const ElementPointer x = arc(2, 2, 2, 3.14, 4.71);

  switches_on({3, 4});
  // Called directly, the attribute step reports 300. The full step after it still returns 0, so a
  // refusal there neither stops the other kinds nor reaches the caller.
  EXPECT_EQ(C_fkcn1_cpsameat(&a, &b, &x), 300);
  EXPECT_EQ(C_fkcn1_mkinhelm(&a, &b, &x), 0);
  EXPECT_EQ(C_mgqry_gethcolr(&x), 6) << "the colour is still inherited";
  EXPECT_EQ(C_meqry_attcnt(&x), 0);
  EXPECT_MODEL_SOUND(model);
  EXPECT_MODEL_SOUND(second_model);
}

TEST_F(CornerInherit, AttributeQueriesEndTheirLists) {
  const ElementPointer a = line(0, 0, 10, 0), b = line(0, 0, 0, 10);
  const ElementPointer p = build->attribute(a, {1});
  ElementPointer share = p;
  int status = -1;
  C_merpl_addatt(&b, 1, 0, &share, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(C_meqry_attcnt(&a), 1);
  EXPECT_EQ(C_meqry_attcnt(&p), 2) << "an attribute element counts its carriers";
  ElementPointer out[3];
  // Two are asked for and one exists, which is not an error. The list ends with a zero index but a
  // valid model number, whereas the carrier list further down ends with a zero model number, so a
  // loop over each must test a different field.
  EXPECT_EQ(C_meqry_getatt(&a, 2, 0, out), 0);
  EXPECT_EQ(out[0].index, p.index);
  EXPECT_EQ(out[1].model, model);
  EXPECT_EQ(out[1].index, 0) << "past the end: a zero header index";
  EXPECT_EQ(C_meqry_atelst(&p, 3, 0, out), 0);
  EXPECT_EQ(out[0].index, a.index);
  EXPECT_EQ(out[1].index, b.index);
  EXPECT_EQ(out[2].model, 0) << "past the end: a zero model number";
  // This pointer is expected to name no element. The count is then a plain 0, while the carrier
  // query returns 1 and still writes its end mark over the carrier left in out[0] by the call
  // before.
  const ElementPointer dead{model, MODEL.word(4) + 12};
  EXPECT_EQ(C_meqry_attcnt(&dead), 0);
  EXPECT_EQ(C_meqry_atelst(&dead, 1, 0, out), 1);
  EXPECT_EQ(out[0].model, 0);
  // A negative offset is refused with status 1, although the element does carry an attribute
  // element.
  EXPECT_EQ(C_meqry_getatt(&a, 1, -1, out), 1);
}

}  // namespace
}  // namespace qz::test
