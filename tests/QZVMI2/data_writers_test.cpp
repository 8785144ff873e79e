// Data-record writers and additional-data items: what each writes, where a
// record goes when it changes length, the gate, the changed mark, and the
// paths where the model or the memory is full. The invariant checker runs
// after every change.
#include <cstring>
#include <functional>
#include <vector>

#include "common/model_word.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

// Builds elements through the model interface, calls one writer on them, then reads the raw record
// words to see what was written and where. The helpers share one layout: a record starts with its
// length, then the index of its owner, then the payload, and an element's header words 6 and 7
// lead to its additional-data and data records. Tests on the changed mark clear it just before the
// call, since building the elements may already have set it. The derived fixture adds a second
// open model, so the same writers can run while the model they must change is not the current one.
class DataWriters : public BuiltModel {
 protected:
  // An element of `type` with these payload words, stored through the model
  // interface.
  ElementPointer element(std::vector<std::int32_t> payload, int type = 2) {
    // The header values not listed here are zero from the initializer; the payload length goes in
    // as a separate argument.
    std::int32_t v[QZ_HEADER_VALUES] = {type, 0, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm_l(v, static_cast<int>(payload.size()), payload.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  qz::test::RawModel raw() { return qz::test::RawModel{model}; }
  std::int32_t record(const ElementPointer& e) { return raw().h(e.index + 7); }
  std::vector<std::int32_t> payload(const ElementPointer& e) {
    const std::int32_t d = record(e);
    // The length word counts itself and the owner word, so the payload runs from 2 up to the
    // length. Five payload words give a record of length 7.
    std::vector<std::int32_t> out;
    for (std::int32_t i = 2; i < raw().d(d); ++i) out.push_back(raw().d(d + i));
    return out;
  }
  // This is 0 while the element has no additional data, so callers must test it before using it as
  // a position.
  std::int32_t add_record(const ElementPointer& e) { return raw().h(e.index + 6); }
  std::vector<std::int32_t> add_payload(const ElementPointer& e) {
    const std::int32_t r = add_record(e);
    std::vector<std::int32_t> out;
    // The test on r stops an element without additional data from being read at position 0; it
    // yields an empty list instead.
    for (std::int32_t i = 2; r != 0 && i < raw().d(r); ++i) out.push_back(raw().d(r + i));
    return out;
  }
  // Attribute 8 is asked of the model by its number, so the answer does not depend on which model
  // is current.
  bool changed() { return C_mltmi_miqatr(model, 8) != 0; }
  void clear_changed() { C_mltmi_miattr(model, 8, 0); }
  // An element inside a part instance while no part is open: not editable.
  ElementPointer locked() {
    ElementPointer part = element(std::vector<std::int32_t>(30, 0), 3410);
    // Skips the length and owner words and puts the part's own index into the first 24 of its 30
    // payload words. This comes before the part is activated below, and the element is created
    // only after that, so it lands inside the part.
    for (int k = 0; k < 24; ++k) raw().set_d(record(part) + 2 + k, part.index);
    EXPECT_EQ(C_mgoper_activd(1, &part), 0);
    ElementPointer e = element({1, 2, 3, 4, 5});
    // Going back to the view closes the part and leaves the view active, so elements a test
    // creates afterwards are ordinary editable ones.
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    EXPECT_EQ(C_mgqry_getvwptr(&e), part.index);
    return e;
  }
};

// Packs an item header with the code in the high halfword and the length in the low one. The
// length includes the header itself, so two data words under code 5001 give item_word(3, 5001),
// which is 0x13890003. Shifting as unsigned keeps large codes from running into the sign bit.
constexpr std::int32_t item_word(std::int32_t length, std::int32_t code) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(code) << 16) | static_cast<std::uint32_t>(length));
}

TEST_F(DataWriters, ReplceWritesInsideThePayloadAndMarksTheModel) {
  const ElementPointer e = element({1, 2, 3, 4, 5});
  const std::int32_t w[3] = {7, 8, 9};
  clear_changed();
  // Three words from offset 2 fill words 2 to 4 of five, so this run ends exactly at the payload's
  // last word.
  C_mgrpl_replce_l(&e, 3, 2, w);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 2, 7, 8, 9}));
  EXPECT_TRUE(changed());

  const ElementPointer short_one = element({1, 2, 3, 4});
  clear_changed();
  // Offset 2 plus 3 words needs five and only four exist. The whole run is dropped, not cut to the
  // part that would fit.
  C_mgrpl_replce_l(&short_one, 3, 2, w);
  EXPECT_EQ(payload(short_one), (std::vector<std::int32_t>{1, 2, 3, 4})) << "the run does not fit";
  EXPECT_FALSE(changed());

  const struct {
    int count, offset;
  } refused[] = {{0, 0}, {-1, 0}, {1, -1}};
  // The mark is still clear from the refused write above, so a single changed() check per row is
  // enough to show that nothing was written.
  for (const auto& r : refused) {
    C_mgrpl_replce_l(&e, r.count, r.offset, w);
    EXPECT_FALSE(changed()) << r.count << "," << r.offset;
  }

  const double x = 2.5;
  // Count and offset are in doubles here: offset 1 means payload words 2 and 3, which is why those
  // two are compared with the halves of x.
  C_mgrpl_replce(&e, 1, 1, &x);
  std::int32_t xw[2];
  std::memcpy(xw, &x, 8);
  EXPECT_EQ(payload(e)[2], xw[0]);
  EXPECT_EQ(payload(e)[3], xw[1]);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, GateRefusesLockedAndForeignElements) {
  const ElementPointer e = locked();
  const std::int32_t w[1] = {99};
  clear_changed();
  C_mgrpl_replce_l(&e, 1, 0, w);
  C_mgrpl_replcp(&e, 1, 0, w);
  // Starts at 0 so that the 1 expected below must have been set by the call.
  int status = 0;
  C_mgrpl_insdat(&e, 1, 0, w, &status);
  EXPECT_EQ(status, 1);
  C_mgrpl_repdat(&e, 1, w, &status);
  EXPECT_EQ(status, 1);
  // This writer returns its status instead of storing it through a pointer; 1 means refused in
  // both styles.
  EXPECT_EQ(C_mgrpl_repadta(&e, 0, 5001, 1, w), 1);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(changed());
  // Same index but another model number, so only the model part of the pointer can cause the
  // refusal.
  const ElementPointer foreign{model + 1, e.index};
  C_mgrpl_insdat(&foreign, 1, 0, w, &status);
  EXPECT_EQ(status, 1);
  const ElementPointer open = element({1, 2, 3});
  // The element itself is editable, which leaves the length as the only reason to refuse.
  C_mgrpl_repdat(&open, -1, w, &status);
  EXPECT_EQ(status, 1) << "a negative payload length";
  EXPECT_EQ(payload(open), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_MODEL_SOUND(model);
}

// The writers called on an element of the active model A while a second
// model B is current: each writes A's record, B stays byte for byte as it
// was and current, and only A can be marked changed.
class DataWritersTwoModels : public DataWriters {
 protected:
  void SetUp() override {
    // The base set-up must come first: it provides the model that is made current again at the end
    // of this method.
    DataWriters::SetUp();
    other = C_mltmi_miopen(12, 16);
    ASSERT_GT(other, 0);
    // The new model has to be current while its header, view and points are built, so that they go
    // into it and not into the first model.
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    qz::test::ModelBuilder b(other);
    b.model_header();
    b.view();
    // B's records lie where A's do, so a write into the wrong model lands
    // on a live record.
    for (int i = 0; i < 12; ++i) b.point(i, -i);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    // The tests rely on the first model being the active one before another is made current, so
    // this is checked once here.
    ASSERT_EQ(MD.active(), model);
  }
  // Runs `write` with B current and checks B, the current model and the
  // changed marks afterwards; A is current again at the end.
  void with_other_current(bool marks, const std::function<void()>& write) {
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    // Taken after the switch and before the write, so any later difference in B's words comes from
    // the writer.
    const auto snap = qz::test::RawModel{other}.snapshot();
    clear_changed();
    C_mltmi_miattr(other, 8, 0);
    write();
    EXPECT_EQ(MD.current(), other) << "the model current before is current again";
    EXPECT_EQ(qz::test::RawModel{other}.snapshot(), snap) << "B is left as it was";
    EXPECT_EQ(changed(), marks) << "A marked changed";
    EXPECT_EQ(C_mltmi_miqatr(other, 8), 0) << "B is never marked changed";
    // The callers create elements and read payloads right after this returns, so the first model
    // must be current again.
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
  }
  int other = 0;
};

TEST_F(DataWritersTwoModels, EachWriterChangesTheElementsOwnModel) {
  const std::int32_t w[3] = {7, 8, 9};
  int status = -1;
  {
    SCOPED_TRACE("replce_l");
    const ElementPointer e = element({1, 2, 3, 4});
    with_other_current(true, [&] { C_mgrpl_replce_l(&e, 2, 1, w); });
    EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 7, 8, 4}));
  }
  {
    SCOPED_TRACE("replce");
    const ElementPointer e = element({1, 2, 3, 4});
    const double x = 2.5;
    with_other_current(true, [&] { C_mgrpl_replce(&e, 1, 1, &x); });
    double back = 0;
    // The vector returned by payload() lives until the end of this statement, so copying out of it
    // is fine; keeping the pointer for later would not be.
    std::memcpy(&back, &payload(e)[2], 8);
    EXPECT_EQ(back, 2.5);
  }
  {
    SCOPED_TRACE("replcp");
    const ElementPointer e = element({1, 2});
    const std::int32_t v[1] = {0x12345};
    // Offset 2 counts halfwords, so the value goes to the low half of payload word 1. Only 0x2345
    // of 0x12345 is stored, and the high half is cleared or was 0 already.
    with_other_current(false, [&] { C_mgrpl_replcp(&e, 1, 2, v); });
    EXPECT_EQ(static_cast<std::uint32_t>(payload(e)[1]), 0x00002345u);
  }
  {
    SCOPED_TRACE("insdat");
    const ElementPointer e = element({1, 2, 3});
    with_other_current(true, [&] { C_mgrpl_insdat(&e, 2, 1, w, &status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 7, 8, 2, 3}));
  }
  {
    SCOPED_TRACE("repdat");
    // From two payload words: shorter with a free tail, one word shorter
    // (moved to the data end), longer (enlarged).
    for (int n : {0, 1, 3}) {
      // A new element on each pass, so that every length is compared with a record of two payload
      // words and not with the previous result.
      const ElementPointer e = element({1, 2});
      with_other_current(false, [&] { C_mgrpl_repdat(&e, n, w, &status); });
      EXPECT_EQ(status, 0) << n;
      EXPECT_EQ(payload(e), std::vector<std::int32_t>(w, w + n)) << n;
    }
  }
  {
    SCOPED_TRACE("replch");
    const ElementPointer e = element({1});
    // The third value is 1, the same as element() stored, because replch does not take that one
    // from the caller; the test of replch alone shows this with a 5.
    std::int32_t v[QZ_HEADER_VALUES] = {2, 7, 1, 3, 4, 6, 9, 10};
    with_other_current(true, [&] { C_mgrpl_replch(&e, v); });
    std::int32_t back[QZ_HEADER_VALUES] = {};
    int length = 0;
    C_mgqry_retrvh(&e, back, &length);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], v[i]) << i;
  }
  {
    SCOPED_TRACE("swpdat");
    const ElementPointer a = element({1, 1});
    const ElementPointer b = element({2, 2, 2});
    // The payloads differ in length, so a plain word-by-word exchange inside the two records could
    // not give the result below.
    with_other_current(false, [&] { C_mgrpl_swpdat(&a, &b, &status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(payload(a), (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(payload(b), (std::vector<std::int32_t>{1, 1}));
  }
  {
    SCOPED_TRACE("repadta and rpsbdt_l");
    const ElementPointer e = element({0});
    with_other_current(false, [&] { EXPECT_EQ(C_mgrpl_repadta(&e, 0, 5001, 2, w), 0); });
    EXPECT_EQ(add_payload(e), (std::vector<std::int32_t>{item_word(3, 5001), 7, 8}));
    // Occurrence 1 of code 5001, one word at data offset 1: w[2], a 9, replaces the 8. The item
    // header and its first data word stay.
    with_other_current(false, [&] { EXPECT_EQ(C_mgrpl_rpsbdt_l(&e, 1, 5001, 1, 1, w + 2), 0); });
    EXPECT_EQ(add_payload(e), (std::vector<std::int32_t>{item_word(3, 5001), 7, 9}));
  }
  {
    SCOPED_TRACE("ptbelm");
    const ElementPointer e = element(std::vector<std::int32_t>(20, 0), 2110);
    SRPAT.word(7) = 3;
    const std::vector<std::int32_t> block{51, 52, 53, 54, 55, 56, 57, 58};
    with_other_current(false, [&] { C_merpl_ptbelm(1, &e, 2, block.data(), &status); });
    EXPECT_EQ(status, 0);
    const auto written = payload(e);
    // The eight words of the block must fill payload words 2 to 9 of the 20.
    EXPECT_EQ(std::vector<std::int32_t>(written.begin() + 2, written.begin() + 10), block);
  }
  {
    SCOPED_TRACE("rplmem");
    const ElementPointer old_member = element({1}), other_member = element({2}), replacement = element({3});
    const ElementPointer set = build->set(3012, 0, {old_member, other_member});
    // Whether the model is marked follows the member writers; not looked at.
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    const auto snap = qz::test::RawModel{other}.snapshot();
    C_mltmi_miattr(other, 8, 0);
    // Called directly and not through with_other_current, since that helper would insist on a
    // fixed state of the first model's mark.
    EXPECT_EQ(C_mgrpl_rplmem(&old_member, &replacement), 0);
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(qz::test::RawModel{other}.snapshot(), snap);
    EXPECT_EQ(C_mltmi_miqatr(other, 8), 0);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    // The replacement takes the old member's place in the list, so the order of the set is kept.
    EXPECT_EQ(raw().list(record(set)), (std::vector<std::int32_t>{replacement.index, other_member.index}));
  }
  EXPECT_MODEL_SOUND(model);
  EXPECT_MODEL_SOUND(other);
}

TEST_F(DataWriters, ReplcpStoresLowHalfwords) {
  const ElementPointer e = element({0, 0});
  const std::int32_t v[2] = {0x12345, -1};
  // Halfword offset 1 is the high half of word 0, and the second value goes on into the low half
  // of word 1. So 0x2345 appears as 0x23450000, and -1 as 0x0000FFFF.
  C_mgrpl_replcp(&e, 2, 1, v);
  EXPECT_EQ(static_cast<std::uint32_t>(payload(e)[0]), 0x23450000u);
  EXPECT_EQ(static_cast<std::uint32_t>(payload(e)[1]), 0x0000FFFFu);
  C_mgrpl_replcp(&e, 4, 1, v);  // 5 halfwords do not fit in 4
  C_mgrpl_replcp(&e, 1, -1, v);  // would reach the owner word
  // The owner word sits just before the payload, so a negative offset that got through would show
  // here first.
  EXPECT_EQ(raw().d(record(e) + 1), e.index);
  EXPECT_EQ(static_cast<std::uint32_t>(payload(e)[1]), 0x0000FFFFu);
}

TEST_F(DataWriters, InsdatInsertsAndAppends) {
  const ElementPointer e = element({1, 2, 3});
  const std::int32_t w[2] = {8, 9};
  int status = -1;
  clear_changed();
  C_mgrpl_insdat(&e, 2, 1, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 8, 9, 2, 3}));
  EXPECT_TRUE(changed());
  // Five payload words are present, so offset 40 is treated as the end and the words become
  // numbers 5 and 6.
  C_mgrpl_insdat(&e, 2, 40, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 8, 9, 2, 3, 8, 9})) << "an offset past the end appends";
  // Inserting nothing counts as success, unlike a zero count in replce_l, which is simply ignored.
  C_mgrpl_insdat(&e, 0, 0, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(payload(e).size(), 7u);
  // MODEL.word(2) is the position where the next data record goes. A limit one below it leaves no
  // room for a longer record, so the insert must fail with 100 and keep the seven words.
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1);
  C_mgrpl_insdat(&e, 2, 0, w, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(payload(e).size(), 7u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, RepdatByNewLength) {
  const std::int32_t w[6] = {11, 12, 13, 14, 15, 16};
  int status = -1;
  // One word shorter than the record: moves to the data end.
  ElementPointer e = element({1, 2, 3, 4, 5});
  const std::int32_t old = record(e);
  // Read before the call, because the moved record is expected to start exactly here.
  const std::int32_t end = MODEL.word(2);
  C_mgrpl_repdat(&e, 4, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(record(e), end);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{11, 12, 13, 14}));
  // Four payload words need 6 of the 7 record words. The one left over cannot hold a free record,
  // which needs a length word and a 0 owner word, so the data moves and all 7 old words become
  // free.
  EXPECT_EQ(raw().d(old), 7) << "a free record of the old length stays behind";
  EXPECT_EQ(raw().d(old + 1), 0);
  EXPECT_EQ(MODEL.word(2), end + 6);
  EXPECT_MODEL_SOUND(model);

  // Shorter by two or more: in place, with a free tail.
  e = element({1, 2, 3, 4, 5});
  const std::int32_t here = record(e);
  // Two payload words need a record of 4, leaving 3 of the 7. That is enough for a free record,
  // which starts at here + 4, so nothing has to move.
  C_mgrpl_repdat(&e, 2, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(record(e), here);
  EXPECT_EQ(raw().d(here), 4);
  EXPECT_EQ(raw().d(here + 4), 3);
  EXPECT_EQ(raw().d(here + 5), 0);
  EXPECT_MODEL_SOUND(model);

  // Longer: enlarged; same length: in place.
  C_mgrpl_repdat(&e, 6, w, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{11, 12, 13, 14, 15, 16}));
  const std::int32_t same = record(e);
  // With the length unchanged there is nothing to free or find room for, so the record must keep
  // its position.
  C_mgrpl_repdat(&e, 6, w, &status);
  EXPECT_EQ(record(e), same);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, RepdatLeavesTheRecordWhenItCannotMove) {
  const std::int32_t w[4] = {11, 12, 13, 14};
  int status = -1;
  ElementPointer e = element({1, 2, 3, 4, 5});
  const std::int32_t here = record(e);
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1);
  // Going from five words to four forces a move, the one kind of shrinking that needs new room and
  // can therefore fail.
  C_mgrpl_repdat(&e, 4, w, &status);
  EXPECT_EQ(status, 100) << "the model is full";
  EXPECT_EQ(record(e), here);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  // Freeing a record sets its owner word to 0. The owner still being there shows that the old
  // record is not given up before the new place is certain.
  EXPECT_EQ(raw().d(here + 1), e.index);
  // Lifts the limit again, so that the second failure comes from the allocation and not from the
  // limit.
  qz::vmi1::set_limits(model, -1, -1);
  // The data array cannot grow for the moved record: it is full to its
  // capacity, and the allocation fails.
  qz::test::use_up_data_capacity(model);
  qz::crt::fail_from(1);
  C_mgrpl_repdat(&e, 4, w, &status);
  // Allocation must work again before the checks, since payload() and the expected vectors
  // allocate too.
  qz::crt::reset();
  EXPECT_EQ(status, 100);
  EXPECT_EQ(record(e), here);
  EXPECT_EQ(payload(e), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, ReplchWritesTheEightValues) {
  const ElementPointer e = element({1});
  std::int32_t v[QZ_HEADER_VALUES] = {2, 7, 5, 3, 4, 6, 9, 10};
  clear_changed();
  C_mgrpl_replch(&e, v);
  // The 5 passed in was replaced in the caller's own array by the 1 the element was created with.
  // Callers must expect their third value to change.
  EXPECT_EQ(v[2], 1);
  std::int32_t back[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_retrvh(&e, back, &length);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], v[i]) << i;
  EXPECT_TRUE(changed());
}

TEST_F(DataWriters, SwpdatSwapsDataAndOwners) {
  const ElementPointer a = element({1, 1});
  const ElementPointer b = element({2, 2, 2});
  const std::int32_t w[1] = {5};
  // Only b gets additional data, so the swap has to hand over that record as well and leave b with
  // none.
  ASSERT_EQ(C_mgrpl_repadta(&b, 0, 5001, 1, w), 0);
  int status = -1;
  C_mgrpl_swpdat(&a, &b, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(payload(a), (std::vector<std::int32_t>{2, 2, 2}));
  EXPECT_EQ(payload(b), (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(add_payload(a), (std::vector<std::int32_t>{item_word(2, 5001), 5}));
  EXPECT_EQ(add_record(b), 0);
  EXPECT_MODEL_SOUND(model);

  // Elements of two views are refused.
  const ElementPointer other_view = build->view();
  // Created after the second view was added, so this element belongs to that view while a stays in
  // the first.
  const ElementPointer c = element({3});
  C_mgrpl_swpdat(&a, &c, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(payload(c), (std::vector<std::int32_t>{3}));
  // Back to the first view, so that the text element below shares it with a and differs in type
  // only.
  C_mgoper_activv(&view);
  // Different traversal classes are refused.
  const ElementPointer text = element({4}, 1000);
  C_mgrpl_swpdat(&a, &text, &status);
  EXPECT_EQ(status, 1);
  (void)other_view;
}

TEST_F(DataWriters, RepadtaOccurrences) {
  const ElementPointer e = element({0});
  const std::int32_t w[4] = {21, 22, 23, 24};
  // Occurrence 1 is asked for, but the element has no additional data yet, so a record is created:
  // 2 words of length and owner plus an item of 3 make 5.
  EXPECT_EQ(C_mgrpl_repadta(&e, 1, 5001, 2, w), 0);
  EXPECT_EQ(raw().d(add_record(e)), 5);
  EXPECT_EQ(add_payload(e), (std::vector<std::int32_t>{item_word(3, 5001), 21, 22}));
  EXPECT_EQ(C_mgrpl_repadta(&e, 1, 5002, 1, w), 0) << "no such item: appended";
  EXPECT_EQ(C_mgrpl_repadta(&e, 2, 5002, 1, w + 1), 0) << "second occurrence missing: appended";
  // An item without data is allowed: it is a header alone, with length 1.
  EXPECT_EQ(C_mgrpl_repadta(&e, 0, 5007, 0, w), 0) << "occurrence 0 inserts at the start";
  EXPECT_EQ(add_payload(e), (std::vector<std::int32_t>{item_word(1, 5007), item_word(3, 5001), 21, 22, item_word(2, 5002), 21,
                                                       item_word(2, 5002), 22}));
  // The item grows from 2 words to 4. The first 5002 and the items before it must keep their
  // places and values.
  EXPECT_EQ(C_mgrpl_repadta(&e, 2, 5002, 3, w), 0) << "replacing the second 5002 by a longer item";
  EXPECT_EQ(add_payload(e), (std::vector<std::int32_t>{item_word(1, 5007), item_word(3, 5001), 21, 22, item_word(2, 5002), 21,
                                                       item_word(4, 5002), 21, 22, 23}));
  const auto before = add_payload(e);
  // -1 is accepted elsewhere in these tests and appends; anything below that is refused.
  EXPECT_EQ(C_mgrpl_repadta(&e, -2, 5001, 2, w), 1);
  // 32767 data words plus the header make 32768, one more than a signed halfword holds. The array
  // has only four words, so the refusal has to come before any data is read.
  EXPECT_EQ(C_mgrpl_repadta(&e, 1, 5001, 32767, w), 1) << "an item length must fit its halfword";
  EXPECT_EQ(add_payload(e), before);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, RepadtaShrinkMovesOrLeavesAFreeTail) {
  const std::int32_t w[4] = {31, 32, 33, 34};
  // A four-word item replaced by a three-word one frees one word: the
  // record moves to the data end, the old place is one free record.
  const ElementPointer a = element({0});
  ASSERT_EQ(C_mgrpl_repadta(&a, 0, 5001, 3, w), 0);
  ASSERT_EQ(C_mgrpl_repadta(&a, -1, 5002, 1, w), 0);
  const std::int32_t old = add_record(a);
  const std::int32_t old_length = raw().d(old);
  const std::int32_t end = MODEL.word(2);
  // The record is 2 + 4 + 2 = 8 words and would shrink to 7. A single spare word cannot form a
  // free record, so the rest is copied to the data end along with the new item.
  EXPECT_EQ(C_mgrpl_repadta(&a, 1, 5001, 2, w), 0);
  EXPECT_EQ(add_record(a), end);
  EXPECT_EQ(add_payload(a), (std::vector<std::int32_t>{item_word(3, 5001), 31, 32, item_word(2, 5002), 31}));
  EXPECT_EQ(raw().d(old), old_length);
  EXPECT_EQ(raw().d(old + 1), 0);
  EXPECT_MODEL_SOUND(model);

  // A five-word item replaced by a two-word one leaves a free record of 3.
  const ElementPointer b = element({0});
  ASSERT_EQ(C_mgrpl_repadta(&b, 0, 5001, 4, w), 0);
  const std::int32_t r = add_record(b);
  // Here the record goes from 7 words to 4, and the 3 left over are enough for a free record in
  // place.
  EXPECT_EQ(C_mgrpl_repadta(&b, 1, 5001, 1, w), 0);
  EXPECT_EQ(add_record(b), r);
  EXPECT_EQ(raw().d(r), 4);
  EXPECT_EQ(raw().d(r + 4), 3);
  EXPECT_EQ(raw().d(r + 5), 0);
  EXPECT_MODEL_SOUND(model);

  // No room to move: the item is replaced and the freed word holds 0.
  const ElementPointer c = element({0});
  ASSERT_EQ(C_mgrpl_repadta(&c, 0, 5001, 3, w), 0);
  const std::int32_t rc = add_record(c);
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1);
  // Unlike repdat, a status of 100 here does not mean that nothing changed: the shorter item is in
  // place and only the move failed. The record shrinks from 6 words to 5, and the spare word after
  // it is set to 0.
  EXPECT_EQ(C_mgrpl_repadta(&c, 1, 5001, 2, w), 100);
  EXPECT_EQ(add_record(c), rc);
  EXPECT_EQ(raw().d(rc), 5);
  EXPECT_EQ(raw().d(rc + 5), 0);
}

TEST_F(DataWriters, ItemWalkSurvivesADamagedLength) {
  const ElementPointer e = element({0});
  const std::int32_t w[2] = {1, 2};
  ASSERT_EQ(C_mgrpl_repadta(&e, 0, 5001, 1, w), 0);
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5002, 1, w), 0);
  // Damage: the first item claims length 0.
  raw().set_d(add_record(e) + 2, item_word(0, 5001));
  // The items are found by stepping from header to header by length, so a length of 0 would keep
  // the walk on the same word for ever. The walk ends there instead, and the 5002 item behind it
  // is not found.
  EXPECT_EQ(C_mgrpl_rpsbdt_l(&e, 1, 5002, 1, 0, w), 1) << "the walk stops at the damage";
  EXPECT_EQ(C_mgrpl_repadta(&e, 1, 5002, 1, w), 0) << "not found: appended, no loop";
}

TEST_F(DataWriters, RpsbdtOverwritesItemData) {
  const ElementPointer e = element({0});
  const std::int32_t w[3] = {41, 42, 43};
  ASSERT_EQ(C_mgrpl_repadta(&e, 0, 5003, 2, w), 0);
  ASSERT_EQ(C_mgrpl_repadta(&e, -1, 5002, 1, w), 0);  // header is the second-to-last payload word
  const std::int32_t x[1] = {99};
  EXPECT_EQ(C_mgrpl_rpsbdt_l(&e, 1, 5002, 1, 0, x), 0);
  EXPECT_EQ(add_payload(e).back(), 99);
  EXPECT_EQ(C_mgrpl_rpsbdt_l(&e, 1, 5003, 1, 1, x), 0);
  // Payload word 0 is the header of item 5003 and word 1 its first data word, so data offset 1 is
  // word 2.
  EXPECT_EQ(add_payload(e)[2], 99);
  // The item holds two data words. The rows try no words, more words than it holds, an offset past
  // its end, a missing second occurrence, a missing code and a negative offset.
  const struct {
    int occurrence, code, count, offset;
  } refused[] = {{1, 5003, 0, 0}, {1, 5003, 9, 0}, {1, 5003, 1, 5}, {2, 5003, 1, 0}, {1, 5009, 1, 0}, {1, 5003, 1, -1}};
  for (const auto& r : refused) {
    EXPECT_EQ(C_mgrpl_rpsbdt_l(&e, r.occurrence, r.code, r.count, r.offset, x), 1) << r.code << " " << r.count;
  }
  const ElementPointer plain = element({0});
  EXPECT_EQ(C_mgrpl_rpsbdt_l(&plain, 1, 5003, 1, 0, x), 1) << "no additional data";
  const double d = 1.25;
  ASSERT_EQ(C_mgrpl_repadta(&plain, 0, 5004, 2, w), 0);
  // One double fills both data words of the item, as count and offset are in doubles in this
  // variant. It is read back from word 1, behind the header.
  EXPECT_EQ(C_mgrpl_rpsbdt(&plain, 1, 5004, 1, 0, &d), 0);
  double back = 0;
  std::memcpy(&back, &add_payload(plain)[1], 8);
  EXPECT_EQ(back, 1.25);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DataWriters, AllshobReachesLockedElementsAndPutsTheTraversalBack) {
  const ElementPointer a = element({1});
  const ElementPointer part = element(std::vector<std::int32_t>(30, 0), 3410);
  // A part is open: elements of the view itself are not editable.
  qz::vmi1::set_current_part(model, part.index);
  MODEL.word(27) = part.index;
  // Shows that the block is real: an ordinary call leaves the element shown, so the later change
  // can only come from allshob opening the gate.
  C_mgrpl_setshob(0, &a);
  ASSERT_EQ(C_mgqry_getshob(&a), 1) << "the full gate refuses";
  C_mltmi_mitrvs(2, 0, 1);
  // These are copies, not references, so they keep the values from before the walk for the
  // comparison.
  const auto traversal = qz::mlt::traversal();
  const int saves = qz::mlt::traversal_saves();
  const auto selection = qz::vmi1::selection();
  const std::int32_t w5 = MODEL.word(5), w6 = MODEL.word(6);
  C_mgrpl_allshob(0, &view);
  EXPECT_EQ(C_mgqry_getshob(&a), 0) << "the gate is opened for the walk";
  EXPECT_EQ(qz::mlt::traversal().a, traversal.a);
  EXPECT_EQ(qz::mlt::traversal().c, traversal.c);
  EXPECT_EQ(qz::mlt::traversal_saves(), saves);
  EXPECT_EQ(qz::vmi1::selection().classes[0], selection.classes[0]);
  // The walk must not leave the gate open, or later calls could edit elements outside the open
  // part.
  EXPECT_EQ(qz::parts::state().modelm, 0);
  EXPECT_EQ(MODEL.word(5), w5);
  EXPECT_EQ(MODEL.word(6), w6);
  C_mgrpl_allshob(1, &view);
  EXPECT_EQ(C_mgrpl_elmsho(&a), 1);
  // The open part is taken away in both places where it was set, so that setpshob passes the gate
  // on an element of the view.
  qz::vmi1::set_current_part(model, 0);
  MODEL.word(27) = 0;
  C_mgrpl_setpshob(1, &a);
  EXPECT_EQ(C_mgrpl_elmsho(&a), 0) << "partially shown";
}

TEST_F(DataWriters, WorkBitGoesBackToTheTable) {
  MDLCTL.word(1) = 0x7;
  C_mgrpl_rplwrktb(2);
  // Of the bits 4, 2 and 1 only the one with value 2 is cleared. Its neighbours start out set, so
  // clearing too much would show.
  EXPECT_EQ(MDLCTL.word(1), 0x5);
}

}  // namespace
}  // namespace qz::test
