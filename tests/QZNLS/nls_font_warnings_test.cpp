// Start-up of national language support when memory runs short: the
// user's font and its fallback cannot get their buffers, nor can the
// tolerance symbol font; each is reported as warning 17 naming the file,
// and initialisation goes on with the system font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZNLS/nls_font_files.h"
#include "QZNLS/nls_installation_files.h"
#include "qzcrt.h"
#include "qzdlm.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test::nlsfiles {
namespace {

TEST(NlsFontWarnings, NoMemoryForTheFontsIsWarning17AndTheSystemFontServes) {
  in_installation(kJapaneseCp, [] {
    Installation inst;
    inst.setting("SEG,N:\\FONT\\SEG");
    qz::crt::fail_from(1);
    const int r = NLS_ninit_SystemInitialize();
    qz::crt::reset();
    ASSERT_EQ(r, 0);
    // The segmented font, then the default font: the fallback's file is
    // named. Then the symbol font. Warnings: no message box.
    const auto shown = messages_of("pcmsgc");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].number, 17);
    EXPECT_EQ(shown[0].block, 25);
    EXPECT_EQ(shown[0].text, "C:\\QZNLS\\FONT\\IDX");
    EXPECT_EQ(shown[1].number, 17);
    EXPECT_EQ(shown[1].block, 25);
    EXPECT_EQ(shown[1].text, "N:\\QZNLS\\QZGEOTOL.FNT");
    EXPECT_TRUE(messages_of("msgbox").empty());
    // The system font serves; no symbol strokes.
    EXPECT_EQ(NLS_strk_GetFontPointer()->state, 1);
    expect_points(travel(0x8260), {{10, 20, false}, {15, 19, true}}, 127.0);
    NlsSymbolPoint p[NLS_SYMBOL_POINTS_MAX];
    EXPECT_EQ(NLS_strk_GetStrokeGeotol(1 << 8 | 2, p), 0);
  });
}

}  // namespace
}  // namespace qz::test::nlsfiles
