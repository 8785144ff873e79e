// The text command of one dimension when the user cancels a key-in: the
// text stays as it stood, nothing is taken back from the text entry, and
// the prompt comes again; a key-in after it is taken as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qztin.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class TextCancel : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(qz::dm::dta::kMenuItem) = 1;
  }
  // A text entry with nothing taken yet, which rewrites the string of the
  // dimension's text member.
  static void fresh_entry() {
    qz::tin::reset();
    use_text_member_writer();
  }
};

TEST_F(TextCancel, ACancelledKeyInTakesNothingAndPromptsAgain) {
  const std::string before = kFrame + "30" + kFrame, keyed = "R" + kFrame + "31" + kFrame;
  const struct {
    const char* what;
    dlm::Script script;
    std::string text;                 // the dimension's text after the run
    std::vector<std::string> taken;   // what the entry gave back
  } cases[] = {
      {"a cancel, then the end", {dlm::key_cancel(), dlm::end()}, before, {}},
      {"two cancels, a key-in, the end", {dlm::key_cancel(), dlm::key_cancel(), dlm::key(keyed), dlm::end()}, keyed, {keyed}},
      {"a key-in, a cancel, the end", {dlm::key(keyed), dlm::key_cancel(), dlm::end()}, keyed, {keyed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_entry();
    const Straight d = straight(30.0, before, 3015, 13);
    DialogueRun run;
    EXPECT_EQ(run_event_command([&](int* e) { C_fkdm2_dmtext(&d.set, e); }, c.script, &run), 6);
    EXPECT_EQ(stored(d.text), c.text);
    EXPECT_EQ(qz::tin::taken(), c.taken);
    // The prompt of subtype 13 again at every wait.
    EXPECT_EQ(run.shown(), std::vector<int>(c.script.size(), 207));
  }
}

}  // namespace
}  // namespace qz::test
