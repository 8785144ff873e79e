// User-exit definitions: the definition file (keys in any case, blanks
// removed everywhere, comments after "*", the first line of a key wins, also
// over a later read), the stores' operations and refusals, the information
// item list (whole-line keys, groups, a list that selects nothing),
// damaged files, and no exported way to forget the definitions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDRM1/uexit_fixture.h"

namespace qz::test {
namespace {

using UexitDefinitions = UexitFixture;

TEST_F(UexitDefinitions, DefinitionLinesAreCleanedAndMatchedByKey) {
  definitions(" start_check_shell = C:\\x.exe -a * note\n"
              "mode = append\n"
              "OUTPUT=D:\\OUT\\first\n"
              "OUTPUT=D:\\OUT\\second\n"
              "DATA = D:\\ITEMS * the item list\n"
              "FILE_AFTER_SHELL=\tP:\\after\n"
              "no key here\n"
              "\n"
              "CALL_CHECK_SHELL=\n");
  EXPECT_EQ(C_uexit_uexitfl(), 0);
  EXPECT_EQ(defined_text(5), "C:\\x.exe-a");
  EXPECT_EQ(defined_mode(), 1);
  EXPECT_EQ(defined_text(3), "D:\\OUT\\first") << "the first OUTPUT= line stays";
  EXPECT_EQ(defined_text(1), "D:\\ITEMS");
  EXPECT_EQ(defined_text(11), "\tP:\\after") << "only blanks are removed";
  EXPECT_EQ(defined_text(8), "") << "an empty value still defines its item";
  for (int item : {4, 6, 7, 9, 10}) EXPECT_EQ(defined_text(item), "<undefined>") << item;

  // A second read after an edit adds only what was undefined.
  definitions("OUTPUT=D:\\OUT\\edited\nCALL_AFTER_SHELL=P:\\call\nMODE=numbered\n");
  EXPECT_EQ(C_uexit_uexitfl(), 0);
  EXPECT_EQ(defined_text(3), "D:\\OUT\\first");
  EXPECT_EQ(defined_mode(), 1);
  EXPECT_EQ(defined_text(9), "P:\\call");
}

// The definitions live for the rest of the process: the library offers the
// host no function that forgets them (and with them the check exits).
TEST_F(UexitDefinitions, NoExportedWayToForgetTheDefinitions) {
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "C_uexit_reset"), nullptr);
  definitions("START_CHECK_SHELL=C:\\check\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  qz::qzfile::set_user_exit_path("");
  EXPECT_EQ(C_uexit_uexitfl(), 1) << "no file configured now";
  EXPECT_EQ(defined_text(5), "C:\\check") << "still defined";
}

TEST_F(UexitDefinitions, ModeValues) {
  const std::pair<const char*, int> cases[] = {{"mode = append", 1}, {"MODE=APPENDIX", 1}, {"MODE=Append", 1},
                                               {"MODE=", 2},         {"MODE=APPEN", 2},    {"MODE=numbered", 2}};
  for (auto [line, want] : cases) {
    SCOPED_TRACE(line);
    reset_user_exits();
    definitions(std::string(line) + "\n");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    int result = 0;
    EXPECT_EQ(defined_mode(&result), want);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(UexitDefinitions, NotConfiguredOrMissingFile) {
  EXPECT_EQ(C_uexit_uexitfl(), 1);
  for (int item = 1; item <= 11; ++item)
    if (item != 2) {
      EXPECT_EQ(defined_text(item), "<undefined>") << item;
    }
  int result = -1;
  EXPECT_EQ(defined_mode(&result), 2) << "MODE= reads 2 while undefined";
  EXPECT_EQ(result, 0);
  qz::qzfile::set_user_exit_path("D:\\NOSUCH.DEF");
  EXPECT_EQ(C_uexit_uexitfl(), 2);
}

TEST_F(UexitDefinitions, StoreOperationsAndRefusals) {
  char* t = nullptr;
  int n = 0;
  for (int item : {0, 12, -1}) {
    EXPECT_EQ(C_uexit_common(1, item, &n, &t), 6) << item;
    EXPECT_EQ(C_uexit_common(2, item, &n, &t), 6) << item;
  }
  EXPECT_EQ(C_uexit_common(3, 1, &n, &t), 6);
  std::string value = "P:\\prog";
  char* v = value.data();
  EXPECT_EQ(C_uexit_common(1, 4, nullptr, &v), 0);
  value = "changed";  // the store keeps a copy of its own
  EXPECT_EQ(defined_text(4), "P:\\prog");
  int mode = 1;
  EXPECT_EQ(C_uexit_common(1, 2, &mode, nullptr), 0);
  mode = 2;
  EXPECT_EQ(C_uexit_common(1, 2, &mode, nullptr), 0);
  EXPECT_EQ(defined_mode(), 1) << "a defined item keeps its value";

  EXPECT_EQ(C_uexit_common2(1, 16), 0);
  EXPECT_EQ(C_uexit_common2(2, 16), 6) << "a group number has no flag";
  EXPECT_EQ(C_uexit_common2(1, 17), 6);
  EXPECT_EQ(C_uexit_common2(1, 49), 6);
  EXPECT_EQ(C_uexit_common2(4, 1), 6);
  EXPECT_EQ(selected_items().size(), 15u);
  EXPECT_EQ(C_uexit_common2(3, 999), 0);
  EXPECT_TRUE(selected_items().empty());
}

TEST_F(UexitDefinitions, ItemListKeys) {
  struct Case {
    const char* list;
    std::vector<int> selected;
  };
  std::vector<int> dwg, mem, parts;
  for (int i = 1; i <= 15; ++i) dwg.push_back(i);
  for (int i = 21; i <= 35; ++i) mem.push_back(i);
  for (int i = 41; i <= 47; ++i) parts.push_back(i);
  const Case cases[] = {
      {"dwg_vol\n", {1}},
      {"DWG_VOL=1\n", {}},
      {"MEM_SIZE\n", {}},
      {"MEN_SIZE\n", {28}},
      {"DWG_INFO\n", dwg},
      {"mem_info\n", mem},
      {" PARTS _ INFO * all parts\n", parts},
      {"DWG_ID\nDWG_IDX\nMEM_COLOR\nMEM_COLORMODE\n", {4, 34, 35}},
  };
  definitions("DATA=D:\\ITEMS\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    write_text("ITEMS", c.list);
    ASSERT_EQ(C_uexit_outinffl(), 0);
    EXPECT_EQ(selected_items(), c.selected);
  }
  // A list that selects nothing clears what an earlier read selected.
  write_text("ITEMS", "DWG_INFO\n");
  ASSERT_EQ(C_uexit_outinffl(), 0);
  write_text("ITEMS", "nothing known\n*\n");
  ASSERT_EQ(C_uexit_outinffl(), 0);
  EXPECT_TRUE(selected_items().empty());
  EXPECT_EQ(C_uexit_common2(2, 16), 6);
}

TEST_F(UexitDefinitions, ItemListResults) {
  EXPECT_EQ(C_uexit_outinffl(), 7) << "DATA= undefined";
  definitions("DATA=D:\\MISSING\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  C_uexit_common2(1, 1);
  EXPECT_EQ(C_uexit_outinffl(), 2);
  EXPECT_EQ(selected_items(), std::vector<int>{1}) << "a list that cannot be opened changes nothing";
}

// Damaged definition files: no line end at the end, a line longer than the
// line buffer, control and high bytes, NUL bytes, a value as long as the
// line allows. Reading must not fail and keeps what the readable lines say.
TEST_F(UexitDefinitions, HostileDefinitionFiles) {
  const std::string huge(5000, 'A');
  struct Case {
    std::string file;
    int item;
    std::string want;
  };
  const Case cases[] = {
      {"OUTPUT=D:\\cut", 3, "D:\\cut"},
      {"OUTPUT=" + huge + "\nDATA=D:\\X\n", 1, "D:\\X"},
      {std::string("DATA=\x01\xff\x80q\n", 9), 1, "\x01\xff\x80q"},
      {std::string("DATA=ab\0cd\nOUTPUT=o\n", 20), 3, "o"},
      {"****\n***DATA=x\n=\nMODE\nSTART_CHECK\n", 1, "<undefined>"},
      {"\r\n\r\nDATA=y\r\n", 1, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    reset_user_exits();
    definitions(c.file);
    EXPECT_EQ(C_uexit_uexitfl(), 0);
    EXPECT_EQ(defined_text(c.item), c.want);
  }
  reset_user_exits();
  definitions("OUTPUT=" + huge + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  EXPECT_EQ(defined_text(3).size(), 1023u - 7u) << "a long line is cut to the line buffer";
  // The same damage in an item list.
  reset_user_exits();
  definitions("DATA=D:\\ITEMS\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  write_text("ITEMS", huge + "\n" + std::string("DWG_ID\0x\n", 9) + "\xff\xfe\nMEM_NO");
  EXPECT_EQ(C_uexit_outinffl(), 0);
  EXPECT_EQ(selected_items(), (std::vector<int>{4, 21}));
}

}  // namespace
}  // namespace qz::test
