// The dialogue sessions of the random users (dialogue_actions.h): the
// generator adds them to the cases of their entries, and a user's session
// reaches each dialogue in a run: the settings dialog's typed fields and
// its end-mark pictures, the offset's update question under a display
// window that hides the copies, answered by the script, and the overlay of
// many members with its status sets, called through the overlay entry.
//
// Workload: a few runs of small cases, each a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QZOVL/completion/function_entry.h"
#include "dialogue_actions.h"
#include "filed_overlays.h"
#include "qzincl_ovly.h"
#include "random_user.h"

namespace qz::test::random_users {
namespace {

using K = Action::Kind;
namespace dlm = qz::dlm;

Action popup(int window, int object, int type, int entry = 0, std::string text = {}) {
  Action a;
  a.kind = K::popup;
  a.a = window;
  a.b = object;
  a.c = type;
  a.d = entry;
  a.text = std::move(text);
  return a;
}
Action step(K kind, int a = 0, int b = 0, double x = 0, double y = 0, std::string text = {}) {
  Action s;
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.x = x;
  s.y = y;
  s.text = std::move(text);
  return s;
}

std::vector<K> kinds(const Case& c) {
  std::vector<K> out;
  for (const Action& a : c.script) out.push_back(a.kind);
  return out;
}

constexpr auto kBound = std::chrono::milliseconds(8000);

// A session of the settings dialog runs as the user played it: no step is
// refused or left over, and nothing of it is a fault (a picture the end
// marks' menu does not show would be one).
TEST(DialogueSessions, TheSettingsDialogTakesTypedFieldsAndPicturesPicked) {
  const Case c = line_case(Entry::dimensioning,
                           {step(K::menu, 2, 14), popup(49, 20, 10, 0, "2.5"), popup(49, 17, 10, 0, "inf"),
                            popup(49, 27, 4), popup(51, 2, 11, 3), popup(51, 4, 11, 10), popup(51, 5, 4),
                            popup(49, 30, 4), step(K::end)});
  const Verdict v = run_mended(c, kBound, 4);
  EXPECT_FALSE(v.failed) << v.why << describe(v.mended);
  EXPECT_EQ(v.runs, 1) << "nothing mended: " << describe(v.mended);
}

// Under a display window that shows none of the copies, the offset asks
// its question after the key-in, and the answer step is taken; with every
// copy in sight no question comes, and the answer step, met by the next
// wait, is mended away.
TEST(DialogueSessions, TheOffsetsQuestionComesOnlyForCopiesOutOfSight) {
  const std::vector<Action> script{step(K::pick, 0, 0, 50, 0), step(K::indicate, 0, 0, 50, -3),
                                   step(K::key, 0, 0, 0, 0, "10"), step(K::answer, 2), step(K::end)};
  Case hidden = line_case(Entry::offsets, script);
  hidden.display_window = {-1000.0, 500.0, 1000.0, 1000.0};
  const Verdict asked = run_mended(hidden, kBound, 4);
  EXPECT_FALSE(asked.failed) << asked.why;
  EXPECT_EQ(kinds(asked.mended), kinds(hidden)) << describe(asked.mended);

  const Verdict seen = run_mended(line_case(Entry::offsets, script), kBound, 4);
  EXPECT_FALSE(seen.failed) << seen.why;
  EXPECT_EQ(kinds(seen.mended), (std::vector<K>{K::pick, K::indicate, K::key, K::end})) << describe(seen.mended);
}

// The generator gives the dimensioning cases settings sessions (typed
// fields, pictures picked) and the offset cases answers and display
// windows; a seed gives the same sessions again.
TEST(DialogueSessions, TheGeneratorAddsSessionsToTheCasesOfTheirEntries) {
  int typed = 0, pictures = 0, answers = 0, windows = 0, other = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    const Case c = generate(seed);
    for (const Action& a : c.script) {
      if (c.entry == Entry::dimensioning && a.kind == K::popup && a.a == 49 && a.c == 10) ++typed;
      if (c.entry == Entry::dimensioning && a.kind == K::popup && a.a == 51 && a.c == 11) ++pictures;
      if (a.kind == K::answer) (c.entry == Entry::offsets ? answers : other) += 1;
    }
    if (c.display_window) (c.entry == Entry::offsets ? windows : other) += 1;
  }
  EXPECT_GT(typed, 20);
  EXPECT_GT(pictures, 5);
  EXPECT_GT(answers, 20);
  EXPECT_GT(windows, 20);
  EXPECT_EQ(other, 0) << "answers and windows go to the offsets only";
  EXPECT_EQ(describe(generate(77)), describe(generate(77)));
}

// The overlay the overlay cases' users call: through the entry, from the
// drawing CUR in the window, its 16 members load, every third hidden and
// every fourth not plotted, and CUR joins as member 17, the active one;
// restoring status set 2 (status command, menu 4 value 3) makes member 3
// active and shows every third member only, in reversed priorities.
class ManyMembers : public OverlayFunctionEntry {
 protected:
  void SetUp() override {
    OverlayFunctionEntry::SetUp();
    file_member("CUR");
    file_overlay_of_many_members();
    std::int32_t model = 0, status = -1;
    ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, call_callback, &model, &status), 0);
  }
};

TEST_F(ManyMembers, TheOverlayOfManyMembersIsCalledAndItsStatusSetsRestored) {
  session({dlm::menu(1, 2), dlm::key(kManyMembersOverlay), dlm::end()});
  ASSERT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 1);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::kMemberCount), kManyMembers + 1) << "the members and the current drawing";
  EXPECT_EQ(active(), kManyMembers + 1);
  EXPECT_EQ(ovl_entry(1).show, 1);
  EXPECT_EQ(ovl_entry(3).show, 0);
  EXPECT_EQ(ovl_entry(4).plot, 0);
  session({dlm::menu(1, 6), dlm::menu(1, 3), dlm::end()});
  EXPECT_EQ(active(), 3);
  for (int n = 1; n <= kManyMembers; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ovl_entry(n).show, n % 3 == 0 ? 1 : 0);
    EXPECT_EQ(ovl_entry(n).priority, kManyMembers + 1 - n);
  }
}

}  // namespace
}  // namespace qz::test::random_users
