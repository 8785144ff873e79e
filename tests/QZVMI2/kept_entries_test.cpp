// The two kept header-writer entry points that do nothing: called on a
// model with elements, they change no word of its arrays or of MODEL, do
// not mark it changed and leave the current and active models alone.
#include <vector>

#include "qzmlt.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using KeptEntries = BuiltModel;

TEST_F(KeptEntries, HeaderEntriesThatDoNothing) {
  const ElementPointer line = build->line(0, 0, 10, 0);
  const ElementPointer text = build->text(1, 2, "AB");
  C_mltmi_miattr(model, 8, 0);
  const RawModel raw{model};
  const std::vector<std::int32_t> before = raw.snapshot();
  const int current = MD.current(), active = MD.active();
  for (void (*entry)() : {C_mgrpl_rplchd, C_mgrpl_rplchh}) {
    entry();
    EXPECT_EQ(raw.snapshot(), before);
    EXPECT_EQ(C_mltmi_miqatr(model, 8), 0) << "not marked changed";
    EXPECT_EQ(MD.current(), current);
    EXPECT_EQ(MD.active(), active);
  }
  // With no model open at all they still do nothing (and do not fault).
  C_mltmi_miclos(model);
  C_mgrpl_rplchd();
  C_mgrpl_rplchh();
  EXPECT_FALSE(qz::mlt::is_open(model));
  (void)line;
  (void)text;
}

}  // namespace
}  // namespace qz::test
