// Selection windows of the directory-service stand-in: scripted answers,
// chosen entries in list memory, and the dialogue bracket every window
// needs.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/QZNET/store_fixture.h"
#include "qzdlm.h"
#include "qzidm.h"

namespace qz::test {
namespace {

// Queues answers for selection windows, opens the windows inside the dialogue bracket and checks
// what they return and write back. An answer gives the return code, the chosen entries, a group
// and user, and a directory and file, and each window takes the next one from the queue whatever
// its type. Results land in list memory, in the descriptor or in the caller's text buffers. Misuse
// is not fatal here: the fixture's handler collects the fault texts, so the tests can count them.
class Windows : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    const fs::path table = base / "VOLUMES";
    ASSERT_TRUE(qzidm::write_volume_file(table.string(), {{1, 2, 0, 2, 0, "D", "WSRV", "D:", "", "", "", ""},
                                                          {3, 2, 0, 4, 0, "E", "WSRV", "", "", "", "", ""}}));
    ASSERT_TRUE(qzidm::load_volume_file(table.string()));
    ASSERT_EQ(C_dwg_mkdir("WSRV", "D:", "MECH", "ALICE"), 0);
    for (const char* n : {"GEAR", "SHAFT"}) ASSERT_EQ(store("WSRV", "D:", "MECH", "ALICE", n, drawing_bytes()), 0);
    qz::dlm::set_fault_handler([this](const std::string& f) { faults.push_back(f); });
    // Set up for kind 1 entries, to match the descriptor of volume 1, MECH and ALICE that the
    // drawing windows start from.
    IDM_idm_idmmem_init(&mem, 1);
    IDM_idm_idmmem_allocate(&mem, 1);
    descriptor[0] = 1;
    IDM_idm_idmmodel_putGroup(1, descriptor, "MECH");
    IDM_idm_idmmodel_putUser(1, descriptor, "ALICE");
  }
  void TearDown() override {
    // Released before the base fixture takes its store down.
    IDM_idm_idmmem_free(&mem);
    StoreFixture::TearDown();
  }
  std::vector<std::string> faults;
  IdmListMemory mem{};
  unsigned char descriptor[IDM_ENTRY_SIZE] = {};
  int32_t options[15] = {};
  unsigned char wildcard[200] = {};
};

TEST_F(Windows, ChosenDrawingsComeBackInTheListMemory) {
  qzidm::script_window({1, {"SHAFT", "GEAR"}, "", "", "", ""});
  DLM_attn_mqzdbefr();
  ASSERT_EQ(MQZD_mqzd_mdlsel(options, descriptor, wildcard, 0, &mem), 1);
  DLM_attn_mqzdaftr();
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(IDM_idm_memarray_used(&mem), 2);
  const int32_t h = IDM_idm_memarray_open(&mem);
  void* e = nullptr;
  std::vector<std::string> names;
  while (IDM_idm_memarray_readsp(h, &e) == 1) {
    EXPECT_EQ(IDM_idm_idmmodel_getVol(1, e), 1);
    EXPECT_STREQ(IDM_idm_idmmodel_getGroup(1, e), "MECH");
    names.emplace_back(IDM_idm_idmmodel_getModelname(1, e));
  }
  IDM_idm_memarray_close(h);
  // The entries keep the order in which they were chosen, not the sorted order of a drawing list.
  EXPECT_EQ(names, (std::vector<std::string>{name20("SHAFT"), name20("GEAR")}));
}

TEST_F(Windows, AnswersOtherThanChosenAndUnlistedNames) {
  qzidm::script_window({3, {}, "", "", "", ""});
  qzidm::script_window({1, {"NOSUCH"}, "", "", "", ""});
  DLM_attn_mqzdbefr();
  EXPECT_EQ(MQZD_mqzd_mdlselpv(options, descriptor, wildcard, 0, &mem), 3);
  // The window still answers 1 for a name that the directory does not have. The miss shows only as
  // an empty list and a fault that quotes the name.
  EXPECT_EQ(MQZD_mqzd_mdlsel(options, descriptor, wildcard, 0, &mem), 1);
  DLM_attn_mqzdaftr();
  EXPECT_EQ(IDM_idm_memarray_used(&mem), 0);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("NOSUCH"), std::string::npos);
}

TEST_F(Windows, OutsideTheBracketOrUnscriptedIsAFault) {
  qzidm::script_window({1, {"GEAR"}, "", "", "", ""});
  EXPECT_EQ(MQZD_mqzd_mdlsel(options, descriptor, wildcard, 0, &mem), 0);
  EXPECT_EQ(MQZD_mqzd_grpsel(options, descriptor), 0);
  // Opened and closed at once: the bracket covers only windows called between the two, so the file
  // window after it is a fault like the two before it.
  DLM_attn_mqzdbefr();
  DLM_attn_mqzdaftr();
  EXPECT_EQ(MQZD_mqzd_filesel(1, nullptr, nullptr), 0);
  EXPECT_EQ(faults.size(), 3u);
  EXPECT_EQ(qzidm::windows_left(), 1u);  // nothing was taken outside the bracket
  DLM_attn_mqzdbefr();
  EXPECT_EQ(MQZD_mqzd_mdlsel(options, descriptor, wildcard, 0, &mem), 1);
  // Inside the bracket but with the queue empty, which is the fourth fault.
  EXPECT_EQ(MQZD_mqzd_dirsel(options, descriptor), 0);  // nothing scripted
  DLM_attn_mqzdaftr();
  EXPECT_EQ(faults.size(), 4u);
}

TEST_F(Windows, GroupDirectoryAndFileChoices) {
  // The answers are queued in the order of the four calls below, because nothing in an answer says
  // which window it is meant for.
  qzidm::script_window({1, {}, "ELEC", "FRANK", "", ""});
  unsigned char cdesc[IDM_C_ENTRY_SIZE] = {3};
  qzidm::script_window({1, {}, "", "", "D:\\DATA\\SUB", ""});
  qzidm::script_window({1, {}, "", "", "D:\\DATA", "P.DRW"});
  qzidm::script_window({2, {}, "", "", "D:\\OTHER", "Q.DRW"});
  char dir[260] = "D:\\", file[260] = "";
  DLM_attn_mqzdbefr();
  EXPECT_EQ(MQZD_mqzd_grpsel(options, descriptor), 1);
  EXPECT_EQ(MQZD_mqzd_dirsel(options, cdesc), 1);
  EXPECT_EQ(MQZD_mqzd_filesel(1, dir, file), 1);
  EXPECT_EQ(MQZD_mqzd_filesel(1, dir, file), 2);
  DLM_attn_mqzdaftr();
  EXPECT_STREQ(IDM_idm_idmmodel_getGroup(1, descriptor), "ELEC");
  EXPECT_STREQ(IDM_idm_idmmodel_getUser(1, descriptor), "FRANK");
  EXPECT_STREQ(IDM_idm_idmmodel_getPath(3, cdesc), "D:\\DATA\\SUB");
  // The last window answered 2, so its D:\OTHER and Q.DRW must not be written: the buffers keep
  // what the window before it chose.
  EXPECT_STREQ(dir, "D:\\DATA");
  EXPECT_STREQ(file, "P.DRW");
  EXPECT_TRUE(faults.empty());
  // each file window is logged with its mode and the texts it opened on
  std::vector<std::vector<std::string>> opened;
  for (const auto& c : qzidm::calls())
    if (c.name == "MQZD_mqzd_filesel") opened.push_back(c.args);
  // The log shows the texts as the window found them, so the second entry has the choice of the
  // first window and not its own answer.
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"1", "D:\\", ""}, {"1", "D:\\DATA", "P.DRW"}}));
}

TEST_F(Windows, AFileWindowLogsItsTextsWithinTheirRoom) {
  qzidm::script_window({2, {}, "", "", "", ""});
  qzidm::script_window({2, {}, "", "", "", ""});
  // The buffers are larger than the 260 bytes a window may read, so reading too far would show as
  // a longer text in the log instead of running off the array.
  std::array<char, 300> dir{}, file{};
  dir.fill('A');  // no terminator within the 260 bytes
  std::strcpy(file.data(), "F.DWG");
  DLM_attn_mqzdbefr();
  EXPECT_EQ(MQZD_mqzd_filesel(2, dir.data(), file.data()), 2);
  // A null directory is logged as an empty text.
  EXPECT_EQ(MQZD_mqzd_filesel(1, nullptr, file.data()), 2);
  DLM_attn_mqzdaftr();
  std::vector<std::vector<std::string>> opened;
  for (const auto& c : qzidm::calls())
    if (c.name == "MQZD_mqzd_filesel") opened.push_back(c.args);
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"2", std::string(260, 'A'), "F.DWG"}, {"1", "", "F.DWG"}}));
  EXPECT_TRUE(faults.empty());
}

TEST_F(Windows, FileChoicesOfADirectoryVolume) {
  fs::create_directories(base / "d" / "DATA");
  // The file must really exist, since a chosen name is looked up in the directory listing before
  // it becomes an entry.
  write_file(base / "d" / "DATA" / "P.DRW", drawing_bytes());
  IdmListMemory files{};
  // Directory volumes fill kind 3 entries, so the fixture's own memory of kind 1 cannot be used
  // here.
  IDM_idm_idmmem_init(&files, 3);
  IDM_idm_idmmem_allocate(&files, 1);
  std::vector<unsigned char> cdesc(IDM_C_ENTRY_SIZE);
  IDM_idm_idmmodel_putVol(3, cdesc.data(), 3);
  IDM_idm_idmmodel_putPath(3, cdesc.data(), "D:\\DATA");
  qzidm::script_window({1, {"P.DRW"}, "", "", "", ""});
  DLM_attn_mqzdbefr();
  EXPECT_EQ(MQZD_mqzd_qzdsel(options, cdesc.data(), wildcard, 0, &files), 1);
  DLM_attn_mqzdaftr();
  const int32_t h = IDM_idm_memarray_open(&files);
  void* e = nullptr;
  // The entry carries both the file name from the answer and the path from the descriptor, so a
  // reader needs nothing else to find the file.
  ASSERT_EQ(IDM_idm_memarray_readscp(h, &e), 1);
  EXPECT_STREQ(IDM_idm_idmmodel_getModelname(3, e), "P.DRW");
  EXPECT_STREQ(IDM_idm_idmmodel_getPath(3, e), "D:\\DATA");
  IDM_idm_memarray_close(h);
  IDM_idm_idmmem_free(&files);
  EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace qz::test
