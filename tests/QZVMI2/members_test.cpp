// Sets, members and attributes: adding members and attributes, member
// removal with set dissolution (also nested deeper than ten levels), the
// offset groups of curves, data and item removal, and a randomized run of
// adds and erases under the invariant checker.
#include <random>
#include <vector>

#include "erase_fixture.h"

namespace {

class Members : public qz::test::EraseModel {
 protected:
  int add(const ElementPointer& set, std::vector<ElementPointer> list, int position) {
    list.push_back({model, 0});
    int st = -1;
    C_merpl_addmem(&set, static_cast<int>(list.size()) - 1, position, list.data(), &st);
    return st;
  }
};

TEST_F(Members, AddAtPositionsAndAfterANameElement) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0), c = build->point(2, 0);
  const ElementPointer s = make_set(3011, {a, b});
  EXPECT_EQ(add(s, {c}, 1), 0);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{a.index, c.index, b.index}));
  const ElementPointer d = build->point(3, 0);
  EXPECT_EQ(add(s, {d}, 99), 0);  // past the count: appended
  EXPECT_EQ(members(s).back(), d.index);
  // A named set keeps its name element first.
  const ElementPointer n = named_set({a});
  EXPECT_EQ(add(n, {b}, 0), 0);
  EXPECT_EQ(members(n)[1], b.index);
  EXPECT_EQ(sets_of(b), (std::vector<std::int32_t>{s.index, n.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, GrowthAndTheEndOfTheMemberArray) {
  std::vector<ElementPointer> four;
  for (int i = 0; i < 4; ++i) four.push_back(build->point(i, 1));
  const ElementPointer s = make_set(3011, four);
  // One spare word: grow the record by one word first.
  int index = 0;
  ASSERT_EQ(C_mgcrt_expdata(2, &s, 1, 99, &index), 0);
  const std::int32_t before = raw().d(raw().h(s.index + 7));
  EXPECT_EQ(add(s, {build->point(7, 7), build->point(8, 8), build->point(9, 9)}, 99), 0);
  EXPECT_EQ(raw().d(raw().h(s.index + 7)), before + 4);  // the larger of 2 and 4
  // A second entry of 0 ends the array, whatever n says.
  const ElementPointer x = build->point(5, 5), y = build->point(6, 6);
  ElementPointer list[] = {x, {model, 0}, y};
  int st = -1;
  C_merpl_addmem(&s, 3, 0, list, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(members(s).front(), x.index);
  EXPECT_TRUE(sets_of(y).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, RefusedAddsChangeNothing) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a});
  const ElementPointer attr = build->attribute(a);
  {
    const auto before = raw().snapshot();
    EXPECT_EQ(add(attr, {b}, 0), 2);  // not a set type
    EXPECT_EQ(raw().snapshot(), before);
  }
  // Room for the set's growth but not for the member's set list growing by
  // two words: refused before the first write.
  std::vector<ElementPointer> many;
  for (int i = 0; i < 3; ++i) many.push_back(build->point(i, 2));
  const std::int64_t used = MODEL.word(2) - 1;
  const std::int32_t set_len = raw().d(raw().h(s.index + 7));
  for (int room = 0; room < set_len + 3 + 3 * 4 + 6; ++room) {
    qz::vmi1::set_limits(model, -1, used + room);
    const auto before = raw().snapshot();
    const int st = add(s, many, 0);
    if (st == 0) break;
    EXPECT_EQ(st, 100) << room;
    EXPECT_EQ(raw().snapshot(), before) << "room " << room;
  }
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_EQ(members(s).size(), 4u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, MemberListedTwice) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a, b});
  EXPECT_EQ(add(s, {a}, 2), 0);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{a.index, b.index, a.index}));
  EXPECT_EQ(sets_of(a), (std::vector<std::int32_t>{s.index, s.index}));
  const std::int32_t d = raw().h(s.index + 7), length = raw().d(d);
  int st = -1;
  C_meers_delmem(&s, &a, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{b.index}));
  EXPECT_EQ(raw().d(d), length - 2);
  EXPECT_EQ(raw().h(a.index + 8), 0);  // its set list gave up
  EXPECT_MODEL_SOUND(model);
  // Not a member: refused, nothing changed.
  const auto before = raw().snapshot();
  C_meers_delmem(&s, &a, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(raw().snapshot(), before);
}

TEST_F(Members, DissolutionStatuses) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer only = make_set(3011, {a});
  const ElementPointer named = named_set({b});
  const ElementPointer outer = make_set(3011, {named, build->point(9, 9)});
  int st = -1;
  C_meers_delmem(&only, &a, &st);
  EXPECT_EQ(st, 2);
  EXPECT_FALSE(live(only));
  const std::int32_t name = members(named)[0];
  C_meers_delmem(&named, &b, &st);
  EXPECT_EQ(st, 3);
  EXPECT_FALSE(live(named));
  EXPECT_FALSE(raw().live(name));
  EXPECT_EQ(members(outer).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

// Mended: named sets nested deeper than ten levels kept a member list
// naming their erased name element.
TEST_F(Members, NestedNamedSetsDissolveAtAnyDepth) {
  const ElementPointer leaf = build->point(0, 0);
  const ElementPointer keep = build->point(1, 1);
  std::vector<ElementPointer> levels{named_set({leaf})};
  for (int i = 0; i < 14; ++i) levels.push_back(named_set({levels.back()}));
  const ElementPointer top = make_set(3011, {levels.back(), keep});
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(erase(leaf), 0);
  for (const ElementPointer& s : levels) EXPECT_FALSE(live(s)) << s.index;
  EXPECT_EQ(members(top), (std::vector<std::int32_t>{keep.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, NestedPlainSetsDissolveUpward) {
  const ElementPointer leaf = build->point(0, 0);
  std::vector<ElementPointer> levels{make_set(3011, {leaf})};
  for (int i = 0; i < 14; ++i) levels.push_back(make_set(3011, {levels.back()}));
  EXPECT_EQ(erase(leaf), 0);
  for (const ElementPointer& s : levels) EXPECT_FALSE(live(s));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, SetWideRemovals) {
  std::vector<ElementPointer> list;
  for (int i = 0; i < 25; ++i) list.push_back(build->point(i, 0));
  const ElementPointer s = make_set(3011, list);
  const ElementPointer parent = make_set(3011, {s, build->point(0, 9)});
  C_meers_setdel(&s);
  EXPECT_TRUE(sets_of(s).empty());
  EXPECT_EQ(members(parent).size(), 1u);
  C_meers_delset(&s);
  EXPECT_FALSE(live(s));
  for (const ElementPointer& m : list) EXPECT_TRUE(sets_of(m).empty());
  EXPECT_MODEL_SOUND(model);
  // ersmem takes an element out of every set.
  const ElementPointer e = build->point(3, 3);
  const ElementPointer s1 = make_set(3011, {e, list[0]}), s2 = make_set(3012, {list[1], e});
  C_mgers_ersmem(&e);
  EXPECT_TRUE(sets_of(e).empty());
  EXPECT_EQ(members(s1).size(), 1u);
  EXPECT_EQ(members(s2).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, Attributes) {
  const ElementPointer e = build->point(0, 0);
  const ElementPointer a1 = element(3008, 0, {1}), a2 = element(3008, 0, {2});
  ElementPointer list[] = {a1, a2};
  int st = -1;
  C_merpl_addatt(&e, 2, 0, list, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(attributes_of(e), (std::vector<std::int32_t>{a1.index, a2.index}));
  EXPECT_MODEL_SOUND(model);
  const auto before = raw().snapshot();
  ElementPointer like[] = {a2};
  C_merpl_addatt(&a1, 1, 0, like, &st);  // 3008 to 3008
  EXPECT_EQ(st, 1);
  C_merpl_addatt(&e, 0, 0, like, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(raw().snapshot(), before);
}

TEST_F(Members, ReferenceCounterNeverBelowZero) {
  const auto [t, r] = counted_reference(1);
  C_merpl_addcnt(&r, -5);
  std::int32_t c = -1;
  ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 26, &c), 0);
  EXPECT_EQ(c, 0);
  C_merpl_addcnt(&r, 3);
  ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 26, &c), 0);
  EXPECT_EQ(c, 3);
}

TEST_F(Members, OffsetGroups) {
  const ElementPointer base = element(15, 0, std::vector<std::int32_t>(12, 0));
  std::vector<std::int32_t> derived(12, 0);
  derived[10] = base.index;
  const ElementPointer d1 = element(15, 2, derived), d2 = element(15, 2, derived);
  int st = -1;
  C_merpl_addosp(&d1, &st);
  ASSERT_EQ(st, 0);
  std::int32_t tail[2] = {};
  ASSERT_EQ(C_mgqry_retrve_l(&base, 2, 10, tail), 0);
  EXPECT_EQ(tail[0], 1);
  const ElementPointer g{model, tail[1]};
  EXPECT_EQ(raw().type(g.index), 3011);
  EXPECT_EQ(members(g), (std::vector<std::int32_t>{d1.index}));
  C_merpl_addosp(&d2, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(members(g), (std::vector<std::int32_t>{d1.index, d2.index}));
  EXPECT_TRUE(qz::test::check_model(model).empty());
  // The base curve may not go while its group is used.
  EXPECT_EQ(erase(base), 3);
  EXPECT_EQ(erase(d1), 0);
  ASSERT_EQ(C_mgqry_retrve_l(&base, 2, 10, tail), 0);
  EXPECT_EQ(tail[0], 1);
  EXPECT_EQ(members(g), (std::vector<std::int32_t>{d2.index}));
  EXPECT_EQ(erase(d2), 0);  // the last one takes the group with it
  ASSERT_EQ(C_mgqry_retrve_l(&base, 2, 10, tail), 0);
  EXPECT_EQ(tail[0], 0);
  EXPECT_EQ(tail[1], 0);
  EXPECT_FALSE(live(g));
  EXPECT_EQ(erase(base), 0);
  EXPECT_MODEL_SOUND(model);
}

// A base curve from a damaged drawing may keep a count its group's record
// cannot hold: the add is refused and nothing is written, in particular no
// entry outside the group's record.
TEST_F(Members, OffsetGroupWithADamagedCountIsRefused) {
  const ElementPointer base = element(15, 0, std::vector<std::int32_t>(12, 0));
  std::vector<std::int32_t> derived(12, 0);
  derived[10] = base.index;
  const ElementPointer d1 = element(15, 2, derived), d2 = element(15, 2, derived);
  int st = -1;
  C_merpl_addosp(&d1, &st);
  ASSERT_EQ(st, 0);
  std::int32_t tail[2] = {};
  ASSERT_EQ(C_mgqry_retrve_l(&base, 2, 10, tail), 0);
  const std::int32_t group = tail[1];
  for (const std::int32_t count : {-1, 50, 10'000'000}) {
    SCOPED_TRACE(count);
    const std::int32_t damaged[2] = {count, group};
    C_mgrpl_replce_l(&base, 2, 10, damaged);
    const auto before = raw().snapshot();
    st = -1;
    C_merpl_addosp(&d2, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(raw().snapshot(), before);
  }
}

TEST_F(Members, DeleteDataWordsAndSubData) {
  const ElementPointer e = element(2, 0, {0, 1, 2, 3, 4, 5, 6, 7});  // length 10
  C_mgers_deldat(&e, 10, 4);
  const std::int32_t d = raw().h(e.index + 7);
  EXPECT_EQ(raw().d(d), 6);
  for (int k = 4; k < 8; ++k) EXPECT_EQ(raw().d(d + 2 + k), 0);
  C_mgers_deldat(&e, 1, 1);
  EXPECT_EQ(raw().d(d + 2), 0);
  EXPECT_EQ(raw().d(d + 3), 2);
  EXPECT_EQ(raw().d(d + 4), 3);
  EXPECT_MODEL_SOUND(model);
  // Sub-data of a dimension: one double removed, then the rest; an empty
  // sub-data element leaves the set and goes.
  const ElementPointer line = build->line(0, 0, 1, 0);
  const ElementPointer dim = build->dimension({1.5, 2.5}, {line});
  const std::int32_t sub = members(dim)[0];
  C_meers_delsdt(&dim, 1, 0);
  double v = 0;
  ASSERT_EQ(C_meqry_getsdt(&dim, 1, 0, &v), 0);
  EXPECT_EQ(v, 2.5);
  C_meers_delsdt(&dim, 1, 0);
  EXPECT_FALSE(raw().live(sub));
  EXPECT_EQ(members(dim), (std::vector<std::int32_t>{line.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Members, ItemRemoval) {
  const ElementPointer e = build->point(0, 0);
  const std::int32_t w2[2] = {1, 2}, w1[1] = {9};
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5001, 2, w2), 0);
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5002, 1, w1), 0);
  EXPECT_EQ(C_meers_deladta(&e, 0, 5001), 1);  // occurrence 0 finds nothing
  EXPECT_EQ(C_meers_deladta(&e, 1, 5001), 0);
  const std::int32_t r = raw().h(e.index + 6);
  EXPECT_EQ(raw().d(r), 4);
  EXPECT_EQ(raw().d(r + 2) & 0xFFFF, 2);
  EXPECT_EQ(raw().d(r + 2) >> 16, 5002);
  EXPECT_EQ(raw().d(r + 4), 0);
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(C_meers_deladta(&e, 1, 5002), 0);  // the only item: record given up
  EXPECT_EQ(raw().h(e.index + 6), 0);
  EXPECT_EQ(raw().d(r + 1), 0);
  EXPECT_EQ(C_meers_deladta(&e, 1, 5002), 1);
  EXPECT_MODEL_SOUND(model);
  // Code 0 counts items of any code.
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5001, 1, w1), 0);
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5002, 1, w1), 0);
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5003, 1, w1), 0);
  EXPECT_EQ(C_meers_deladta(&e, 2, 0), 0);
  const std::int32_t r2 = raw().h(e.index + 6);
  EXPECT_EQ(raw().d(r2 + 4) >> 16, 5003);
  // An item of length 0 ends the walk instead of looping.
  raw().set_d(r2 + 2, 5001 << 16);
  EXPECT_EQ(C_meers_deladta(&e, 1, 5003), 1);
  // Hidden-line data goes with its bit.
  const ElementPointer h = build->point(1, 1);
  ASSERT_EQ(C_mgrpl_repadta(&h, 1, 5101, 1, w1), 0);
  C_merpl_sthiden(1, &h);
  C_mgers_delhide(&h);
  EXPECT_EQ(C_mgqry_gthiden(&h), 0);
  EXPECT_EQ(raw().h(h.index + 6), 0);
  EXPECT_EQ(raw().h(h.index + 4) & 0x200000, 0);
}

// A few thousand mixed adds and erases with a fixed seed; the invariants
// hold after every step.
TEST_F(Members, RandomizedAddsAndErases) {
  std::mt19937 rng(20240611);
  std::vector<ElementPointer> alive;
  auto pick = [&]() -> ElementPointer { return alive[std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(rng)]; };
  auto refresh = [&]() {
    std::vector<ElementPointer> still;
    for (const ElementPointer& e : alive) {
      if (raw().live(e.index) && e.index != header.index && e.index != view.index) still.push_back(e);
    }
    alive.swap(still);
  };
  for (int step = 0; step < 2500; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 9)(rng);
    if (alive.size() < 4 || op <= 2) {
      alive.push_back(build->point(step, step));
    } else if (op == 3) {
      alive.push_back(make_set(rng() % 2 ? 3011 : 3012, {pick(), pick()}));
    } else if (op == 4) {
      alive.push_back(named_set({pick()}));
    } else if (op == 5) {
      const ElementPointer s = pick();
      if (qz::test::is_set_type(raw().type(s.index))) {
        ElementPointer list[] = {pick(), {model, 0}};
        if (list[0].index != s.index) {
          int st = -1;
          C_merpl_addmem(&s, 1, static_cast<int>(rng() % 4), list, &st);
        }
      }
    } else if (op == 6) {
      const ElementPointer e = pick();
      if (raw().type(e.index) != 3008) alive.push_back(build->attribute(e));
    } else if (op == 7) {
      const ElementPointer e = pick();
      const std::int32_t w[1] = {static_cast<std::int32_t>(step)};
      C_mgrpl_repadta(&e, -1, 5001 + static_cast<int>(rng() % 3), 1, w);
    } else {
      erase(pick());
    }
    refresh();
    const auto problems = qz::test::check_model(model);
    ASSERT_TRUE(problems.empty()) << "step " << step << ": " << problems.front() << "\n"
                                  << qz::test::dump_model(model);
  }
}

// Memory running out while the back links grow: whichever allocation fails,
// the add is taken back whole and no list names an element that does not
// name it back.
TEST_F(Members, AddTakenBackWhenABackLinkCannotGrow) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a, b});
  // New members without set lists, one listed twice; a placed in the middle.
  const ElementPointer x = build->point(2, 0), y = build->point(3, 0);
  // The data array full to its capacity, so that the back links must grow it.
  qz::test::use_up_data_capacity(model);
  int failures = 0;
  for (long n = 1; n < 40; ++n) {
    const auto before = members(s);
    const long calls = qz::crt::calls();
    qz::crt::fail_nth(n);
    const int st = add(s, {x, y, x}, 1);
    const long made = qz::crt::calls() - calls;
    qz::crt::reset();
    if (st != 0) {
      ++failures;
      EXPECT_EQ(members(s), before) << "failed at allocation " << n;
      EXPECT_TRUE(sets_of(x).empty()) << "failed at allocation " << n;
      EXPECT_TRUE(sets_of(y).empty()) << "failed at allocation " << n;
    } else {
      EXPECT_EQ(members(s), (std::vector<std::int32_t>{a.index, x.index, y.index, x.index, b.index}));
      EXPECT_MODEL_SOUND(model);
      break;
    }
    EXPECT_MODEL_SOUND(model);
    if (made < n) break;
  }
  EXPECT_GE(failures, 1);
}

}  // namespace
