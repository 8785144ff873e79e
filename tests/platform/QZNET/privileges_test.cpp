// Privilege lookups of the storage stand-in on files that the real qzprvgen
// writes (run as the sample script runs it: QZ_DRIVES maps drive Q to a
// temporary folder and QZVOL names it): logins, groups, users, the twelve
// values, the four kinds, part-number fields; truncated and damaged files
// are refused.
#include <gtest/gtest.h>

#include "platform/QZNET/store_fixture.h"
#include "support/qzprvgen_run.h"
#include "qzprvfile.h"

namespace qz::test {
namespace {

bool generate(const fs::path& folder, const std::string& definition) {
  return generate_privileges(folder, definition);
}

std::string sample_definition() { return sample_privilege_definition(); }

class Privileges : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    qzk::DriveConfig q;
    q.letter = 'Q';
    q.root = (base / "q").string();
    qzk::map_drive(q);
    qznet::HostConfig h;
    h.name = "PRV";
    h.home_drive = 'Q';
    qznet::set_host(h);
  }
  fs::path file() { return base / "q" / "QZHOME" / "PRPRPRPR.PR4"; }
};

// The sample: mode 2 with the master ADMIN, users ALICE, BOB (no password)
// and GUEST.
TEST_F(Privileges, SampleAnswersWhatItsUsersGroupsAndMasksImply) {
  ASSERT_TRUE(generate(base / "q", sample_definition()));
  const std::vector<int32_t> all = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  const std::vector<int32_t> view = {2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0};  // the default 802AA000
  struct Case {
    const char *uid, *password, *group, *user;
    int result;
    std::vector<int32_t> values;
  };
  const std::vector<Case> cases = {
      {"ALICE", "ALICEPW", "MECH", "BOB", 0, all},       // FULL in MECH
      {"ALICE", "ALICEPW", "ELEC", "FRANK", 0, view},    // VIEW in ELEC
      {"BOB", "", "ELEC", "GRACE", 0, view},
      {"BOB", "", "MECH", "CAROL", 0, view},             // LEADS gives FULL to ALICE and BOB only
      {"BOB", "", "ELEC", "FRANK", 7, {}},               // NONE: no UA, no entry
      {"GUEST", "GUESTPW", "MECH", "ALICE", 6, {}},      // no group at all
      {"ADMIN", "TOPSECRT", "ELEC", "GRACE", 0, all},    // the master record
      {"ALICE", "WRONG", "MECH", "BOB", 4, {}},
      {"ADMIN", "", "MECH", "BOB", 4, {}},
      {"NOBODY", "", "MECH", "BOB", 4, {}},
      {"ALICE", "ALICEPW", "CHEM", "BOB", 6, {}},
      {"ALICE", "ALICEPW", "MECH", "ZED", 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uid) + " " + c.group + " " + c.user);
    int32_t values[12];
    std::fill(values, values + 12, -1);
    EXPECT_EQ(C_rpr_fnprv("PRV", "", c.uid, c.password, c.group, c.user, values), c.result);
    EXPECT_EQ(C_rpr_fnusr("PRV", "Q:", c.uid, c.password, c.group, c.user), c.result);
    if (c.result != 0) {
      EXPECT_EQ(values[0], -1);  // untouched
      continue;
    }
    EXPECT_EQ(std::vector<int32_t>(values, values + 12), c.values);
    for (int kind = 1; kind <= 4; ++kind)
      EXPECT_EQ(C_rpr_ckprv("PRV", "", c.uid, c.password, kind, c.group, c.user),
                c.values[static_cast<std::size_t>(kind - 1)] == 2 ? 0 : 8);
  }
  EXPECT_EQ(C_rpr_fnuid("PRV", "", "GUEST", "GUESTPW", ""), 0);
  EXPECT_EQ(C_rpr_fngrp("PRV", "", "ALICE", "ALICEPW", "ELEC"), 0);
  EXPECT_EQ(C_rpr_fngrp("PRV", "", "GUEST", "GUESTPW", "ELEC"), 6);
  // an operation from MECH,ALICE (kind 1) to ELEC,FRANK (kind 2: ADD is N there)
  EXPECT_EQ(C_rpr_ckpr2("PRV", "", "ALICE", "ALICEPW", 6, "MECH", "ALICE", "PRV", "", "ELEC", "FRANK"), 8);
  EXPECT_EQ(C_rpr_ckpr2("PRV", "", "ALICE", "ALICEPW", 6, "MECH", "ALICE", "PRV", "", "MECH", "BOB"), 0);
  EXPECT_EQ(C_rpr_ckprv("PRV", "", "ALICE", "ALICEPW", 5, "MECH", "BOB"), 1);
}

TEST_F(Privileges, GroupFieldsComeFromTheLoginsRecord) {
  ASSERT_TRUE(generate(base / "q", sample_definition()));
  int32_t lengths[8] = {};
  char codes[16] = {};
  ASSERT_EQ(C_rpr_ckgrp("PRV", "", "ALICE", "ALICEPW", "MECH", lengths, codes), 0);
  EXPECT_EQ(std::vector<int32_t>(lengths, lengths + 8), (std::vector<int32_t>{4, 6, 10, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(codes, 16), "PRDRSN          ");
  EXPECT_EQ(C_rpr_ckgrp("PRV", "", "GUEST", "GUESTPW", "MECH", lengths, codes), -6);
  EXPECT_EQ(C_rpr_ckgrp("PRV", "", "ALICE", "BAD", "MECH", lengths, codes), -1);
  EXPECT_EQ(C_rpr_ckgrp("NOWHERE", "", "ALICE", "ALICEPW", "MECH", lengths, codes), -7);
  fs::remove(file());
  EXPECT_EQ(C_rpr_ckgrp("PRV", "", "ALICE", "ALICEPW", "MECH", lengths, codes), -2);
}

// A label with UA=A and ADD=P expands to 2, 1, 0, ...
TEST_F(Privileges, PartialKeysExpandToOne) {
  ASSERT_TRUE(generate(base / "q",
                       "GROUPDEF SHOP,(20,PN),ANN,BEN\n"
                       "MASTERID BOSS,BOSSPW\n"
                       "PRIVUSE YES\n"
                       "PRIVDFL UA=N\n"
                       "PRIVDEF PART,UA=A,ADD=P,ROPR=A\n"
                       "IDENTRY ANN,ANNPW,(SHOP,PART)\n"));
  int32_t values[12] = {};
  ASSERT_EQ(C_rpr_fnprv("PRV", "", "ANN", "ANNPW", "SHOP", "BEN", values), 0);
  EXPECT_EQ(std::vector<int32_t>(values, values + 12), (std::vector<int32_t>{2, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(C_rpr_ckprv("PRV", "", "ANN", "ANNPW", 1, "SHOP", "BEN"), 0);
  EXPECT_EQ(C_rpr_ckprv("PRV", "", "ANN", "ANNPW", 2, "SHOP", "BEN"), 8);  // P is not A
}

// Mode 1 (no logon): any user ID is admitted on the master record.
TEST_F(Privileges, WithoutLogonAnyUserIdUsesTheMasterRecord) {
  ASSERT_TRUE(generate(base / "q",
                       "GROUPDEF SHOP,(20,PN),ANN,BEN\n"
                       "MASTERID BOSS,BOSSPW\n"
                       "PRIVUSE NO\n"
                       "PRIVDFL UA=A\n"));
  int32_t values[12] = {};
  ASSERT_EQ(C_rpr_fnprv("PRV", "", "ANYONE", "WHATEVER", "SHOP", "ANN", values), 0);
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(values[11], 2);
  EXPECT_EQ(C_rpr_fnusr("PRV", "", "", "", "SHOP", "CAT"), 7);
  EXPECT_EQ(C_rpr_fngrp("PRV", "", "X", "", "OFFC"), 6);
}

// Every truncation of a real file, and damaged counts, refuse every lookup.
TEST_F(Privileges, TruncatedAndDamagedFilesAreRefused) {
  ASSERT_TRUE(generate(base / "q", sample_definition()));
  const Bytes whole = read_file(file());
  ASSERT_GT(whole.size(), 600u);
  ASSERT_TRUE(qznet::parse_privilege_file(whole).has_value());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    ASSERT_FALSE(qznet::parse_privilege_file(std::span(whole.data(), n)).has_value()) << n;
  }
  write_file(file(), Bytes(whole.begin(), whole.begin() + 300));
  EXPECT_EQ(C_rpr_fnuid("PRV", "", "ALICE", "ALICEPW", ""), 9);
  EXPECT_EQ(C_rpr_fnusr("PRV", "", "ADMIN", "TOPSECRT", "MECH", "BOB"), 9);

  auto damaged = [&](std::size_t at, unsigned char plain) {
    Bytes b = whole;
    b[at] = qzprv_scramble_byte(plain);
    return qznet::parse_privilege_file(b).has_value();
  };
  EXPECT_FALSE(damaged(QZPRV_OFF_MODE, '3'));           // unknown mode
  EXPECT_FALSE(damaged(QZPRV_OFF_NUSERS, 0x7f));        // user count beyond the file
  EXPECT_FALSE(damaged(QZPRV_OFF_NUSERS + 3, 2));       // fewer records than the file holds
  EXPECT_FALSE(damaged(128, 0xff));                     // master length beyond the file
  EXPECT_FALSE(damaged(128 + 20, 'D'));                 // master record of the wrong kind
  EXPECT_FALSE(damaged(128 + 22, 0xff));                // group count beyond the record
  Bytes longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(qznet::parse_privilege_file(longer).has_value());
  fs::remove(file());
  EXPECT_EQ(C_rpr_fnuid("PRV", "", "ALICE", "ALICEPW", ""), 9);
}

// Entries that the generator never writes grant nothing: a user whose mask
// lacks UA (access as a whole) holds no other kind either, and a name
// padded with zero bytes instead of blanks names no one. The twelve values
// stay what the mask says.
TEST_F(Privileges, DamagedEntriesGrantNothing) {
  ASSERT_TRUE(generate(base / "q",
                       "GROUPDEF SHOP,(20,PN),ANN\n"
                       "MASTERID BOSS,BOSSPW\n"
                       "PRIVUSE YES\n"
                       "PRIVDFL UA=N\n"
                       "PRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A\n"
                       "IDENTRY ANN,ANNPW,(SHOP,FULL)\n"));
  Bytes plain = read_file(file());
  // header 128, master record 72, ANN's record: 24, group SHOP at 224 (its
  // user ANN at 262, the mask at 268)
  ASSERT_EQ(plain.size(), 272u);
  qzprv_unscramble(plain.data(), plain.size());
  ASSERT_EQ(std::string(plain.begin() + 224, plain.begin() + 228), "SHOP");
  ASSERT_EQ(std::string(plain.begin() + 262, plain.begin() + 268), "ANN   ");
  auto stored = [&](const Bytes& b) {
    Bytes s = b;
    qzprv_scramble(s.data(), s.size());
    write_file(file(), s);
  };
  Bytes no_ua = plain;
  no_ua[268] = 0x2A;  // ADD, UP and DEL A, UA N
  stored(no_ua);
  for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(C_rpr_ckprv("PRV", "", "ANN", "ANNPW", kind, "SHOP", "ANN"), 8) << kind;
  EXPECT_EQ(C_rpr_ckpr2("PRV", "", "ANN", "ANNPW", 8, "SHOP", "ANN", "PRV", "", "SHOP", "ANN"), 8);
  int32_t values[12] = {};
  ASSERT_EQ(C_rpr_fnprv("PRV", "", "ANN", "ANNPW", "SHOP", "ANN", values), 0);
  EXPECT_EQ(std::vector<int32_t>(values, values + 4), (std::vector<int32_t>{0, 2, 2, 2}));

  struct Case {
    std::size_t at;
    const char* bytes;
    std::size_t n;
    const char *group, *user;
    int fngrp, fnusr;
  };
  const Case cases[] = {
      {265, "\0\0\0", 3, "SHOP", "ANN", 0, 7},   // the user padded with zero bytes
      {226, "\0\0", 2, "SH", "ANN", 6, 6},        // the group likewise
      {226, "  ", 2, "SH", "ANN", 0, 0},            // blanks pad
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    Bytes b = plain;
    std::memcpy(b.data() + c.at, c.bytes, c.n);
    stored(b);
    EXPECT_EQ(C_rpr_fngrp("PRV", "", "ANN", "ANNPW", c.group), c.fngrp);
    EXPECT_EQ(C_rpr_fnusr("PRV", "", "ANN", "ANNPW", c.group, c.user), c.fnusr);
    EXPECT_EQ(C_rpr_ckprv("PRV", "", "ANN", "ANNPW", 1, c.group, c.user), c.fnusr);
  }
}

// The stand-in's writer gives, for the tables the generator wrote, the
// generator's very bytes (both modes, groups with fields and users), and
// what it writes answers the lookups as such a file does; tables the
// layout cannot hold are refused.
TEST_F(Privileges, TheWriterGivesTheGeneratorsBytes) {
  for (const char* definition : {"GROUPDEF SHOP,(20,PN),ANN,BEN\n"
                                 "MASTERID BOSS,BOSSPW\n"
                                 "PRIVUSE NO\n"
                                 "PRIVDFL UA=A,ADD=A\n",
                                 "GROUPDEF SHOP,(16,PN,4,XY),ANN,BEN\n"
                                 "GROUPDEF OFFC,(20,AB),CAT\n"
                                 "MASTERID BOSS,BOSSPW\n"
                                 "PRIVUSE YES\n"
                                 "PRIVDFL UA=N\n"
                                 "PRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A\n"
                                 "IDENTRY ANN,ANNPW,(SHOP,FULL),(OFFC,CAT,FULL)\n"
                                 "IDENTRY BEN,,(SHOP,BEN,FULL)\n"}) {
    SCOPED_TRACE(definition);
    ASSERT_TRUE(generate(base / "q", definition));
    const Bytes generated = read_file(file());
    const auto table = qznet::parse_privilege_file(generated);
    ASSERT_TRUE(table.has_value());
    const auto written = qznet::privilege_file_bytes(*table);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, generated);
  }

  // A mode-1 table of one group and user, as a host writes for a place.
  qznet::PrivilegeTable t;
  t.mode = '1';
  t.master.uid = "QZHOST";
  t.master.password = "";
  t.master.groups.push_back({"MECH", {}, {}, {{"ALICE", 0xFFFFFF00u}}});
  const auto bytes = qznet::privilege_file_bytes(t);
  ASSERT_TRUE(bytes.has_value());
  write_file(file(), *bytes);
  for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(C_rpr_ckprv("PRV", "", "ANYONE", "", kind, "MECH", "ALICE"), 0);
  EXPECT_EQ(C_rpr_fnusr("PRV", "", "ANYONE", "", "MECH", "BOB"), 7);
  EXPECT_EQ(C_rpr_fngrp("PRV", "", "ANYONE", "", "ELEC"), 6);

  const struct {
    const char* what;
    void (*spoil)(qznet::PrivilegeTable&);
  } refused[] = {
      {"a mode that is neither", [](qznet::PrivilegeTable& x) { x.mode = '3'; }},
      {"user records in mode 1", [](qznet::PrivilegeTable& x) { x.users.push_back(x.master); }},
      {"a user ID of 9 bytes", [](qznet::PrivilegeTable& x) { x.master.uid = "QZHOSTXYZ"; }},
      {"a group of 5 bytes", [](qznet::PrivilegeTable& x) { x.master.groups[0].name = "MECHS"; }},
      {"a user of 7 bytes", [](qznet::PrivilegeTable& x) { x.master.groups[0].users[0].name = "ALICEBB"; }},
      {"a field length beyond 16 bits", [](qznet::PrivilegeTable& x) { x.master.groups[0].lengths[0] = 70000; }},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    qznet::PrivilegeTable x = t;
    r.spoil(x);
    EXPECT_FALSE(qznet::privilege_file_bytes(x).has_value());
  }
}

TEST(PrivilegeMask, ExpandsTwoBitsPerKey) {
  int32_t v[12];
  qznet::expand_mask(0x9000A000u, v);  // UA=A, ADD=P, ROPR=A, PLS=A
  EXPECT_EQ(std::vector<int32_t>(v, v + 12), (std::vector<int32_t>{2, 1, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0}));
  qznet::expand_mask(0xC0000000u, v);  // both bits: A
  EXPECT_EQ(v[0], 2);
}

}  // namespace
}  // namespace qz::test
