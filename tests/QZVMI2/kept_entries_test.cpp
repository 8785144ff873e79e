// The two kept header-writer entry points that do nothing: called on a
// model with elements, they change no word of its arrays or of MODEL, do
// not mark it changed, raise no message flag and leave the current and
// active models alone; with no model open they open none, make none
// current, change no word of MODEL and raise no message flag.
#include <algorithm>
#include <iterator>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using KeptEntries = BuiltModel;

std::vector<std::int32_t> model_words() { return {std::begin(MODEL.w), std::end(MODEL.w)}; }

// The models open in the table of open models.
std::vector<int> open_models() {
  std::vector<int> open;
  for (int m = 1; m <= qz::kMaxModel; ++m)
    if (qz::mlt::is_open(m)) open.push_back(m);
  return open;
}

TEST_F(KeptEntries, HeaderEntriesThatDoNothing) {
  const ElementPointer line = build->line(0, 0, 10, 0);
  const ElementPointer text = build->text(1, 2, "AB");
  C_mltmi_miattr(model, 8, 0);
  C_subcore_msgflg(0);
  const RawModel raw{model};
  const std::vector<std::int32_t> before = raw.snapshot();
  const std::vector<std::int32_t> words = model_words();
  const int current = MD.current(), active = MD.active();
  for (void (*entry)() : {C_mgrpl_rplchd, C_mgrpl_rplchh}) {
    entry();
    EXPECT_EQ(raw.snapshot(), before);
    EXPECT_EQ(model_words(), words);
    EXPECT_EQ(C_mltmi_miqatr(model, 8), 0) << "not marked changed";
    EXPECT_EQ(C_subcore_msgflg(1), 0) << "no message flag raised";
    EXPECT_EQ(MD.current(), current);
    EXPECT_EQ(MD.active(), active);
  }
  // With no model open at all they still do nothing (and do not fault):
  // a write through the storage layer would raise the memory-full flag
  // here, since there is no model to grow.
  C_mltmi_miclos(model);
  ASSERT_TRUE(open_models().empty());
  C_subcore_msgflg(0);
  const std::vector<std::int32_t> closed_words = model_words();
  const int no_current = MD.current(), no_active = MD.active();
  for (void (*entry)() : {C_mgrpl_rplchd, C_mgrpl_rplchh}) {
    entry();
    EXPECT_TRUE(open_models().empty()) << "no model opened";
    EXPECT_EQ(MD.current(), no_current);
    EXPECT_EQ(MD.active(), no_active);
    EXPECT_EQ(model_words(), closed_words);
    EXPECT_EQ(C_subcore_msgflg(1), 0) << "no message flag raised";
  }
  (void)line;
  (void)text;
}

}  // namespace
}  // namespace qz::test
