// Fixture of the end-to-end runs of the offset function: the offset model
// with the dialogue and display stand-ins reset, menus 1 and 2 of block 10
// set (normal offset, one side, not continuous), a view scale of 1, one
// copy and distance 0 in OFCM1; the run keeps the model as built before
// the entry is called, and readers of the copies, the chain list and the
// messages shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "offset_fixture.h"
#include "qzdlm.h"
#include "qzssr.h"
#include "support/dialogue_harness.h"
#include "support/qz_model.h"

namespace qz::test {

namespace dlm = qz::dlm;
namespace of2 = qz::corner::of2;

class OffsetFunction : public OffsetModel {
 protected:
  void SetUp() override {
    OffsetModel::SetUp();
    dlm::reset();
    qz::display::reset();
    qz::vmi1::view_state().scale = 1.0;
    menus(1, 1, 1, 1);
    OFCM1.word(of1::kCopyCount) = 1;
    OFCM1.set_real(of1::kDistanceByte, 0.0);
  }
  void TearDown() override {
    qz::display::reset();
    OffsetModel::TearDown();
  }
  // Menu 1 column 1, menu 2 columns 1 (1 normal, 2 chain), 2 (2 both
  // sides), 3 (2 continuous).
  static void menus(int menu1, int kind, int both, int continuous) {
    DLM_menu_change(1, 1, menu1);
    DLM_menu_change(2, 1, kind);
    DLM_menu_change(2, 2, both);
    DLM_menu_change(2, 3, continuous);
  }
  // The model as the user built it is kept before the function starts, so
  // that a take back removes only what the function stored.
  DialogueRun run(dlm::Script script, DialogueOptions o = {}) {
    C_mgqry_update(1);
    return run_dialogue(C_fkof1_mainof, std::move(script), o);
  }
  // The c values (real 2) of the live lines other than `except`, sorted.
  std::vector<double> line_offsets(std::set<int> except) {
    std::vector<double> out;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      if (except.count(h) != 0 || !live(e)) continue;
      int type = 0, subtype = 0, shown = 0, n = 0;
      C_mgqry_gethdr(&e, &type, &subtype, &shown, &n);
      if (type == 2) out.push_back(real(e, 2));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static double distance() { return OFCM1.real(of1::kDistanceByte); }
  static bool shown(const DialogueRun& r, int message) { return times_shown(r, message) > 0; }
  static long times_shown(const DialogueRun& r, int message) {
    const auto s = r.shown();
    return std::count(s.begin(), s.end(), message);
  }
  static int chain_count() { return OFCM2.word(of2::kChainCount); }
  static ElementPointer chain_entry(int k) {
    ElementPointer e{};
    std::memcpy(&e, OFCM2.bytes(of2::chain_byte(static_cast<std::size_t>(k)), 8).data(), 8);
    return e;
  }
  static void expect_near_all(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
  }
};

}  // namespace qz::test
