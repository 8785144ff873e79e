// A full model in the middle of a corner or an offset: a whole chamfer made
// by the chamfer command, a fillet rebuilt with a new radius by corner
// modify, and a multi-line offset by the offset service, each run once for
// every store it makes with that store refused for want of room. Each run
// must leave either the whole result or the model as it was before, word
// for word in every live element (header words and the contents of its
// records); half a corner, a line trimmed to a chamfer that is not there or
// a construction element left behind fails.
//
// Workload: a few lines in one built model; each operation runs some tens
// of times.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corner_command_fixture.h"

namespace qz::test {
namespace {

// The live elements of a model by header index: header words 0 to 5, 10
// and 11 as they stand, and for each record word (6 to 9) the record's
// contents after its length and owner words, wherever the record lies.
// Free slots and free records are left out: a store taken back frees them.
using Image = std::map<std::int32_t, std::vector<std::int32_t>>;

Image image_of(int model) {
  const RawModel m{model};
  Image out;
  for (std::int32_t e = 1; e < m.header_end(); e += 12) {
    if (!m.live(e)) continue;
    std::vector<std::int32_t> w;
    for (int k : {0, 1, 2, 3, 4, 5, 10, 11}) w.push_back(m.h(e + k));
    for (int k = 6; k <= 9; ++k) {
      const std::int32_t r = m.h(e + k);
      w.push_back(-1);  // separates the records
      if (r == 0) continue;
      for (std::int32_t i = 2; i < m.d(r); ++i) w.push_back(m.d(r + i));
    }
    out[e] = std::move(w);
  }
  return out;
}

std::string describe(const Image& image) {
  std::ostringstream o;
  for (const auto& [e, w] : image) {
    o << "  h" << e << ":";
    for (std::int32_t x : w) o << ' ' << x;
    o << '\n';
  }
  return o.str();
}

class FullCornerModel : public CornerCommand {
 protected:
  void TearDown() override {
    qz::vmi1::fail_store(0);
    CornerCommand::TearDown();
  }

  // One operation: `build` lays out what it works on, `act` runs it.
  struct Operation {
    const char* what;
    std::function<void()> build;
    std::function<void()> act;
    int least_stores;  // the stores the operation makes at least
  };

  // Runs the operation unhindered to learn its whole result, then with
  // store 1, 2, ... refused in turn until a run no longer meets a refusal.
  void run_refusing_each_store(const Operation& op) {
    SCOPED_TRACE(op.what);
    op.build();
    C_mgqry_update(1);
    const Image before = image_of(model);
    op.act();
    const Image whole = image_of(model);
    ASSERT_NE(whole, before) << "the operation changes the model";
    int refused = 0;
    constexpr long kStores = 60;  // beyond every store of these operations
    for (long n = 1; n <= kStores; ++n) {
      SCOPED_TRACE(testing::Message() << "store " << n << " refused");
      TearDown();
      SetUp();
      op.build();
      C_mgqry_update(1);
      ASSERT_EQ(image_of(model), before) << "the same model is built each time";
      qz::vmi1::fail_store(n);
      op.act();
      qz::vmi1::fail_store(0);
      const Image after = image_of(model);
      if (after == before) {
        ++refused;
      } else {
        EXPECT_EQ(after, whole) << "neither the whole result nor the model as it was:\n"
                                << describe(after) << "before:\n" << describe(before) << "whole:\n"
                                << describe(whole);
      }
      EXPECT_MODEL_SOUND(model);
      if (HasFailure()) return;
    }
    EXPECT_GE(refused, op.least_stores) << "a refused store at each store the operation makes";
    EXPECT_LT(refused, kStores) << "the last runs meet no refusal and give the whole result";
  }
};

TEST_F(FullCornerModel, AChamferIsMadeWholeOrNotAtAll) {
  // L1 along x and L2 along y meeting at the origin, the chamfer of
  // distance 10 at 45 degrees inside the corner: the offset copy of L1, the
  // circle, a construction line, the chamfer line and the corner point.
  ElementPointer l1{}, l2{};
  run_refusing_each_store({"a chamfer",
                           [&] {
                             l1 = line(0, 0, 20, 0);
                             l2 = line(0, 0, 0, 20);
                           },
                           [&] {
                             play([](int* e) { C_fkcn1_cham(e); }, 3, 1,
                                    {dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"),
                                     dlm::indicate(2, 2), dlm::end()});
                           },
                           5});
}

TEST_F(FullCornerModel, AFilletRebuiltByCornerModifyIsWholeOrNotAtAll) {
  // The fillet of radius 5 between v (along y) and h (along x), rebuilt
  // with radius 10: the working copies of both lines and the fillet
  // solver's stores.
  ElementPointer corner{};
  run_refusing_each_store({"a fillet rebuilt",
                           [&] {
                             line(0, 5, 0, 20);
                             line(5, 0, 20, 0);
                             corner = arc(5, 5, 5, kPi, 1.5 * kPi);
                           },
                           [&] {
                             play([](int* e) { C_fkcn1_cnrmod(e); }, 1, 3,
                                    {dlm::pick(corner, 1.5, 1.5, corner), dlm::key("10"), dlm::end()});
                           },
                           2});
}

TEST_F(FullCornerModel, AMultiLineOffsetIsWholeOrNotAtAll) {
  // A multi-line of four points offset by 2 to the side of (5, 3), its
  // attributes copied: the new multi-line and two working elements for
  // each of its four points.
  ElementPointer path{};
  run_refusing_each_store({"a multi-line offset",
                           [&] {
                             path = multi_line({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
                             switches(1, 1, 1);
                           },
                           [&] { offset(0, path, 5, 3, 2, 5, 0); },
                           9});
}

}  // namespace
}  // namespace qz::test
