// Repair after load: names, main-element references, the model-header
// record's owner and view number, detail counts, the width table chain,
// the version test, and the removal of orphaned dimension sub-data; and
// that damaged indices read from a loaded model are refused, never written
// through.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

class Repair : public BuiltModel {
 protected:
  RawModel raw() { return RawModel{model}; }
  std::int32_t rec(std::int32_t h) { return raw().h(h + 7); }
  std::int32_t pay(std::int32_t h, int i) { return raw().d(rec(h) + 2 + i); }
  void set_pay(std::int32_t h, int i, std::int32_t v) { raw().set_d(rec(h) + 2 + i, v); }
  static std::int32_t word_of(const char (&s)[5]) {
    std::int32_t w;
    std::memcpy(&w, s, 4);
    return w;
  }
  // An element with a payload long enough for words 26 and 27.
  ElementPointer listed() { return build->table(1000, 0, std::vector<std::int32_t>(30, 0)); }
};

TEST_F(Repair, NamesGetBlanksForZeroBytes) {
  const std::int32_t ab = word_of("AB\0\0"), full = word_of("WXYZ");
  ElementPointer t = build->table(3002, 22, {ab, 0, full, 0, 0});
  raw().set_d(rec(1) + 2 + 0, raw().d(rec(1) + 2));  // keep element 1's words
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(pay(t.index, 0), word_of("AB  "));
  EXPECT_EQ(pay(t.index, 2), full);
}

TEST_F(Repair, MainElementReferencesAreRepairedOnlyWhenOneIsMissing) {
  ElementPointer m = listed(), a = listed(), b = listed();
  build->table(3002, 22, {word_of("MAIN"), m.index, word_of("A   "), a.index, word_of("B   "), b.index});
  set_pay(a.index, 26, m.index);
  set_pay(a.index, 27, 5);
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(pay(a.index, 26), m.index);
  EXPECT_EQ(pay(a.index, 27), 0);
  EXPECT_EQ(pay(b.index, 26), m.index);
  EXPECT_EQ(pay(m.index, 27), 2);
  // All name the main element already: nothing changes, even a wrong count.
  set_pay(m.index, 27, 9);
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(pay(m.index, 27), 9);
}

TEST_F(Repair, OwnerAndViewNumberOfTheModelHeaderRecord) {
  raw().set_d(2, 13);
  raw().set_d(3, 0x0305);  // view number 3 in bits 8-15, 5 in the low byte
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(raw().d(2), 1);
  EXPECT_EQ(raw().d(3), 0x0205);
  raw().set_d(3, 0x0405);
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(raw().d(3), 0x0405);
}

TEST_F(Repair, DetailCountsFollowTheElementsThatNameTheDetail) {
  ElementPointer d = build->detail(), other = build->detail();
  set_pay(d.index, 26, 5);
  set_pay(other.index, 26, 1);
  for (int k = 0; k < 3; ++k) {
    ElementPointer e = build->table(2001, 0, std::vector<std::int32_t>(12, 0));
    set_pay(e.index, 11, d.index);
  }
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(pay(d.index, 26), 3);
  EXPECT_EQ(pay(other.index, 26), 0);
}

TEST_F(Repair, WidthTableChain) {
  // Texts walk in the same traversal class as the width table element.
  ElementPointer p = build->text(0, 0, "P");
  ElementPointer w = build->table(3120, 27, {1, 0, 0});
  ElementPointer q = build->text(1, 1, "Q");
  ASSERT_EQ(raw().h(w.index + 10), 0) << "the width table is stored outside every chain";
  ASSERT_EQ(raw().h(p.index + 11), q.index);
  // As an earlier release left it: threaded between the two texts.
  raw().set_h(w.index + 5, raw().h(p.index + 5));
  raw().set_h(w.index + 10, p.index);
  raw().set_h(w.index + 11, q.index);
  raw().set_h(p.index + 11, w.index);
  raw().set_h(q.index + 10, w.index);
  // Linked between two elements of one traversal class: taken out.
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(raw().h(p.index + 11), q.index);
  EXPECT_EQ(raw().h(q.index + 10), p.index);
  EXPECT_EQ(raw().h(w.index + 10), 0);
  EXPECT_EQ(raw().h(w.index + 11), 0);
  EXPECT_EQ(raw().h(w.index + 5), 0);
  EXPECT_EQ(C_merpl_mdlrecvr(), 0) << "both pointers 0";
  raw().set_h(w.index + 10, p.index);
  EXPECT_EQ(C_merpl_mdlrecvr(), 1) << "only one of them 0";
  raw().set_h(w.index + 11, q.index);
  EXPECT_EQ(C_merpl_mdlrecvr(), 1) << "neighbours that do not name it";
}

TEST_F(Repair, DamagedIndicesAreNeverWrittenThrough) {
  const std::int32_t bad[] = {-11, 0, 2, 14, 0x7FFFFFF1, 12 * 5000 + 1};
  for (std::int32_t v : bad) {
    SCOPED_TRACE("index " + std::to_string(v));
    TearDown();
    SetUp();
    ElementPointer m = listed();
    ElementPointer t = build->table(3002, 22, {word_of("MAIN"), m.index, word_of("X   "), v, word_of("Y   "), v});
    build->table(3120, 27, {1, 0, 0});
    raw().set_d(rec(1) + 2 + 27, v);             // the width table pointer
    ElementPointer e = build->table(2001, 0, std::vector<std::int32_t>(12, 0));
    set_pay(e.index, 11, v);                     // names no detail
    const std::uint32_t hcap = raw().slot().header_capacity, dcap = raw().slot().data_capacity;
    const auto before = raw().snapshot();
    const int r = C_merpl_mdlrecvr();
    EXPECT_EQ(raw().slot().header_capacity, hcap);
    EXPECT_EQ(raw().slot().data_capacity, dcap);
    EXPECT_EQ(r, v == 0 ? 0 : 1);
    EXPECT_EQ(raw().snapshot(), before) << "nothing is written through the damaged index";
    (void)t;
  }
  // A name table pointer that is damaged is left alone as well.
  raw().set_d(rec(1) + 2 + 22, 0x7FFFFFF1);
  raw().set_d(rec(1) + 2 + 27, 0);
  const auto before = raw().snapshot();
  EXPECT_EQ(C_merpl_mdlrecvr(), 0);
  EXPECT_EQ(raw().snapshot(), before);
}

TEST_F(Repair, VersionTest) {
  struct Case {
    const char* text;
    int older;
  };
  const Case cases[] = {{"VERSION 2.1", 1}, {"VERSION 4.0", 0}, {"VERSION 2.2", 0}, {"RELEASE 9.0", 1}, {"", 1}};
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char buf[12] = {};
    std::memcpy(buf, c.text, std::strlen(c.text));
    for (int k = 0; k < 3; ++k) {
      std::int32_t w;
      std::memcpy(&w, buf + 4 * k, 4);
      raw().set_d(rec(1) + 2 + 11 + k, w);
    }
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    ASSERT_EQ(C_mltmi_miactv(other), 0);
    EXPECT_EQ(C_mgrpl_chkmver(model), c.older);
    EXPECT_EQ(MD.active(), other) << "the active model is put back";
    EXPECT_EQ(MD.current(), other) << "the current model is put back";
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
  }
  EXPECT_EQ(C_mgrpl_chkmver(999), 0) << "a model that cannot be activated";
  EXPECT_EQ(C_mgrpl_mdlrecvr(), 0);
}

class SubData : public Repair {
 protected:
  // A sub-data element (3009, subtype 0) in chain 7 of the view.
  ElementPointer sub() {
    const std::int32_t hv[QZ_HEADER_VALUES] = {3009, 0, 1};
    const double v[2] = {1.0, 2.0};
    ElementPointer s{};
    int status = -1;
    C_mgcrt_stoelm(hv, 2, v, qz::vmi::Word{}, &s, &status);
    EXPECT_EQ(status, 0);
    return s;
  }
  std::vector<std::int32_t> chain7() {
    std::vector<std::int32_t> out;
    for (std::int32_t e = pay(view.index, 18); e != view.index && e != 0 && out.size() < 100; e = raw().h(e + 11)) out.push_back(e);
    return out;
  }
};

TEST_F(SubData, OrphansGoAndChainSevenCloses) {
  ElementPointer a = sub();
  ElementPointer held = build->dimension({1.0, 2.0}, {build->point(1, 1)});
  ElementPointer kept = raw().list(rec(held.index)).empty() ? ElementPointer{} : ElementPointer{model, raw().list(rec(held.index))[0]};
  ASSERT_EQ(raw().type(kept.index), 3009);
  // Chain 7 holds the sets with the sub-data elements: a, kept, the set.
  ASSERT_EQ(chain7(), (std::vector<std::int32_t>{a.index, kept.index, held.index}));
  C_merpl_deldmsdt();
  EXPECT_FALSE(raw().live(a.index));
  EXPECT_TRUE(raw().live(kept.index)) << "held by a dimension set";
  EXPECT_EQ(chain7(), (std::vector<std::int32_t>{kept.index, held.index}));
  EXPECT_MODEL_SOUND(model);
  // The first one in the chain: the chain words move on to the set, the
  // mark leaves the freed slot.
  raw().set_h(held.index, static_cast<std::int32_t>(3012u << 16));  // no dimension set any more
  C_merpl_deldmsdt();
  EXPECT_FALSE(raw().live(kept.index));
  EXPECT_EQ(chain7(), std::vector<std::int32_t>{held.index});
  EXPECT_EQ(pay(view.index, 18), held.index);
  EXPECT_EQ(pay(view.index, 19), held.index);
  EXPECT_NE(pay(view.index, 20), kept.index);
  const auto members = raw().list(rec(held.index));
  EXPECT_EQ(members.size(), 1u);
  EXPECT_EQ(std::count(members.begin(), members.end(), kept.index), 0) << "the set no longer lists the freed slot";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SubData, RemovingTheLastSlotMovesTheHeaderEndBack) {
  ElementPointer a = sub();
  const std::int32_t end = raw().header_end();
  ASSERT_EQ(a.index + 12, end);
  C_merpl_deldmsdt();
  EXPECT_EQ(raw().header_end(), end - 12);
  EXPECT_EQ(raw().words().word(3), end - 12);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SubData, DamagedNeighboursKeepTheElement) {
  ElementPointer a = sub();
  build->point(1, 1);
  raw().set_h(a.index + 10, 0x7FFFFFF1);
  const auto before = raw().snapshot();
  C_merpl_deldmsdt();
  EXPECT_EQ(raw().snapshot(), before);
}

}  // namespace
}  // namespace qz::test
