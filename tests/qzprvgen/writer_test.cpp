// Tests of the privilege file writer: the byte scramble, the header, the
// master record and the user records, checked byte by byte after undoing
// the scramble, and the permissions of a created privilege file.
#include <bit>

#include "dump.h"
#include "prvtest.h"

namespace {

// The scramble routines of the generator are the shared scramble of every
// reader of the file, and undo each other.
TEST(PrvScramble, EncodeAndDecode)
{
    std::array<unsigned char, 256> all{};
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i);
    auto enc = all;
    C_prv_encode(enc.data(), static_cast<int>(enc.size()));
    auto shared = all;
    qzprv_scramble(shared.data(), shared.size());
    EXPECT_EQ(enc, shared);
    C_prv_decode(enc.data(), static_cast<int>(enc.size()));
    EXPECT_EQ(enc, all);
    unsigned char one = 0x41;
    C_prv_encode(&one, 0);
    C_prv_decode(&one, -1);
    EXPECT_EQ(one, 0x41) << "nothing for n <= 0";
}

TEST(PrvScramble, DecodeUndoesEncodeForEveryByte)
{
    std::array<bool, 256> hit{};
    int fixed = 0;
    for (int b = 0; b < 256; ++b) {
        const auto s = qzprv_scramble_byte(static_cast<unsigned char>(b));
        EXPECT_EQ(qzprv_unscramble_byte(s), b);
        EXPECT_EQ(std::popcount(s), std::popcount(static_cast<unsigned>(b))) << "a permutation of bit positions";
        EXPECT_FALSE(hit[s]) << "two bytes scramble alike";
        hit[s] = true;
        fixed += s == b;
    }
    EXPECT_LE(fixed, 4) << "only bytes like 00 and FF stay as they are";
    // Each single bit moves to one other position.
    std::array<bool, 8> to{};
    for (int i = 0; i < 8; ++i) {
        const auto s = qzprv_scramble_byte(static_cast<unsigned char>(1u << i));
        ASSERT_EQ(std::popcount(s), 1);
        EXPECT_NE(s, 1u << i);
        to[static_cast<size_t>(std::countr_zero(s))] = true;
    }
    for (bool t : to) EXPECT_TRUE(t);
}

TEST_F(Drive, WriteThroughScramblesInPlace)
{
    open_output();
    std::array<uint8_t, 4> bytes = {0x90, 0x00, 0x00, 0x00};
    int n = 0;
    ASSERT_EQ(C_prv_fwritex(PRVCVT.strm[kStrOut], 4, bytes.data(), &n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(bytes[0], qzprv_scramble_byte(0x90));
    std::fflush(PRVCVT.strm[kStrOut]);
    auto raw = prvtest::read_bytes(home / "OUT.XXX");
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_NE(raw[0], 0x90);
    EXPECT_EQ(qzprv_unscramble_byte(raw[0]), 0x90);
}

// One group G1 (fields AA and BB of 10 characters) with users U1 and U2,
// PRIVUSE NO, master ADMIN/SECRET, default mask UA=A ADD=P.
class OneGroup : public Drive {
protected:
    void SetUp() override
    {
        Drive::SetUp();
        add_group("G1", {"U1", "U2"});
        PRVCVT.muid = prvtext::field<8>("ADMIN");
        PRVCVT.mpwd = prvtext::field<8>("SECRET");
        PRVCVT.count[kCntUseValue] = 1;
        PRVTBL.dflt = 0x90000000u;
        open_output();
    }
};

TEST_F(OneGroup, HeaderAndMasterRecordByteForByte)
{
    ASSERT_EQ(C_prv_mkhdr(), 0);
    ASSERT_EQ(C_prv_mkmast(), 0);
    auto b = output_plain();
    ASSERT_EQ(b.size(), 128u + 82u);
    std::vector<uint8_t> hdr(128, 0);
    std::memcpy(hdr.data(), "QZ/V PRIVILEGE TABLE1", 21);
    std::memset(&hdr[28], ' ', 32);
    hdr[60] = 0x90;
    std::memcpy(&hdr[64], "V4.00   ", 8);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 128), hdr);

    std::vector<uint8_t> m = {0, 0, 0, 82};
    for (char c : std::string("ADMIN   SECRET  A")) m.push_back(static_cast<uint8_t>(c));
    m.insert(m.end(), {0, 0, 1, 'G', '1', ' ', ' ', 0, 10, 'A', 'A', 0, 10, 'B', 'B'});
    for (int i = 0; i < 6; ++i) m.insert(m.end(), {0, 0, ' ', ' '});
    m.insert(m.end(), {0, 2});
    for (const char* u : {"U1    ", "U2    "}) {
        m.insert(m.end(), u, u + 6);
        m.insert(m.end(), {0xAA, 0xAA, 0xAA, 0x00});
    }
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 128, b.end()), m);
}

TEST_F(OneGroup, OldStyleHeaderHasZeroVersion)
{
    PRVSET.oldstyle = 1;
    ASSERT_EQ(C_prv_mkhdr(), 0);
    auto b = output_plain();
    ASSERT_EQ(b.size(), 128u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 64, b.begin() + 72), std::vector<uint8_t>(8, 0));
}

TEST_F(OneGroup, ModeTwoHeaderCountsRegisteredUsers)
{
    PRVCVT.count[kCntUseValue] = 2;
    PRVCVT.count[kCntIdentry] = 3;
    ASSERT_EQ(C_prv_mkhdr(), 0);
    auto b = output_plain();
    EXPECT_EQ(b[20], '2');
    EXPECT_EQ(prvtext::get32(&b[24]), 3u);
}

TEST_F(Drive, MasterRecordWithoutGroupsIsRefused)
{
    open_output();
    EXPECT_EQ(C_prv_mkmast(), 107);
}

TEST_F(Drive, MasterRecordLengthSumsEveryGroup)
{
    add_group("G1", {"A", "B", "C"});
    add_group("G2", {"D"});
    long size = 0;
    EXPECT_EQ(C_prv_cntgrp(&size), 0);
    EXPECT_EQ(size, (38 + 30) + (38 + 10));
}

// The user-record writer over a resolved group table.
class UserRecords : public Drive {
protected:
    std::array<char, 8> uid = prvtext::field<8>("JOE"), pwd = prvtext::field<8>("PW");
    void SetUp() override
    {
        Drive::SetUp();
        open_output();
        open_log();
    }
    void mask(size_t g, size_t u, uint32_t m) { PRVGTB.groups[g].users[u].mask = m; }
};

TEST_F(UserRecords, OnlyUsersWithUaAppear)
{
    add_group("G1", {"U1", "U2", "U3"});
    add_group("G2", {"V1"});
    mask(0, 0, 0x90000000u);
    mask(0, 2, 0xC0000000u);  // both UA bits: counts as A
    mask(0, 1, 0x40000000u);  // UA=P: left out
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    auto b = output_plain();
    ASSERT_EQ(b.size(), 24u + 38u + 20u);
    EXPECT_EQ(prvtext::get32(b.data()), 82u);
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 21), "JOE     PW      D");
    EXPECT_EQ(b[21], 0);
    EXPECT_EQ(prvtext::get16(&b[22]), 1u) << "G2 has no user with UA = A";
    EXPECT_EQ(std::string(b.begin() + 24, b.begin() + 28), "G1  ");
    EXPECT_EQ(prvtext::get16(&b[24 + 36]), 2u);
    EXPECT_EQ(std::string(b.begin() + 62, b.begin() + 68), "U1    ");
    EXPECT_EQ(prvtext::get32(&b[68]), 0x90000000u);
    EXPECT_EQ(std::string(b.begin() + 72, b.begin() + 78), "U3    ");
    EXPECT_EQ(prvtext::get32(&b[78]), 0xC0000000u);
    EXPECT_EQ(log().find("WARNING NOT AUTHORIZED"), std::string::npos);
}

TEST_F(UserRecords, NoGroupGivesEmptyRecordAndWarning)
{
    add_group("G1", {"U1"});
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "419 is for the log only";
    auto b = output_plain();
    ASSERT_EQ(b.size(), 24u);
    EXPECT_EQ(prvtext::get32(b.data()), 24u);
    EXPECT_EQ(prvtext::get16(&b[22]), 0u);
    EXPECT_NE(log().find("WARNING NOT AUTHORIZED TO ANY GROUP,USER."), std::string::npos);
}

TEST_F(UserRecords, RecordsFollowEachOtherAndDumpCleanly)
{
    add_group("G1", {"U1"});
    mask(0, 0, 0x80000000u);
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    ASSERT_EQ(C_prv_putprv(prvtext::field<8>("ANN"), prvtext::field<8>("")), 0);
    auto b = output_plain();
    ASSERT_EQ(b.size(), 2u * (24 + 38 + 10));
    EXPECT_EQ(prvtext::get32(&b[72]), 72u);
    EXPECT_EQ(std::string(b.begin() + 76, b.begin() + 92), "ANN             ");
}

TEST_F(UserRecords, ProgressLineBeforeHundredthGroup)
{
    for (int g = 0; g < 150; ++g) add_group(prvtext::fmt("G%d", g), {"U1"});
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  100Groups Processed.\n  100Groups Processed.\n");
}

TEST_F(UserRecords, ListedWithList2)
{
    add_group("G1", {"U1"});
    mask(0, 0, 0x90000000u);
    PRVSET.list2 = 1;
    ASSERT_EQ(C_prv_mklog2(1, uid, pwd, {}, {}, 0), 0);
    ASSERT_EQ(C_prv_putprv(uid, pwd), 0);
    auto l = prvtest::lines(log());
    ASSERT_GE(l.size(), 12u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[3], "* USER-ID INFORMATION *");
    EXPECT_EQ(l[6], "USER-ID    =JOE         PASSWORD   =********");
    EXPECT_EQ(l[8], "GROUP      =G1          USER       =U1    ");
    EXPECT_EQ(l[9], "UA   = A    ADD  = P    UP   = N    DEL  = N    CH   = N    ROS  = N    ");
    EXPECT_EQ(l[10], "ROR  = N    ROPS = N    ROPR = N    PLS  = N    LCKS = N    LCKR = N    ");
    EXPECT_EQ(l[11], std::string(44, '-'));
    EXPECT_EQ(log().find("PW"), std::string::npos) << "no password in the log";
}

// A privilege file is created owner read and write and group read, closed to
// others, whatever the process's file-mode mask; work files owner-only.
TEST_F(Drive, CreatedFilePermissions)
{
    const mode_t old = umask(0);
    int h = -1;
    ASSERT_EQ(C_prv_open(C_prv_path("A.XXX").c_str(), kOpCreate | kOpRdWr | kOpExcl, kShDenyWrite,
                         kPmRead | kPmWrite | kPmGroupRead, &h), 0);
    C_prv_close(h);
    umask(077);
    ASSERT_EQ(C_prv_open(C_prv_path("B.XXX").c_str(), kOpCreate | kOpRdWr | kOpExcl, kShDenyWrite,
                         kPmRead | kPmWrite | kPmGroupRead, &h), 0);
    C_prv_close(h);
    ASSERT_EQ(C_prv_open(C_prv_path("C.XXX").c_str(), kOpCreate | kOpRdWr | kOpExcl, kShDenyWrite,
                         kPmRead | kPmWrite, &h), 0);
    C_prv_close(h);
    umask(old);
    struct stat st {};
    for (const char* n : {"A.XXX", "B.XXX"}) {
        ASSERT_EQ(stat((home / n).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << n;
    }
    ASSERT_EQ(stat((home / "C.XXX").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(C_prv_open(C_prv_path("A.XXX").c_str(), kOpCreate | kOpRdWr | kOpExcl, 0, kPmRead, &h), 1)
        << "an exclusive create refuses an existing file";
}

TEST_F(OneGroup, DumpToolReadsWhatWasWritten)
{
    ASSERT_EQ(C_prv_mkhdr(), 0);
    ASSERT_EQ(C_prv_mkmast(), 0);
    std::fflush(PRVCVT.strm[kStrOut]);
    auto raw = prvtest::read_bytes(home / "OUT.XXX");
    bool ok = false;
    const std::string d = prvdump::privilege_file(raw, false, &ok);
    EXPECT_TRUE(ok) << d;
    EXPECT_NE(d.find("mode=\"1\""), std::string::npos) << d;
    EXPECT_NE(d.find("MASTER length=82 user-id=\"ADMIN   \" password=\"********\""), std::string::npos) << d;
    EXPECT_NE(d.find("GROUP \"G1  \" fields 10:\"AA\" 10:\"BB\" 0:\"  \""), std::string::npos) << d;
    EXPECT_NE(d.find("\"U2    \" AAAAAA00"), std::string::npos) << d;
    EXPECT_NE(d.find("END 210"), std::string::npos) << d;
    // Every truncation of the file is reported, never read past.
    for (size_t n = 0; n < raw.size(); ++n) {
        prvdump::privilege_file(std::span<const uint8_t>(raw.data(), n), true, &ok);
        EXPECT_FALSE(ok) << n;
    }
}

// A privilege file as stored (scrambled): the header (mode 2, no users)
// and a master record ADMIN/TOPSECRT of the groups MECH (BOB, CAROL) and
// ELEC (FRANK), 130 bytes, whose length field says `claimed`.
std::vector<uint8_t> privilege_file_claiming(uint32_t claimed)
{
    std::vector<uint8_t> b;
    auto text = [&](std::string s, size_t width) {
        s.resize(width, ' ');
        b.insert(b.end(), s.begin(), s.end());
    };
    auto number = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text(QZPRV_MAGIC, 20);
    b.insert(b.end(), {'2', 0, 0, 0});
    number(0, 4);
    text("", 32);
    number(0x80000000u, 4);
    text("V4.00", 8);
    b.resize(128, 0);
    number(claimed, 4);
    text("ADMIN", 8);
    text("TOPSECRT", 8);
    b.insert(b.end(), {'A', 0});
    number(2, 2);
    for (const auto& [group, users] : {std::pair<std::string, std::vector<std::string>>{"MECH", {"BOB", "CAROL"}},
                                       {"ELEC", {"FRANK"}}}) {
        text(group, 4);
        number(20, 2);
        text("PN", 2);
        for (int k = 1; k < 8; ++k) {
            number(0, 2);
            text("", 2);
        }
        number(static_cast<uint32_t>(users.size()), 2);
        for (const std::string& u : users) {
            text(u, 6);
            number(0xAAAAAA00u, 4);
        }
    }
    qzprv_scramble(b.data(), b.size());
    return b;
}

// A record whose length field is not the length of its fields is damaged,
// one byte either way: the dump shows the record and its groups, then says
// where it is damaged and ends there, never in END (with the check of the
// length gone, the 131-byte claim was dumped as clean).
TEST(DumpTool, ARecordWhoseLengthIsNotItsFieldsIsDamaged)
{
    bool ok = false;
    const std::string sound = prvdump::privilege_file(privilege_file_claiming(130), true, &ok);
    ASSERT_TRUE(ok) << sound;
    ASSERT_TRUE(sound.ends_with("\nEND 258\n")) << sound;
    const std::string records = sound.substr(0, sound.size() - std::string("END 258\n").size());
    for (const uint32_t claimed : {131u, 129u}) {
        SCOPED_TRACE(claimed);
        ok = true;
        const std::string d = prvdump::privilege_file(privilege_file_claiming(claimed), true, &ok);
        EXPECT_FALSE(ok);
        std::string want = records;
        const std::string field = "MASTER length=130 ";
        want.replace(want.find(field), field.size(), "MASTER length=" + std::to_string(claimed) + " ");
        EXPECT_EQ(d, want + "ERROR record length " + std::to_string(claimed) + " but 130 bytes at 128\n");
    }
    EXPECT_NE(records.find("    \"FRANK \" AAAAAA00\n"), std::string::npos) << records;
}

// A work file cut inside a record ends its dump with an error line, for
// every kind that has records (a cut user-ID record once left the walk
// where it was, for ever); a long field is shown whole (a fixed line buffer
// once cut it and its line end); a kind the dump does not know is refused.
TEST(DumpTool, WorkFilesCutInsideARecordEndInAnError)
{
    const std::vector<uint8_t> userid = {'A', 'L', 'I', 'C', 'E', ' ', ' ', ' ', 'P', 'W', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0, 0, 9};
    std::vector<uint8_t> group(4 + 4 + 32 + 2, 0);
    group[3] = static_cast<uint8_t>(group.size());
    std::vector<uint8_t> comgroup = {0, 0, 0, 14, 'L', 'A', 'B', 'E', 'L', ' ', ' ', ' ', 'X', 'Y'};
    for (const auto& [kind, bytes] : {std::pair{"userid", userid}, {"group", group}, {"comgroup", comgroup}}) {
        bool ok = false;
        const std::string whole = prvdump::work_file(kind, bytes, &ok);
        ASSERT_TRUE(ok) << kind << ": the whole record reads cleanly\n" << whole;
        ASSERT_EQ(whole.find("ERROR"), std::string::npos) << whole;
        for (size_t n = 1; n < bytes.size(); ++n) {
            const std::string d = prvdump::work_file(kind, std::span<const uint8_t>(bytes.data(), n), &ok);
            EXPECT_FALSE(ok) << kind << " cut at " << n;
            EXPECT_EQ(d.substr(d.rfind('\n', d.size() - 2) + 1, 5), "ERROR") << kind << " cut at " << n << ":\n" << d;
        }
    }
    // A long text is shown whole, on its own line.
    std::vector<uint8_t> long_text = {0, 0, 1, 12, 'L', 'O', 'N', 'G', ' ', ' ', ' ', ' '};
    long_text.resize(256 + 12, 0xFF);
    bool long_ok = false;
    const std::string d = prvdump::work_file("comgroup", long_text, &long_ok);
    EXPECT_TRUE(long_ok);
    EXPECT_EQ(d.size(), std::string("COMGROUP length=268 \"LONG    \" \"\"\n").size() + 256 * 4) << d;
    EXPECT_EQ(d.back(), '\n');
    // An unknown kind is refused, an empty file too.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, userid}) {
        bool ok = true;
        EXPECT_EQ(prvdump::work_file("other", bytes, &ok), "ERROR unknown work file kind\n");
        EXPECT_FALSE(ok);
    }
}

}  // namespace
