// Selection answers of a script file: queued with the directory stand-in
// in their order before the run, and a run that leaves one unused fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "qzdlm.h"
#include "qzidm.h"
#include "support/dialogue_harness.h"

namespace {

// A selection window as the library opens one: inside the dialogue's
// selection bracket.
int file_window(char* directory, char* file) {
  DLM_attn_mqzdbefr();
  const int r = MQZD_mqzd_filesel(0, directory, file);
  DLM_attn_mqzdaftr();
  return r;
}

class SelectionScript : public ::testing::Test {
 protected:
  void SetUp() override { qzidm::reset(); }
  void TearDown() override { qzidm::reset(); }
};

TEST_F(SelectionScript, AnswersComeInScriptOrder) {
  char directory[260] = {}, file[260] = {};
  int first = 0, second = 0;
  qz::test::DialogueOptions o;
  o.service = true;
  qz::test::run_dialogue_file(
      [&] {
        first = file_window(directory, file);
        second = file_window(directory, file);
        return 1;
      },
      QZ_DLM_SCRIPTS "/selections.txt", o);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(std::string(file), "A.DRW");
  EXPECT_EQ(qzidm::windows_left(), 0u);
}

TEST_F(SelectionScript, AnAnswerLeftUnusedFailsTheRun) {
  char directory[260] = {}, file[260] = {};
  qz::test::DialogueOptions o;
  o.service = true;
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue_file(
                              [&] {
                                file_window(directory, file);
                                return 1;
                              },
                              QZ_DLM_SCRIPTS "/selections.txt", o),
                          "1 selection answer(s) of the script left unused");
}

}  // namespace
