// Tests of the model-interface stand-in: the contracts its header infers
// from the callers, on models built with the model fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "common/model_word.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

// Collects the indices of a walk under the traversal selection in force, so callers set the
// classes first. Index 0 both starts and ends the walk. The guard stops a chain that loops after
// 1000 steps, and the comparison in the caller then fails instead of the test hanging.
std::vector<int> walk_nexte() {
  std::vector<int> out;
  ElementPointer cur{0, 0}, next{};
  for (int guard = 0; guard < 1000; ++guard) {
    C_mgqry_nexte(&cur, &next);
    if (next.index == 0) break;
    out.push_back(next.index);
    cur = next;
  }
  return out;
}

using ModelInterface = BuiltModel;

// The fixture of the issue: a view, lines, a text and a dimension set, walked
// by traversal class, expanded and checked.
TEST_F(ModelInterface, BuiltDrawingWalksByClassExpandsAndStaysSound) {
  const ElementPointer l1 = build->line(0, 0, 10, 0);
  const ElementPointer l2 = build->line(0, 5, 10, 5);
  const ElementPointer t = build->text(1, 1, "AB");
  // The dimension brings a sub-set of its own, so it ends up with three members: the sub-set and
  // the two lines.
  const ElementPointer dim = build->dimension({10.0, 0.0}, {l1, l2});
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(C_mgqry_getvwptr(&l1), view.index);

  struct Case {
    std::vector<int> classes;
    std::vector<int> expected;
  };
  // Reads one member from offset 0, the sub-set, whose index the test has no other way to know.
  const int sub = [&] { ElementPointer m[1]; C_meqry_getmem(&dim, 1, 0, m); return m[0].index; }();
  // The expected order follows the order in which classes are given: {7, 2} yields the sets before
  // the lines, although the lines were stored first. Within class 7 the sub-set comes before its
  // dimension.
  const Case cases[] = {
      {{2}, {l1.index, l2.index}},
      {{6}, {t.index}},
      {{5}, {}},
      {{7}, {sub, dim.index}},
      {{7, 2}, {sub, dim.index, l1.index, l2.index}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {l1.index, l2.index, t.index, sub, dim.index}},
  };
  for (const Case& c : cases) {
    int k[8] = {};
    // Places not filled stay 0 and select no class.
    for (std::size_t i = 0; i < c.classes.size(); ++i) k[i] = c.classes[i];
    C_mgoper_sttrvs(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], 0);
    EXPECT_EQ(walk_nexte(), c.expected) << "first class " << c.classes[0];
  }

  // Expansion of the text's data at its end, then of the dimension's sub-data.
  int index = 0;
  // The old length serves as the insert position, so the four new words go behind the existing
  // text.
  const int before = C_mgqry_getdleng(&t);
  ASSERT_EQ(C_mgcrt_expdata(2, &t, 4, before, &index), 0);
  // Expansion moves the record and returns its new data index; a data index read before the call
  // no longer names the element's data.
  EXPECT_EQ(C_mgqry_getdtptr(&t), index);
  EXPECT_EQ(C_mgqry_getdleng(&t), before + 4);
  double sdt[2] = {};
  ASSERT_EQ(C_meqry_getsdt(&dim, 2, 0, sdt), 0);
  EXPECT_EQ(sdt[0], 10.0);
  EXPECT_MODEL_SOUND(model);

  int type = 0, count = 0, parents = 0, attrs = 0;
  C_meqry_qryset(&dim, &type, &count, &parents, &attrs);
  EXPECT_EQ(type, 3015);
  EXPECT_EQ(count, 3);
  // A line is no set, so its type is reported as 0, yet its parent count is still filled in.
  C_meqry_qryset(&l1, &type, &count, &parents, &attrs);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(parents, 1);
  ElementPointer owner{};
  int member = 0;
  // Asks from the member's side: the line finds the dimension through its back link.
  C_meqry_cmpchk(&l1, &owner, &member);
  EXPECT_EQ(member, 1);
  EXPECT_EQ(owner.index, dim.index);
}

TEST_F(ModelInterface, FreedSlotIsReusedBeforeTheHeaderEnd) {
  const ElementPointer a = build->point(1, 1);
  const ElementPointer b = build->point(2, 2);
  // Header word 4 is the index where the next new slot would begin, and word 3 is the head of the
  // chain of free slots. The two are equal when no slot is free.
  const int end = MODEL.word(4);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  EXPECT_EQ(MODEL.word(3), a.index);
  EXPECT_MODEL_SOUND(model);
  const ElementPointer c = build->point(3, 3);
  EXPECT_EQ(c.index, a.index);
  EXPECT_EQ(MODEL.word(3), MODEL.word(4));  // chain empty again
  EXPECT_EQ(MODEL.word(4), end);
  const ElementPointer d = build->point(4, 4);
  // With the chain used up, the next store takes a new slot at the old header end.
  EXPECT_EQ(d.index, end);
  (void)b;
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, ExpansionInsertsAtPositionAndAppendsPastTheEnd) {
  const std::int32_t values[QZ_HEADER_VALUES] = {2};
  const std::int32_t data[3] = {7, 8, 9};
  ElementPointer e{};
  int status = -1;
  C_mgcrt_stoelm_l(values, 3, data, qz::vmi::Word{}, &e, &status);
  ASSERT_EQ(status, 0);
  // Kept because each expansion moves the data; the test later looks at what is left at this first
  // place.
  const int old = C_mgqry_getdtptr(&e);
  struct Case {
    int at;
    std::vector<std::int32_t> payload;
  };
  // The cases build on each other, since all expand the same element. From {7, 8, 9}, one word at
  // 1 gives {7, 0, 8, 9}, then one at 0 gives {0, 7, 0, 8, 9}. Position 5 equals the length and
  // appends; position 100 lies past the end and appends as well.
  const Case cases[] = {{1, {7, 0, 8, 9}}, {0, {0, 7, 0, 8, 9}}, {5, {0, 7, 0, 8, 9, 0}}, {100, {0, 7, 0, 8, 9, 0, 0}}};
  for (const Case& c : cases) {
    int index = 0;
    ASSERT_EQ(C_mgcrt_expdata(2, &e, 1, c.at, &index), 0);
    std::vector<std::int32_t> got(c.payload.size());
    ASSERT_EQ(C_mgqry_retrve_l(&e, static_cast<int>(got.size()), 0, got.data()), 0);
    EXPECT_EQ(got, c.payload) << "at " << c.at;
  }
  // An owner word of 0 marks a record as free. Its length word stays at 5, three payload words
  // plus the length and owner words, so that the space can still be stepped over.
  EXPECT_EQ(build->raw().d(old + 1), 0) << "the old place is a free record";
  EXPECT_EQ(build->raw().d(old), 5);
  // A missing record is created (additional data).
  int index = 0;
  ASSERT_EQ(C_mgcrt_expdata(1, &e, 3, 0, &index), 0);
  int r = 0, len = 0;
  EXPECT_EQ(C_mgqry_ptrck2(&e, &r, &len), 0);
  EXPECT_EQ(r, index);
  EXPECT_EQ(len, 3);
  // An unknown kind of data and a request for zero words are both refused with status 1.
  EXPECT_EQ(C_mgcrt_expdata(5, &e, 1, 0, &index), 1);
  EXPECT_EQ(C_mgcrt_expdata(2, &e, 0, 0, &index), 1);
  // The new words are zero until the caller writes its item there.
  build->raw().set_d(r + 2, 0x13890003);  // an item of 3 words
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, ErasedAndTakenOutElementsLeaveWalks) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer b = build->line(0, 1, 1, 1);
  const ElementPointer c = build->line(0, 2, 1, 2);
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  // Only the mark bit is added, the other bits of the word being kept. The element stays in its
  // slot and its chain; walks merely pass over it.
  build->raw().set_h(b.index + 4, build->raw().h(b.index + 4) | 0x4);  // erase mark
  EXPECT_EQ(walk_nexte(), (std::vector<int>{a.index, c.index}));
  C_mgoper_sttrvs(8, 0, 0, 0, 0, 0, 0, 0, 1);  // class 8 with the flag: the erase-marked
  EXPECT_EQ(walk_nexte(), (std::vector<int>{b.index}));
  // Class 2 is selected again so that the next walk shows the effect of the take-out and not of
  // the selection.
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  EXPECT_EQ(walk_nexte(), (std::vector<int>{c.index}));
  ElementPointer next{};
  C_mgqry_nexte(&a, &next);
  EXPECT_EQ(next.index, 0) << "a dead current ends the walk";
  const ElementPointer start{0, 0};  // a walk starts from index 0
  C_mgqry_nexte3(&start, &next);
  EXPECT_EQ(next.index, c.index);
  int status = 0;
  // The slot of a taken-out element counts as dead for the pointer check, which answers 1.
  C_mgqry_ptrchk(&a, &status);
  EXPECT_EQ(status, 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, WorkListKeepsOrTakesBack) {
  const ElementPointer old = build->line(0, 0, 1, 0);
  // Keeps all elements stored so far and empties the work list; only later stores can be taken
  // back.
  C_mgqry_update(1);
  EXPECT_TRUE(qz::vmi1::work_list(model).empty());
  // Header word 8 leads to the back links. None exist yet, so finding none after the take back
  // means the old element is as it was.
  const auto before = build->raw().list(build->raw().h(old.index + 8));
  const ElementPointer p = build->point(5, 5);
  // The set mixes an older element with a new one. Only the new point and the set enter the work
  // list, in storing order.
  const ElementPointer s = build->set(3012, 0, {old, p});
  EXPECT_EQ(qz::vmi1::work_list(model), (std::vector<int>{p.index, s.index}));
  ElementPointer cur{model, 0}, next{};
  C_mgqry_lst2nx(&cur, &next);
  EXPECT_EQ(next.index, p.index);
  // Current and next may be the same variable, so the call has to read the current index before it
  // writes the result.
  C_mgqry_lst2nx(&next, &next);
  EXPECT_EQ(next.index, s.index);
  C_mgqry_lst2nx(&next, &next);
  EXPECT_EQ(next.index, 0);

  // Takes back the elements on the work list. The older line survives but must lose its link to
  // the set, or it would point to a dead slot.
  C_mgqry_update(0);
  int status = 0;
  C_mgqry_ptrchk(&p, &status);
  EXPECT_EQ(status, 1);
  C_mgqry_ptrchk(&s, &status);
  EXPECT_EQ(status, 1);
  C_mgqry_ptrchk(&old, &status);
  EXPECT_EQ(status, 0) << "older elements stay";
  EXPECT_EQ(C_meqry_qrymem(&old), 0) << "the back link to the taken-back set is gone";
  EXPECT_TRUE(before.empty());
  EXPECT_TRUE(qz::vmi1::work_list(model).empty());
  EXPECT_MODEL_SOUND(model);

  const ElementPointer q = build->point(6, 6);
  // The point leaves the work list here, so the take back that follows finds nothing to remove.
  C_mgqry_update(1);
  C_mgqry_update(0);
  C_mgqry_ptrchk(&q, &status);
  EXPECT_EQ(status, 0) << "kept by the update before";
}

TEST_F(ModelInterface, StoreRefusedAtTheLimitWritesNothing) {
  build->point(0, 0);
  // A slot is 12 words and the first begins at index 1, so a header end of 37 would mean (37 - 1)
  // / 12 = 3 slots in use. The limit is set to exactly that number; -1 means no limit.
  const int slots = (MODEL.word(4) - 1) / 12;
  qz::vmi1::set_limits(model, slots, -1);
  int full = -1;
  C_mgqry_mfulck(1, 0, &full);
  EXPECT_EQ(full, 100);
  // Data alone still fits, since only the slots are limited.
  C_mgqry_mfulck(0, 1000, &full);
  EXPECT_EQ(full, 0);
  // Comparing whole snapshots proves that a refused store changed nothing, not even a size word or
  // a free chain.
  const auto snap = build->raw().snapshot();
  const std::int32_t v[QZ_HEADER_VALUES] = {1, 0, 1};
  const double xy[2] = {1, 2};
  // The index starts at 99 so that the 0 written on refusal can be seen.
  ElementPointer e{model, 99};
  int status = 0;
  C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &e, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(e.index, 0);
  ElementPointer set{};
  C_mecrt_makset(3012, 0, 1, qz::vmi::NoMembers{}, &set, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(build->raw().snapshot(), snap);

  // Word 2 is the next free data index, so word 2 less 1 is the number of data words in use.
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1 + 3);  // three data words left
  C_mgqry_mfulck2(1, 4, &full);
  EXPECT_EQ(full, 100);
  // One double takes two words, and the length and owner words make it four, one more than is
  // left.
  C_mgcrt_stoelm(v, 1, xy, qz::vmi::Word{}, &e, &status);  // 4 words with length and owner
  EXPECT_EQ(status, 100);
  // The room check and the expansion itself must agree. Both need a whole new record, because the
  // old one is freed in place and not grown.
  EXPECT_EQ(C_mgqry_expchk(2, 2, &view), 100);
  int index = 0;
  EXPECT_EQ(C_mgcrt_expdata(2, &view, 2, 0, &index), 100);
  EXPECT_EQ(build->raw().snapshot(), snap);
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_EQ(C_mgqry_expchk(2, 2, &view), 0);
  EXPECT_MODEL_SOUND(model);
}

// The element stores take the address of a work word and the set maker the
// address of its member word, which the host's interface may write: a null
// pointer there is refused with status 1 and nothing is stored; the same
// calls with a word of the caller's store (an empty member list makes a set
// without members).
TEST_F(ModelInterface, ANullWordWhereTheInterfaceTakesAnAddressIsRefused) {
  // The header values are read in order: type, subtype, shown flag and so on; those not given are
  // 0.
  const std::int32_t v[QZ_HEADER_VALUES] = {1, 0, 1};
  const double xy[2] = {1, 2};
  std::int32_t words[4];  // the same two doubles as words
  std::memcpy(words, xy, sizeof xy);
  struct Case {
    const char* call;
    std::function<void(int*, ElementPointer*, int*)> run;
  };
  // The same payload is counted in doubles by the plain calls (2) and in 32-bit words by the calls
  // ending in _l (4).
  const Case cases[] = {
      {"C_mgcrt_stoelm", [&](int* w, ElementPointer* out, int* st) { C_mgcrt_stoelm(v, 2, xy, w, out, st); }},
      {"C_mgcrt_stoelm_l",
       [&](int* w, ElementPointer* out, int* st) { C_mgcrt_stoelm_l(v, 4, words, w, out, st); }},
      {"C_mgcrt_stoelt", [&](int* w, ElementPointer* out, int* st) { C_mgcrt_stoelt(v, 2, xy, w, out, st); }},
      {"C_mgcrt_stoelt_l",
       [&](int* w, ElementPointer* out, int* st) { C_mgcrt_stoelt_l(v, 4, words, w, out, st); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Taken anew for each case, because the case before has stored an element with its valid word.
    const auto snap = build->raw().snapshot();
    ElementPointer e{};
    int status = -1;
    c.run(nullptr, &e, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(build->raw().snapshot(), snap) << "nothing stored";
    int work = 0;
    c.run(&work, &e, &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(e.index, 0);
    double got[2] = {};
    ASSERT_EQ(C_mgqry_retrve(&e, 2, 0, got), 0);
    EXPECT_EQ(got[0], 1.0);
    EXPECT_EQ(got[1], 2.0);
  }

  const auto snap = build->raw().snapshot();
  ElementPointer set{};
  int status = -1;
  C_mecrt_makset(3012, 0, 1, nullptr, &set, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(set.index, 0);
  EXPECT_EQ(build->raw().snapshot(), snap) << "no set made";
  // A member list ends at an entry with index 0, so one zeroed pointer is a complete, empty list.
  ElementPointer end{};
  C_mecrt_makset(3012, 0, 1, &end, &set, &status);
  EXPECT_EQ(status, 0);
  int type = 0, count = -1, parents = -1, attributes = -1;
  ASSERT_EQ(C_meqry_qryset(&set, &type, &count, &parents, &attributes), 0);
  EXPECT_EQ(type, 3012);
  EXPECT_EQ(count, 0) << "a set without members";
  EXPECT_MODEL_SOUND(model);
  // Four element stores and one set maker were given null. Taking the records also empties them
  // for whoever checks next, so the count belongs after the last null call.
  EXPECT_EQ(qz::vmi1::take_null_refusals().size(), 5u) << "each null recorded";
}

TEST_F(ModelInterface, InjectedFaultsRefuseOneStoreEach) {
  const auto snap = build->raw().snapshot();
  const std::int32_t v[QZ_HEADER_VALUES] = {1, 0, 1};
  const double xy[2] = {1, 2};
  ElementPointer e{};
  int status = 0;
  // The argument counts stores from now: 1 refuses the next one. The check below reports the fault
  // without using it up, so the store after it still fails.
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_mgqry_expchk(2, 1, &view), 100) << "expchk foresees the fault";
  C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &e, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(build->raw().snapshot(), snap);
  // The fault is spent by the one refusal, and the same call now succeeds.
  C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &e, &status);
  EXPECT_EQ(status, 0);
  // Expansions count as stores too: the first passes and the second is refused.
  qz::vmi1::fail_store(2);
  int index = 0;
  EXPECT_EQ(C_mgcrt_expdata(2, &e, 1, 0, &index), 0);
  EXPECT_EQ(C_mgcrt_expdata(2, &e, 1, 0, &index), 100);
  // Source and result are the same variable, so from here on it names the copy.
  C_mgcrt_cpyelt(&e, qz::vmi::HeaderValues{}, &e, &status);
  EXPECT_EQ(status, 0);
  // A failed allocation of the arrays refuses the store too: the stores
  // that fit in the capacity allocated so far (twelve header words and six
  // data words each) need no memory, the next one does.
  const RawModel m{model};
  // Counts the stores that fit without growing either array. With 100 header words and 40 data
  // words free that would be min(100 / 12, 40 / 6) = min(8, 6) = 6. The ends are indices from 1,
  // hence the - 1.
  const std::int64_t fit = std::min((m.slot().header_capacity - (std::int64_t{m.header_end()} - 1)) / 12,
                                    (m.slot().data_capacity - (std::int64_t{m.data_end()} - 1)) / 6);
  // From here every allocation fails, so the loop succeeds only while stores stay within the
  // present capacity.
  qz::crt::fail_from(1);
  for (std::int64_t k = 0; k < fit; ++k) {
    C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &e, &status);
    ASSERT_EQ(status, 0) << "store " << k << " of " << fit << " within the capacity";
  }
  C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &e, &status);
  EXPECT_EQ(status, 100);
  // Allocation has to work again before anything else in the test needs memory.
  qz::crt::reset();
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, TraversalSavesNest) {
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  // Argument 1 saves the current selection and 2 brings back the last one saved; other values are
  // refused.
  ASSERT_EQ(C_mgoper_rsttrv(1), 0);
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 1);
  ASSERT_EQ(C_mgoper_rsttrv(1), 0);
  const std::int32_t list[8] = {8, 0};
  // This third selection is never saved, so the first restore replaces it with class 7 and the
  // second goes back to class 2.
  C_mgoper_settrv(list, 1, 1);
  EXPECT_EQ(qz::vmi1::selection().flag2, 1);
  ASSERT_EQ(C_mgoper_rsttrv(2), 0);
  EXPECT_EQ(qz::vmi1::selection().classes[0], 7);
  EXPECT_EQ(qz::vmi1::selection().flag, 1);
  ASSERT_EQ(C_mgoper_rsttrv(2), 0);
  EXPECT_EQ(qz::vmi1::selection().classes[0], 2);
  // Both saves have been used, so another restore reports 1.
  EXPECT_EQ(C_mgoper_rsttrv(2), 1);
  EXPECT_EQ(C_mgoper_rsttrv(3), 1);
}

TEST_F(ModelInterface, TraversalResetSelectsNothingAndKeepsTheSaves) {
  build->line(0, 0, 1, 0);
  C_mgoper_sttrvs(2, 3, 0, 0, 0, 0, 0, 0, 1);
  ASSERT_EQ(C_mgoper_rsttrv(1), 0);
  // Clears the current selection with both flags but leaves the saved ones, which the restore
  // below depends on.
  C_mgoper_rstrvs();
  EXPECT_EQ(qz::vmi1::selection().classes[0], 0);
  EXPECT_EQ(qz::vmi1::selection().flag, 0);
  EXPECT_EQ(qz::vmi1::selection().flag2, 0);
  ElementPointer e{};
  C_mgqry_nexte3(&e, &e);
  EXPECT_EQ(e.index, 0) << "no class is walked";
  ASSERT_EQ(C_mgoper_rsttrv(2), 0);
  EXPECT_EQ(qz::vmi1::selection().classes[1], 3);
  // The index is still 0 after the empty walk, so this call starts a new walk, now with class 2
  // selected again.
  C_mgqry_nexte3(&e, &e);
  EXPECT_NE(e.index, 0);
}

TEST_F(ModelInterface, ViewsDetailsAndWalkStart) {
  const ElementPointer l = build->line(0, 0, 1, 0);
  const ElementPointer det = build->detail(true);  // in no chain: details are walked by C_meqry_nextd
  // Stored after the detail was made, the line goes into the detail and not into the view.
  const ElementPointer inside = build->line(0, 1, 1, 1);
  int flag = 0;
  ElementPointer holder{};
  C_meqry_getvdt(&flag, &holder);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(holder.index, det.index);
  EXPECT_EQ(C_mgqry_getvwptr(&inside), det.index);
  // Even with all eight classes selected, a walk covers only the current holder, here the detail.
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 0);
  EXPECT_EQ(walk_nexte(), (std::vector<int>{inside.index}));
  // Moves the walk to the view. Word 6 then becomes 0, so no detail is current any more.
  ASSERT_EQ(C_meqry_stnexte(&view), 0);
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(walk_nexte(), (std::vector<int>{l.index}));
  EXPECT_EQ(C_meqry_stnexte(&l), 1) << "a line holds no chains";
  ElementPointer next{};
  const ElementPointer start{0, 0};  // a walk starts from index 0
  C_meqry_nextd(&start, &next);
  EXPECT_EQ(next.index, det.index);
  // With one detail the next is itself. The walk never returns 0 once it has found a detail, so a
  // loop must stop when it meets its first result again.
  C_meqry_nextd(&next, &next);
  EXPECT_EQ(next.index, det.index) << "wraps round to the first";
  C_meqry_nextp(&start, &next);
  EXPECT_EQ(next.index, 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, TakeOutLeavesSetsAttributesAndChains) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer b = build->line(0, 1, 1, 1);
  const ElementPointer c = build->line(0, 2, 1, 2);
  const ElementPointer s = build->set(3012, 0, {a, b, c});
  const ElementPointer at = build->attribute(b, {42});
  EXPECT_MODEL_SOUND(model);
  // Read before the take-out, because afterwards the header slot no longer leads to the data.
  const int data = C_mgqry_getdtptr(&b);
  ASSERT_TRUE(qz::vmi1::take_out(b));
  EXPECT_EQ(build->raw().d(data + 1), 0);
  ElementPointer m[3];
  // Three members are asked for but two remain: they close up in order and the unused third place
  // gets index 0.
  C_meqry_getmem(&s, 3, 0, m);
  EXPECT_EQ(m[0].index, a.index);
  EXPECT_EQ(m[1].index, c.index);
  EXPECT_EQ(m[2].index, 0);
  int type = 0, count = 0, parents = 0, attrs = 0;
  // The attribute stays stored but loses its link to the line that left.
  C_meqry_qryset(&at, &type, &count, &parents, &attrs);
  EXPECT_EQ(attrs, 0);
  EXPECT_MODEL_SOUND(model);
  // Taking out a set also removes the back links its members hold; a second take-out of the same
  // element returns false.
  ASSERT_TRUE(qz::vmi1::take_out(s));
  EXPECT_EQ(C_meqry_qrymem(&a), 0);
  EXPECT_FALSE(qz::vmi1::take_out(s));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, QueriesReadHeaderFieldsAndRefuseOutsideRuns) {
  // The values differ from field to field, so a query that reads the wrong header word is noticed.
  const std::int32_t v[QZ_HEADER_VALUES] = {2, 9, 1, 5, 3, 7, 11, 12};
  const double r[5] = {0, 1, 2, 3, 4};
  ElementPointer e{};
  int status = -1;
  C_mgcrt_stoelm(v, 5, r, qz::vmi::Word{}, &e, &status);
  ASSERT_EQ(status, 0);
  std::int32_t got[QZ_HEADER_VALUES];
  int len = 0;
  ASSERT_EQ(C_mgqry_retrvh(&e, got, &len), 0);
  EXPECT_EQ(std::vector<std::int32_t>(got, got + 8), std::vector<std::int32_t>(v, v + 8));
  // Lengths are counted in words: five doubles make 10.
  EXPECT_EQ(len, 10);
  EXPECT_EQ(C_mgqry_getsgt(&e), 9);
  EXPECT_EQ(C_mgqry_gethlw(&e), 3);
  EXPECT_EQ(C_mgqry_gethls(&e), 5);
  EXPECT_EQ(C_mgqry_gethcolr(&e), 7);
  EXPECT_EQ(C_mgqry_gethend1(&e), 11);
  EXPECT_EQ(C_mgqry_gethend2(&e), 12);
  EXPECT_EQ(C_mgqry_getshob(&e), 1);
  int type = 0, sub = 0, shown = 0, n = 0;
  C_mgqry_gethdr(&e, &type, &sub, &shown, &n);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(n, 10);
  double out[2] = {-1, -1};
  // Offsets are in doubles here: two from 3 read places 3 and 4, the last two, while two from 4
  // would run past the end and are refused.
  EXPECT_EQ(C_mgqry_retrve(&e, 2, 3, out), 0);
  EXPECT_EQ(out[1], 4.0);
  EXPECT_EQ(C_mgqry_retrve(&e, 2, 4, out), 1);
  std::int32_t lw = 0;
  // Offset -2 reaches back over the owner word to the record's length word: 10 payload words + 2 =
  // 12.
  EXPECT_EQ(C_mgqry_retrve_l(&e, 1, -2, &lw), 0);
  EXPECT_EQ(lw, 12);
  // The ten payload words have offsets 0 to 9, so 10 is the first one refused.
  EXPECT_EQ(C_mgqry_retrve_l(&e, 1, 10, &lw), 1);
  // The index has the form of a slot start, a multiple of 12 plus 1, but lies beyond the header
  // end. Queries answer 0 or status 1 for it.
  const ElementPointer outside{model, 12 * 1000 + 1};
  EXPECT_EQ(C_mgqry_getgt(&outside), 0);
  EXPECT_EQ(C_mgqry_retrve_l(&outside, 1, 0, &lw), 1);
  const ElementPointer no_model{77, 1};
  EXPECT_EQ(C_mgqry_getgt(&no_model), 0);
}

TEST_F(ModelInterface, ModelHeaderElementsAreFoundByType) {
  const ElementPointer wt = build->table(3120, 27, {1, 0, 0});
  ElementPointer found{};
  EXPECT_EQ(C_meqry_getmdlh(3120, &found), 0);
  EXPECT_EQ(found.index, wt.index);
  EXPECT_EQ(C_meqry_getmdlh(3100, &found), 1);
  EXPECT_EQ(found.index, 0);
  EXPECT_EQ(C_meqry_getmdlh(1234, &found), 1);
  // Payload word 26 of the model-header record is the place for type 3100. It now names the 3120
  // element, so the lookup must compare the type of what it finds and not trust the index.
  build->raw().set_d(build->raw().h(1 + 7) + 2 + 26, wt.index);  // names an element of another type
  EXPECT_EQ(C_meqry_getmdlh(3100, &found), 1);
}

TEST_F(ModelInterface, PageChainCoversEveryStoredElement) {
  // Thirty points are enough to need a second page, so the soundness check has a link between
  // pages to follow.
  for (int k = 0; k < 30; ++k) build->point(k, k);
  EXPECT_GE(GPCOM2.word(0), 2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ModelInterface, StoresIntoAModelThatIsNotCurrentKeepItsSizes) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  // The builder stores into the current model, so the other one is made current while it is
  // filled.
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ModelBuilder b2(other);
  b2.model_header();
  const ElementPointer p = b2.point(1, 2);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  int index = 0;
  // Position 10 is past the four payload words, so the two new words are appended.
  ASSERT_EQ(C_mgcrt_expdata(2, &p, 2, 10, &index), 0);  // expands the non-current model
  EXPECT_MODEL_SOUND(other);
  EXPECT_MODEL_SOUND(model);
  // The new record lies at the end of the other model's data: length and owner (2), old payload
  // (4) and new words (2) make 8. The size must be recorded with that model and not with the
  // current one.
  EXPECT_EQ(qz::mlt::model_words(other)->word(2), index + 8);  // 4 + 2 payload words
}

// The class follows from the type number alone, so no model is built. Neighbouring numbers can
// differ: 3005 walks in class 6 but 3009 in class 7.
TEST(ModelInterfaceContracts, TraversalClassTable) {
  // Dimension sets and leader notes walk with the other sets, in class 7.
  const int table[][2] = {{1, 1},    {2, 2},    {21, 2},   {3, 3},    {15, 4},   {3014, 7},
                          {3015, 7}, {3016, 7}, {3018, 7}, {3019, 7}, {3020, 7}, {3021, 7},
                          {1000, 6}, {2005, 6}, {3005, 6}, {3009, 7}, {3012, 7}, {9100, 7}};
  for (const auto& row : table) {
    int c = 0;
    C_mgqry_gttrvsno(row[0], &c);
    EXPECT_EQ(c, row[1]) << "type " << row[0];
  }
}

}  // namespace
}  // namespace qz::test
