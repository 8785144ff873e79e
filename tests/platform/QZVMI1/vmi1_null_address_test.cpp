// Null pointers where the model interface takes an address: each argument
// that every caller gives as an address (the words a call writes, the
// directions and header values no caller reads among them) is refused
// with the call's own refusal and recorded by name, while the same call
// with an address works; a null for a result that callers read is
// recorded too; and a test of the common fixture that makes such a call
// fails. Workload: a few elements in one small model.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>
#include <string>
#include <vector>

#include "qzvmi1.h"
#include "support/geom_fixture.h"

namespace qz::test {
namespace {

class NullAddress : public GeomModel {
 protected:
  ElementPointer line_element() { return store_reals(2, 0, {0.0, 1.0, 0.0, 0.0, 10.0}); }
};

// No status: the call has none to give.
constexpr int kNoStatus = -9;

TEST_F(NullAddress, EachAddressArgumentRefusesANullAndNamesIt) {
  const ElementPointer line = line_element();
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}, {10, 10}});
  const ElementPointer curve = store_reals(15, 3, {1, 0, 1, 1, 0, 0, 1, 1});
  const ElementPointer inner = line_element();
  ASSERT_EQ(qz::vmi1::enclose(inner, line), 0);  // an additional-data item of one word
  const std::int32_t values[QZ_HEADER_VALUES] = {2, 0, 1};
  const double reals[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
  // Each run gives the named argument as a null pointer when `null` is set
  // and an address of its own otherwise, and answers the call's status or
  // result.
  struct Case {
    const char* call;
    const char* argument;
    int refused;  // the status or result of the refusal
    int given;    // the status or result with an address
    std::function<int(bool null)> run;
  };
  auto at = [](bool null, auto* p) { return null ? nullptr : p; };
  const Case cases[] = {
      {"C_mgcrt_stoelm", "options", 1, 0,
       [&](bool null) {
         int w = 0, st = -1;
         ElementPointer e{};
         C_mgcrt_stoelm(values, 5, reals, at(null, &w), &e, &st);
         return st;
       }},
      {"C_mecrt_makset", "members", 1, 0,
       [&](bool null) {
         ElementPointer end{}, set{};
         int st = -1;
         C_mecrt_makset(3012, 0, 1, at(null, &end), &set, &st);
         return st;
       }},
      {"C_mgcrt_cpyelt", "values", 1, 0,
       [&](bool null) {
         std::int32_t v[QZ_HEADER_VALUES];
         ElementPointer copy{};
         int st = -1;
         C_mgcrt_cpyelt(&line, at(null, v), &copy, &st);
         return st;
       }},
      {"C_mgcrt_cpyelti", "values", 1, 0,
       [&](bool null) {
         std::int32_t v[QZ_HEADER_VALUES];
         ElementPointer copy{};
         int st = -1;
         C_mgcrt_cpyelti(&line, at(null, v), &copy, &st);
         return st;
       }},
      {"C_mecrt_cpyels", "work", 1, 0,
       [&](bool null) {
         std::int32_t v[QZ_HEADER_VALUES];
         ElementPointer copy{};
         int st = -1;
         C_mecrt_cpyels(&line, at(null, v), &copy, &st);
         return st;
       }},
      {"C_mecrt_cpyelsi", "work", 1, 0,
       [&](bool null) {
         std::int32_t v[QZ_HEADER_VALUES];
         ElementPointer copy{};
         int st = -1;
         C_mecrt_cpyelsi(&line, at(null, v), &copy, &st);
         return st;
       }},
      {"C_mgqry_endpts", "sdir", 1, 0,
       [&](bool null) {
         double s[2], e[2], sd[2], ed[2];
         int st = -1;
         C_mgqry_endpts(&line, s, e, at(null, sd), ed, &st);
         return st;
       }},
      {"C_mgqry_endpts", "edir", 1, 0,
       [&](bool null) {
         double s[2], e[2], sd[2], ed[2];
         int st = -1;
         C_mgqry_endpts(&line, s, e, sd, at(null, ed), &st);
         return st;
       }},
      {"C_mgqry_endpts", "start", 1, 0,
       [&](bool null) {
         double s[2], e[2], sd[2], ed[2];
         int st = -1;
         C_mgqry_endpts(&line, at(null, s), e, sd, ed, &st);
         return st;
       }},
      {"C_meqry_mlsend", "direction", 1, 0,
       [&](bool null) {
         double s[2], e[2], d[2];
         int st = -1;
         C_meqry_mlsend(&ml, 1, s, e, at(null, d), &st);
         return st;
       }},
      {"C_meqry_mlsend", "end", 1, 0,
       [&](bool null) {
         double s[2], e[2], d[2];
         int st = -1;
         C_meqry_mlsend(&ml, 1, s, at(null, e), d, &st);
         return st;
       }},
      {"C_meqry_mlmkln", "point", 2, 1,
       [&](bool null) {
         double p[2] = {0.0, 0.0}, rec[5];
         int k = 1, st = -1;
         C_meqry_mlmkln(3, &ml, at(null, p), &k, rec, &st);
         return st;
       }},
      {"C_mgqry_retadta", "out", 1, 0,
       [&](bool null) {
         std::int32_t w = 0;
         return C_mgqry_retadta(&inner, 1, 1, qz::vmi1::kEnclosedItem, -1, at(null, &w));
       }},
      {"C_mgqry_cmpmnmx", "work", 1, 0,
       [&](bool null) {
         double x0, x1, y0, y1;
         std::int32_t w = 0;
         int st = -1;
         C_mgqry_cmpmnmx(&line, &x0, &x1, &y0, &y1, at(null, &w), &st);
         return st;
       }},
      {"C_meqry_splchk", "owner", 1, 0,
       [&](bool null) {
         ElementPointer owner{};
         return C_meqry_splchk(&curve, 0, at(null, &owner));
       }},
      {"C_meqry_getovly", "entries", 1, 1,  // this model holds no member list
       [&](bool null) {
         OvMemberEntry entries[2];
         int count = -1;
         return C_meqry_getovly(2, &count, at(null, entries));
       }},
      {"C_meqry_getdim", "type", kNoStatus, kNoStatus,
       [&](bool null) {
         int type = -1;
         C_meqry_getdim(at(null, &type));
         return kNoStatus;
       }},
      // Results that a caller reads are recorded too when given as null.
      {"C_mgqry_ptrchk", "status", kNoStatus, kNoStatus,
       [&](bool null) {
         int st = -1;
         C_mgqry_ptrchk(&line, at(null, &st));
         return kNoStatus;
       }},
      {"C_mgqry_gethdr", "shown", 1, 0,  // refused whole: no summary without every address
       [&](bool null) {
         int type = 0, subtype = 0, shown = 0, words = 0;
         return C_mgqry_gethdr(&line, &type, &subtype, at(null, &shown), &words);
       }},
      {"C_meqry_caxsel", "flag", kNoStatus, kNoStatus,
       [&](bool null) {
         qz::vmi1::ViewState axis{};
         ElementPointer element{};
         int flag = -1;
         C_meqry_caxsel(&axis, &element, at(null, &flag));
         return kNoStatus;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.call << " " << c.argument);
    ASSERT_TRUE(qz::vmi1::null_refusals().empty());
    EXPECT_EQ(c.run(true), c.refused);
    const std::vector<qz::vmi1::NullRefusal> refused = qz::vmi1::take_null_refusals();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].call, c.call);
    EXPECT_EQ(refused[0].argument, c.argument);
    EXPECT_EQ(c.run(false), c.given);
    EXPECT_TRUE(qz::vmi1::take_null_refusals().empty()) << "an address is no refusal";
  }
}

TEST_F(NullAddress, TheRecordOutlivesAResetAndATakeEmptiesIt) {
  const ElementPointer line = line_element();
  double s[2], e[2], d[2];
  int st = -1;
  C_mgqry_endpts(&line, s, e, d, nullptr, &st);
  qz::vmi1::reset();
  EXPECT_EQ(qz::vmi1::null_refusals().size(), 1u) << "a test's own clean-up cannot hide it";
  EXPECT_EQ(qz::vmi1::take_null_refusals().size(), 1u);
  EXPECT_TRUE(qz::vmi1::null_refusals().empty());
}

// A test of the common fixture whose body gives the model interface a
// null where it takes an address (or, with `give_null` false, an address).
class GivesTheInterface : public OneModel {
 public:
  explicit GivesTheInterface(bool give_null) : give_null_(give_null) {}
  void TestBody() override {
    const std::int32_t values[QZ_HEADER_VALUES] = {2, 0, 1};
    const double reals[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
    int w = 0, st = -1;
    ElementPointer e{};
    C_mgcrt_stoelm(values, 5, reals, &w, &e, &st);
    double s[2], end[2], sd[2], ed[2];
    // The status is ignored, as a caller that has no use for it would.
    C_mgqry_endpts(&e, s, end, give_null_ ? nullptr : sd, ed, &st);
  }
  // One run as the test framework makes it.
  static void run(bool give_null) {
    GivesTheInterface test(give_null);
    test.SetUp();
    test.TestBody();
    test.TearDown();
  }

 private:
  bool give_null_;
};

TEST(NullAddressCheck, ATestOfTheCommonFixtureThatGivesANullFails) {
  EXPECT_NONFATAL_FAILURE(GivesTheInterface::run(true), "C_mgqry_endpts: sdir");
  GivesTheInterface::run(false);  // with an address nothing fails
  EXPECT_TRUE(qz::vmi1::null_refusals().empty());
}

}  // namespace
}  // namespace qz::test
