// Tests of the construction entry and the dimension builders: which builder
// a subtype reaches and the type code a creation records, a horizontal
// dimension checked member by member, the builders' edge cases, failed
// creations under refused stores (nothing of them may stay in the model),
// creations with the dimension line hidden, the jog of a bent radius
// dimension and the dimension line extension.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzdlm.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3_math.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

// Shared ground for the builder tests. A test hands a Def to make(), which calls the construction
// entry, and then reads the member slots that the builder filled instead of searching the model.
// The same slots are filled from a finished set by C_fkdm2_dmprim, so a rebuild test loads its set
// first. Bend and Extension derive from this class and start from the same settings.
class Builders : public DimModel {
 protected:
  // The slots, the DMDTA words and the dialogue's message log are reached through globals, not
  // through the fixture, so they are put into a known state here. Tests that want another
  // dimension type or the rubber-band flag set do so themselves, relying on type 2 and flag 0 at
  // the start.
  void SetUp() override {
    DimModel::SetUp();
    C_utdim_stdimtyp(2);
    DMDTA.word(dta::kRubberBandWait) = 0;
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) qz::dm::set_slot(k, ElementPointer{model, 0});
    qz::dlm::reset();
  }
  // Walks the header by its stride of 12, so the entries looked at are 1, 13, 25 and so on up to
  // header_end(). Tests compare this count before and after a call: an equal count shows that a
  // failed creation left no extra live element, or that a rebuild added none.
  int live_count() const {
    RawModel m{model};
    int n = 0;
    for (std::int32_t e = 1; e < m.header_end(); e += 12) n += m.live(e) ? 1 : 0;
    return n;
  }
  // The meaning of the five doubles depends on the element. For a line they are the unit normal
  // (0, 1), the signed distance from the origin (2) and the parameter range (3, 4). For an arc
  // they are the centre (0, 1), the radius (2) and the start and end angles (3, 4).
  static std::array<double, 5> reals5(const ElementPointer& e) {
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  // Turns a line parameter into a point: the distance times the normal, plus t along the direction
  // (ny, -nx). With the record (0, 1, 20, 0, 30), t = 30 gives x = 20*0 + 30*1 = 30 and y = 20*1 -
  // 30*0 = 20.
  static std::array<double, 2> at(const std::array<double, 5>& l, double t) {
    return {l[2] * l[0] + t * l[1], l[2] * l[1] - t * l[0]};
  }
  // Start point in entries 0 and 1, end point in 2 and 3. The order matters to callers, since
  // several tests check which end a line starts from.
  static std::array<double, 4> ends(const ElementPointer& e) {
    std::array<double, 4> p{};
    C_fkdm1_dmendp(&e, p.data(), p.data() + 2);
    return p;
  }
  // The text's position and parameters.
  static std::pair<std::array<double, 2>, TextParameters> text_of(const ElementPointer& t) {
    // Two calls are made on the same element: the first takes the position, the second passes no
    // position buffer. The parameters handed back are what p holds after both.
    std::array<double, 2> at{};
    TextParameters p{};
    int kind[2] = {}, status = 1;
    EXPECT_EQ(C_cptxt_brktxt(1, &t, kind, at.data(), &p, nullptr, nullptr, &status), 0);
    C_cptxt_brktxt(2, &t, kind, nullptr, &p, nullptr, nullptr, &status);
    return {at, p};
  }
  // A slot counts only if it has a non-zero index and its element is live, so a slot still naming
  // a deleted element is left out.
  static std::set<std::size_t> live_slots() {
    std::set<std::size_t> s;
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) {
      if (qz::dm::slot(k).index != 0 && qz::dm::live(qz::dm::slot(k))) s.insert(k);
    }
    return s;
  }
  // The definition is passed by reference because a builder may write into it: subtype 13 replaces
  // doubles 8-9 and subtype 25 moves the location. The status starts at -1, a value no test
  // expects, so an entry that left it unset would be noticed.
  static int make(int mode, int subtype, Def& def, ElementPointer& set) {
    int status = -1;
    C_fkdm2_makdim(mode, 0, subtype, def.data(), &set, &status);
    return status;
  }
};

// ---- definitions of one dimension per subtype ----

// loc (15, 20), value 30, P1 (0, 0), P2 (30, 10), n (0, -1).
Def horizontal_def() { return {15, 20, 30, 0, 0, 30, 10, 0, -1, 0, 0}; }
// A vertical dimension line x = 40 from y 0 to 30 (reference at 9-10), the
// location (60, 15) to its right: the additional line runs (40, 15) to it.
Def datum_def() { return {60, 15, 30, 0, 0, 10, 30, -1, 0, 40, 15}; }
// Circle about (0, 0) of radius 10; the location (20, 0) on the +x ray.
Def radial(double x = 20, double y = 0) { return {x, y, 10, 0, 10, 0, 0, 10, 6, 8, 0}; }
// Location (20, 0), P1 (5, 5), centre (0, 0) and radius 10, so the arrow end is (10, 0). P1 is
// about 7.07 from it and the centre 10, which is why the bend is accepted; moving P1 farther away
// than the centre makes the creation fail.
Def bent() { return {20, 0, 10, 5, 5, 0, 0, 10, 0, 0, 0}; }
// From (10, 0) along (1, 1); the location (30, 15): Q = (25, 15).
Def shouldered() { return {30, 15, 10, 10, 0, 1, 1, 0, 0, 0, 0}; }
// Witness line from (10, 0) up to the location's height 15.
Def one_witness() { return {20, 15, 10, 0, 0, 10, 0, 0, 1, 0, 0}; }
// The value 14.142 is the rounded distance from (0, 0) to (10, 10), the square root of 200.
Def point_to_point() { return {5, 5, 14.142, 0, 0, 10, 10, 0, 0, 0, 0}; }
// Legs along +x and +y from the vertex (0, 0); the location at radius 5.
Def angle7() { return {3, 4, 90, 10, 0, 0, 10, 0, kPi / 2, 0, 0}; }
// The value 15.708 is the rounded length of a quarter circle of radius 10. The location (8, 8)
// lies on the bisector of the two points, so the arc made from it is symmetrical about 45 degrees.
Def angle8() { return {8, 8, 15.708, 10, 0, 0, 10, 0, 0, 0, 0}; }
// Doubles 5-6 are the unit direction of the chamfer line through (0, 0), that is y = x. The foot
// of the location (10, 0) on it is (5, 5), the point the expected ends are measured from.
Def chamfer_def() { return {10, 0, 5, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 0, 0, 0, 0}; }
// The same chamfer line with the location lifted to (10, 5), so that the line under the text lies
// at y = 5.
Def chamfer27() { return {10, 5, 5, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 0, 0, 0, 0}; }

// One row drives four tests: routing, refused stores, damaged input and the full model. A new
// subtype added to the table is therefore put through these as well.
struct Routed {
  int subtype;
  Def (*def)();
  std::set<std::size_t> slots;  // live member slots after the creation
  int line_type;                // element type of the dimension line
};

// Slot 0 is the dimension line, 2 and 3 the witness lines or the pieces standing in for them, 4
// the text and 7 the additional line. The lambdas are needed because radial() has two parameters:
// its defaults do not make its address fit a pointer to a function without parameters.
const Routed kRouted[] = {
    {1, horizontal_def, {0, 2, 3, 4}, 2}, {2, horizontal_def, {0, 2, 3, 4}, 2}, {3, horizontal_def, {0, 2, 3, 4}, 2},
    {28, datum_def, {0, 2, 3, 4, 7}, 2},  {29, datum_def, {0, 2, 3, 4, 7}, 2},  {30, datum_def, {0, 2, 3, 4, 7}, 2},
    {5, [] { return radial(); }, {0, 4}, 2},
    {6, [] { return radial(); }, {0, 4}, 2},
    {13, [] { return radial(); }, {0, 2, 4}, 2},
    {14, bent, {0, 2, 3, 4}, 2},
    {15, [] { return radial(); }, {0, 2, 4}, 2},
    {16, [] { return radial(); }, {0, 2, 3, 4}, 2},
    {25, shouldered, {0, 2, 4}, 2},      {26, shouldered, {0, 2, 4}, 2},
    {9, one_witness, {0, 2, 4}, 2},      {10, one_witness, {0, 2, 4}, 2},
    {17, one_witness, {0, 2, 4}, 2},     {18, one_witness, {0, 2, 4}, 2},
    {4, point_to_point, {0, 4}, 2},      {7, angle7, {0, 2, 3, 4}, 3},       {8, angle8, {0, 2, 3, 4}, 3},
    {11, chamfer_def, {0, 4}, 2},        {27, chamfer27, {0, 4, 7}, 2},
};

// ---- routing and type codes ----

TEST_F(Builders, EverySubtypeReachesItsBuilder) {
  // The slots are compared as a whole set, so a member too many fails just as a missing one does.
  // The live slots are those left by the creation in this pass, which means that the builder also
  // has to clear what the row before it left behind.
  for (const Routed& r : kRouted) {
    Def def = r.def();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, r.subtype, def, set), 0) << "subtype " << r.subtype;
    EXPECT_EQ(C_mgqry_getsgt(&set), r.subtype);
    // Under dimension type 2 the sets come out as 3015, except subtype 27, which is a 3016 set
    // whatever the dimension type; the chamfer test shows the same for type 6.
    EXPECT_EQ(C_mgqry_getgt(&set), r.subtype == 27 ? 3016 : 3015) << "subtype " << r.subtype;
    EXPECT_EQ(live_slots(), r.slots) << "subtype " << r.subtype;
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    EXPECT_EQ(C_mgqry_getgt(&line), r.line_type) << "subtype " << r.subtype;
    EXPECT_EQ(members(set).size(), r.slots.size() + 1) << "subtype " << r.subtype << ": the members and special data";
    // Loading the slots from the set again makes the following check work on what was stored as
    // members rather than on what the builder happened to leave in the slots.
    C_fkdm2_dmprim(&set);
    EXPECT_EQ(C_fkdm2_dmchck(&set), 0) << "subtype " << r.subtype;
  }
  EXPECT_TRUE(qz::dlm::shown_messages().empty());
  EXPECT_MODEL_SOUND(model);
}

// The numbers are the gaps inside the range of subtypes (12 and 19 to 24) and one value on either
// side of it (0 and 31).
TEST_F(Builders, SubtypesWithoutBuilderAreRefused) {
  for (int subtype : {12, 19, 20, 21, 22, 23, 24, 0, 31}) {
    for (int rubber : {0, 1}) {
      DMDTA.word(dta::kRubberBandWait) = rubber;
      qz::dlm::reset();
      const int before = live_count();
      Def def = horizontal_def();
      ElementPointer set{model, 0};
      EXPECT_EQ(make(1, subtype, def, set), 9) << "subtype " << subtype;
      EXPECT_EQ(live_count(), before);
      // The status is 9 either way, but the message is shown only while the rubber-band flag is 0.
      // During rubber banding a creation may fail repeatedly as the cursor moves, so a caller has
      // to go by the status, not by the message.
      EXPECT_EQ(qz::dlm::shown_messages(), rubber == 0 ? std::vector<int>{99} : std::vector<int>{})
          << "subtype " << subtype << " rubber band " << rubber;
    }
  }
}

TEST_F(Builders, CreationRecordsTheTypeCodeOfTheDimensionType) {
  struct Case {
    int dimension_type, set_type, code;
  };
  // For dimension types 1 to 3 the recorded code equals the element type of the set. Types 4 to 6
  // share the element types 3015 and 3016, and only the record tells them apart: a type 4 set is a
  // 3015 element recorded as 3019.
  for (const Case c : {Case{1, 3016, 3016}, Case{2, 3015, 3015}, Case{3, 3015, 3015}, Case{4, 3015, 3019},
                       Case{5, 3015, 3021}, Case{6, 3016, 3020}}) {
    C_utdim_stdimtyp(c.dimension_type);
    Def def = horizontal_def();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 1, def, set), 0) << "dimension type " << c.dimension_type;
    EXPECT_EQ(C_mgqry_getgt(&set), c.set_type) << "dimension type " << c.dimension_type;
    EXPECT_EQ(C_utdim_gt5dimgt(&set), c.code) << "dimension type " << c.dimension_type;
  }
  // A dimension type the host left outside 1-6 records 3020.
  for (const int outside : {0, 7, -1}) {
    // The setter is called with a valid type first and the word is then overwritten directly, so
    // only this one value is out of range when the builder reads it.
    C_utdim_stdimtyp(2);
    DMDTA.word(qz::dm::dta::kDimensionType) = outside;
    Def def = horizontal_def();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 1, def, set), 0) << "dimension type " << outside;
    EXPECT_EQ(C_utdim_gt5dimgt(&set), 3020) << "dimension type " << outside;
  }
  // Mode 11 of the radius and one-witness-line builders records nothing.
  C_utdim_stdimtyp(4);
  // Dimension type 4 is chosen because mode 1 would record 3019 here. A code of 0 therefore shows
  // that nothing was recorded, which could not be confused with a code equal to the element type.
  for (auto [subtype, def] : {std::pair{5, radial()}, std::pair{9, one_witness()}}) {
    ElementPointer set{model, 0};
    ASSERT_EQ(make(11, subtype, def, set), 0) << "subtype " << subtype;
    EXPECT_EQ(C_utdim_gt5dimgt(&set), 0) << "subtype " << subtype;
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- the horizontal dimension, member by member ----

TEST_F(Builders, HorizontalDimensionFromItsDefinition) {
  // The location (15, 20) puts the dimension line at y = 20, and the points (0, 0) and (30, 10)
  // give its range 0 to 30. The given normal (0, -1) would make the parameter run towards -x, so
  // the stored record has to be the opposite one, (0, 1, 20).
  Def def = horizontal_def();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 1, def, set), 0);
  EXPECT_EQ(C_mgqry_getgt(&set), 3015);
  EXPECT_EQ(C_mgqry_getsgt(&set), 1);
  EXPECT_EQ(C_utdim_gt5dimgt(&set), 3015);

  const auto line = reals5(qz::dm::slot(qz::dm::kSlotLine));
  EXPECT_NEAR(line[0], 0.0, 1e-12);
  EXPECT_NEAR(line[1], 1.0, 1e-12) << "the record negated";
  EXPECT_NEAR(line[2], 20.0, 1e-9);
  EXPECT_NEAR(line[3], 0.0, 1e-9);
  EXPECT_NEAR(line[4], 30.0, 1e-9);

  const double overshoot = DMDTA.real(dta::kOvershootByte);
  struct WitnessFoot {
    std::size_t k;
    double x, y;
  };
  for (const WitnessFoot w :
       {WitnessFoot{qz::dm::kSlotWitness1, 0, 0}, WitnessFoot{qz::dm::kSlotWitness2, 30, 10}}) {
    // Witness lines are stored from the measured point outwards: the second runs from (30, 10) up
    // to (30, 20 + overshoot). Swapping the ends would put the overshoot at the measured point.
    const auto p = ends(qz::dm::slot(w.k));
    EXPECT_NEAR(p[0], w.x, 1e-9);
    EXPECT_NEAR(p[1], w.y, 1e-9);
    EXPECT_NEAR(p[2], w.x, 1e-9);
    EXPECT_NEAR(p[3], 20.0 + overshoot, 1e-9) << "past the dimension line by the overshoot";
  }

  const auto [place, p] = text_of(qz::dm::slot(qz::dm::kSlotText));
  EXPECT_NEAR(place[0], 15.0, 1e-9);
  EXPECT_NEAR(place[1], 20.0, 1e-9);
  EXPECT_EQ(p.ints[0], 0) << "horizontal text";

  // The special data element comes first in the member list. Its length is in 32-bit words, so 4
  // words are two doubles, here the value 30 and a 0. Angles of dimension type 5 carry four
  // doubles, hence 8 words there.
  const auto list = members(set);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(C_mgqry_getgt(&list[0]), 3009);
  EXPECT_EQ(C_mgqry_getdleng(&list[0]), 4) << "two special doubles";
  EXPECT_EQ(special(set, 0), 30.0);
  EXPECT_EQ(special(set, 1), 0.0);
  EXPECT_MODEL_SOUND(model);

  // Made in dimension type 4, its code survives the save and load order.
  C_utdim_stdimtyp(4);
  Def again = horizontal_def();
  ElementPointer fourth{model, 0};
  ASSERT_EQ(make(1, 1, again, fourth), 0);
  EXPECT_EQ(C_utdim_gt5dimgt(&fourth), 3019);
  // Argument 1 puts the recorded code into the element type (3015 becomes 3019) and argument 0
  // turns it back. The record has to outlast both steps, since after the way back it is the only
  // thing left that says type 4.
  C_utdim_cvdimtyp(1);
  EXPECT_EQ(C_mgqry_getgt(&fourth), 3019) << "saved with its code";
  C_utdim_cvdimtyp(0);
  EXPECT_EQ(C_mgqry_getgt(&fourth), 3015);
  EXPECT_EQ(C_utdim_gt5dimgt(&fourth), 3019);
  EXPECT_MODEL_SOUND(model);
}

// ---- straight builder ----

TEST_F(Builders, StraightLineRecordRunsForwardWhateverThePointOrder) {
  // The normal and the point order vary independently, and the result must follow the points
  // alone. With the first point at x = 30 the record has to be (0, -1, -20) with the range -30 to
  // 0: t = -30 gives x = 30 and t = 0 gives x = 0, both at y = 20.
  struct Case {
    const char* what;
    double p1x, p2x, nx, ny;
  };
  const Case cases[] = {{"forward, normal up", 0, 30, 0, 1},
                        {"second point first, normal up", 30, 0, 0, 1},
                        {"forward, normal down", 0, 30, 0, -1},
                        {"second point first, normal down", 30, 0, 0, -1}};
  for (const Case& c : cases) {
    Def def{15, 20, 30, c.p1x, 0, c.p2x, 10, c.nx, c.ny, 0, 0};
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 1, def, set), 0) << c.what;
    const auto l = reals5(qz::dm::slot(qz::dm::kSlotLine));
    EXPECT_LE(l[3], l[4]) << c.what;
    const auto a = at(l, l[3]), b = at(l, l[4]);
    EXPECT_NEAR(a[0], c.p1x, 1e-9) << c.what << ": the line starts at the first foot";
    EXPECT_NEAR(b[0], c.p2x, 1e-9) << c.what;
    EXPECT_NEAR(a[1], 20.0, 1e-9) << c.what;
  }
}

TEST_F(Builders, WitnessLineOnTheDimensionLineIsRetriedShort) {
  struct Case {
    const char* what;
    double x;     // the first point (x, 20) lies on the dimension line
    double step;  // the length of the retried line before the overshoot
  };
  // The retried length is at least 1 and grows with the coordinates: for the point (2e7, 20), (2e7
  // + 20) / 10000 = 2000.002. For (0, 20) the same rule would give 0.002, so the minimum of 1
  // applies. A fixed short length would be lost in rounding far from the origin.
  const Case cases[] = {{"a millimetre", 0.0, 1.0}, {"far out: a ten-thousandth of the coordinates", 2e7, 2000.002}};
  for (const Case& c : cases) {
    Def def{c.x + 15, 20, 30, c.x, 20, c.x + 30, 10, 0, -1, 0, 0};
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 1, def, set), 0) << c.what;
    const auto p = ends(qz::dm::slot(qz::dm::kSlotWitness1));
    EXPECT_NEAR(p[0], c.x, 1e-6) << c.what;
    EXPECT_NEAR(p[1], 20.0, 1e-6) << c.what;
    // The length is measured as a distance, without regard to the direction, because a point on
    // the dimension line does not itself tell to which side the witness line should go.
    EXPECT_NEAR(std::hypot(p[2] - p[0], p[3] - p[1]), c.step + DMDTA.real(dta::kOvershootByte), 1e-6) << c.what;
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, DatumVariantRebuiltFromAPlainDimensionGainsItsAdditionalLine) {
  Def def = datum_def();
  ElementPointer set{model, 0};
  // Subtype 2 is built from a datum definition on purpose: the set is complete but has no
  // additional line, so the later rebuild as subtype 28 has to create a member rather than rewrite
  // one.
  ASSERT_EQ(make(1, 2, def, set), 0);
  // The flag is set before the rebuild, so the member added later can only have it if the builder
  // carries it over from the set.
  C_mgrpl_setbrtb(1, &set);
  C_fkdm2_dmprim(&set);
  // This is the condition for the rest of the test: if the slot were already filled, a live
  // additional line after the rebuild would prove nothing.
  ASSERT_EQ(qz::dm::slot(qz::dm::kSlotAdditional).index, 0);
  const auto before = members(set).size();
  ASSERT_EQ(make(2, 28, def, set), 0);
  const ElementPointer extra = qz::dm::slot(qz::dm::kSlotAdditional);
  ASSERT_TRUE(qz::dm::live(extra));
  const auto list = members(set);
  ASSERT_EQ(list.size(), before + 1);
  EXPECT_EQ(list.back().index, extra.index) << "added at member position 8, past the others";
  EXPECT_EQ(C_mgqry_getsgt(&extra), 12);
  EXPECT_EQ(C_mgqry_getbrtb(&extra), 1) << "highlighted with its set";
  const auto p = ends(extra);
  EXPECT_NEAR(p[0], 40.0, 1e-9);
  EXPECT_NEAR(p[1], 15.0, 1e-9);
  EXPECT_NEAR(p[2], 60.0, 1e-9);
  EXPECT_NEAR(p[3], 15.0, 1e-9);
  // A second rebuild rewrites it.
  def[0] = 70;
  // The location is now (70, 10). The same element has to take the new end, so both its index and
  // the member count must stay as they were after the first rebuild.
  def[1] = 10;
  ASSERT_EQ(make(2, 28, def, set), 0);
  EXPECT_EQ(members(set).size(), before + 1);
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotAdditional).index, extra.index);
  EXPECT_NEAR(ends(extra)[2], 70.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

// Modes 2 and 9 both move the lines of an existing set to a new location without making elements.
// They differ in the text, which stays at height 20 in mode 2 and goes to 40 in mode 9.
TEST_F(Builders, RebuildsRewriteInPlace) {
  for (int mode : {2, 9}) {
    Def def = horizontal_def();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 1, def, set), 0);
    const auto line_before = qz::dm::slot(qz::dm::kSlotLine);
    // A rebuild works on the members in the slots, so they are loaded from the set before the
    // call.
    C_fkdm2_dmprim(&set);
    const int before = live_count();
    def[0] = 10;
    def[1] = 40;
    ASSERT_EQ(make(mode, 1, def, set), 0) << "mode " << mode;
    EXPECT_EQ(live_count(), before) << "mode " << mode << ": nothing new";
    EXPECT_EQ(qz::dm::slot(qz::dm::kSlotLine).index, line_before.index);
    EXPECT_NEAR(reals5(qz::dm::slot(qz::dm::kSlotLine))[2], 40.0, 1e-9) << "mode " << mode;
    // The expected 41 is the new height 40 plus an overshoot of 1. It is written out here, while
    // other tests read the overshoot from DMDTA, so a different default would need this number
    // changed.
    EXPECT_NEAR(ends(qz::dm::slot(qz::dm::kSlotWitness2))[3], 41.0, 1e-9) << "mode " << mode;
    const auto [place, p] = text_of(qz::dm::slot(qz::dm::kSlotText));
    EXPECT_NEAR(place[1], mode == 9 ? 40.0 : 20.0, 1e-9) << "only mode 9 moves the text";
    EXPECT_EQ(C_utdim_gt5dimgt(&set), 3015);
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- radius builder ----

TEST_F(Builders, RadiusAndDiameterLines) {
  struct Case {
    int subtype;
    double start, end;  // x of the dimension line's ends (the location on +x)
  };
  // The circle has radius 10 about the origin. Subtypes 5 and 15 run from the centre to the
  // circle, 6 and 16 across the whole diameter from -10, and 13 from the second circle point: (6,
  // 8) dropped onto the x axis gives the start 6.
  for (const Case c : {Case{5, 0, 10}, Case{6, -10, 10}, Case{13, 6, 10}, Case{15, 0, 10}, Case{16, -10, 10}}) {
    Def def = radial();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, c.subtype, def, set), 0) << "subtype " << c.subtype;
    const auto p = ends(qz::dm::slot(qz::dm::kSlotLine));
    EXPECT_NEAR(p[0], c.start, 1e-9) << "subtype " << c.subtype;
    EXPECT_NEAR(p[2], c.end, 1e-9) << "subtype " << c.subtype;
    EXPECT_NEAR(p[1], 0.0, 1e-9);
    EXPECT_NEAR(p[3], 0.0, 1e-9);
    if (c.subtype == 13) {
      EXPECT_NEAR(def[8], 6.0, 1e-9) << "the second circle point replaced by its foot";
      EXPECT_NEAR(def[9], 0.0, 1e-9);
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, WideTextOfADiameterInDimensionTypeThreeFailsQuietly) {
  C_utdim_stdimtyp(3);
  struct Case {
    int subtype;
    double radius;
    int status;
  };
  // Status 10 is the quiet failure: the rubber-band flag is 0 here, and yet no message appears,
  // unlike with the refusals that end in 1 or 9. Radius 1 leaves too little room for the text in
  // both subtypes, while radius 100 lets subtype 6 through.
  for (const Case c : {Case{6, 1.0, 10}, Case{5, 1.0, 10}, Case{6, 100.0, 0}}) {
    const int before = live_count();
    // The location lies at twice the radius on the +x ray, with the circle point (radius, 0), the
    // centre at the origin and the radius in double 7. Scaling them together keeps the shape the
    // same, so the cases differ in size only.
    Def def{2 * c.radius, 0, 2 * c.radius, c.radius, 0, 0, 0, c.radius, 0, 0, 0};
    ElementPointer set{model, 0};
    qz::dlm::reset();
    EXPECT_EQ(make(1, c.subtype, def, set), c.status) << "subtype " << c.subtype << " radius " << c.radius;
    EXPECT_TRUE(qz::dlm::shown_messages().empty());
    if (c.status != 0) {
      EXPECT_EQ(live_count(), before) << "subtype " << c.subtype;
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, ShoulderedRadiusAlongXKeepsClearOfItsStart) {
  const double r = UNITS.real(8);
  struct Case {
    const char* what;
    double dx, x, y;  // direction along x, the location
    double want_x;
  };
  // The direction runs along x, so the line cannot reach the location's height 5, and the location
  // is dropped onto it at y = 0. A location closer than two resolutions to the start (10, 0) would
  // leave hardly any line, so it is pushed to four resolutions, on the side the direction points
  // to: 10 + 4r for dx = 1 and 10 - 4r for dx = -1.
  const Case cases[] = {
      {"start left, location within two resolutions", 1, 10 + r, 5, 10 + 4 * r},
      {"start right, location within two resolutions", -1, 10 - r, 5, 10 - 4 * r},
      {"location on the start", 1, 10, 5, 10 + 4 * r},
      {"location well clear", 1, 20, 5, 20},
  };
  for (const Case& c : cases) {
    Def def{c.x, c.y, 10, 10, 0, c.dx, 0, 0, 0, 0, 0};
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 25, def, set), 0) << c.what;
    // The moved location is read from the definition, not just from the line: the builder hands it
    // back to the caller, and the shoulder and the text are placed by it.
    EXPECT_NEAR(def[0], c.want_x, 1e-12) << c.what;
    EXPECT_EQ(def[1], 0.0) << c.what << ": on the line";
    const auto p = ends(qz::dm::slot(qz::dm::kSlotLine));
    EXPECT_NEAR(p[2], c.want_x, 1e-12) << c.what;
    const ElementPointer shoulder = qz::dm::slot(qz::dm::kSlotWitness1);
    EXPECT_EQ(C_mgqry_getsgt(&shoulder), 12) << c.what;
    const auto s = ends(shoulder);
    EXPECT_NEAR(s[0], c.want_x, 1e-9) << c.what << ": the shoulder starts at the location";
    double half = 0.0;
    const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
    C_fkdm2_dmtlen(&text, &half);
    EXPECT_NEAR(std::fabs(s[2] - s[0]), half, 1e-9) << c.what << ": on by half the text width";
    // Multiplying by dx folds both directions into one test: for dx = -1 the shoulder must run
    // towards -x, and the product is positive again.
    EXPECT_GT((s[2] - s[0]) * c.dx, 0.0) << c.what << ": on along the dimension line's way";
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, ShoulderedRadiusOffXMeetsTheLocationsHeight) {
  // From (10, 0) along (1, 1) the line reaches the location's height 15 at x = 25. The shoulder
  // then runs level from (25, 15), 5 units to the location's x and on beyond it.
  Def def = shouldered();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 25, def, set), 0);
  const auto p = ends(qz::dm::slot(qz::dm::kSlotLine));
  EXPECT_NEAR(p[0], 10.0, 1e-9);
  EXPECT_NEAR(p[2], 25.0, 1e-9);
  EXPECT_NEAR(p[3], 15.0, 1e-9);
  const auto s = ends(qz::dm::slot(qz::dm::kSlotWitness1));
  EXPECT_NEAR(s[0], 25.0, 1e-9);
  EXPECT_NEAR(s[1], 15.0, 1e-9);
  EXPECT_GT(s[2], 30.0) << "past the location";
}

// By the time the bend is refused the dimension line already exists, so the builder has to take it
// out and clear its slot. P1 (-10, 5) is about 20.6 from the arrow end (10, 0), the centre only
// 10.
TEST_F(Builders, BentRadiusRefusedLeavesNothing) {
  for (int rubber : {0, 1}) {
    DMDTA.word(dta::kRubberBandWait) = rubber;
    qz::dlm::reset();
    const int before = live_count();
    // P1 farther from the arrow end (10, 0) than the centre.
    Def def{20, 0, 10, -10, 5, 0, 0, 10, 0, 0, 0};
    ElementPointer set{model, 0};
    EXPECT_EQ(make(1, 14, def, set), 1);
    EXPECT_EQ(live_count(), before) << "the dimension line went too";
    EXPECT_EQ(qz::dm::slot(qz::dm::kSlotLine).index, 0);
    EXPECT_EQ(qz::dlm::shown_messages(), rubber == 0 ? std::vector<int>{99} : std::vector<int>{});
  }
  // A rebuild that cannot bend gets its old dimension line back.
  DMDTA.word(dta::kRubberBandWait) = 0;
  Def def = bent();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 14, def, set), 0);
  C_fkdm2_dmprim(&set);
  const auto old = reals5(qz::dm::slot(qz::dm::kSlotLine));
  Def refused{20, 0, 10, -10, 5, 0, 0, 10, 0, 0, 0};
  EXPECT_EQ(make(2, 14, refused, set), 1);
  // The comparison is exact, without a tolerance: the old record has to be put back as it was, not
  // worked out again from the definition.
  EXPECT_EQ(reals5(qz::dm::slot(qz::dm::kSlotLine)), old);
  EXPECT_MODEL_SOUND(model);
}

// ---- point-to-point, angle and chamfer builder ----

TEST_F(Builders, AngleLocationOnTheVertexFails) {
  // Moving the location onto the vertex makes the radius of the arc 0, so there is no arc to
  // build. The binding is by value, so each pass changes its own copy of the definition.
  for (auto [subtype, def] : {std::pair{7, angle7()}, std::pair{8, angle8()}}) {
    def[0] = 0.0;
    def[1] = 0.0;
    const int before = live_count();
    ElementPointer set{model, 0};
    qz::dlm::reset();
    EXPECT_EQ(make(1, subtype, def, set), 1) << "subtype " << subtype;
    EXPECT_EQ(qz::dlm::shown_messages(), std::vector<int>{99});
    EXPECT_EQ(live_count(), before);
  }
}

TEST_F(Builders, AngleArcsAndTheirWitnessLines) {
  Def def = angle7();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 7, def, set), 0);
  // The location (3, 4) gives only the radius, 5. Its direction, about 53 degrees, is not used:
  // the arc takes its angles from the definition, and the text sits at the middle, 45 degrees, at
  // about (3.54, 3.54).
  const auto arc = reals5(qz::dm::slot(qz::dm::kSlotLine));
  EXPECT_NEAR(arc[2], 5.0, 1e-12) << "the location's distance from the vertex";
  EXPECT_EQ(arc[3], 0.0) << "the angles of doubles 7-8 unchanged";
  EXPECT_EQ(arc[4], kPi / 2);
  const auto w1 = ends(qz::dm::slot(qz::dm::kSlotWitness1)), w2 = ends(qz::dm::slot(qz::dm::kSlotWitness2));
  EXPECT_NEAR(w1[0], 10.0, 1e-9) << "from the first point";
  // The defining points lie outside the arc at distance 10, so the witness lines run inwards and
  // the overshoot is subtracted: past the arc means nearer to the vertex here.
  EXPECT_NEAR(w1[2], 5.0 - DMDTA.real(dta::kOvershootByte), 1e-9) << "past the arc's start";
  EXPECT_NEAR(w2[1], 10.0, 1e-9) << "from the second point";
  EXPECT_NEAR(w2[3], 5.0 - DMDTA.real(dta::kOvershootByte), 1e-9) << "past the arc's end";
  const auto [place, p] = text_of(qz::dm::slot(qz::dm::kSlotText));
  EXPECT_NEAR(place[0], 5.0 * std::cos(kPi / 4), 1e-9) << "at the middle angle";
  EXPECT_NEAR(place[1], 5.0 * std::sin(kPi / 4), 1e-9);

  // A rebuild of the 3015 set measures from the first witness line.
  C_fkdm2_dmprim(&set);
  def[0] = 0.0;
  def[1] = 8.0;
  // The rebuild gets the location (0, 8), hence radius 8. The start angle 0 now comes from the
  // first witness line, and the end is that start plus the value turned into radians, 90 * pi /
  // 180.
  ASSERT_EQ(make(2, 7, def, set), 0);
  const auto again = reals5(qz::dm::slot(qz::dm::kSlotLine));
  EXPECT_NEAR(again[2], 8.0, 1e-12);
  EXPECT_NEAR(again[3], 0.0, 1e-9);
  EXPECT_NEAR(again[4], kPi / 2, 1e-9) << "the value in degrees";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, AngleOfDimensionTypeFiveKeepsItsSecondLineThroughModeNine) {
  C_utdim_stdimtyp(5);
  Def def = angle7();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 7, def, set), 0);
  EXPECT_EQ(C_mgqry_getgt(&set), 3015);
  EXPECT_EQ(C_utdim_gt5dimgt(&set), 3021);
  // The second arc shares the slot that a dimension line extension uses. The element type 3015 is
  // the same as for a plain angle, so mode 9 can tell only from the recorded code 3021 that this
  // member belongs to the dimension and must be kept.
  const ElementPointer second = qz::dm::slot(qz::dm::kSlotExtension);
  ASSERT_TRUE(qz::dm::live(second)) << "an angle of dimension type 5 has its second line element";
  EXPECT_EQ(C_mgqry_getsgt(&second), 6);
  EXPECT_EQ(C_mgqry_getdleng(&members(set)[0]), 8) << "four special doubles";
  C_fkdm2_dmprim(&set);
  def[0] = 0;
  def[1] = 7;
  ASSERT_EQ(make(9, 7, def, set), 0);
  EXPECT_TRUE(qz::dm::live(second)) << "kept: recorded as 3021";
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotExtension).index, second.index);
  EXPECT_NEAR(reals5(second)[2], 7.0, 1e-12);

  // A straight dimension of type 3015 loses the element in mode 9.
  C_utdim_stdimtyp(2);
  Def straight = horizontal_def();
  ElementPointer plain{model, 0};
  ASSERT_EQ(make(1, 1, straight, plain), 0);
  // A line at y = 20 from 0 to 30 with subtype 6 is made by hand and added to the set, so a plain
  // 3015 dimension has an element in the extension slot. As its recorded code is 3015, mode 9 must
  // delete it.
  const ElementPointer extra = member(2, 6, {0.0, 1.0, 20.0, 0.0, 30.0});
  ElementPointer add[2] = {extra, {model, 0}};
  int status = -1;
  C_merpl_addmem(&plain, 1, 100, add, &status);
  ASSERT_EQ(status, 0);
  // Loading finds the new member by its type and subtype and fills the slot; without this the
  // rebuild would not see the element it is expected to remove.
  C_fkdm2_dmprim(&plain);
  ASSERT_EQ(qz::dm::slot(qz::dm::kSlotExtension).index, extra.index);
  ASSERT_EQ(make(9, 1, straight, plain), 0);
  EXPECT_FALSE(qz::dm::live(extra));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, ShortArcsBecomeAFullTurnMore) {
  DMDTA.word(dta::kAngleCurveSwitch) = 1;  // arc ends at the defining points
  const double tiny = 1e-5;                // 1e-4 along the circle, below the resolution
  struct Case {
    const char* what;
    double a2;       // the second point's angle; the first is at 0
    double span;     // the arc's end minus start
  };
  // The location (10, 0) fixes the radius at 10 and the start angle at 0. An arc that is too short
  // or runs backwards has a full turn added to its end: from -0.5 the span becomes 2 * pi - 0.5,
  // about 5.78. A normal quarter turn stays as it is.
  const Case cases[] = {{"shorter than the resolution", tiny, 2 * kPi + tiny},
                        {"backwards", -0.5, 2 * kPi - 0.5},
                        {"a quarter turn", kPi / 2, kPi / 2}};
  for (const Case& c : cases) {
    Def def{10, 0, 1, 10, 0, 10 * std::cos(c.a2), 10 * std::sin(c.a2), 0, 0, 0, 0};
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 8, def, set), 0) << c.what;
    const auto arc = reals5(qz::dm::slot(qz::dm::kSlotLine));
    EXPECT_NEAR(arc[4] - arc[3], c.span, 1e-9) << c.what;
  }
  // The switch has to go back to 0 before the next creation, which tests the other way of finding
  // the arc ends; it is a global, so it would otherwise also reach later code.
  DMDTA.word(dta::kAngleCurveSwitch) = 0;
  // Parallel to the bisector: ends where lines through the points along
  // the bisector meet the circle of the location.
  Def def = angle8();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 8, def, set), 0);
  const auto arc = reals5(qz::dm::slot(qz::dm::kSlotLine));
  const double r = std::hypot(8.0, 8.0);
  EXPECT_NEAR(arc[2], r, 1e-12);
  // Through (10, 0) along (1, 1): x - y = 10 meets x^2 + y^2 = r^2.
  const double y1 = (-10 + std::sqrt(100 - 2 * (100 - r * r))) / 2;
  // With r squared = 128, y1 = (-10 + sqrt(156)) / 2, about 1.245, so the start lies at (11.245,
  // 1.245), about 6.3 degrees. The end is its mirror image about 45 degrees, at about 83.7, which
  // makes the arc smaller than the quarter turn between the points themselves.
  EXPECT_NEAR(arc[3], std::atan2(y1, y1 + 10), 1e-9);
  EXPECT_NEAR(arc[4], std::atan2(y1 + 10, y1), 1e-9) << "the mirror image";
}

TEST_F(Builders, ChamferLinesByFormAndDimensionType) {
  struct Case {
    const char* what;
    int dimension_type, subtype, set_type;
  };
  // Subtype 11 follows the dimension type, with 3015 in type 2 and 3016 in type 1, and its line
  // runs differently in the two. Subtype 27 gives a 3016 set in both types tried, with its line
  // square to the chamfer and an additional line under the text.
  const Case cases[] = {{"11 in type 2", 2, 11, 3015}, {"11 in type 1", 1, 11, 3016},
                        {"27 in type 2", 2, 27, 3016}, {"27 in type 6", 6, 27, 3016}};
  for (const Case& c : cases) {
    C_utdim_stdimtyp(c.dimension_type);
    Def def = c.subtype == 11 ? chamfer_def() : chamfer27();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, c.subtype, def, set), 0) << c.what;
    EXPECT_EQ(C_mgqry_getgt(&set), c.set_type) << c.what;
    auto p = ends(qz::dm::slot(qz::dm::kSlotLine));
    if (c.subtype == 27) {
      // Square to the chamfer line (direction u) through D, left of the
      // location by five character gaps and half the text width (the
      // clearance trims the members afterwards, not their lines).
      const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
      // The character spacing is a double held in two 32-bit words of the text element. It is read
      // as words and put together with memcpy, because reading an integer array through a double
      // pointer would be undefined in C++.
      std::int32_t words[2] = {};
      ASSERT_EQ(C_mgqry_retrve_l(&text, 2, 7, words), 0);
      double spacing = 0.0, half = 0.0;
      std::memcpy(&spacing, words, sizeof spacing);
      C_fkdm2_dmtlen(&text, &half);
      const double d[2] = {10.0 - 5.0 * spacing - half, 5.0};
      const auto l = reals5(qz::dm::slot(qz::dm::kSlotLine));
      // This is the cross product of the line's normal and the chamfer direction; it is 0 when
      // they are parallel, whichever way the normal points.
      EXPECT_NEAR(l[0] * def[6] - l[1] * def[5], 0.0, 1e-12) << c.what << ": the normal along u";
      EXPECT_NEAR(l[0] * d[0] + l[1] * d[1], l[2], 1e-9) << c.what << ": through D";
      const auto u = reals5(qz::dm::slot(qz::dm::kSlotAdditional));
      EXPECT_NEAR(u[0], 0.0, 1e-12) << c.what << ": the line under the text along x";
      EXPECT_NEAR(u[2], 5.0, 1e-9) << c.what;
      // The dimension line as made: the foot of D to D.
      const auto sp = at(l, special(set, 2));
      // The chamfer line is y = x, so the foot of D has both coordinates equal to the mean of D's.
      // A D of (6, 5), for example, would give (5.5, 5.5).
      const double foot = (d[0] + d[1]) / 2;
      EXPECT_NEAR(sp[0], foot, 1e-9) << c.what << ": starts at the foot on the chamfer line";
      EXPECT_NEAR(sp[1], foot, 1e-9) << c.what;
    } else if (c.dimension_type == 1) {
      // From the start point's foot on the line through the location (the
      // range as made: the clearance of the 3016 set trims the line).
      const auto l = reals5(qz::dm::slot(qz::dm::kSlotLine));
      // Special doubles 2 and 3 keep the parameter range the line had before trimming. The line
      // through (10, 0) square to the chamfer is x + y = 10, and the foot of the start point (0,
      // 0) on it is (5, 5).
      const auto a = at(l, special(set, 2)), b = at(l, special(set, 3));
      p = {a[0], a[1], b[0], b[1]};
      EXPECT_NEAR(p[0], 5.0, 1e-9) << c.what;
      EXPECT_NEAR(p[1], 5.0, 1e-9) << c.what;
      EXPECT_NEAR(p[2], 10.0, 1e-9) << c.what;
      EXPECT_NEAR(p[3], 0.0, 1e-9) << c.what;
    } else {
      // From the start point to the location's foot, on past the text.
      EXPECT_NEAR(p[0], 0.0, 1e-9) << c.what;
      // The expected length is the way from (0, 0) to the foot (5, 5), about 7.07, plus a gap in
      // proportion to the text height and half the text width. The height 3.5 is written out here,
      // so the test depends on the text parameters of the fixture.
      const double height = 3.5, half = [] {
        double h = 0.0;
        const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
        C_fkdm2_dmtlen(&text, &h);
        return h;
      }();
      EXPECT_NEAR(std::hypot(p[2], p[3]), std::hypot(5.0, 5.0) + QZPF2.real(192) * height + half, 1e-6) << c.what;
    }
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- one-witness-line builder ----

TEST_F(Builders, OneWitnessLineDimensionStartsByType) {
  struct Case {
    int dimension_type;
    double start_x;  // the dimension line at y = 15 runs from here to x 10
    double text_x;
  };
  // The witness line stands at x = 10 and the location at (20, 15). In type 2 the dimension line
  // comes from the side away from the location, starting at x = 0; in type 1 it starts under the
  // location at x = 20. Both end at the witness line.
  for (const Case c : {Case{2, 0.0, 10.0}, Case{1, 20.0, 20.0}}) {
    C_utdim_stdimtyp(c.dimension_type);
    Def def = one_witness();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, 9, def, set), 0) << "dimension type " << c.dimension_type;
    // The range as made (the clearance of a 3016 set trims the line).
    const auto l = reals5(qz::dm::slot(qz::dm::kSlotLine));
    // A 3016 set has its line trimmed around the text, so its stored range no longer shows where
    // the line was started; the special doubles do. For a 3015 set, the record itself is enough.
    const double t1 = c.dimension_type == 1 ? special(set, 2) : l[3];
    const double t2 = c.dimension_type == 1 ? special(set, 3) : l[4];
    // The parameter must grow even when the line runs towards -x. From x = 20 to 10 at height 15
    // this takes the record (0, -1, -15) with the range -20 to -10.
    EXPECT_LE(t1, t2);
    const auto a = at(l, t1), b = at(l, t2);
    // From its start E to the foot F at x 10: the parameter grows from E.
    EXPECT_NEAR(a[0], c.start_x, 1e-9) << "dimension type " << c.dimension_type;
    EXPECT_NEAR(b[0], 10.0, 1e-9) << "dimension type " << c.dimension_type;
    EXPECT_NEAR(a[1], 15.0, 1e-9);
    const auto w = ends(qz::dm::slot(qz::dm::kSlotWitness1));
    EXPECT_NEAR(w[0], 10.0, 1e-9);
    EXPECT_NEAR(w[1], 0.0, 1e-9);
    EXPECT_NEAR(w[3], 15.0 + DMDTA.real(dta::kOvershootByte), 1e-9);
    if (c.dimension_type == 2) {
      const auto [place, p] = text_of(qz::dm::slot(qz::dm::kSlotText));
      EXPECT_NEAR(place[0], c.text_x, 1e-9) << "at the witness line's end";
      EXPECT_NEAR(place[1], 15.0 + DMDTA.real(dta::kOvershootByte), 1e-9);
    }
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- creations with the dimension line hidden ----

TEST_F(Builders, ModeElevenMakesCompleteSetsWithAHiddenLine) {
  // Mode 11 hides the dimension line but does not leave it out: the member is live, the text
  // exists and the set passes the same check as a normal one. A caller can therefore load or
  // rebuild it in the usual way. Its recorded type code stays 0.
  for (auto [subtype, def] : {std::pair{5, radial()}, std::pair{9, one_witness()}, std::pair{25, shouldered()}}) {
    ElementPointer set{model, 0};
    ASSERT_EQ(make(11, subtype, def, set), 0) << "subtype " << subtype;
    const auto list = members(set);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(C_mgqry_getgt(&list[0]), 3009) << "subtype " << subtype;
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    EXPECT_EQ(C_mgqry_gethidb(&line), 1) << "subtype " << subtype;
    EXPECT_TRUE(qz::dm::live(qz::dm::slot(qz::dm::kSlotText))) << "subtype " << subtype;
    C_fkdm2_dmprim(&set);
    EXPECT_EQ(C_fkdm2_dmchck(&set), 0) << "subtype " << subtype;
    EXPECT_EQ(C_utdim_gt5dimgt(&set), 0);
  }
  EXPECT_MODEL_SOUND(model);
}

// ---- failed creations ----

TEST_F(Builders, RefusedStoresLeaveNothingOfAFailedCreation) {
  for (int dimension_type : {2, 1}) {
    C_utdim_stdimtyp(dimension_type);
    for (const Routed& r : kRouted) {
      for (int rubber : {0, 1}) {
        DMDTA.word(dta::kRubberBandWait) = rubber;
        int refused = 0;
        // Each pass refuses one store, the first, then the second and so on, until a creation
        // succeeds because n lies beyond its last store. This walks the failure through each stage
        // of the builder. The limit of 40 only ends the loop should a creation never succeed.
        for (long n = 1; n <= 40; ++n) {
          const int before = live_count();
          Def def = r.def();
          ElementPointer set{model, 0};
          qz::dlm::reset();
          qz::vmi1::fail_store(n);
          const int status = make(1, r.subtype, def, set);
          // The refusal is switched off at once, so that the counting and the removal of the
          // finished set are not affected by it.
          qz::vmi1::fail_store(0);
          if (status == 0) {
            C_meers_setutl(&set, 4);
            break;
          }
          ++refused;
          EXPECT_EQ(status, 100) << "subtype " << r.subtype << " store " << n;
          EXPECT_EQ(live_count(), before) << "subtype " << r.subtype << " store " << n << " rubber " << rubber;
          EXPECT_TRUE(qz::dlm::shown_messages().empty()) << "a full model shows no message";
        }
        // Even the smallest dimensions store a line, a text and special data, so fewer than three
        // refusals would mean that the forced failures did not reach the builder.
        EXPECT_GE(refused, 3) << "subtype " << r.subtype;
      }
    }
  }
  EXPECT_MODEL_SOUND(model);
}

// Definitions a command never hands over, and dimensions whose members
// were damaged or lost (as a drawing file may bring them), rebuilt in every
// mode: nothing may crash, and a failed creation leaves nothing.
TEST_F(Builders, HostileDefinitionsAndDamagedDimensionsAreSurvived) {
  const double nan = std::nan(""), inf = 1.0 / 0.0;
  for (const Routed& r : kRouted) {
    // The value 0.0 is among the bad ones because it makes points coincide and lengths or
    // directions vanish. Some of these definitions may still be built, so the status is not fixed;
    // only a failed creation must leave the live count unchanged.
    for (const double bad : {nan, inf, -inf, 1e300, 0.0}) {
      for (std::size_t i : {0u, 2u, 3u, 5u, 7u, 9u}) {
        Def def = r.def();
        def[i] = bad;
        const int before = live_count();
        ElementPointer set{model, 0};
        if (make(1, r.subtype, def, set) != 0) {
          EXPECT_EQ(live_count(), before) << "subtype " << r.subtype << " double " << i << " = " << bad;
        }
      }
    }
    Def def = r.def();
    ElementPointer set{model, 0};
    ASSERT_EQ(make(1, r.subtype, def, set), 0) << "subtype " << r.subtype;
    C_fkdm2_dmprim(&set);
    // Subtypes such as 5 have no first witness line. For them the pointer has index 0, and the
    // removal is tried with it all the same.
    ElementPointer w = qz::dm::slot(qz::dm::kSlotWitness1);
    C_fkdm1_dmdelm(&set, &w);
    const double broken[5] = {nan, inf, nan, -inf, inf};
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    C_mgrpl_replce(&line, 5, 0, broken);
    for (int mode : {2, 3, 9, 11}) {
      // The slots are loaded anew before each mode, since the rebuild before it may have changed
      // or dropped members. The set stays damaged from one mode to the next.
      C_fkdm2_dmprim(&set);
      Def again = r.def();
      again[1] = nan;
      // The status is taken but not tested: a rebuild of a damaged set may succeed or fail. What
      // counts is that the call returns and that the model is sound at the end.
      int status = -1;
      C_fkdm2_makdim(mode, 0, r.subtype, again.data(), &set, &status);
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Builders, FullModelBuildsNothing) {
  RawModel m{model};
  // The data limit is set just 60 above the present end, too little for any subtype in the table,
  // while -1 leaves a limit open. The last call with -1 twice removes the limit again, so the
  // model is usable after the test.
  qz::vmi1::set_limits(model, -1, m.data_end() - 1 + 60);
  for (const Routed& r : kRouted) {
    const int before = live_count();
    Def def = r.def();
    ElementPointer set{model, 0};
    EXPECT_EQ(make(1, r.subtype, def, set), 100) << "subtype " << r.subtype;
    EXPECT_EQ(live_count(), before) << "subtype " << r.subtype;
  }
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_TRUE(qz::dlm::shown_messages().empty());
}

// ---- the jog of a bent radius dimension ----

class Bend : public Builders {
 protected:
  // A dimension line (kind 1) from s to e.
  ElementPointer dimline(double sx, double sy, double ex, double ey) { return line_member(1, sx, sy, ex, ey); }
};

TEST_F(Bend, RefusedWhenP1LiesFartherFromTheArrowEnd) {
  ElementPointer line = dimline(0, 0, 30, 0);
  const auto before = reals5(line);
  const int count = live_count();
  // The points are P1 (10, 5) and the centre (40, 0), and the arrow end is (30, 0). P1 is about
  // 20.6 from it and the centre 10, so the jog is refused, before the line is shortened or a
  // segment is stored.
  const double pts[4] = {10, 5, 40, 0};
  ElementPointer segs[2] = {{model, 0}, {model, 0}};
  EXPECT_EQ(C_fkdm1_dmbend(1, pts, &line, segs), 1);
  EXPECT_EQ(live_count(), count);
  EXPECT_EQ(reals5(line), before);
}

TEST_F(Bend, JogFromP1ToAThirdOfTheWay) {
  ElementPointer line = dimline(0, 0, 30, 0);
  const double pts[4] = {5, 10, -30, 0};
  ElementPointer segs[2] = {{model, 0}, {model, 0}};
  ASSERT_EQ(C_fkdm1_dmbend(1, pts, &line, segs), 0);
  // The foot of P1 (5, 10) on the line is (5, 0), and G lies a third of the way from there to the
  // arrow end (30, 0): 5 + 25 / 3, about 13.33.
  const double gx = 5 + 25.0 / 3.0;
  const auto d = ends(line);
  EXPECT_NEAR(d[0], gx, 1e-9) << "the dimension line starts at G";
  EXPECT_NEAR(d[2], 30.0, 1e-9);
  ASSERT_TRUE(qz::dm::live(segs[0]));
  ASSERT_TRUE(qz::dm::live(segs[1]));
  EXPECT_EQ(C_mgqry_getsgt(&segs[0]), 12);
  EXPECT_EQ(C_mgqry_getsgt(&segs[1]), 13);
  const auto j1 = ends(segs[0]), j2 = ends(segs[1]);
  EXPECT_NEAR(j1[0], 5.0, 1e-9);
  EXPECT_NEAR(j1[1], 10.0, 1e-9);
  EXPECT_NEAR(j1[2], j2[0], 1e-9) << "the two segments meet at X";
  EXPECT_NEAR(j1[3], j2[1], 1e-9);
  EXPECT_NEAR(j2[2], gx, 1e-9);
  EXPECT_NEAR(j2[3], 0.0, 1e-9);
  // X: where the line from P1 along the bisector of delta and alpha meets
  // the line from G along the half difference.
  const double delta = std::atan2(-10.0, gx - 5.0);
  // With alpha = 0 for a line along +x, c1 is half the sum and c2 half the difference of the unit
  // vectors at alpha and delta. Such vectors are square to each other, so the jog has a right
  // angle at X.
  const double c1[2] = {(std::cos(delta) + 1.0) / 2, std::sin(delta) / 2};
  const double c2[2] = {(1.0 - std::cos(delta)) / 2, -std::sin(delta) / 2};
  // Solves P1 + t * c1 = G + s * c2 for t with cross products. Here delta is about -50.2 degrees
  // and t about 13.02, which puts X at about (15.68, 5.0), halfway down from P1 to the line.
  const double t = ((gx - 5.0) * c2[1] - (0.0 - 10.0) * c2[0]) / (c1[0] * c2[1] - c1[1] * c2[0]);
  EXPECT_NEAR(j1[2], 5.0 + t * c1[0], 1e-9);
  EXPECT_NEAR(j1[3], 10.0 + t * c1[1], 1e-9);

  // Any other mode rewrites the two segments.
  ElementPointer again = dimline(0, 0, 30, 0);
  // The count is taken after the new dimension line is made, so it covers only the call itself:
  // the two segments are rewritten, not replaced. With P1 at (10, 10), G moves to 10 + 20 / 3.
  const int count = live_count();
  const double moved[4] = {10, 10, -30, 0};
  ASSERT_EQ(C_fkdm1_dmbend(2, moved, &again, segs), 0);
  EXPECT_EQ(live_count(), count);
  EXPECT_NEAR(ends(segs[0])[0], 10.0, 1e-9);
  EXPECT_NEAR(ends(segs[1])[2], 10 + 20.0 / 3.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

// A dimension line pointing along -x: atan2 gives pi or -pi for directions
// a rounding error apart, and the two angle tests must still accept them.
TEST_F(Bend, AcceptsDirectionsEitherSideOfMinusX) {
  // Counts the cases in which the compared angles really fall on both sides of the jump. Without
  // it the test could pass on a platform with different rounding while not touching the case it is
  // for.
  int straddled = 0;
  // P1's foot lies close to the arrow end, so that the rounding of the foot
  // outweighs the line's tilt there.
  for (double tilt : {1.0e-15, 1.2e-15, 1.5e-15, -1.0e-15, -1.2e-15, -1.5e-15}) {
    for (double p1y : {-10.3, -7.7, 9.1, 13.3}) {
      ElementPointer line = dimline(0, 0, -30, tilt);
      const double pts[4] = {-29.9, p1y, 30, 0};
      // The angles the two tests compare, computed as the jog does.
      double s[2] = {}, e[2] = {}, rec[5] = {}, f[2] = {};
      C_fkdm1_dmendp(&line, s, e);
      C_mgqry_retrve(&line, 5, 0, rec);
      C_intsc_ptxln(pts, rec, f);
      const double alpha = C_func1_atanx(e[1] - s[1], e[0] - s[0]);
      const double beta = C_func1_atanx(e[1] - f[1], e[0] - f[0]);
      const double g[2] = {f[0] + (e[0] - f[0]) / 3, f[1] + (e[1] - f[1]) / 3};
      const double gamma = C_func1_atanx(e[1] - g[1], e[0] - g[0]);
      // The directions differ by rounding only, so an angle difference of 1 or more can come only
      // from the jump between pi and -pi, where it is about 6.28.
      if (std::fabs(alpha - beta) >= 1.0 || std::fabs(alpha - gamma) >= 1.0) ++straddled;
      ElementPointer segs[2] = {{model, 0}, {model, 0}};
      EXPECT_EQ(C_fkdm1_dmbend(1, pts, &line, segs), 0) << "tilt " << tilt << " P1 y " << p1y;
    }
  }
  EXPECT_GT(straddled, 0) << "no case had its angles either side of pi";
}

// ---- the dimension line extension ----

class Extension : public Builders {
 protected:
  // Factor 0.5 and text height 3.5 give the gap of 1.75 that the expected ends in these tests
  // contain. Both are exact in binary, so the float adds no rounding.
  void SetUp() override {
    Builders::SetUp();
    QZPF2.set_real(192, 0.5);
    TextParameters p = qz::dm::text_parameters();
    p.reals[0] = 3.5f;
    qz::dm::set_text_parameters(p);
  }
  static double half_width() {
    double h = 0.0;
    const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
    C_fkdm2_dmtlen(&text, &h);
    return h;
  }
  // The text parameters are set once more after the creation and the loading, so that the height
  // is 3.5 when the extension is built, whatever those two calls left there.
  ElementPointer straight_dimension() {
    Def def = horizontal_def();
    ElementPointer set{model, 0};
    EXPECT_EQ(make(1, 1, def, set), 0);
    C_fkdm2_dmprim(&set);
    TextParameters p = qz::dm::text_parameters();
    p.reals[0] = 3.5f;
    qz::dm::set_text_parameters(p);
    return set;
  }
};

TEST_F(Extension, LineRunsPastTheTextAndIsRewrittenOnTheSecondCall) {
  const ElementPointer set = straight_dimension();
  // As with the additional line, the set is highlighted first so that the new member can be seen
  // to take over the flag.
  C_mgrpl_setbrtb(1, &set);
  const auto before = members(set).size();
  const double points[4] = {0, 0, 10, 0};
  int status = -1;
  C_fkdm1_addwit(&set, points, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer member = qz::dm::slot(qz::dm::kSlotExtension);
  ASSERT_TRUE(qz::dm::live(member));
  EXPECT_EQ(members(set).size(), before + 1);
  EXPECT_EQ(C_mgqry_getsgt(&member), 6);
  EXPECT_EQ(C_mgqry_getbrtb(&member), 1) << "bright with its set";
  EXPECT_EQ(C_mgqry_gethend1(&member), 0);
  EXPECT_EQ(C_mgqry_gethend2(&member), 0);
  // With a half width of 0 the expected end would be the same with and without the text, and the
  // next checks could not show that the width is added.
  ASSERT_GT(half_width(), 0.0);
  auto p = ends(member);
  EXPECT_NEAR(p[0], 0.0, 1e-9);
  // The first point stays the start, and the second is carried on past the text: 10 + 1.75 + half
  // the text width.
  EXPECT_NEAR(p[2], 10.0 + 1.75 + half_width(), 1e-6);

  const double further[4] = {0, 0, 20, 0};
  C_fkdm1_addwit(&set, further, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotExtension).index, member.index) << "the same member";
  EXPECT_EQ(members(set).size(), before + 1);
  p = ends(member);
  EXPECT_NEAR(p[2], 20.0 + 1.75 + half_width(), 1e-6);

  // Removal has to do three things: delete the element, clear the slot and take the member off the
  // set. A slot left filled would make the next call rewrite a deleted element.
  C_fkdm1_delwit(&set);
  EXPECT_FALSE(qz::dm::live(member));
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotExtension).index, 0);
  EXPECT_EQ(members(set).size(), before);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Extension, ArcGrowsAtTheEndThatLeavesTheDimensionArc) {
  // An angle dimension's arc: radius 5 from 0 to pi/2.
  Def def = angle7();
  ElementPointer set{model, 0};
  ASSERT_EQ(make(1, 7, def, set), 0);
  C_fkdm2_dmprim(&set);
  TextParameters tp = qz::dm::text_parameters();
  tp.reals[0] = 3.5f;
  qz::dm::set_text_parameters(tp);
  // On an arc the gap of 1.75 is a length along the circle, so it is divided by the radius 5 to
  // give 0.35 radians.
  const double e = 1.75 / 5.0;
  struct Case {
    const char* what;
    double start, end, want_start, want_end;
  };
  // The end that touches the dimension arc stays, and the free one grows: -0.4 becomes -0.75 in
  // the first case, and pi/2 + 0.4 becomes pi/2 + 0.75 in the second. Half the text width is not
  // added here, unlike for a straight line.
  const Case cases[] = {{"ending at the dimension arc's start", -0.4, 0.0, -0.4 - e, 0.0},
                        {"starting at its end", kPi / 2, kPi / 2 + 0.4, kPi / 2, kPi / 2 + 0.4 + e}};
  for (const Case& c : cases) {
    // Removes the extension of the case before, so that each case makes a new member instead of
    // rewriting one. In the first pass there is none yet, and the call has nothing to remove.
    C_fkdm1_delwit(&set);
    const double arc[5] = {0, 0, 5, c.start, c.end};
    int status = -1;
    C_fkdm1_addwit(&set, arc, &status);
    ASSERT_EQ(status, 0) << c.what;
    const ElementPointer member = qz::dm::slot(qz::dm::kSlotExtension);
    EXPECT_EQ(C_mgqry_getgt(&member), 3) << c.what;
    const auto r = reals5(member);
    EXPECT_NEAR(r[3], c.want_start, 1e-9) << c.what;
    EXPECT_NEAR(r[4], c.want_end, 1e-9) << c.what;
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Extension, FailedMemberAddLeavesNoStrayLine) {
  const ElementPointer set = straight_dimension();
  const auto before = members(set).size();
  const int count = live_count();
  const double points[4] = {0, 0, 10, 0};
  // With the second refusal the line element already exists but belongs to no set. It has to be
  // deleted again and its slot cleared, otherwise it would stay in the model as a loose line.
  for (long n : {1, 2}) {
    int status = -1;
    qz::vmi1::fail_store(n);  // 1 the store, 2 the member add
    C_fkdm1_addwit(&set, points, &status);
    qz::vmi1::fail_store(0);
    EXPECT_EQ(status, 100) << "refusal " << n;
    EXPECT_EQ(live_count(), count) << "refusal " << n;
    EXPECT_EQ(qz::dm::slot(qz::dm::kSlotExtension).index, 0) << "refusal " << n;
    EXPECT_EQ(members(set).size(), before);
  }
  // Coincident points build no line.
  const double same[4] = {5, 5, 5, 5};
  // Starts at 0, unlike elsewhere, so that the check for a non-zero status shows that the call
  // itself reported the failure.
  int status = 0;
  C_fkdm1_addwit(&set, same, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(live_count(), count);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
