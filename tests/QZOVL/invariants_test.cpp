// Tests of the overlay invariant checker of the test support: each broken
// invariant is reported, a sound overlay is not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;

// Damages an open overlay in one place at a time, in the shared tables, a member's model or the
// stored list, and looks for the matching text among the problems check_overlay returns. The
// fixture is rebuilt for each case, so damage from one case cannot satisfy the next.
class Invariants : public qz::test::OpenOverlay {};

TEST_F(Invariants, EachBrokenInvariantIsReported) {
  struct Case {
    const char* what;
    // Runs after the case's SetUp, so lambdas capturing this read the model numbers of the fresh
    // overlay.
    std::function<void()> breaks;
    const char* report;  // part of the problem text
  };
  // The last case raises the last used slot and member count to 4 along with member 4, so the
  // three stored entries are what falls short.
  const Case cases[] = {
      {"two active members", [] { OVLY.member(2).status = 1; }, "members with status 1"},
      {"no active member", [] { OVLY.member(1).status = 0; }, "members with status 1"},
      {"member count", [] { FKOVY2.word(ovy2::kMemberCount) = 2; }, "word 2"},
      {"shown and loaded count", [] { OVLY.member(3).show = 0; }, "word 488"},
      {"last used slot", [] { FKOVY2.word(ovy2::kLastUsed) = 2; }, "words 5 and 4"},
      {"first used slot", [] { FKOVY2.word(ovy2::kFirstUsed) = 2; }, "words 5 and 4"},
      {"loaded without a model", [] { FKOVY2.word(ovy2::member_model(2)) = 0; }, "load state"},
      {"model of a closed drawing", [this] { C_mltmi_miclos(member_model(2)); }, "is not open"},
      {"free slot with a model", [this] { FKOVY2.word(ovy2::member_model(9)) = overlay; }, "free slot"},
      {"stored list differs", [] { OVLY.member(2).colour = 99; }, "stored entry 2"},
      {"stored list too short", [] {
         OVLY.member(4).status = 0;
         FKOVY2.word(ovy2::kLastUsed) = 4;
         FKOVY2.word(ovy2::kMemberCount) = 4;
       }, "the stored list has 3 entries"},
  };
  // Without this baseline, a checker that reports every problem unconditionally would pass the
  // loop.
  EXPECT_OVERLAY_SOUND();
  for (const Case& c : cases) {
    SetUp();
    c.breaks();
    // Joined because one change may break several rules; the expected text may stand in any
    // problem.
    std::string all;
    for (const std::string& p : qz::test::check_overlay()) all += p + "\n";
    EXPECT_NE(all.find(c.report), std::string::npos) << c.what << ": reported\n" << all;
    TearDown();
  }
}

}  // namespace
