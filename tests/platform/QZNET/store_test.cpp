// Drawing storage stand-in on real files, on a drive-style and a
// slash-style host: directory checks and creation, stores that never lose
// the stored drawing, lists with their entry bytes, time stamps, counts,
// free space, refused names and links, and fault injection.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/QZNET/store_fixture.h"

namespace qz::test {
namespace {

struct StoreStyle {
  const char* label;
  const char* host;
  const char* path;    // volume path part
  const char* store;   // folder below the temporary folder holding the path part's root
};

const StoreStyle kStyles[] = {
    {"drive", "WSRV", "D:", "d"},
    {"slash", "USRV", "vol1", "u/vol1"},
};

class Store : public StoreFixture, public ::testing::WithParamInterface<StoreStyle> {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    fs::create_directories(root());
  }
  const char* host() { return GetParam().host; }
  const char* path() { return GetParam().path; }
  fs::path root() { return base / GetParam().store; }
  fs::path user_dir() { return root() / "QZHOME" / "MECH" / "ALICE"; }
  void make_user() { ASSERT_EQ(C_dwg_mkdir(host(), path(), "MECH", "ALICE "), 0); }
};

INSTANTIATE_TEST_SUITE_P(Styles, Store, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_P(Store, DirectoryChecksNameTheMissingLevel) {
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE"), 42);
  fs::create_directories(root() / "QZHOME");
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE"), 43);
  fs::create_directories(root() / "QZHOME" / "MECH");
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE"), 44);
  make_user();
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE "), 0);
  EXPECT_EQ(C_dwg_mkdir(host(), path(), "MECH", "ALICE"), 80);
  fs::remove_all(root());
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE"), 41);
  EXPECT_EQ(C_dwg_mkdir(host(), path(), "MECH", "ALICE"), 41);
}

TEST_P(Store, DrawingIsWrittenListedTimedCountedAndRead) {
  make_user();
  qz_sysrt_set_date(2026, 3, 14, 9, 26, 53);
  DrawingFacts f;
  f.security = '2';
  f.attribute = 'O';
  f.password = "SESAME  ";
  const Bytes drawing = drawing_bytes(f);
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", drawing), 0);

  // the stored file is a real file where the path says
  char file[32] = {};
  ASSERT_EQ(C_dwg_gtfnm(host(), path(), "MECH", "ALICE ", name20("PART1").c_str(), file), 0);
  EXPECT_STREQ(file, "PART1.QZD");
  EXPECT_EQ(read_file(user_dir() / file), drawing);

  int32_t first = 1, number = 1, count = 0;
  unsigned char entry[QZNET_ENTRY_SIZE] = {};
  ASSERT_EQ(C_dwg_list2(host(), path(), "MECH", "ALICE ", name20("PART1").c_str(), 11, 1, &first,
                        &number, &count, entry), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry), 20), name20("PART1"));
  EXPECT_EQ(entry[21], '2');
  EXPECT_EQ(entry[22], 'O');
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry + 192), 8), "SESAME  ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry + 56), 14), "A TEST DRAWING");

  int32_t stamp[6] = {};
  ASSERT_EQ(C_dwg_time(host(), path(), "MECH", "ALICE ", name20("PART1").c_str(), 1, stamp), 0);
  const int32_t want[6] = {2026, 3, 14, 9, 26, 53};
  EXPECT_TRUE(std::equal(stamp, stamp + 6, want));

  int32_t counts[2] = {-1, -1};
  EXPECT_EQ(C_dwg_dwgcnt(host(), path(), "MECH", "ALICE ", counts), 2);  // no limit configured
  EXPECT_EQ(counts[0], 1);
  qznet::set_limit(host(), std::string(path()) + "|MECH|ALICE", 5);
  EXPECT_EQ(C_dwg_dwgcnt(host(), path(), "MECH", "ALICE ", counts), 0);
  EXPECT_EQ(counts[1], 5);

  int32_t version = 0, info[2] = {};
  ASSERT_EQ(C_dwg_getdwgv(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), &version, info), 0);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(info[0], static_cast<int32_t>(drawing.size()));
  EXPECT_EQ(load(host(), path(), "MECH", "ALICE", "PART1"), drawing);
  EXPECT_EQ(qznet::open_handles(), 0);
}

TEST_P(Store, ReadOpenGivesTheAttributesAndAShortReadFails) {
  make_user();
  DrawingFacts f;
  f.security = '3';
  const Bytes drawing = drawing_bytes(f);
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", drawing), 0);
  char attrs[10] = {};
  int32_t h = 0, got = 0;
  ASSERT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 2, attrs, 2, 1, &h), 0);
  EXPECT_EQ(std::string(attrs, 10), "N3  ......");
  Bytes buffer(drawing.size() + 10);
  EXPECT_EQ(C_dwg_read(h, buffer.data(), static_cast<int>(buffer.size()), &got), 4);
  EXPECT_EQ(got, static_cast<int32_t>(drawing.size()));
  EXPECT_EQ(C_dwg_close(h), 0);
  EXPECT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("NONE").c_str(), 2, attrs, 2, 1, &h), 2);
}

// Every way a store can fail leaves the stored drawing byte-identical.
TEST_P(Store, FailedStoresKeepTheStoredDrawing) {
  make_user();
  const Bytes old = drawing_bytes();
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", old), 0);
  DrawingFacts f;
  f.payload_words = 64;
  const Bytes fresh = drawing_bytes(f);
  const int len = static_cast<int>(fresh.size());
  char attrs[10] = {};

  struct Case {
    const char* what;
    int write_fault;   // 0, or the write call that fails
    bool disk_full;
    int bytes;         // bytes written when no fault stops it
  };
  const Case cases[] = {
      {"second write fails", 2, false, len},
      {"disk full", 0, true, len},
      {"shorter than declared", 0, false, len - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t h = 0, written = 0;
    ASSERT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 1, attrs, 1, len, &h), 0);
    if (c.write_fault != 0) qznet::fail_nth(qznet::Family::files, c.write_fault, 65);
    qznet::set_disk_full(c.disk_full);
    const int half = c.bytes / 2;
    C_dwg_write(h, fresh.data(), half, &written);
    C_dwg_write(h, fresh.data() + half, c.bytes - half, &written);
    EXPECT_EQ(C_dwg_close(h), 65);
    qznet::set_disk_full(false);
    EXPECT_EQ(read_file(user_dir() / "PART1.QZD"), old);
  }
  // no work file is left behind
  int files = 0;
  for (const auto& e : fs::directory_iterator(user_dir())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", fresh), 0);
  EXPECT_EQ(read_file(user_dir() / "PART1.QZD"), fresh);
}

// A compressed store: the 424-byte file and records 5001 and 5002 are
// replaced together, or not at all.
TEST_P(Store, CompressedStoreIsReplacedWhole) {
  make_user();
  auto compressed = [&](const Bytes& head, const Bytes& r1, const Bytes& r2, bool fail_5002) {
    EXPECT_EQ(C_dwg_v4dwgbgn(0), 0);
    char attrs[10] = {};
    int32_t h = 0, w = 0, status = 0;
    const int total = 424 + static_cast<int>(r1.size() + r2.size());
    EXPECT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("PART2").c_str(), 1, attrs, 1, total, &h), 0);
    C_dwg_write(h, head.data(), 424, &w);
    EXPECT_EQ(C_dwg_close(h), 0);
    for (int record : {5001, 5002}) {
      const Bytes& r = record == 5001 ? r1 : r2;
      EXPECT_EQ(C_apl_opnapd(host(), path(), "MECH", "ALICE", name20("PART2").c_str(), record, 2, 1,
                             static_cast<int>(r.size()), &h), 0);
      if (record == 5002 && fail_5002) qznet::fail_nth(qznet::Family::records, 1, 65);
      C_apl_wrtapd(h, r.data(), static_cast<int>(r.size()));
      C_apl_clsapd(h, &status);
    }
    return C_dwg_v4dwgend(0);
  };
  const Bytes head1 = drawing_bytes(), a1(40, 0x11), b1(80, 0x22);
  ASSERT_EQ(compressed(head1, a1, b1, false), 0);
  const fs::path file = user_dir() / "PART2.QZD";
  EXPECT_EQ(read_file(file), Bytes(head1.begin(), head1.begin() + 424));
  EXPECT_EQ(read_file(user_dir() / "PART2.QZD.R5001"), a1);
  int32_t info[2] = {};
  ASSERT_EQ(C_apl_getcmi(host(), path(), "MECH", "ALICE", name20("PART2").c_str(), 5002, info), 0);
  EXPECT_EQ(info[0], 80);

  DrawingFacts f;
  f.text = "SECOND VERSION";
  const Bytes head2 = drawing_bytes(f), a2(44, 0x33), b2(88, 0x44);
  EXPECT_EQ(compressed(head2, a2, b2, true), 65);
  EXPECT_EQ(read_file(file), Bytes(head1.begin(), head1.begin() + 424));
  EXPECT_EQ(read_file(user_dir() / "PART2.QZD.R5001"), a1);
  EXPECT_EQ(read_file(user_dir() / "PART2.QZD.R5002"), b1);
}

// A record is read only with the compress flag it was written with (inside
// a bracket or not); a record put in place by other means reads with either,
// as does one that was replaced by other means since.
TEST_P(Store, RecordsAreReadWithTheFlagTheyWereWrittenWith) {
  make_user();
  const std::string name = name20("PART3");
  const auto write = [&](int record, int compress, bool bracket) {
    if (bracket) {
      EXPECT_EQ(C_dwg_v4dwgbgn(0), 0);
    }
    int32_t h = 0, status = 0;
    const Bytes r(16, static_cast<unsigned char>(record));
    EXPECT_EQ(C_apl_opnapd(host(), path(), "MECH", "ALICE", name.c_str(), record, 2, compress, 16, &h), 0);
    EXPECT_EQ(C_apl_wrtapd(h, r.data(), 16), 0);
    EXPECT_EQ(C_apl_clsapd(h, &status), 0);
    if (bracket) {
      EXPECT_EQ(C_dwg_v4dwgend(0), 0);
    }
  };
  const auto read_with = [&](int record, int compress) {
    int32_t h = 0, status = 0;
    const int r = C_apl_opnapd(host(), path(), "MECH", "ALICE", name.c_str(), record, 1, compress, 0, &h);
    if (r == 0) C_apl_clsapd(h, &status);
    return r;
  };
  write(5001, 1, true);
  write(20000, 0, false);
  EXPECT_EQ(read_with(5001, 1), 0);
  EXPECT_EQ(read_with(5001, 0), 1) << "written compressed";
  EXPECT_EQ(read_with(20000, 0), 0);
  EXPECT_EQ(read_with(20000, 1), 1) << "written uncompressed";
  write(20000, 1, false);
  EXPECT_EQ(read_with(20000, 1), 0) << "written again, compressed";
  EXPECT_EQ(read_with(20000, 0), 1);
  write_file(user_dir() / "PART3.QZD.R5002", Bytes(12, 7));
  EXPECT_EQ(read_with(5002, 0), 0) << "put in place by other means";
  EXPECT_EQ(read_with(5002, 1), 0);
  fs::remove(user_dir() / "PART3.QZD.R5001");
  write_file(user_dir() / "PART3.QZD.R5001", Bytes(20, 9));
  EXPECT_EQ(read_with(5001, 0), 0) << "replaced by other means";
  EXPECT_EQ(qznet::open_handles(), 0);
}

TEST_P(Store, ListRangesAndWildcards) {
  make_user();
  for (const char* n : {"AXLE", "BOLT1", "BOLT2", "BOLT10"})
    ASSERT_EQ(store(host(), path(), "MECH", "ALICE", n, drawing_bytes()), 0);
  struct Case {
    const char* pattern;
    int32_t first, number;
    int result;
    int32_t count, given;
    const char* first_name;
  };
  const Case cases[] = {
      {"*", 1, 10, 40, 4, 4, "AXLE"},
      {"BOLT?", 1, 2, 0, 2, 2, "BOLT1"},
      {"bolt*", 2, 1, 0, 3, 1, "BOLT10"},
      {"*1*", 1, 5, 40, 2, 2, "BOLT1"},
      {"Z*", 1, 1, 40, 0, 0, ""},
      {"NUT", 1, 1, 2, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    int32_t first = c.first, number = c.number, count = -1;
    std::vector<unsigned char> entries(QZNET_ENTRY_SIZE * 10);
    EXPECT_EQ(C_dwg_list2(host(), path(), "MECH", "ALICE", name20(c.pattern).c_str(), 11, 1, &first,
                          &number, &count, entries.data()), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(number, c.given);
    if (c.given > 0) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(entries.data()), 20), name20(c.first_name));
    }
  }
}

// A damaged stored file is listed with blank facts and never read past
// its end.
TEST_P(Store, TruncatedStoredFileIsListedAndReadShort) {
  make_user();
  const Bytes whole = drawing_bytes();
  for (std::size_t n : {std::size_t{0}, std::size_t{10}, std::size_t{300}}) {
    SCOPED_TRACE(n);
    write_file(user_dir() / "CUT.QZD", Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
    int32_t first = 1, number = 1, count = 0;
    unsigned char entry[QZNET_ENTRY_SIZE] = {};
    ASSERT_EQ(C_dwg_list2(host(), path(), "MECH", "ALICE", name20("CUT").c_str(), 11, 1, &first, &number,
                          &count, entry), 0);
    EXPECT_EQ(entry[21], ' ');
    int32_t size = -1;
    std::memcpy(&size, entry + 28, 4);
    EXPECT_EQ(size, static_cast<int32_t>(n));
    int32_t version = 0, info[2] = {};
    ASSERT_EQ(C_dwg_getdwgv(host(), path(), "MECH", "ALICE", name20("CUT").c_str(), &version, info), 0);
    EXPECT_EQ(version, n >= 20 ? 3 : 2);  // the head alone tells the format
    EXPECT_EQ(info[1], static_cast<int32_t>(n));
    // reading what the head declares stops at the end with a failure
    char attrs[10] = {};
    int32_t h = 0, got = 0;
    ASSERT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("CUT").c_str(), 2, attrs, 2, 1, &h), 0);
    Bytes buffer(whole.size());
    EXPECT_EQ(C_dwg_read(h, buffer.data(), static_cast<int>(whole.size()), &got), 4);
    EXPECT_EQ(got, static_cast<int32_t>(n));
    EXPECT_EQ(C_dwg_close(h), 0);
  }
}

// Names that would leave their directory are refused and join no path.
TEST_P(Store, NamesLeavingTheirDirectoryAreRefused) {
  make_user();
  fs::create_directories(root() / "QZHOME" / "MECH" / "X");
  struct Case {
    const char* group;
    const char* user;
    const char* name;
  };
  const Case cases[] = {
      {"..", "ALICE", "PART1"},  {"MECH", "..", "PART1"},    {"MECH", ".", "PART1"},
      {"MECH", "A/B", "PART1"},  {"MECH", "A\\B", "PART1"},  {"MECH", "ALICE", ".."},
      {"MECH", "ALICE", "../X"}, {"MECH", "ALICE", "P\x01Q"}, {"M/\x7f", "ALICE", "PART1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "|" + c.user + "|" + c.name);
    EXPECT_NE(store(host(), path(), c.group, c.user, c.name, drawing_bytes()), 0);
    char file[32] = {};
    if (std::string(c.name) != "PART1") {
      EXPECT_EQ(C_dwg_gtfnm(host(), path(), c.group, c.user, name20(c.name).c_str(), file), 1);
    }
  }
  for (const auto& e : fs::recursive_directory_iterator(base))
    EXPECT_FALSE(e.is_regular_file()) << e.path();
}

TEST_P(Store, LinksOutOfTheStoreAreNotFollowed) {
  fs::create_directories(root() / "QZHOME" / "MECH");
  fs::create_directories(base / "outside");
  fs::create_symlink(base / "outside", root() / "QZHOME" / "MECH" / "ALICE");
  EXPECT_EQ(C_dwg_ckdir(host(), path(), "MECH", "ALICE"), 3);
  EXPECT_NE(store(host(), path(), "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  EXPECT_TRUE(fs::is_empty(base / "outside"));
  // a stored file that is a link is not read through
  fs::remove(root() / "QZHOME" / "MECH" / "ALICE");
  make_user();
  write_file(base / "outside" / "SECRET", Bytes(500, 'S'));
  fs::create_symlink(base / "outside" / "SECRET", user_dir() / "PART1.QZD");
  EXPECT_TRUE(load(host(), path(), "MECH", "ALICE", "PART1").empty());
  EXPECT_NE(store(host(), path(), "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  EXPECT_EQ(read_file(base / "outside" / "SECRET"), Bytes(500, 'S'));
}

TEST_P(Store, FreeSpaceIsA64BitCount) {
  int64_t free_bytes = -1;
  ASSERT_EQ(C_dwg_dspace(host(), path(), &free_bytes), 0);
  EXPECT_GT(free_bytes, 0);
  qznet::HostConfig big;
  big.name = "BIG";
  big.style = qznet::Style::slash;
  big.root = (base / "u").string();
  big.free_bytes = int64_t{6} << 32;
  fs::create_directories(base / "u" / "vol1");
  qznet::set_host(big);
  ASSERT_EQ(C_dwg_dspace("BIG", "vol1", &free_bytes), 0);
  EXPECT_EQ(free_bytes, int64_t{6} << 32);
  qznet::set_disk_full(true);
  ASSERT_EQ(C_dwg_dspace(host(), path(), &free_bytes), 0);
  EXPECT_EQ(free_bytes, 0);
}

TEST_P(Store, InjectedFaultsAndWarnings) {
  make_user();
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  int32_t stamp[6] = {};
  qznet::fail_nth(qznet::Family::queries, 2, 150);
  qznet::fail_nth(qznet::Family::queries, 1, 60);
  EXPECT_EQ(C_dwg_time(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 1, stamp), 60);
  EXPECT_EQ(stamp[0], 0);
  EXPECT_EQ(C_dwg_time(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 1, stamp), 150);
  EXPECT_GT(stamp[0], 2000);  // a warning does the work
  EXPECT_EQ(C_dwg_time(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 1, stamp), 0);
}

// A failure set for one function hits every call of it, and no other call
// of its family, until it is taken back.
TEST_P(Store, EveryCallOfOneFunctionFails) {
  make_user();
  ASSERT_EQ(store(host(), path(), "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  int32_t version = 0, info[2] = {};
  qznet::fail_every("C_dwg_getdwgv", 65);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(C_dwg_getdwgv(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), &version, info), 65) << i;
  EXPECT_EQ(version, 0) << "nothing is done";
  int32_t h = 0;
  char attrs[10] = {};
  EXPECT_EQ(C_dwg_open(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), 2, attrs, 2, 1, &h), 0)
      << "another call of the family";
  EXPECT_EQ(C_dwg_close(h), 0);
  qznet::fail_every("C_dwg_getdwgv", 0);
  EXPECT_EQ(C_dwg_getdwgv(host(), path(), "MECH", "ALICE", name20("PART1").c_str(), &version, info), 0);
  EXPECT_EQ(version, 3);
}

// ----------------------------------------------------- both styles alike --

class StoreHosts : public StoreFixture {};

TEST_F(StoreHosts, UnknownAndUnreachableHostsAnswer60) {
  qznet::HostConfig down;
  down.name = "DOWN";
  down.reachable = false;
  qznet::set_host(down);
  int32_t major = 0, minor = 0, type = 0;
  for (const char* h : {"DOWN", "NOWHERE"}) {
    EXPECT_EQ(C_dwg_getsvtp2(h, &type, &major, &minor), 60);
    EXPECT_EQ(C_dwg_ckdir(h, "D:", "MECH", "ALICE"), 60);
    EXPECT_EQ(C_rpr_fnuid(h, "", "ALICE", "ALICEPW", ""), 60);
  }
  // QZLOCAL is this machine without any configuration
  EXPECT_EQ(C_gfl_ckdir("QZLOCAL", "D:\\"), 0);
  EXPECT_EQ(C_dwg_getsvtp2("QZLOCAL", &type, &major, &minor), 0);
  EXPECT_EQ(C_dwg_apiver(&major, &minor), 0);
  EXPECT_EQ(major, 4);
}

TEST_F(StoreHosts, ControlModeLeavesOutTheUserLevel) {
  qznet::HostConfig w;
  w.name = "WSRV";
  w.home_drive = 'D';
  w.flat_drives = "D";
  qznet::set_host(w);
  char record[5] = {'D', '2', 'x', 'x', 0};
  ASSERT_EQ(C_dwg_sctlmd("WSRV", record), 0);
  EXPECT_EQ(record[2], '1');
  EXPECT_EQ(record[3], '2');
  char query[5] = {'D', '0', 0, 0, 0};
  ASSERT_EQ(C_dwg_sctlmd("WSRV", query), 0);
  EXPECT_EQ(query[3], '2');
  ASSERT_EQ(C_dwg_mkdir("WSRV", "D:", "MECH", "ALICE"), 0);
  ASSERT_EQ(store("WSRV", "D:", "MECH", "ALICE", "PART1", drawing_bytes()), 0);
  EXPECT_TRUE(fs::is_regular_file(base / "d" / "QZHOME" / "MECH" / "PART1.QZD"));
  char slash[5] = {'D', '1', 0, 0, 0};
  EXPECT_EQ(C_dwg_sctlmd("USRV", slash), 1);
}

TEST_F(StoreHosts, OperatingSystemDirectories) {
  fs::create_directories(base / "d" / "DATA");
  fs::create_directories(base / "u" / "data");
  struct Case {
    const char* host;
    const char* dir;
    const char* missing;
    const char* upper;  // the missing level above `missing`'s last one
    const char* sub;
  };
  const Case cases[] = {
      {"WSRV", "D:\\DATA", "D:\\NONE\\DEEP", "D:\\NONE", "D:\\DATA\\NEW"},
      {"USRV", "/data", "/none/deep", "/none", "/data/new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(C_gfl_ckdir(c.host, c.dir), 0);
    EXPECT_EQ(C_gfl_ckdir(c.host, c.missing), 44);
    EXPECT_EQ(C_gfl_mkdir(c.host, c.missing), 44);
    EXPECT_EQ(C_gfl_ckdir(c.host, c.upper), 44) << "only the last level is made";
    EXPECT_EQ(C_gfl_mkdir(c.host, c.sub), 0);
    EXPECT_EQ(C_gfl_mkdir(c.host, c.sub), 80);
    EXPECT_EQ(C_gfl_ckdir(c.host, (std::string(c.dir) + (c.host[0] == 'W' ? "\\..\\.." : "/../..")).c_str()), 3);
    const Bytes drawing = drawing_bytes();
    char attrs[10] = {};
    int32_t h = 0, w = 0;
    ASSERT_EQ(C_dwg_c_open(c.host, c.dir, "PART1.DRW", 1, attrs, 1, static_cast<int>(drawing.size()), &h), 0);
    C_dwg_c_write(h, drawing.data(), static_cast<int>(drawing.size()), &w);
    ASSERT_EQ(C_dwg_c_close(h), 0);
    int32_t first = 1, number = 2, count = 0;
    std::vector<unsigned char> entries(2 * QZNET_C_ENTRY_SIZE);
    EXPECT_EQ(C_dwg_c_list2(c.host, c.dir, "*.DRW", 11, 1, &first, &number, &count, entries.data()), 40);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(reinterpret_cast<char*>(entries.data()), "PART1.DRW");
    EXPECT_EQ(entries[21 + QZNET_C_SHIFT], '1');
    int32_t counts[2] = {};
    EXPECT_EQ(C_dwg_c_dwgcnt(c.host, c.dir, "*.DRW", counts), 2);
    EXPECT_EQ(counts[0], 1);
    int32_t stamp[6] = {};
    EXPECT_EQ(C_dwg_c_time(c.host, c.dir, "PART1.DRW", 1, stamp), 0);
    EXPECT_EQ(C_dwg_c_time(c.host, c.dir, "..", 1, stamp), 1);
  }
  EXPECT_EQ(C_gfl_ckdir("WSRV", "Q:\\DATA"), 41);
}

// A path part may not climb above a host's "/" or its drive's root.
TEST_F(StoreHosts, PathPartsStayBelowTheRoot) {
  fs::create_directories(base / "u" / "vol1" / "QZHOME" / "MECH" / "ALICE");
  fs::create_directories(base / "QZHOME" / "MECH" / "ALICE");
  for (const char* p : {"..", "vol1/../..", "./vol1"}) EXPECT_EQ(C_dwg_ckdir("USRV", p, "MECH", "ALICE"), 3) << p;
  EXPECT_EQ(C_dwg_ckdir("USRV", "/vol1/", "MECH", "ALICE"), 0);
  EXPECT_EQ(C_dwg_ckdir("WSRV", "D:\\..", "MECH", "ALICE"), 3);
  EXPECT_EQ(C_dwg_ckdir("WSRV", "..", "MECH", "ALICE"), 41);
  EXPECT_EQ(store("USRV", "vol1/../..", "MECH", "ALICE", "PART1", drawing_bytes()), 3);
  EXPECT_TRUE(fs::is_empty(base / "QZHOME" / "MECH" / "ALICE"));
}

TEST_F(StoreHosts, HostsFromTheEnvironmentText) {
  EXPECT_EQ(qznet::load_hosts("A=drive,server=2.4.39,home=E;B=slash:/srv,down;C=bogus;D=drive,free=x;"
                              "E=counterpart:/j,limit=7,flat=DE"), 3);
  int32_t type = 0, major = 0, minor = 0;
  ASSERT_EQ(C_dwg_getsvtp2("A", &type, &major, &minor), 0);
  EXPECT_EQ(type * 10000 + major * 100 + minor, 20439);
  EXPECT_EQ(C_dwg_getsvtp2("B", &type, &major, &minor), 60);
  EXPECT_EQ(C_dwg_getsvtp2("C", &type, &major, &minor), 60);
  EXPECT_EQ(C_dwg_getsvtp2("D", &type, &major, &minor), 60);
  EXPECT_EQ(C_dwg_getsvtp2("E", &type, &major, &minor), 0);
}

// The call log records only between a start and a stop or reset; a clear
// empties it and recording goes on.
TEST_F(StoreHosts, CallLogRecordsOnlyWhileStarted) {
  const auto space = [] {
    int64_t bytes = 0;
    return C_dwg_dspace("WSRV", "D:", &bytes);
  };
  qznet::reset();
  qznet::HostConfig w;
  w.name = "WSRV";
  w.home_drive = 'D';
  qznet::set_host(w);
  space();
  EXPECT_TRUE(qznet::calls().empty()) << "a reset leaves the log stopped";
  qznet::start_calls();
  space();
  ASSERT_EQ(qznet::calls().size(), 1u);
  EXPECT_EQ(qznet::calls()[0].name, "C_dwg_dspace");
  qznet::clear_calls();
  EXPECT_TRUE(qznet::calls().empty());
  space();
  EXPECT_EQ(qznet::calls().size(), 1u) << "recording goes on after a clear";
  qznet::stop_calls();
  space();
  EXPECT_EQ(qznet::calls().size(), 1u) << "stopped: kept, no more recorded";
  qznet::start_calls();
  EXPECT_TRUE(qznet::calls().empty()) << "a start empties the log";
}

TEST_F(StoreHosts, CallLogHidesPasswords) {
  C_rpr_fnprv("WSRV", "", "ALICE", "SECRETPW", "MECH", "ALICE", nullptr);
  C_rpr_ckgrp("WSRV", "", "ALICE", "SECRETPW", "MECH", nullptr, nullptr);
  QznetFetchRequest r{};
  std::memcpy(r.login, "JLOGIN", 6);
  std::memcpy(r.password, "JSECRET", 7);
  C_dwg_irqz("JSRV", r, "D:\\X.TMP", "D:\\R.LST", 0);
  ASSERT_EQ(qznet::calls().size(), 3u);
  bool login_seen = false;
  for (const auto& c : qznet::calls())
    for (const std::string& a : c.args) {
      EXPECT_EQ(a.find("SECRET"), std::string::npos) << c.name;
      login_seen = login_seen || a == "JLOGIN";
    }
  EXPECT_TRUE(login_seen);
  EXPECT_EQ(qznet::calls()[0].args[3], "********");
}

}  // namespace
}  // namespace qz::test
