// The counterpart host of the storage stand-in: registered logins (kept in
// an owner-only file), lookups, fetching a drawing into an exchange file,
// storing one back, and the lists that are only re-read on request.
#include <gtest/gtest.h>

#include "platform/QZNET/store_fixture.h"

namespace qz::test {
namespace {

class Counterpart : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    write_file(base / "j" / "DSGN" / "KATO" / "SHAFT", Bytes(300, 0x5a));
    ASSERT_TRUE(qznet::register_login("JSRV", "JLOGIN", "JPASS"));
  }
  QznetFetchRequest request(const char* password = "JPASS", const char* name = "SHAFT") {
    QznetFetchRequest r{};
    std::memcpy(r.group, "DSGN", 4);
    std::memcpy(r.user, "KATO", 4);
    std::memcpy(r.login, "JLOGIN", 6);
    std::memcpy(r.password, password, std::strlen(password));
    std::memcpy(r.group2, "DSGN", 4);
    std::memcpy(r.user2, "KATO", 4);
    std::memcpy(r.name, name, std::strlen(name));
    return r;
  }
};

TEST_F(Counterpart, LoginListIsOwnerOnly) {
  struct stat s {};
  ASSERT_EQ(::stat((base / "j" / "LOGINS").c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  EXPECT_FALSE(qznet::register_login("JSRV", "TAB\tID", "X"));
  EXPECT_FALSE(qznet::register_login("WSRV", "JLOGIN", "X"));  // not a counterpart host
}

// Lines of the login list that no registration writes admit no one: an
// empty or blank ID (it would let the empty user ID in), a second tab, a
// carriage return. The sound lines around them still count.
TEST_F(Counterpart, DamagedLoginLinesAdmitNoOne) {
  write_file(base / "j" / "LOGINS",
             [] {
               const std::string text = "\tPW\n   \tBLANK\nA\tB\tC\nCR\tPW\r\nCR2\r\tPW\nJLOGIN\tJPASS\nLAST\tLASTPW";
               return Bytes(text.begin(), text.end());
             }());
  ASSERT_EQ(C_rpr_pnew("JSRV", ""), 0);
  struct Case {
    const char *id, *password;
    int code;
  };
  const Case cases[] = {{"", "PW", 4},       {"   ", "BLANK", 4}, {"", "BLANK", 4}, {"A", "B\tC", 4},
                        {"CR", "PW\r", 4},   {"CR", "PW", 4},     {"CR2\r", "PW", 4},
                        {"JLOGIN", "JPASS", 0}, {"LAST", "LASTPW", 0}};
  for (const Case& c : cases) EXPECT_EQ(C_rpr_fnuid("JSRV", "", c.id, c.password, ""), c.code) << c.id;
  EXPECT_FALSE(qznet::register_login("JSRV", "   ", "X")) << "a blank ID is no login";
}

TEST_F(Counterpart, LookupsUseTheLoginsAndTheStore) {
  EXPECT_EQ(C_rpr_fnuid("JSRV", "", "JLOGIN", "JPASS", ""), 0);
  EXPECT_EQ(C_rpr_fnuid("JSRV", "", "JLOGIN", "WRONG", ""), 4);
  EXPECT_EQ(C_rpr_fngrp("JSRV", "", "JLOGIN", "JPASS", "DSGN"), 0);
  EXPECT_EQ(C_rpr_fngrp("JSRV", "", "JLOGIN", "JPASS", "NONE"), 6);
  EXPECT_EQ(C_rpr_fnusr("JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"), 0);
  EXPECT_EQ(C_rpr_fnusr("JSRV", "", "JLOGIN", "JPASS", "DSGN", "SATO"), 7);
  // a login registered later counts only once the list is read again
  ASSERT_TRUE(qznet::register_login("JSRV", "LATE", "LATEPW"));
  EXPECT_EQ(C_rpr_fnuid("JSRV", "", "LATE", "LATEPW", ""), 4);
  EXPECT_EQ(C_rpr_pnew("JSRV", ""), 0);
  EXPECT_EQ(C_rpr_fnuid("JSRV", "", "LATE", "LATEPW", ""), 0);
  EXPECT_EQ(C_rpr_pnew("WSRV", ""), 1);
}

TEST_F(Counterpart, FetchAndStoreBack) {
  ASSERT_EQ(C_dwg_irqz("JSRV", request(), "D:\\XCHG.TMP", "D:\\RNRSLT.LST", 0), 0);
  EXPECT_EQ(read_file(base / "d" / "XCHG.TMP"), Bytes(300, 0x5a));
  EXPECT_EQ(read_file(base / "d" / "RNRSLT.LST"), (Bytes{'O', 'K', ' ', '3', '0', '0', '\n'}));
  EXPECT_EQ(C_dwg_irqz("JSRV", request("BAD"), "D:\\XCHG2.TMP", "D:\\R.LST", 0), 4);
  EXPECT_EQ(C_dwg_irqz("JSRV", request("JPASS", "NONE"), "D:\\XCHG2.TMP", "D:\\R.LST", 0), 2);
  EXPECT_EQ(C_dwg_irqz("JSRV", request("JPASS", ".."), "D:\\XCHG2.TMP", "D:\\R.LST", 0), 1);
  EXPECT_FALSE(fs::exists(base / "d" / "XCHG2.TMP"));

  // store back: the request head, then the drawing
  const QznetFetchRequest r = request("JPASS", "GEAR");
  Bytes exchange(reinterpret_cast<const unsigned char*>(&r), reinterpret_cast<const unsigned char*>(&r) + sizeof r);
  exchange.insert(exchange.end(), 100, 0x77);
  write_file(base / "d" / "BACK.TMP", exchange);
  ASSERT_EQ(C_dwg_qzjv("JSRV", "D:\\BACK.TMP", "D:\\SNRSLT.LST", 0), 0);
  EXPECT_EQ(read_file(base / "j" / "DSGN" / "KATO" / "GEAR"), Bytes(100, 0x77));
  write_file(base / "d" / "SHORT.TMP", Bytes(10, 0));
  EXPECT_EQ(C_dwg_qzjv("JSRV", "D:\\SHORT.TMP", "D:\\SNRSLT.LST", 0), 1);
}

TEST_F(Counterpart, DrawingListIsReadAgainOnRequest) {
  int32_t first = 1, number = 5, count = 0;
  std::vector<unsigned char> entries(5 * QZNET_ENTRY_SIZE);
  EXPECT_EQ(C_dwg_list("JSRV", "", "DSGN", "KATO", name20("*").c_str(), 111, 1, &first, &number,
                       &count, entries.data()), 40);
  EXPECT_EQ(count, 1);
  write_file(base / "j" / "DSGN" / "KATO" / "PULLEY", Bytes(10, 1));
  number = 5;
  C_dwg_list("JSRV", "", "DSGN", "KATO", name20("*").c_str(), 111, 1, &first, &number, &count, entries.data());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(C_dwg_lnew("JSRV", "", "DSGN", "KATO"), 0);
  number = 5;
  C_dwg_list("JSRV", "", "DSGN", "KATO", name20("*").c_str(), 111, 1, &first, &number, &count, entries.data());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(C_dwg_lnew("JSRV", "", "DSGN", "NOONE"), 3);
}

}  // namespace
}  // namespace qz::test
