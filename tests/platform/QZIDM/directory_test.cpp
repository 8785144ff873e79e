// Directory-service stand-in over the storage stand-in's real files: the
// owner-only volume table file, connections and sockets, group, user,
// drawing and file lists with their walks, path descriptors, drawing facts
// at the offsets their readers use, and the name match.
#include <gtest/gtest.h>

#include "platform/QZNET/store_fixture.h"
#include "qzidm.h"

namespace qz::test {
namespace {

// Builds a table of four volumes in a file, loads it, and fills two of them with groups and users,
// so that the directory calls can be checked against real files. A request is a block of bytes
// with the volume number first and the names at fixed offsets; the calls answer in list memory,
// which is then walked through a handle. List memory has to be initialised and allocated before it
// is filled, and a list has to be opened by its counting call before entries are fetched. Volumes
// 1 and 3 share a host, 2 has another path style, and 9 is the counterpart volume.
class Directory : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    table = base / "VOLUMES";
    // Each row starts with the volume number and four numeric items. The tests read them back as
    // items 0, 1, 4 and 5, so volume 9 answers 16, 2, 0 and 1. The texts that follow start with
    // the name and the host, and an empty one counts as absent.
    std::vector<qzidm::Volume> v(4);
    v[0] = {1, 2, 0, 2, 0, "D", "WSRV", "D:", "", "", "", ""};
    v[1] = {2, 1, 0, 1, 0, "U", "USRV", "vol1", "", "", "", ""};
    v[2] = {3, 2, 0, 4, 0, "E", "WSRV", "", "", "", "", ""};
    v[3] = {9, 16, 2, 0, 1, "JV", "JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"};
    ASSERT_TRUE(qzidm::write_volume_file(table.string(), v));
    ASSERT_TRUE(qzidm::load_volume_file(table.string()));
    fs::create_directories(base / "u" / "vol1");
    // Both volumes get the same groups and users, so a test can run on either and expect the same
    // names. The first letter of the path picks the host.
    for (const char* p : {"D:", "vol1"}) {
      const char* host = p[0] == 'D' ? "WSRV" : "USRV";
      ASSERT_EQ(C_dwg_mkdir(host, p, "MECH", "ALICE"), 0);
      ASSERT_EQ(C_dwg_mkdir(host, p, "MECH", "BOB"), 0);
      ASSERT_EQ(C_dwg_mkdir(host, p, "ELEC", "FRANK"), 0);
    }
  }
  fs::path table;
};

TEST_F(Directory, VolumeTableFileIsOwnerOnlyAndAnswersItsItems) {
  struct stat s {};
  ASSERT_EQ(::stat(table.c_str(), &s), 0);
  // The file carries login names and passwords, so neither the group nor others may have a
  // permission bit.
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  EXPECT_EQ(IDM_idm_vvtbl_vvtype(9, 0), 16);
  EXPECT_EQ(IDM_idm_vvtbl_vvtype(9, 1), 2);
  EXPECT_EQ(IDM_idm_vvtbl_vvtype(9, 5), 1);
  EXPECT_EQ(IDM_idm_vvtbl_vvtype(3, 4), 4);
  EXPECT_EQ(IDM_idm_vvtbl_vvtype(7, 0), 0);
  EXPECT_STREQ(IDM_idm_vvtbl_vvname(9, 3), "JLOGIN");
  EXPECT_STREQ(IDM_idm_vvtbl_vvname(9, 4), "JPASS");
  EXPECT_STREQ(IDM_idm_vvtbl_vvname(2, 2), "vol1");
  // Volume 3 has an empty path, and an empty text is answered with a null pointer rather than "".
  EXPECT_EQ(IDM_idm_vvtbl_vvname(3, 2), nullptr);
  EXPECT_EQ(IDM_idm_vvtbl_vvname(2, 7), nullptr);
  // The name is found without regard to case, and 0 means not found, which is why no volume can be
  // numbered 0.
  EXPECT_EQ(IDM_idm_vvtbl_vvfind("jv"), 9);
  EXPECT_EQ(IDM_idm_vvtbl_vvfind("X"), 0);
  std::vector<int> walk;
  // Passing 0 starts the walk and getting 0 ends it. The numbers come in rising order with gaps
  // skipped, so 9 follows 3.
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) walk.push_back(v);
  EXPECT_EQ(walk, (std::vector<int>{1, 2, 3, 9}));
  EXPECT_EQ(IDM_idm_vvtbl_vvdel(9), 1);
  EXPECT_EQ(IDM_idm_vvtbl_vvdel(9), 0);
  EXPECT_EQ(IDM_idm_vvtbl_vvfind("JV"), 0);
  // a text that would break the file's lines is refused
  EXPECT_FALSE(qzidm::write_volume_file(table.string(), {{1, 2, 0, 2, 0, "D\n3", "WSRV", "D:", "", "", "", ""}}));
}

TEST_F(Directory, DamagedVolumeLinesAreSkipped) {
  using namespace std::string_literals;
  // Only volumes 1 and 5 survive. The others have a number that is no number, one that is too
  // large at 300, too few fields, or a zero byte inside the host. The s suffix keeps that zero
  // byte, where a plain literal would end at it, and the last line is accepted without a closing
  // newline.
  const std::string text = "1\t2\t0\t2\t0\tD\tWSRV\tD:\t\t\t\t\n"s +
                           "x\t2\t0\t2\t0\tBAD\tWSRV\tD:\t\t\t\t\n"s +
                           "300\t2\t0\t2\t0\tBIG\tWSRV\tD:\t\t\t\t\n"s + "4\t2\t0\n"s +
                           "6\t2\t0\t2\t0\tZ\tWS\0RV\tD:\t\t\t\t\n"s +
                           "5\t1\t0\t1\t0\tU\tUSRV\tvol1\t\t\t\t"s;
  write_file(table, Bytes(text.begin(), text.end()));
  ASSERT_TRUE(qzidm::load_volume_file(table.string()));
  EXPECT_EQ(IDM_idm_vvtbl_vvnext(0), 1);
  EXPECT_EQ(IDM_idm_vvtbl_vvnext(1), 5);
  EXPECT_EQ(IDM_idm_vvtbl_vvnext(5), 0);
  // A load needs a readable regular file: a missing one and a directory are both refused.
  EXPECT_FALSE(qzidm::load_volume_file((base / "none").string()));
  EXPECT_FALSE(qzidm::load_volume_file(base.string()));
}

TEST_F(Directory, ConnectionsAndCounterpartSockets) {
  // Eight bytes of blank-padded name, a zero, eight bytes of password and the final zero fill the
  // 18 bytes exactly.
  char login[18] = "ALICE   \0SECRETPW";
  int32_t out = 0;
  EXPECT_EQ(IDM_idm_qzsocket_manager(1, login, &out), 1);
  EXPECT_EQ(IDM_idm_qzsocket_manager(3, login, &out), 1);  // same host: reused
  EXPECT_EQ(qzidm::connections(), 1);
  EXPECT_EQ(IDM_idm_qzsocket_manager(7, login, &out), 0);
  // The password is handed over with each login, so the recorded arguments are searched to make
  // sure that it never reaches the log.
  for (const auto& c : qzidm::calls())
    for (const std::string& a : c.args) EXPECT_EQ(a.find("SECRET"), std::string::npos);
  EXPECT_EQ(IDM_idm_jvsocket_connect(1, &out), 0);  // not a counterpart volume
  EXPECT_EQ(IDM_idm_jvsocket_connect(9, &out), 1);
  EXPECT_EQ(IDM_idm_jvsocket_connect(9, &out), 1);
  // Sockets are counted per connect and not shared, unlike the connections above: two connects
  // need two disconnects, and a third has nothing left to close.
  EXPECT_EQ(qzidm::open_sockets(), 2);
  EXPECT_EQ(IDM_idm_jvsocket_disconnect(9, &out), 1);
  EXPECT_EQ(IDM_idm_jvsocket_disconnect(9, &out), 1);
  EXPECT_EQ(IDM_idm_jvsocket_disconnect(9, &out), 0);
  EXPECT_EQ(qzidm::open_sockets(), 0);
}

// Names of a walk over list memory (groups from byte 1, users from 6,
// drawings from 13).
std::vector<std::string> walk(IdmListMemory& mem, std::size_t offset) {
  std::vector<std::string> out;
  const int32_t h = IDM_idm_memarray_open(&mem);
  // Entries are read one at a time into the same buffer, so each name is copied out before the
  // next read overwrites it. The name has to end in a zero within its field.
  unsigned char entry[IDM_ENTRY_SIZE];
  while (IDM_idm_memarray_reads(h, entry, 1) == 1) out.emplace_back(reinterpret_cast<char*>(entry) + offset);
  IDM_idm_memarray_close(h);
  return out;
}

TEST_F(Directory, GroupUserAndDrawingListsOnBothStyles) {
  for (int vol : {1, 2}) {
    SCOPED_TRACE(vol);
    const char* host = vol == 1 ? "WSRV" : "USRV";
    const char* path = vol == 1 ? "D:" : "vol1";
    for (const char* n : {"SHAFT", "GEAR", "AXLE"}) ASSERT_EQ(store(host, path, "MECH", "ALICE", n, drawing_bytes()), 0);
    IdmListMemory mem;
    ASSERT_EQ(IDM_idm_idmmem_init(&mem, 1), 1);
    ASSERT_EQ(IDM_idm_idmmem_allocate(&mem, 1), 1);
    // The request grows step by step: the volume in byte 0 lists groups, adding the group lists
    // users, and adding the user lists drawings. The copies below take 5 and 6 bytes to include
    // the closing zero.
    unsigned char request[40] = {};
    request[0] = static_cast<unsigned char>(vol);
    ASSERT_EQ(IDM_idm_group_list(request, 0, &mem), 1);
    EXPECT_EQ(walk(mem, 1), (std::vector<std::string>{"ELEC", "MECH"}));
    std::memcpy(request + 1, "MECH", 5);
    ASSERT_EQ(IDM_idm_user_list(request, 0, &mem), 1);
    EXPECT_EQ(walk(mem, 6), (std::vector<std::string>{"ALICE", "BOB"}));
    std::memcpy(request + 6, "ALICE", 6);
    int32_t count = 0;
    ASSERT_EQ(IDM_idm_model_listm(request, nullptr, &count), 1);
    EXPECT_EQ(count, 3);
    // Starts at index 1 and reaches past the end. Of AXLE, GEAR and SHAFT in sorted order, the
    // first is skipped and the two that remain are returned without an error.
    const int32_t range[2] = {1, 5};
    ASSERT_EQ(IDM_idm_model_listg(request, range, &mem), 1);
    EXPECT_EQ(IDM_idm_memarray_used(&mem), 2);
    EXPECT_EQ(walk(mem, 13), (std::vector<std::string>{name20("GEAR"), name20("SHAFT")}));
    EXPECT_EQ(IDM_idm_model_listc(), 1);
    // The close above ended the list, so the same request now fails although the memory is still
    // allocated.
    EXPECT_EQ(IDM_idm_model_listg(request, range, &mem), 0);  // no list open
    // a walk to its end stays at the end
    const int32_t h = IDM_idm_memarray_open(&mem);
    void* p = nullptr;
    EXPECT_EQ(IDM_idm_memarray_querytype(h), 1);
    while (IDM_idm_memarray_readsp(h, &p) == 1) {
    }
    EXPECT_EQ(IDM_idm_memarray_readsp(h, &p), 0);
    IDM_idm_memarray_close(h);
    std::memcpy(request + 1, "NONE", 5);
    EXPECT_EQ(IDM_idm_user_list(request, 0, &mem), 0);
    // A second free answers 0 instead of releasing twice, and freed memory can no longer be opened
    // for a walk.
    EXPECT_EQ(IDM_idm_idmmem_free(&mem), 1);
    EXPECT_EQ(IDM_idm_idmmem_free(&mem), 0);
    EXPECT_EQ(IDM_idm_memarray_open(&mem), 0);
  }
}

TEST_F(Directory, FileListsMatchTheirPattern) {
  fs::create_directories(base / "d" / "DATA");
  for (const char* f : {"A.DRW", "B.DRW", "C.TXT"}) write_file(base / "d" / "DATA" / f, drawing_bytes());
  unsigned char request[IDM_C_ENTRY_SIZE] = {};
  request[0] = 3;
  // A request for a directory volume has the path from byte 1 and the file name from byte 1026, in
  // place of group, user and drawing.
  std::strcpy(reinterpret_cast<char*>(request) + 1, "D:\\DATA");
  unsigned char selection[200] = {};
  selection[0] = 1;
  // The pattern sits at byte 32 and is in small letters on purpose: it must still find A.DRW and
  // B.DRW and leave out C.TXT.
  std::strcpy(reinterpret_cast<char*>(selection) + 32, "*.drw");
  int32_t count = 0;
  ASSERT_EQ(IDM_idm_cmodel_listm(request, selection, &count), 1);
  EXPECT_EQ(count, 2);
  IdmListMemory mem;
  IDM_idm_idmmem_init(&mem, 3);
  IDM_idm_idmmem_allocate(&mem, 1);
  const int32_t range[2] = {0, count};
  ASSERT_EQ(IDM_idm_cmodel_listg(request, range, &mem), 1);
  const int32_t h = IDM_idm_memarray_open(&mem);
  EXPECT_EQ(IDM_idm_memarray_querytype(h), 3);
  std::vector<unsigned char> entries(2 * IDM_C_ENTRY_SIZE);
  // Five entries are asked for, but the buffer has room for just the two that exist, so the call
  // must stop at the end of the list.
  EXPECT_EQ(IDM_idm_memarray_readsc(h, entries.data(), 5), 2);
  EXPECT_STREQ(reinterpret_cast<char*>(entries.data()) + 1026, "A.DRW");
  EXPECT_STREQ(reinterpret_cast<char*>(entries.data()) + IDM_C_ENTRY_SIZE + 1026, "B.DRW");
  EXPECT_STREQ(IDM_idm_idmmodel_getPath(3, entries.data()), "D:\\DATA");
  IDM_idm_memarray_close(h);
  IDM_idm_cmodel_listc();
  IDM_idm_idmmem_free(&mem);
}

TEST_F(Directory, DrawingFactsAtTheirReadersOffsets) {
  DrawingFacts f;
  f.attribute = 'O';
  f.plot = 'Y';
  f.raster = '1';
  f.security = '1';
  f.updater = "KATO    ";
  const Bytes drawing = drawing_bytes(f);
  ASSERT_EQ(store("WSRV", "D:", "MECH", "ALICE", "PART1", drawing), 0);
  unsigned char query[40] = {1};
  std::memcpy(query + 1, "MECH", 5);
  std::memcpy(query + 6, "ALICE", 6);
  std::memcpy(query + 13, "PART1", 6);
  // The record has 232 bytes. The updater starts at 223 and takes eight characters and a zero, so
  // it ends on the last byte.
  int32_t record[58] = {};
  ASSERT_NE(IDM_idm_model_info(query, record), 0);
  // Three marks share this word as bits, and 1 + 2 + 4 gives 7 when the drawing has them together.
  EXPECT_EQ(record[16], 1 | 2 | 4);
  EXPECT_EQ(record[17], 1);
  EXPECT_EQ(record[19], 2);
  EXPECT_EQ(record[21], static_cast<int32_t>(drawing.size()));
  EXPECT_STREQ(reinterpret_cast<char*>(record) + 223, "KATO    ");
  std::memcpy(query + 13, "NONE", 5);
  EXPECT_EQ(IDM_idm_model_info(query, record), 0);

  fs::create_directories(base / "d" / "DATA");
  // Changed from '1' to '2' so that the security word must follow the file: it was 1 in the record
  // above and is 2 here.
  f.security = '2';
  write_file(base / "d" / "DATA" / "P.DRW", drawing_bytes(f));
  std::vector<unsigned char> cq(IDM_C_ENTRY_SIZE), answer(IDM_C_ENTRY_SIZE);
  cq[0] = 3;
  std::strcpy(reinterpret_cast<char*>(cq.data()) + 1, "D:\\DATA");
  std::strcpy(reinterpret_cast<char*>(cq.data()) + 1026, "P.DRW");
  ASSERT_NE(IDM_idm_cmodel_info(cq.data(), answer.data()), 0);
  int32_t word = 0;
  // The answer has the layout of the record above, moved on by 1012 bytes: word 16 at byte 64
  // becomes 1076, word 17 becomes 1080, word 19 becomes 1088 and the updater at 223 becomes 1235.
  std::memcpy(&word, answer.data() + 1076, 4);
  EXPECT_EQ(word, 7);
  std::memcpy(&word, answer.data() + 1080, 4);
  EXPECT_EQ(word, 2);
  std::memcpy(&word, answer.data() + 1088, 4);
  EXPECT_EQ(word, 2);
  EXPECT_STREQ(reinterpret_cast<char*>(answer.data()) + 1235, "KATO    ");
}

// The full path of a drawing built as the information output builds it
// names the real file.
TEST_F(Directory, TruePathNamesTheStoredFile) {
  ASSERT_EQ(store("WSRV", "D:", "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  char file[32] = {};
  ASSERT_EQ(C_dwg_gtfnm("WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str(), file), 0);
  char control[5] = {'D', '0', 0, 0, 0};
  ASSERT_EQ(C_dwg_sctlmd("WSRV", control), 0);
  ASSERT_EQ(control[2], '0');
  // The stored file name comes from the storage call and not from the drawing name, so the path is
  // put together from the same pieces a caller would use and then mapped to the real file.
  const std::string truepath = std::string("D:") + "\\QZHOME\\MECH\\" + "ALICE\\" + file;
  auto host = qzk::host_path(truepath, qzk::Access::Read);
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(read_file(*host), drawing_bytes());
  ASSERT_EQ(store("USRV", "vol1", "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  // The leading slash is cut off because joining an absolute path would replace the base instead
  // of extending it.
  EXPECT_TRUE(fs::is_regular_file(base / "u" / ("/vol1/QZHOME/MECH/ALICE/" + std::string(file)).substr(1)));
}

TEST_F(Directory, PathDescriptors) {
  unsigned char d[IDM_ENTRY_SIZE] = {};
  EXPECT_EQ(IDM_idm_idmmodel_putVol(1, d, 2), 1);
  EXPECT_EQ(IDM_idm_idmmodel_putGroup(1, d, "MECH"), 1);
  EXPECT_EQ(IDM_idm_idmmodel_putUser(1, d, "ALICE"), 1);
  // Seven letters do not fit the user field. The refusal leaves the descriptor alone, as the name
  // ALICE read back below shows.
  EXPECT_EQ(IDM_idm_idmmodel_putUser(1, d, "TOOLONG"), 0);
  // The first argument is the kind of entry: kind 3 has a path and no group, and kind 1 has a
  // group and no path, so each refuses the other's item.
  EXPECT_EQ(IDM_idm_idmmodel_putGroup(3, d, "MECH"), 0);
  EXPECT_EQ(IDM_idm_idmmodel_getVol(1, d), 2);
  EXPECT_STREQ(IDM_idm_idmmodel_getGroup(1, d), "MECH");
  EXPECT_STREQ(IDM_idm_idmmodel_getUser(1, d), "ALICE");
  EXPECT_EQ(IDM_idm_idmmodel_getPath(1, d), nullptr);
  unsigned char wild[200] = {};
  EXPECT_EQ(IDM_idm_idmmodel_putModelnameS(wild, "BOLT*"), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(wild) + 32, "BOLT*");
  EXPECT_EQ(IDM_idm_idmmodel_putModelnameS(wild, std::string(48, 'X').c_str()), 0);
}

TEST_F(Directory, InjectedFaultsPerFamily) {
  IdmListMemory mem;
  IDM_idm_idmmem_init(&mem, 1);
  qzidm::fail_nth(qzidm::Family::lists, 1, 0);
  EXPECT_EQ(IDM_idm_idmmem_allocate(&mem, 1), 0);
  EXPECT_EQ(IDM_idm_idmmem_allocate(&mem, 1), 1);
  unsigned char request[40] = {1};
  // The count starts when the fault is set and not at the first call of the test: the next list
  // call passes and the one after it fails. A fault is used up once it has struck, so the repeated
  // calls in this test succeed.
  qzidm::fail_nth(qzidm::Family::lists, 2, 0);
  EXPECT_EQ(IDM_idm_group_list(request, 0, &mem), 1);
  EXPECT_EQ(IDM_idm_group_list(request, 0, &mem), 0);
  IDM_idm_idmmem_free(&mem);
  char login[18] = {};
  int32_t out = 0;
  qzidm::fail_nth(qzidm::Family::connections, 1, 0);
  EXPECT_EQ(IDM_idm_qzsocket_manager(1, login, &out), 0);
  EXPECT_EQ(IDM_idm_qzsocket_manager(1, login, &out), 1);
  ASSERT_EQ(store("WSRV", "D:", "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  unsigned char query[40] = {1};
  std::memcpy(query + 1, "MECH", 5);
  std::memcpy(query + 6, "ALICE", 6);
  std::memcpy(query + 13, "PART1", 6);
  int32_t record[58] = {};
  qzidm::fail_nth(qzidm::Family::facts, 1, 0);
  EXPECT_EQ(IDM_idm_model_info(query, record), 0);
  EXPECT_NE(IDM_idm_model_info(query, record), 0);
}

TEST(NameMatch, WildcardTable) {
  struct Case {
    const char *name, *pattern;
    int result;
  };
  // 0 means a match and 1 means none. A star may stand for nothing, as in AC against A*C, while a
  // question mark needs exactly one character. ABCB against A*B shows that the star must not
  // settle for the first B: stopping there would leave CB unmatched.
  const Case cases[] = {
      {"PART1.DRW", "*.DRW", 0}, {"part1.drw", "*.DRW", 0}, {"PART1.DRW", "*.TXT", 1},
      {"AB", "A?", 0},           {"A", "A?", 1},            {"ABC", "A*C", 0},
      {"AC", "A*C", 0},          {"ABCB", "A*B", 0},        {"ABCD", "A*B", 1},
      {"", "*", 0},              {"", "?", 1},              {"X", "", 1},
      {"MIXED*", "MIXED*", 0},   {"AXBXC", "*X*X*", 0},     {"AXB", "*X*X*", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IDM_idm1_wild_wildcard(c.name, c.pattern), c.result) << c.name << " " << c.pattern;
  EXPECT_EQ(IDM_idm1_wild_wildcard(nullptr, "*"), 1);
}

}  // namespace
}  // namespace qz::test
