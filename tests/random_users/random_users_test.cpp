// Random users at the five module entries (random_user.h): a fixed count of
// seeded cases, each mended until the dialogue is the function's own, none
// of which may crash, raise a sanitizer report, outlast its time bound,
// trip a check of the dialogue stand-in, leave a value beyond its range in
// a model or a window, or stay unmended after its runs; and the mending and
// the checks themselves, each on a small case made by hand.
//
// Environment, for longer campaigns and replays:
//   QZ_RANDOM_USERS_SEED   the first case's seed (default 610); case k has
//                          seed + k
//   QZ_RANDOM_USERS_COUNT  the number of cases (default 240)
//   QZ_RANDOM_USERS_BOUND  the time bound of one run in milliseconds
//                          (default 4000)
//   QZ_RANDOM_USERS_SHARD  K/N: only the cases k with k % N == K (CTest
//                          runs the window as two such halves side by
//                          side, 0/2 and 1/2; unset, every case)
// A failure prints each failing case's seed and its script as last run;
// QZ_RANDOM_USERS_SEED=S QZ_RANDOM_USERS_COUNT=1 runs that case again.
//
// What the default window is made to meet: plant one fault in a scratch
// copy of the sources, build test_random_users there and run
// RandomUsers.SeededCasesAtEveryEntryEndSoundly; it fails on each of
//   - the chamfer angle's whole turns taken off one by one (the fmod of
//     normalise_angle in src/QZFK3/fkcn1/cham.cpp left out): a kept angle
//     of 1e20 or more hangs the corner function;
//   - the offset's reach check let through (NormalOffset::within_model of
//     src/QZFK3/fkof1/nrmoff.cpp always true): copies beyond the model;
//   - a witness line built out to a kept overshoot (DMDTA byte 152), or a
//     dimension line grown by a text size at the model's limit: lines
//     beyond the model.
// A keyed text height the model cannot hold and a window scale left
// infinite, nan or beyond 0.001-9999 by a fit are met by longer
// campaigns (QZ_RANDOM_USERS_COUNT=1500).
//
// Workload: the campaign takes about 100 s of one idle core in the
// sanitizer build (some 4,800 runs, two thirds of it the kernel's fork and
// copy-on-write of the test process); each run is a child process of the
// test, and CTest runs the window as two halves side by side.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "QZOVL/completion/function_entry.h"
#include "dwm_record.h"
#include "counterpart_overlays.h"
#include "filed_overlays.h"
#include "random_user.h"

namespace qz::test::random_users {
namespace {

namespace fs = std::filesystem;

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::strtoull(v, nullptr, 10);
}

// The overlay cases' drawings: the overlay OVL1 of members M1 (active) and
// M2, the overlay OVLM of many members with status sets (filed_overlays.h),
// and the drawings CUR (the one the user works on) and P1, all on the
// native volume's MECH / ALICE, and the overlay OVLJ of members on the
// counterpart volume's DSGN / KATO (counterpart_overlays.h), with the
// conversion front end started; the files are put back before every run.
class RandomUsers : public OverlayFunctionEntry {
 protected:
  void SetUp() override {
    OverlayFunctionEntry::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
    file_member("CUR");
    file_member("P1");
    file_overlay_of_many_members();
    start_front_end();
    file_counterpart_overlay();
    pristine = base / "pristine";
    fs::copy(user_dir(), pristine, fs::copy_options::recursive);
    fs::copy(base / "j", base / "pristine_j", fs::copy_options::recursive);
  }

  // Puts the drawing files back as SetUp left them.
  void restore_files() {
    put_back_files(pristine, user_dir());
    put_back_files(base / "pristine_j", base / "j");
  }

  // The model a case is built in: the overlay entry's in the drawing CUR
  // called into the window, the others' in a model of their own.
  ChildSetUp setup() {
    return [this](const Case& c) {
      if (c.entry != Entry::overlays) return 0;
      std::int32_t model = 0, status = -1;
      if (C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, call_callback, &model, &status) != 0) return 0;
      // A case that calls the counterpart overlay works at its place.
      enter_counterpart_place(c);
      return static_cast<int>(model);
    };
  }

  // Each run that needs mending drops one step or adds one end, so a case
  // is given runs enough for every step of its script and its selection
  // windows, with room for the ends; one that still needs mending then
  // fails unjudged.
  Verdict run(const Case& c, std::chrono::milliseconds bound = std::chrono::milliseconds(4000), int max_runs = 0) {
    if (max_runs <= 0) max_runs = std::max(80, static_cast<int>(c.script.size() + c.selections.size()) + 40);
    std::function<void()> restore;
    if (c.entry == Entry::overlays) restore = [this] { restore_files(); };
    return run_mended(c, bound, max_runs, setup(), restore);
  }

  fs::path pristine;
};

TEST_F(RandomUsers, SeededCasesAtEveryEntryEndSoundly) {
  const std::uint64_t first = env_number("QZ_RANDOM_USERS_SEED", 610);
  const std::uint64_t count = env_number("QZ_RANDOM_USERS_COUNT", 240);
  const auto bound = std::chrono::milliseconds(env_number("QZ_RANDOM_USERS_BOUND", 4000));
  std::uint64_t shard = 0, shards = 1;
  if (const char* text = std::getenv("QZ_RANDOM_USERS_SHARD")) {
    unsigned long long k = 0, n = 0;
    char end = 0;
    ASSERT_TRUE(std::sscanf(text, "%llu/%llu%c", &k, &n, &end) == 2 && n >= 1 && k < n)
        << "QZ_RANDOM_USERS_SHARD is K/N with K < N, not " << text;
    shard = k;
    shards = n;
  }
  std::map<std::string, int> cases, failed;
  long runs = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    if (k % shards != shard) continue;
    const Case c = generate(first + k);
    const Verdict v = run(c, bound);
    runs += v.runs;
    ++cases[entry_name(c.entry)];
    if (!v.failed) continue;
    ++failed[entry_name(c.entry)];
    ADD_FAILURE() << "seed " << c.seed << " (replay: QZ_RANDOM_USERS_SEED=" << c.seed
                  << " QZ_RANDOM_USERS_COUNT=1)\n"
                  << v.why << "the case as last run:\n"
                  << describe(v.mended);
  }
  std::cout << "random users: " << count << " cases from seed " << first;
  if (shards > 1) std::cout << " (those of shard " << shard << "/" << shards << ")";
  std::cout << ", " << runs << " runs;";
  for (const auto& [name, n] : cases) std::cout << " " << name << " " << n << " (" << failed[name] << " failed)";
  std::cout << "\n";
}

Action act(Action::Kind kind, double x = 0, double y = 0, std::string text = {}) {
  Action a;
  a.kind = kind;
  a.x = x;
  a.y = y;
  a.text = std::move(text);
  return a;
}

using K = Action::Kind;

TEST_F(RandomUsers, MendingDropsWhatTheWaitRefusesAndEndsWhatTheFunctionOutwaits) {
  const struct {
    const char* what;
    Entry entry;
    std::vector<Action> script;
    std::vector<K> mended;
  } cases[] = {
      // The offset's first wait takes a pick: the key-in before it is refused
      // and dropped; after the indicate the function waits on: ends given.
      {"a refused step is dropped, an outwaiting function is ended",
       Entry::offsets,
       {act(K::key, 0, 0, "5"), act(K::pick, 50, 0), act(K::indicate, 50, -3)},
       {K::pick, K::indicate, K::end}},
      // The end returns from the function: what follows is never reached.
      {"steps after the function's end are dropped", Entry::windows,
       {act(K::end), act(K::confirm), act(K::indicate, 1, 1)}, {K::end}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Verdict v = run(line_case(c.entry, c.script));
    EXPECT_FALSE(v.failed) << v.why;
    std::vector<K> kinds;
    for (const Action& a : v.mended.script) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, c.mended) << describe(v.mended);
  }
}

TEST_F(RandomUsers, APickOfAClassTheWaitDoesNotSelectIsDropped) {
  // The offset's first wait takes lines, arcs and curves: a point is no
  // pick the user can make there, not even as the element under a pick.
  Case c = line_case(Entry::offsets, {});
  c.shapes.push_back(Shape{Shape::Kind::point, {20, 20}, {}, {}});
  Action on_point = act(K::pick, 20, 20);
  on_point.element = 1;
  Action near_point = act(K::pick, 20, 0);
  near_point.second = 1;
  c.script = {on_point, near_point, act(K::pick, 50, 0), act(K::indicate, 50, -3), act(K::end)};
  const Verdict v = run(c);
  EXPECT_FALSE(v.failed) << v.why;
  // Left: the pick of the line itself, its side, the end.
  ASSERT_EQ(v.mended.script.size(), 3u) << describe(v.mended);
  EXPECT_EQ(v.mended.script[0].element, 0);
  EXPECT_EQ(v.mended.script[0].second, -1) << describe(v.mended);
  EXPECT_EQ(v.mended.script[1].kind, K::indicate) << describe(v.mended);
}

TEST_F(RandomUsers, ARunThatOutlastsItsBoundCrashesOrLeavesAValueBeyondTheModelFails) {
  const Case ended = line_case(Entry::windows, {act(K::end)});
  using Kind = Shape::Kind;
  const struct {
    const char* what;
    ChildSetUp setup;
    std::vector<Shape> more;  // shapes added to the line
    const char* said;         // "" : the case passes
  } cases[] = {
      {"a run that hangs", [](const Case&) { ::sleep(30); return 0; }, {}, "took longer than 300 ms"},
      {"a run that crashes", [](const Case&) -> int { std::abort(); }, {}, "the run crashed: ended by signal 6"},
      {"a point at nan", {}, {Shape{Kind::point, {std::nan(""), 1.0}, {}, {}}}, "point nan is not finite"},
      {"an ellipse at infinity", {}, {Shape{Kind::ellipse, {HUGE_VAL, 0.0, 5.0, 2.0, 0.0}, {}, {}}}, "curve real"},
      {"a point beyond the model", {}, {Shape{Kind::point, {1.0, 2e9}, {}, {}}}, "point 2000000000 is beyond the model's range"},
      {"a point at the model's edge", {}, {Shape{Kind::point, {-1e9, 1e9}, {}, {}}}, ""},
      {"a line end beyond the model", {}, {Shape{Kind::line, {0, 0, -3e9, 0}, {}, {}}}, "to -3000000000 is beyond"},
      {"a circle of a radius beyond the model", {}, {Shape{Kind::circle, {0, 0, 1.7e308}, {}, {}}},
       "radius 1.7e+308 is beyond the model's range"},
      {"an arc at angles far beyond a turn", {}, {Shape{Kind::arc, {0, 0, 5, 1e6, 1e6 + 1}, {}, {}}}, ""},
      {"a curve point beyond the model", {}, {Shape{Kind::spline, {0, 0, 5, 5, 1e10, 0}, {}, {}}},
       "is beyond the model's range"},
      {"a multi-line point beyond the model", {}, {Shape{Kind::multiline, {0, 0, 5e9, 5}, {}, {}}},
       "points: 5000000000 is beyond"},
      {"a dimension value beyond the model", {}, {Shape{Kind::dimension, {2e9, 0.0}, {}, {0}}}, "values 2000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Case k = ended;
    k.shapes.insert(k.shapes.end(), c.more.begin(), c.more.end());
    const Verdict v = run_mended(k, std::chrono::milliseconds(c.setup ? 300 : 4000), 1, c.setup);
    EXPECT_EQ(v.failed, *c.said != '\0') << v.why;
    EXPECT_NE(v.why.find(c.said), std::string::npos) << v.why;
  }
  const Verdict sound = run_mended(ended, std::chrono::milliseconds(4000), 1);
  EXPECT_FALSE(sound.failed) << sound.why;
}

// The window state is judged where the run changed it: a value the host
// kept beyond its limits and no command touched is the host's.
TEST_F(RandomUsers, AWindowLeftBeyondItsLimitsFailsWhereTheRunChangedIt) {
  const auto with = [](double centre_x, double rotation, double scale, double zoom) {
    WindowState s;
    s.exists[1] = true;
    qz::dwm::set_real(s.records[1], qz::dwm::kCentreXWord, centre_x);
    qz::dwm::set_real(s.records[1], qz::dwm::kRotationWord, rotation);
    qz::dwm::set_real(s.records[1], qz::dwm::kScaleWord, scale);
    s.zoom = zoom;
    return s;
  };
  const WindowState sound = with(0.0, 0.0, 1.0, 2.0);
  const struct {
    const char* what;
    WindowState before, after;
    const char* said;  // "" : no fault
  } cases[] = {
      {"as it was", sound, sound, ""},
      {"scales at the limits", sound, with(0.0, 0.0, 9999.0, 0.001), ""},
      {"a scale made infinite", sound, with(0.0, 0.0, HUGE_VAL, 2.0), "window 1 scale inf is not finite"},
      {"a scale made nan", sound, with(0.0, 0.0, std::nan(""), 2.0), "window 1 scale nan is not finite"},
      {"a scale made too small", sound, with(0.0, 0.0, 5e-324, 2.0), "beyond the window scale's limits"},
      {"a scale the host kept too small, untouched", with(0.0, 0.0, 5e-324, 2.0), with(0.0, 0.0, 5e-324, 2.0), ""},
      {"a centre moved beyond the model", sound, with(2e9, 0.0, 1.0, 2.0), "window 1 centre x 2000000000 is beyond"},
      {"a rotation made nan", sound, with(0.0, std::nan(""), 1.0, 2.0), "window 1 rotation nan is not finite"},
      {"a zoom factor made 1e300", sound, with(0.0, 0.0, 1.0, 1e300), "kept zoom factor 1.0000000000000001e+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = window_faults(c.before, c.after);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_EQ(faults.empty(), *c.said == '\0') << all;
    EXPECT_NE(all.find(c.said), std::string::npos) << all;
  }
}

// A script that still needs mending after the runs allowed was never
// judged as the function's own dialogue: the case fails and says so.
TEST_F(RandomUsers, ACaseNotMendedWithinItsRunsFails) {
  // Each run drops one refused key-in before the offset's first pick.
  const Case c = line_case(Entry::offsets, {act(K::key, 0, 0, "5"), act(K::key, 0, 0, "6"), act(K::key, 0, 0, "7"),
                                            act(K::pick, 50, 0), act(K::indicate, 50, -3), act(K::end)});
  const Verdict short_of_runs = run(c, std::chrono::milliseconds(4000), 2);
  EXPECT_TRUE(short_of_runs.failed);
  EXPECT_NE(short_of_runs.why.find("still needed mending after 2 runs"), std::string::npos) << short_of_runs.why;
  const Verdict enough = run(c, std::chrono::milliseconds(4000), 10);
  EXPECT_FALSE(enough.failed) << enough.why;
  EXPECT_EQ(enough.runs, 4);
}

TEST_F(RandomUsers, SameSeedSameCase) {
  EXPECT_EQ(describe(generate(7)), describe(generate(7)));
  EXPECT_NE(describe(generate(7)), describe(generate(8)));
}

}  // namespace
}  // namespace qz::test::random_users
