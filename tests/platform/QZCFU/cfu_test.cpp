// Path utility stand-in: which file names are valid on both host styles,
// how texts are cleaned and made into names, and how hosts and directories
// are fitted to a width; hostile texts never overrun an output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qzcfu.h"
#include "support/qz_fixture.h"

namespace {

using PathUtilities = qz::test::CleanState;

// Checks the path utilities mostly by tables of input and expected result, where 0 means done and
// 1 refused. The functions write into a buffer the caller provides, and a written text is compared
// where the call is expected to succeed. The last test sends long and odd texts through the same
// calls and leaves their results unchecked, since there the room they write in is what matters.
TEST_F(PathUtilities, ValidFileNames) {
  struct Case {
    std::string name;
    int result;
  };
  // Device names are refused in either case and with an extension (nul.drw, Lpt9), yet CONSOLE and
  // COM0 pass, so a prefix test would be wrong. The length turns between 255 characters, accepted,
  // and 256, refused.
  const Case cases[] = {
      {"PART1.DRW", 0}, {"a b.c", 0}, {"CONSOLE", 0}, {"COM0", 0}, {std::string(255, 'n'), 0},
      {"", 1}, {".", 1}, {"..", 1}, {"a/b", 1}, {"a\\b", 1}, {"a:b", 1}, {"a*", 1}, {"a?", 1},
      {"a\"b", 1}, {"a<b", 1}, {"a>b", 1}, {"a|b", 1}, {"a\tb", 1}, {"a\x7f", 1}, {"name ", 1},
      {"name.", 1}, {"CON", 1}, {"nul.drw", 1}, {"Lpt9", 1}, {"com1.x", 1}, {std::string(256, 'n'), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CFU_osut_ckname(c.name.c_str()), c.result) << c.name;
  EXPECT_EQ(CFU_osut_ckname(nullptr), 1);
}

TEST_F(PathUtilities, ExtensionsAndNames) {
  char out[CFU_NAME_MAX + 1];
  EXPECT_EQ(CFU_osut_addext("P", "DRW", out), 1) << "an extension starts with its dot";
  EXPECT_EQ(CFU_osut_addext("P", ".D/W", out), 1);
  EXPECT_EQ(CFU_osut_addext("P", ".ABCDEFGH", out), 1);
  // 252 + 4 characters make 256, one too many; the 251 + 4 of the next call make 255, which just
  // fits.
  EXPECT_EQ(CFU_osut_addext(std::string(252, 'n').c_str(), ".DRW", out), 1) << "longer than a name";
  EXPECT_EQ(CFU_osut_addext(std::string(251, 'n').c_str(), ".DRW", out), 0);
  EXPECT_EQ(std::strlen(out), 255u);
  EXPECT_EQ(CFU_osut_delext(nullptr, ".DRW", out), 1);
  struct Case {
    const char *in, *out;
    int result;
  };
  for (const Case& c : {Case{"A/B:C  ", "A_B_C", 0}, Case{"x.", "x_", 0}, Case{"   ", "", 1}, Case{"a\x01", "a_", 0}}) {
    // Emptied first, so that a text left by an earlier row cannot pass for this row's result.
    std::strcpy(out, "");
    EXPECT_EQ(CFU_osut_cvname(c.in, out), c.result) << c.in;
    if (c.result == 0) {
      EXPECT_STREQ(out, c.out);
    }
  }
}

TEST_F(PathUtilities, FittedHostsAndDirectories) {
  struct Case {
    int style;
    const char* dir;
    int width;
    const char* out;
  };
  // The root and as many of the last parts as fit are kept around "...". In 14 columns
  // D:\...\D\E\F\G takes 3 + 3 + 8, and keeping \C too would need 16. When no such form fits, the
  // text's own tail is kept: "..." and the last 11 characters.
  const Case cases[] = {
      {1, "D:\\DATA", 14, "D:\\DATA"},
      {1, "D:\\DATA\\PROJECTS\\2024", 14, "D:\\...\\2024"},
      {1, "D:\\A\\B\\C\\D\\E\\F\\G", 14, "D:\\...\\D\\E\\F\\G"},
      {1, "D:\\VERYLONGDIRECTORYNAME", 14, "...RECTORYNAME"},
      {2, "/a/bb/ccc/dddd/eeeee", 14, "/.../eeeee"},
      {2, "relative/path/that/is/long", 14, ".../is/long"},
      {1, "D:\\X\\Y", 6, "D:\\X\\Y"},
      {1, "D:\\X\\Y\\", 6, "...\\Y\\"},
      {1, "D:\\XXXX\\Y", 8, "D:\\...\\Y"},
  };
  for (const Case& c : cases) {
    char out[256] = {};
    EXPECT_EQ(CFU_osut_cvtdir(c.style, c.dir, c.width, out), 0) << c.dir;
    EXPECT_STREQ(out, c.out);
    EXPECT_LE(std::strlen(out), static_cast<std::size_t>(c.width));
  }
  char out[256];
  EXPECT_EQ(CFU_osut_cvtdir(3, "/a", 14, out), 1);
  EXPECT_EQ(CFU_osut_cvtdir(1, "/a", 3, out), 1);
  EXPECT_EQ(CFU_osut_cvtdir(1, nullptr, 14, out), 1);
  EXPECT_EQ(CFU_osut_cvthst(1, 8, out), 1) << "no volume table";
  EXPECT_EQ(CFU_osut_clnhost("//SRV/x", out), 0);
  EXPECT_STREQ(out, "SRV");
  EXPECT_EQ(CFU_osut_clnhost(" :x", out), 1);
  EXPECT_EQ(CFU_osut_clnhost(std::string(65, 'h').c_str(), out), 1);
  EXPECT_EQ(CFU_osut_getdrv(nullptr), 0);
}

// Texts of every length and byte: outputs stay inside their documented room.
TEST_F(PathUtilities, HostileTextsStayInsideTheirBuffers) {
  for (std::size_t n : {0u, 1u, 200u, 255u, 256u, 600u}) {
    // The byte \x80 is negative where char is signed, which matters to code that classifies or
    // indexes by character.
    for (char fill : {'a', '\\', '/', ' ', ':', '.', '\x80'}) {
      const std::string text(n, fill);
      // Each buffer has exactly the limit plus one for the terminator; dir is the width 14 passed
      // below plus 1.
      std::string name(CFU_NAME_MAX + 1, '\0'), path(CFU_PATH_MAX + 1, '\0'), dir(15, '\0');
      CFU_osut_addext(text.c_str(), ".DRW", name.data());
      CFU_osut_delext(text.c_str(), ".DRW", name.data());
      CFU_osut_cvname(text.c_str(), name.data());
      CFU_osut_mkpath(1, text.c_str(), text.c_str(), "N", path.data());
      CFU_osut_mkpath(2, "", text.c_str(), text.c_str(), path.data());
      CFU_osut_cvtdir(1, text.c_str(), 14, dir.data());
      CFU_osut_cvtdir(2, text.c_str(), 14, dir.data());
      std::string host(CFU_HOST_MAX + 1, '\0');
      CFU_osut_clnhost(text.c_str(), host.data());
      CFU_osut_ckname(text.c_str());
      CFU_osut_getdrv(text.c_str());
    }
  }
}

}  // namespace
