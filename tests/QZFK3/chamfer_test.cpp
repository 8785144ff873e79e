// The chamfer command end to end: picks, keyed and confirmed values, the
// trimming menu, positions, undo and redo in the continuous mode, scripted
// through the dialogue stand-in inside block 9; the lines, the chamfer line
// and the corner point checked in the model afterwards.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "corner_command_fixture.h"
#include "qzpd1.h"
#include "support/child_process.h"

namespace qz::test {
namespace {

class ChamferCommand : public CornerCommand {
 protected:
  Outcome chamfer(dlm::Script script) {
    return play([](int* e) { C_fkcn1_cham(e); }, 3, 1, std::move(script));
  }
  // The chamfer lines: the lines other than the given ones.
  std::vector<ElementPointer> chamfers(std::vector<ElementPointer> lines) { return of_type(2, std::move(lines)); }
  double angle() { return CNCOM.real(cn::kChamferAngleByte); }
  double distance() { return CNCOM.real(cn::kChamferDistanceByte); }
};

// L1 along x and L2 along y, meeting at the origin; the inside at (2, 2).
TEST_F(ChamferCommand, DistanceAndAngleGiveTheEndsOnBothLines) {
  struct Case {
    const char* angle;  // keyed degrees, empty: the default confirmed
    double second_end;  // where the chamfer ends on L2
  };
  const Case cases[] = {
      {"45", 10.0}, {"", 10.000000732051062}, {"30", 5.773502691896257}, {"60", 17.320508075688767},
      {"120", 17.320508075688767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SetUp();
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
    const dlm::Step angle_step = std::string(c.angle).empty() ? dlm::confirm() : dlm::key(c.angle);
    const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), angle_step,
                               dlm::indicate(2, 2), dlm::end()});
    EXPECT_EQ(o.event, 6);
    const auto made = chamfers({l1, l2});
    ASSERT_EQ(made.size(), 1u);
    expect_line(made[0], {10, 0}, {0, c.second_end}, 1e-9);
    expect_line(l1, {10, 0}, {20, 0});
    expect_line(l2, {0, c.second_end}, {0, 20}, 1e-9);
    const auto points = of_type(1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(real(points[0], 0), 0.0, 1e-9);
    EXPECT_NEAR(real(points[0], 1), 0.0, 1e-9);
    EXPECT_EQ(C_mgqry_getshob(&made[0]), 1);
    EXPECT_EQ(C_mgqry_getshob(&points[0]), 1);
    for (const ElementPointer& e : {made[0], points[0], l1, l2}) EXPECT_TRUE(drawn(e)) << e.index << " on the screen";
    EXPECT_TRUE(o.shown(41));
    EXPECT_EQ(qz::vmi1::selection().classes[0], 0) << "the traversal selection is reset";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(ChamferCommand, SwappedPicksMeasureAlongTheOtherLine) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  chamfer({dlm::pick(l2, 0, 15), dlm::pick(l1, 15, 0), dlm::key("10"), dlm::key("30"), dlm::indicate(2, 2),
           dlm::end()});
  const auto made = chamfers({l1, l2});
  ASSERT_EQ(made.size(), 1u);
  expect_line(made[0], {0, 10}, {5.773502691896257, 0});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ChamferCommand, KeyedDistancesAreLimitedAndTinyOnesIgnored) {
  struct Case {
    const char* keyed;
    double stored;
    bool taken;  // the angle prompt follows
  };
  const Case cases[] = {{"2000000", 1000000.0, true}, {"-7", 7.0, true}, {"0", 0.0, false}, {"5e-7", 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
    const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key(c.keyed), dlm::end()});
    EXPECT_EQ(distance(), c.stored);
    EXPECT_EQ(o.times(34), c.taken ? 1 : 2);
    EXPECT_EQ(o.shown(35), c.taken);
  }
}

// A distance kept from the last use is confirmed only when the model can
// hold it once scaled: otherwise the distance prompt comes again and no
// chamfer is built with it.
TEST_F(ChamferCommand, KeptDistancesTheModelCannotHoldAreNotConfirmed) {
  struct Case {
    const char* what;
    double kept;
    bool taken;  // the angle prompt follows and the chamfer is built
  };
  const Case cases[] = {
      {"in range", 10.0, true},        {"at the model's limit", 1e9, true}, {"beyond the model's limit", 2e9, false},
      {"huge", 1e300, false},          {"infinity", HUGE_VAL, false},       {"nan", std::nan(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CNCOM.set_real(cn::kChamferDistanceByte, c.kept);
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
    dlm::Script s = {dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::confirm()};
    if (c.taken) s.insert(s.end(), {dlm::key("45"), dlm::indicate(2, 2)});
    s.push_back(dlm::end());
    const Outcome o = chamfer(s);
    EXPECT_EQ(o.event, 6);
    EXPECT_EQ(o.shown(35), c.taken);
    EXPECT_EQ(o.times(34), c.taken ? 1 : 2);
    if (c.kept == 10.0) {
      EXPECT_EQ(chamfers({l1, l2}).size(), 1u);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(ChamferCommand, KeyedAnglesAreNormalisedOrIgnored) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("0"),
                             dlm::key("180"), dlm::key("360"), dlm::key("-30"), dlm::end()});
  EXPECT_EQ(o.times(35), 4) << "0, 180 and 360 are ignored";
  EXPECT_NEAR(angle(), 11.0 * kPi / 6.0, 1e-12);
  EXPECT_TRUE(o.shown(41));
}

// What a bounded chamfer run gives back to the test.
struct BoundedChamfer {
  int event = -1;
  double angle = 0.0;
  bool position_prompt = false;  // message 41 shown
};

// Runs `body` in a child process of its own (a copy of the test's state)
// and gives back what it returned; nothing when the child outlasted
// `bound` (it is killed then) or ended without an answer. A command that
// hangs so fails the one test in the bound's time, not the whole program
// at CTest's limit.
std::optional<BoundedChamfer> chamfer_within_bound(std::chrono::milliseconds bound, const std::function<BoundedChamfer()>& body) {
  int answer[2];
  if (::pipe(answer) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(answer[0]);
    ::close(answer[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(answer[0]);
    const BoundedChamfer o = body();
    const ssize_t n = ::write(answer[1], &o, sizeof o);
    ::_exit(n == static_cast<ssize_t>(sizeof o) ? 0 : 1);
  }
  ::close(answer[1]);
  BoundedChamfer o;
  std::size_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool late = false;
  while (got < sizeof o) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd fd{answer[0], POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(answer[0], reinterpret_cast<char*>(&o) + got, sizeof o - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (late) ::kill(pid, SIGKILL);
  const int status = detail::wait_status(pid);
  ::close(answer[0]);
  if (late || got != sizeof o || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return o;
}

// Huge angles are brought into one turn at once, and angles that are no
// number are ignored: kept from the last use and confirmed, or keyed in
// degrees together with the distance. Each case runs under a bound of its
// own: a huge angle taken off turn by turn never ends.
TEST_F(ChamferCommand, HugeAndNonFiniteAnglesEndInBoundedTime) {
  struct Case {
    const char* what;
    double kept;           // radians kept from the last use
    const char* both;      // keyed at value stage 2, empty: the kept one confirmed
    double angle;          // afterwards
  };
  const double k = 0.0174532925199433;
  const Case cases[] = {
      {"kept 1e20", 1e20, "", std::fmod(1e20, 2 * kPi)},
      {"kept -1e300", -1e300, "", std::fmod(-1e300, 2 * kPi) + 2 * kPi},
      {"kept infinity", HUGE_VAL, "", HUGE_VAL},
      {"kept nan", std::nan(""), "", std::nan("")},
      {"keyed 1e300 degrees", 45 * k, "5,1e300", std::fmod(1e300 * k, 2 * kPi)},
      {"keyed 1e9 degrees", 45 * k, "5,1e9", std::fmod(1e9 * k, 2 * kPi)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, c.kept);
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
    dlm::Script s;
    if (std::string(c.both).empty()) {
      s = {dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::confirm(), dlm::end()};
    } else {
      s = {dlm::confirm(), dlm::pick(l1, 15, 0), dlm::key("10"), dlm::key("45"), dlm::key(c.both), dlm::end()};
    }
    const auto o = chamfer_within_bound(std::chrono::seconds(10), [&] {
      const Outcome run = chamfer(s);
      return BoundedChamfer{run.event, angle(), run.shown(41)};
    });
    if (!o) {
      ADD_FAILURE() << "the chamfer did not end within 10 s";
      continue;
    }
    EXPECT_EQ(o->event, 6);
    if (std::isnan(c.angle)) {
      EXPECT_TRUE(std::isnan(o->angle)) << "left as kept";
    } else if (std::isinf(c.angle)) {
      EXPECT_EQ(o->angle, c.angle) << "left as kept";
    } else {
      EXPECT_NEAR(o->angle, c.angle, 1e-9);
      EXPECT_GE(o->angle, 1e-6);
      EXPECT_LT(o->angle, 2 * kPi);
    }
    if (std::string(c.both).empty()) {
      EXPECT_EQ(o->position_prompt, std::isfinite(c.angle)) << "the position prompt follows a usable angle only";
    }
  }
}

// Value stage 2 of the continuous mode reads the distance and the angle in
// degrees together.
TEST_F(ChamferCommand, BothValuesKeyedTogetherKeepOrTakeTheAngle) {
  struct Case {
    const char* keyed;
    double angle;
    double distance;
  };
  const double k = 0.0174532925199433;
  const Case cases[] = {
      {"5,0", 45 * k, 5.0}, {"5,360", 45 * k, 5.0}, {"5,180", 180 * k, 5.0}, {"5,-30", 30 * k, 5.0},
      {"0,30", 30 * k, 10.0}, {"5", 45 * k, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    const ElementPointer l1 = line(0, 0, 20, 0);
    const Outcome o = chamfer({dlm::confirm(), dlm::pick(l1, 15, 0), dlm::key("10"), dlm::key("45"),
                               dlm::key(c.keyed), dlm::end()});
    EXPECT_NEAR(angle(), c.angle, 1e-12);
    EXPECT_NE(angle(), kPi);
    EXPECT_EQ(distance(), c.distance);
    EXPECT_EQ(o.times(49), 2);
  }
}

TEST_F(ChamferCommand, NearlyParallelLinesFormNoPair) {
  struct Case {
    double dot;
    bool parallel;
  };
  for (const Case c : {Case{0.99995, true}, Case{-0.99995, true}, Case{0.9999, false}, Case{-0.9999, false}}) {
    SCOPED_TRACE(c.dot);
    SetUp();
    const ElementPointer l1 = line(0, 0, 20, 0);
    const double s = std::sqrt(1.0 - c.dot * c.dot);
    const ElementPointer l2 = store_reals(2, 0, {s, c.dot, 0.0, -20.0, 20.0});
    const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 0), dlm::end()});
    EXPECT_EQ(o.shown(7), c.parallel);
    EXPECT_EQ(o.shown(34), !c.parallel);
  }
}

TEST_F(ChamferCommand, TheSameLineTwiceFormsNoPair) {
  const ElementPointer l1 = line(0, 0, 20, 0);
  const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l1, 5, 0), dlm::end()});
  EXPECT_TRUE(o.shown(7));
  EXPECT_FALSE(o.shown(34));
}

TEST_F(ChamferCommand, TrimmingChoiceFourKeepsTheLines) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  const auto w1 = words(l1), w2 = words(l2);
  chamfer({dlm::menu(1, 4), dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"),
           dlm::indicate(2, 2), dlm::end()});
  EXPECT_EQ(CNCOM.word(cn::kTrimming), 4);
  EXPECT_EQ(words(l1), w1);
  EXPECT_EQ(words(l2), w2);
  const auto made = chamfers({l1, l2});
  ASSERT_EQ(made.size(), 1u);
  expect_line(made[0], {10, 0}, {0, 10});
  EXPECT_EQ(of_type(1).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ChamferCommand, AProtectedLineIsNotTrimmed) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  qz::pdu::protect(l2);
  const auto w2 = words(l2);
  chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"), dlm::indicate(2, 2),
           dlm::end()});
  EXPECT_EQ(words(l2), w2);
  EXPECT_EQ(C_mgqry_getshob(&l2), 1);
  expect_line(l1, {10, 0}, {20, 0});
  EXPECT_EQ(chamfers({l1, l2}).size(), 1u);
  qz::pdu::reset();
}

TEST_F(ChamferCommand, UndoThenANewPositionBuildsOnTheNewSide) {
  const ElementPointer l1 = line(-20, 0, 20, 0), l2 = line(0, -20, 0, 20);
  const auto w1 = words(l1), w2 = words(l2);
  const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"),
                             dlm::indicate(2, 2), dlm::confirm(), dlm::indicate(-2, -2), dlm::end()});
  EXPECT_TRUE(o.shown(42));
  EXPECT_TRUE(o.shown(43));
  const auto made = chamfers({l1, l2});
  ASSERT_EQ(made.size(), 1u) << "the undone chamfer is taken back";
  expect_line(made[0], {-10, 0}, {0, -10});
  EXPECT_NE(words(l1), w1);
  // The lines keep the parts that bound the corner of the new position.
  expect_line(l1, {-20, 0}, {-10, 0});
  expect_line(l2, {0, -20}, {0, -10});
  EXPECT_NE(words(l2), w2);
  EXPECT_EQ(of_type(1).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ChamferCommand, AnUndoWithoutTheContinuousModeIsFinal) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  const auto w1 = words(l1), w2 = words(l2);
  chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"), dlm::indicate(2, 2),
           dlm::confirm(), dlm::end()});
  EXPECT_EQ(words(l1), w1);
  EXPECT_EQ(words(l2), w2);
  EXPECT_TRUE(chamfers({l1, l2}).empty());
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ChamferCommand, APositionWithoutAChamferLeavesTheLines) {
  // At 90 degrees the chamfer would run along the second line: no end on it.
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  const auto w1 = words(l1), w2 = words(l2);
  const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("90"),
                             dlm::indicate(2, 2), dlm::end()});
  EXPECT_TRUE(o.shown(19));
  EXPECT_EQ(words(l1), w1);
  EXPECT_EQ(words(l2), w2);
  EXPECT_TRUE(chamfers({l1, l2}).empty());
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_MODEL_SOUND(model);
}

// Two lines at 0.0142 (tangent) to each other, one along the x axis and
// one through (0, h), meet at x = h / 0.0142: at h = 1.2e7 that is 8.45e8,
// within the model's values (+-1e9), and the chamfer is made there; at h =
// 1.5e7 it is 1.06e9, beyond them, and there is no chamfer (message 19,
// the lines as they were, nothing stored).
TEST_F(ChamferCommand, LinesThatMeetBeyondTheModelHaveNoChamfer) {
  constexpr double kSlope = 0.0142;
  struct Case {
    double h;
    bool made;
  };
  for (const Case c : {Case{1.2e7, true}, Case{1.5e7, false}}) {
    SCOPED_TRACE(c.h);
    SetUp();
    const double meet = c.h / kSlope;
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, c.h, 20, c.h - 20 * kSlope);
    const auto w1 = words(l1), w2 = words(l2);
    const double inside = std::min(meet, 1e9) - 1000.0;
    const Outcome o = chamfer({dlm::pick(l1, 15, 0), dlm::pick(l2, 10, c.h - 10 * kSlope), dlm::key("10"),
                               dlm::key("45"), dlm::indicate(inside, 1), dlm::end()});
    const auto made = chamfers({l1, l2});
    if (c.made) {
      ASSERT_EQ(made.size(), 1u);
      const auto points = of_type(1);
      ASSERT_EQ(points.size(), 1u);
      EXPECT_NEAR(real(points[0], 0), meet, 1.0) << "the corner point";
      EXPECT_NEAR(real(points[0], 1), 0.0, 1e-3);
    } else {
      EXPECT_TRUE(made.empty());
      EXPECT_TRUE(of_type(1).empty()) << "no corner point";
      EXPECT_TRUE(o.shown(19));
      EXPECT_EQ(words(l1), w1);
      EXPECT_EQ(words(l2), w2);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// A, B, C: three sides of a square, chamfered one after another.
class ContinuousChamfer : public ChamferCommand {
 protected:
  void SetUp() override {
    ChamferCommand::SetUp();
    a = line(0, 0, 20, 0);
    b = line(20, 0, 20, 20);
    c = line(20, 20, 0, 20);
  }
  dlm::Script chain() {
    return {dlm::confirm(), dlm::pick(a, 10, 0), dlm::key("2"), dlm::key("45"), dlm::pick(b, 20, 10),
            dlm::pick(c, 10, 20)};
  }
  ElementPointer a{}, b{}, c{};
};

TEST_F(ContinuousChamfer, EachNewLineIsChamferedWithTheOneBefore) {
  auto script = chain();
  script.push_back(dlm::end());
  const Outcome o = chamfer(script);
  EXPECT_TRUE(o.shown(50));
  const auto made = chamfers({a, b, c});
  ASSERT_EQ(made.size(), 2u);
  expect_line(made[0], {18, 0}, {20, 2});
  expect_line(made[1], {20, 18}, {18, 20});
  expect_line(a, {0, 0}, {18, 0});
  expect_line(b, {20, 2}, {20, 18});
  expect_line(c, {18, 20}, {0, 20});
  const auto points = of_type(1);
  EXPECT_EQ(points.size(), 2u);
  for (const ElementPointer& e : {made[0], made[1], points[0], points[1], a, b, c})
    EXPECT_TRUE(drawn(e)) << e.index << " on the screen";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ContinuousChamfer, UndoAndRedoOfTheLastChamfer) {
  struct Case {
    int confirms;  // 1 undo, 2 undo and redo
    std::size_t chamfers;
  };
  for (const Case k : {Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(k.confirms);
    SetUp();
    auto script = chain();
    for (int n = 0; n < k.confirms; ++n) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    const Outcome o = chamfer(script);
    EXPECT_TRUE(o.shown(52));
    const auto made = chamfers({a, b, c});
    ASSERT_EQ(made.size(), k.chamfers);
    expect_line(made[0], {18, 0}, {20, 2});
    if (k.confirms == 1) {
      expect_line(b, {20, 2}, {20, 20});
      expect_line(c, {20, 20}, {0, 20});
    } else {
      expect_line(made[1], {20, 18}, {18, 20});
      expect_line(b, {20, 2}, {20, 18});
      expect_line(c, {18, 20}, {0, 20});
    }
    const auto points = of_type(1);
    EXPECT_EQ(points.size(), k.chamfers);
    // Undone or redone, what stays is on the screen.
    for (const auto* elements : {&made, &points})
      for (const ElementPointer& e : *elements) EXPECT_TRUE(drawn(e)) << e.index << " on the screen";
    for (const ElementPointer& e : {a, b, c}) EXPECT_TRUE(drawn(e)) << e.index << " on the screen";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(ContinuousChamfer, TheLineJustChamferedPickedAgainBecomesTheFirst) {
  const Outcome o = chamfer({dlm::confirm(), dlm::pick(a, 10, 0), dlm::key("2"), dlm::key("45"),
                             dlm::pick(b, 20, 10), dlm::pick(b, 20, 12), dlm::pick(c, 10, 20), dlm::end()});
  EXPECT_TRUE(o.shown(7));
  const auto made = chamfers({a, b, c});
  ASSERT_EQ(made.size(), 2u);
  expect_line(made[1], {20, 18}, {18, 20});
}

TEST_F(ChamferCommand, AMenuOutsideTheCommandLeavesWithFive) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
  dlm::Script script{dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::key("10"), dlm::key("45"),
                     dlm::indicate(2, 2), dlm::menu(-1, 1)};
  // The entry reads menu 1 again and starts the chamfer anew, which the end
  // then closes.
  if (kThroughEntry) script.push_back(dlm::end());
  const Outcome o = chamfer(std::move(script));
  EXPECT_EQ(o.event, kThroughEntry ? 6 : 5);
  EXPECT_EQ(chamfers({l1, l2}).size(), 1u) << "the chamfer made is kept";
  EXPECT_TRUE(qz::vmi1::work_list(model).empty());
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
