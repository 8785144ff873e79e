// The stroke pair table on the rows of user-defined characters: with the
// user's font current on a Japanese installation, a Shift-JIS character of
// row 13 or of rows 85 to 120 is taken as its position (row x 100 + cell)
// and a pair with that source gives the character of the pair's target;
// characters of other rows pass unchanged.
//
// Workload: one started installation with an indexed font and six pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "QZNLS/nls_installation_files.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test::nlsfiles {
namespace {

// The Shift-JIS code of a JIS row and cell (both from 1).
constexpr unsigned sjis(unsigned row, unsigned cell) {
  const unsigned lead = row <= 62 ? 0x81 + (row - 1) / 2 : 0xE0 + (row - 63) / 2;
  unsigned trail = 0;
  if (row % 2 == 1) {
    trail = 0x40 + cell - 1;
    if (trail >= 0x7F) ++trail;
  } else {
    trail = 0x9F + cell - 1;
  }
  return lead << 8 | trail;
}
static_assert(sjis(13, 1) == 0x8740);
static_assert(sjis(16, 1) == 0x889F);

TEST(NlsUserRows, PairsRemapTheRowsOfUserDefinedCharacters) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    // An indexed font in N:\FONT\IDX (its strokes do not matter here).
    const Bytes record = ix_record(ix_strokes({{{1, 1}, {2, 2}}}));
    const Drive& d = inst.drive;
    for (const char* h : {"H15", "H19"}) d.write(std::string("FONT/IDX/N00K") + h + ".FNH", Bytes(128, 'H'));
    d.write("FONT/IDX/N00KI01.FNI",
            ix_index({IxSegment{1, 0xB0A1, 0xB0FE, static_cast<std::uint32_t>(record.size()), {{1, 0}}, 94}}));
    d.write("FONT/IDX/N00KI15.FNI", ix_index({IxSegment{15, 0x80A1, 0x80FE, 0, {}, 94}}));
    d.write("FONT/IDX/N00KI19.FNI", ix_index({IxSegment{16, 0, 0xFF, 0, {}, 256}}));
    d.write("FONT/IDX/N00KD01.FND", record);
    inst.setting("IDX,N:\\FONT\\IDX");
    inst.drive.write("QZNLS/QZSTRKPR.DAT",
                     "8501 1601\n8601 1602\n9564 1603\n12094 1604\n8401 1605\n12101 1606\n1301 9564\n");
    ASSERT_EQ(NLS_ninit_SystemInitialize(), 0);
    ASSERT_EQ(NLS_strk_GetFontPointer()->state, 2) << "the user's font is current";
    struct Case {
      unsigned from, to;
    };
    const Case cases[] = {
        {sjis(85, 1), sjis(16, 1)},    // the first row of the range, odd
        {sjis(86, 1), sjis(16, 2)},    // an even row
        {sjis(95, 64), sjis(16, 3)},   // a trail byte past the gap at 0x7F
        {sjis(120, 94), sjis(16, 4)},  // the last row and cell
        {sjis(13, 1), sjis(95, 64)},   // row 13 onto a user-defined row
        {sjis(84, 1), sjis(84, 1)},    // below the range: unchanged
        {sjis(85, 2), sjis(85, 2)},    // in the range without a pair: unchanged
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << c.from);
      EXPECT_EQ(NLS_code_cvtcode(0, travel(c.from)), travel(c.to));
    }
  });
}

}  // namespace
}  // namespace qz::test::nlsfiles
