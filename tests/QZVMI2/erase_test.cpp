// Element erase: what an erased element leaves behind (sets, attributes,
// additional data, set lists, view chain, free chain, data end), the
// refusals that change nothing, and the refusals that come after the
// element left its sets.
#include <cstring>
#include <functional>
#include <vector>

#include "erase_fixture.h"
#include "qzparts1.h"
#include "qzparts2.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

class Erase : public qz::test::EraseModel {
 public:
  // The case tables build their elements through these.
  using BuiltModel::build;
  using BuiltModel::model;
  using EraseModel::element;
  using EraseModel::make_set;

 protected:
  // Both switches that let an erase cut the data end back (IUEQZ words 8
  // and 0) on (1) or off (0).
  static void cut_switches(int on) {
    IUEQZ.word(8) = on;
    IUEQZ.word(0) = on;
  }
  // Gives e one additional-data item (code 5001, one word); the status.
  static int add_item(const ElementPointer& e) {
    const std::int32_t w[1] = {1};
    return C_mgrpl_repadta(&e, 1, 5001, 1, w);
  }
};

TEST_F(Erase, ElementWithEverythingHangingOnIt) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer b = build->line(0, 1, 1, 1);
  const ElementPointer c = build->line(0, 2, 1, 2);
  const ElementPointer p = build->point(5, 5);
  const ElementPointer s1 = make_set(3011, {b, p});
  const ElementPointer s2 = named_set({b, c});
  const ElementPointer only = build->attribute(b);   // b is its only carrier
  const ElementPointer shared = build->attribute(b);
  {
    ElementPointer more[] = {shared};
    int st = -1;
    C_merpl_addatt(&c, 1, 0, more, &st);
    ASSERT_EQ(st, 0);
  }
  const std::int32_t w[2] = {7, 8};
  ASSERT_EQ(C_mgrpl_repadta(&b, 1, 5001, 2, w), 0);
  const std::int32_t additional = raw().h(b.index + 6);
  const std::int32_t data = raw().h(b.index + 7);
  EXPECT_MODEL_SOUND(model);

  EXPECT_EQ(erase(b), 0);
  EXPECT_FALSE(live(b));
  EXPECT_EQ(members(s1), (std::vector<std::int32_t>{p.index}));
  EXPECT_EQ(members(s2).size(), 2u);  // name element and c
  EXPECT_FALSE(live(only));           // lost its last carrier
  EXPECT_TRUE(live(shared));
  EXPECT_EQ(attributes_of(shared), (std::vector<std::int32_t>{c.index}));
  EXPECT_EQ(raw().d(additional + 1), 0);
  EXPECT_EQ(raw().d(data + 1), 0);
  EXPECT_EQ(chain(raw(), view.index, 2), (std::vector<std::int32_t>{a.index, c.index}));
  EXPECT_EQ(MODEL.word(3), b.index);  // newest free slot heads the chain
  EXPECT_EQ(C_mltmi_miqatr(model, 8), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Erase, FreeChainAndHeaderEnd) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  const ElementPointer c = build->point(2, 0);
  // The last slot while none is free is cut off; its word 0 keeps the type.
  const std::int32_t end = MODEL.word(4);
  EXPECT_EQ(erase(c), 0);
  EXPECT_EQ(MODEL.word(3), c.index);
  EXPECT_EQ(MODEL.word(4), c.index);
  EXPECT_EQ(end, c.index + 12);
  EXPECT_EQ(raw().type(c.index), 1);
  EXPECT_MODEL_SOUND(model);
  // Any other slot becomes the head of the free chain.
  EXPECT_EQ(erase(a), 0);
  EXPECT_EQ(MODEL.word(3), a.index);
  EXPECT_EQ(raw().h(a.index), c.index);
  EXPECT_MODEL_SOUND(model);
  // The next store reuses the freed slot.
  const ElementPointer d = build->point(3, 0);
  EXPECT_EQ(d.index, a.index);
  EXPECT_TRUE(live(b));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Erase, DataEndCutOnlyForTheLastRecord) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  const std::int32_t end = MODEL.word(2);
  EXPECT_EQ(erase(a), 0);  // not last: stays as a free record
  EXPECT_EQ(MODEL.word(2), end);
  const std::int32_t db = raw().h(b.index + 7);
  EXPECT_EQ(erase(b), 0);  // last: cut back by its length
  EXPECT_EQ(MODEL.word(2), db);
  EXPECT_MODEL_SOUND(model);
}

// Mended: a data pointer that names no record (a damaged drawing) had its
// "owner word" written through the grow step, growing the data array to it.
TEST_F(Erase, DataPointerThatNamesNoRecordIsLeftAlone) {
  for (const std::int32_t bad : {3'000'000, 0, -7}) {
    SCOPED_TRACE(bad);
    TearDown();
    SetUp();
    build->point(0, 0);
    const ElementPointer e = build->point(1, 0);
    build->point(2, 0);
    const std::int32_t pointer = bad == 0 ? MODEL.word(2) + 5 : bad;  // 0: just past the data end
    raw().set_h(e.index + 7, pointer);
    const auto capacity = raw().slot().data_capacity;
    const std::int32_t end = MODEL.word(2);
    std::vector<std::int32_t> data;
    for (std::int32_t i = 1; i < end; ++i) data.push_back(raw().d(i));
    int status = -1;
    C_mgers_erasex(&e, &status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(live(e)) << "the element is erased all the same";
    EXPECT_EQ(raw().slot().data_capacity, capacity);
    EXPECT_EQ(MODEL.word(2), end);
    std::vector<std::int32_t> after;
    for (std::int32_t i = 1; i < end; ++i) after.push_back(raw().d(i));
    EXPECT_EQ(after, data);
  }
}

// Mended: with IUEQZ words 8 and 0 both 1, releasing an additional-data
// record cut the data end back even when the record was not the last one.
TEST_F(Erase, AdditionalDataInTheMiddleKeepsTheDataEnd) {
  cut_switches(1);
  const ElementPointer a = build->point(0, 0);
  ASSERT_EQ(add_item(a), 0);
  const ElementPointer later = build->point(9, 9);  // a record behind it
  const std::int32_t end = MODEL.word(2);
  EXPECT_EQ(erase(a), 0);
  EXPECT_EQ(MODEL.word(2), end);
  // A store after it must not overwrite the later element's data.
  build->point(4, 4);
  double xy[2] = {};
  ASSERT_EQ(C_mgqry_retrve(&later, 2, 0, xy), 0);
  EXPECT_EQ(xy[0], 9.0);
  EXPECT_EQ(xy[1], 9.0);
  EXPECT_MODEL_SOUND(model);
  cut_switches(0);
}

TEST_F(Erase, AdditionalDataAtTheEndIsCutWithTheSwitches) {
  cut_switches(1);
  const ElementPointer a = build->point(0, 0);
  ASSERT_EQ(add_item(a), 0);
  const std::int32_t r = raw().h(a.index + 6);
  ASSERT_EQ(r + raw().d(r), MODEL.word(2));
  EXPECT_EQ(C_meers_delablk(&a), 0);
  EXPECT_EQ(MODEL.word(2), r);
  EXPECT_EQ(raw().h(a.index + 6), 0);
  EXPECT_MODEL_SOUND(model);
  cut_switches(0);
  EXPECT_EQ(C_meers_delablk(&a), 1);
}

// Refusals before anything is written leave the model exactly as it was.
TEST_F(Erase, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    int status;
    std::function<ElementPointer(Erase&)> make;  // builds the case, returns the element
  };
  const std::vector<Case> cases = {
      {"not editable", 3, [](Erase& t) {
         const ElementPointer e = t.build->point(1, 1);
         const int other = C_mltmi_miopen(12, 16);
         EXPECT_EQ(C_mltmi_miactv(other), 0);
         EXPECT_EQ(C_mltmi_micrnt(t.model), 0);
         return e;
       }},
      {"invalid pointer", 1, [](Erase& t) { return ElementPointer{t.model, 12 * 40 + 1}; }},
      {"erase mark", 3, [](Erase& t) {
         const ElementPointer e = t.build->point(1, 1);
         t.make_set(3011, {e, t.build->point(2, 2)});
         C_merpl_setersb(1, &e);
         return e;
       }},
      {"part library refuses", 7, [](Erase& t) {
         const ElementPointer e = t.element(2003, 0, std::vector<std::int32_t>(12, 0));
         const std::int32_t w[1] = {5};
         EXPECT_EQ(C_mgrpl_repadta(&e, 1, 5001, 1, w), 0);
         t.build->attribute(e);
         qz::parts::state().toppar = 1;
         qz::parts1::state().answer = 7;
         return e;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    const ElementPointer e = k.make(*this);
    const auto before = raw().snapshot();
    EXPECT_EQ(erase(e), k.status);
    EXPECT_EQ(raw().snapshot(), before);
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

TEST_F(Erase, PartElementErasedWhenTheLibraryAgrees) {
  const ElementPointer e = element(2003, 0, std::vector<std::int32_t>(12, 0));
  qz::parts::state().toppar = 1;
  EXPECT_EQ(erase(e), 0);
  ASSERT_EQ(qz::parts1::state().requests.size(), 1u);
  EXPECT_EQ(qz::parts1::state().requests[0].mode, 1);
  EXPECT_EQ(qz::parts1::state().requests[0].element.index, e.index);
  EXPECT_FALSE(live(e));
  EXPECT_MODEL_SOUND(model);
}

// Refusals of the erase proper come after the element left its sets.
TEST_F(Erase, RefusalsAfterLeavingTheSets) {
  const ElementPointer table = element(3004, 0, {0, 0});
  const ElementPointer curve = element(15, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0});  // one offset curve
  const ElementPointer keep = build->point(0, 0);
  const ElementPointer s = make_set(3011, {table, curve, keep});
  EXPECT_EQ(erase(table), 3);
  EXPECT_TRUE(live(table));
  EXPECT_TRUE(sets_of(table).empty());
  EXPECT_EQ(raw().h(table.index + 8), 0);
  int st = -1;
  C_mgers_erasex(&curve, &st);  // directly: refused, nothing changed
  EXPECT_EQ(st, 3);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{curve.index, keep.index}));
  EXPECT_EQ(erase(curve), 3);
  EXPECT_TRUE(live(curve));
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{keep.index}));
  C_mgers_erschk(&curve, &st);
  EXPECT_EQ(st, 2);
  EXPECT_MODEL_SOUND(model);
}

// An erased element gives its set list back (the record is free, its
// owner word 0), also a list that names no set any more: an add taken back
// when a later member's back link could not be made leaves the earlier
// members' lists empty, and their records stay with them.
TEST_F(Erase, TheSetListGoesBackWithTheElement) {
  {
    SCOPED_TRACE("a member of a set");
    const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
    const ElementPointer s = make_set(3011, {a, b});
    const std::int32_t list = raw().h(a.index + 8);
    ASSERT_NE(list, 0);
    EXPECT_EQ(erase(a), 0);
    EXPECT_EQ(raw().d(list + 1), 0);
    EXPECT_EQ(members(s), (std::vector<std::int32_t>{b.index}));
    EXPECT_MODEL_SOUND(model);
  }
  // An emptied list goes back also when the erase proper refuses after it
  // (a table element is never erased): the element stays, and names no
  // record any more, so that a later store taking the freed record cannot
  // become its set list.
  struct EmptiedCase {
    const char* what;
    std::function<ElementPointer(Erase&)> make;  // the element x that keeps its emptied list
    int status;                                  // of its erase
  };
  const std::vector<EmptiedCase> emptied = {
      {"an emptied list", [](Erase& t) { return t.build->point(2, 0); }, 0},
      {"an emptied list, the erase refused after it", [](Erase& t) { return t.element(3004, 0, {0, 0}); }, 3},
  };
  for (const EmptiedCase& c : emptied) {
    SCOPED_TRACE(c.what);
    // Each try on a fresh set and fresh members (a taken-back add keeps
    // what it grew): the first refused expansion that comes after x's list
    // was made, y's back link.
    bool reached = false;
    for (long n = 1; n < 10 && !reached; ++n) {
      SCOPED_TRACE(testing::Message() << "expansion " << n << " refused");
      const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
      const ElementPointer s = make_set(3011, {a, b});
      const ElementPointer x = c.make(*this), y = build->point(3, 0);
      qz::vmi1::fail_store(n);
      ElementPointer list[] = {x, y, {model, 0}};
      int st = -1;
      C_merpl_addmem(&s, 2, 1, list, &st);
      qz::vmi1::fail_store(0);
      ASSERT_NE(st, 0) << "the add went through before x kept an empty list";
      const std::int32_t left = raw().h(x.index + 8);
      if (left == 0) continue;
      reached = true;
      ASSERT_TRUE(sets_of(x).empty());
      ASSERT_EQ(raw().h(y.index + 8), 0);
      ASSERT_EQ(members(s), (std::vector<std::int32_t>{a.index, b.index}));
      ASSERT_EQ(raw().d(left + 1), x.index) << "the list is x's";
      EXPECT_MODEL_SOUND(model);
      EXPECT_EQ(erase(x), c.status);
      EXPECT_EQ(raw().d(left + 1), 0) << "the emptied list is free";
      EXPECT_EQ(live(x), c.status != 0);
      if (live(x)) {
        EXPECT_EQ(raw().h(x.index + 8), 0) << "the element that stays names no freed record";
      }
      EXPECT_MODEL_SOUND(model);
    }
    if (!reached) ADD_FAILURE() << "no taken-back add left x its list";
  }
}

TEST_F(Erase, EraseCheckAndOnline) {
  const ElementPointer p = build->point(0, 0);
  int st = -1;
  C_mgers_erschk(&p, &st);
  EXPECT_EQ(st, 0);
  C_mgrpl_setpdb(1, &p);
  C_mgers_erschk(&p, &st);
  EXPECT_EQ(st, 1);
  const ElementPointer t = element(2000, 0, {0});
  C_mgers_erschk(&t, &st);
  EXPECT_EQ(st, 1);

  const double P[2] = {1, 0}, Q[2] = {0, 0};
  struct Case {
    double r[2];
    int want;
  };
  for (const Case& k : std::vector<Case>{{{0.5, 3}, 4}, {{2, 0}, 3}, {{-1, 0}, 0}, {{0, 5}, 2}, {{1, 0}, 4}}) {
    EXPECT_EQ(C_mgers_online(P, Q, k.r), k.want) << k.r[0] << "," << k.r[1];
  }
  EXPECT_EQ(C_mgers_online(Q, Q, P), 1);
}

TEST_F(Erase, CountersOfReferencesAndTables) {
  // 2001 names an element whose counter (payload word 26) drops by one.
  const auto [referenced, r1] = counted_reference(2);
  EXPECT_EQ(erase(r1), 0);
  std::int32_t counter = -1;
  ASSERT_EQ(C_mgqry_retrve_l(&referenced, 1, 26, &counter), 0);
  EXPECT_EQ(counter, 1);
  // A detail leaves the detail table; a view its pair.
  const ElementPointer det = build->detail();
  const ElementPointer dtable = build->table(3003, 23, {2, det.index, 99});
  EXPECT_EQ(erase(det), 0);
  EXPECT_EQ(raw().d(raw().h(dtable.index + 7) + 3), 0);
  const ElementPointer v2 = element(3005, 0, std::vector<std::int32_t>(29, 0));
  for (int k = 0; k < 24; ++k) raw().set_d(raw().h(v2.index + 7) + 2 + k, v2.index);
  const ElementPointer pairs = build->table(3002, 22, {10, 11, 20, v2.index, 30, 31});
  EXPECT_EQ(erase(v2), 0);
  const std::int32_t pd = raw().h(pairs.index + 7);
  EXPECT_EQ(raw().d(pd), 6);
  EXPECT_EQ(raw().d(pd + 2), 10);
  EXPECT_EQ(raw().d(pd + 4), 30);
  EXPECT_EQ(raw().d(pd + 5), 31);
  EXPECT_EQ(raw().d(pd + 6), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Erase, WidthTableUseGivenBack) {
  // Width table: entry 1 use count 3, width 0.5.
  std::vector<std::int32_t> t(3, 0);
  t[0] = 3;
  const double width = 0.5;
  std::memcpy(&t[1], &width, 8);
  const ElementPointer table = build->table(3120, 27, t);
  const ElementPointer e = build->line(0, 0, 1, 1);
  C_mgrpl_chghlw(&e, 100);
  const std::int32_t item[1] = {1 | (4 << 16)};  // entry 1, attribute 4
  ASSERT_EQ(C_mgrpl_repadta(&e, 1, 5002, 1, item), 0);
  EXPECT_EQ(erase(e), 0);
  std::int32_t count = -1;
  ASSERT_EQ(C_mgqry_retrve_l(&table, 1, 0, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Erase, AttributeWithTwoCarriersStays) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 1);
  const ElementPointer attr = build->attribute(a);
  ElementPointer list[] = {attr};
  int st = -1;
  C_merpl_addatt(&b, 1, 0, list, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(erase(a), 0);
  EXPECT_TRUE(live(attr));
  EXPECT_EQ(attributes_of(attr), (std::vector<std::int32_t>{b.index}));
  EXPECT_EQ(erase(b), 0);
  EXPECT_FALSE(live(attr));
  EXPECT_MODEL_SOUND(model);
  // Refusals of the unlink.
  const ElementPointer c = build->point(2, 2);
  C_mgers_delatt(&c, &c, &st);
  EXPECT_EQ(st, 1);
}

// Mended: erasing a set that still has members, an attribute element
// itself, or an attribute element that lies in a set when its last carrier
// goes, left lists naming the freed slot.
TEST_F(Erase, NoListKeepsNamingAFreedSlot) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a, b});
  const ElementPointer other = make_set(3011, {a});
  EXPECT_EQ(erase(s), 0);
  EXPECT_EQ(sets_of(a), (std::vector<std::int32_t>{other.index}));
  EXPECT_EQ(raw().h(b.index + 8), 0);
  EXPECT_MODEL_SOUND(model);

  const ElementPointer attr = build->attribute(a);
  ElementPointer list[] = {attr};
  int st = -1;
  C_merpl_addatt(&b, 1, 0, list, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(erase(attr), 0);
  EXPECT_TRUE(attributes_of(a).empty());
  EXPECT_EQ(raw().h(b.index + 9), 0);
  EXPECT_MODEL_SOUND(model);

  const ElementPointer attr2 = build->attribute(a);
  const std::int32_t w[1] = {3};
  ASSERT_EQ(C_mgrpl_repadta(&attr2, 1, 5001, 1, w), 0);
  const ElementPointer holder = make_set(3011, {attr2, b});
  EXPECT_EQ(erase(a), 0);
  EXPECT_FALSE(live(attr2));
  EXPECT_EQ(members(holder), (std::vector<std::int32_t>{b.index}));
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
