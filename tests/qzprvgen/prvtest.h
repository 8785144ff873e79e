// Shared fixture of the qzprvgen tests: a fresh drive Q mapped to a
// temporary directory with its QZHOME, all blocks reset, and helpers to read
// files back and capture the console.
//
// Workload: one temporary directory per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qzprvfile.h"
#include "qzprvgen/init4/nls.h"
#include "qzprvgen/prv.h"
#include "qzprvgen/prvsys.h"
#include "support/scratch_folder.h"

namespace prvtest {

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const std::filesystem::path& p)
{
    auto b = read_bytes(p);
    return {b.begin(), b.end()};
}

inline void write_text(const std::filesystem::path& p, const std::string& s)
{
    std::ofstream out(p, std::ios::binary);
    out << s;
}

// Lines of a text, line ends (LF or CR LF) removed.
inline std::vector<std::string> lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t e = s.find('\n', start);
        if (e == std::string::npos) e = s.size();
        std::string l = s.substr(start, e - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
        start = e + 1;
    }
    return out;
}

class Drive : public ::testing::Test {
protected:
    std::filesystem::path root;  // directory that stands for drive Q
    std::filesystem::path home;  // root / QZHOME

    void SetUp() override
    {
        std::string tmpl = qz::test::scratch_template("qzprv");
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        home = root / "QZHOME";
        std::filesystem::create_directory(home);
        prvsys::map_drive('Q', root.string());
        setenv("QZVOL", "Q", 1);
        prvnls::NLS_code_reset();
        C_prv_cvinit();
        PRVSET.language = 2;
        PRVCVT.drive = 'Q';
        C_prv_msgini();
    }

    void TearDown() override
    {
        close_all();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        prvsys::map_drive('Q', "");
        unsetenv("QZVOL");
    }

    // Closes whatever a test left open.
    void close_all()
    {
        for (auto& s : PRVCVT.strm)
            if (s) {
                std::fclose(s);
                s = nullptr;
            }
        PRVCVT.hdl[kHdlOut] = PRVCVT.hdl[kHdlGrp] = PRVCVT.hdl[kHdlIdt] = PRVCVT.hdl[kHdlCom] = -1;
        for (auto& h : PRVCVT.hdl)
            if (h >= 0) {
                ::close(h);
                h = -1;
            }
    }

    // Opens the log as the run does, in the home directory.
    void open_log()
    {
        ASSERT_EQ(C_prv_open(C_prv_path("PRVDEF.LOG").c_str(), kOpCreate | kOpTrunc | kOpWrite, 0,
                             kPmRead | kPmWrite, &PRVCVT.hdl[kHdlLog]),
                  0);
    }
    std::string log() { return read_text(home / "PRVDEF.LOG"); }

    // Opens the output stream on a file of the home directory.
    void open_output(const char* name = "OUT.XXX")
    {
        std::string p = (home / name).string();
        PRVCVT.strm[kStrOut] = std::fopen(p.c_str(), "w+b");
        ASSERT_NE(PRVCVT.strm[kStrOut], nullptr);
    }
    // The bytes written to the output stream, unscrambled.
    std::vector<uint8_t> output_plain(const char* name = "OUT.XXX")
    {
        std::fflush(PRVCVT.strm[kStrOut]);
        auto b = read_bytes(home / name);
        qzprv_unscramble(b.data(), b.size());
        return b;
    }
};

// Adds a group to the group table.
inline void add_group(const std::string& name, std::vector<std::string> users, std::vector<std::pair<int, std::string>> flds = {{10, "AA"}, {10, "BB"}})
{
    PrvGroupRecord g;
    g.name = prvtext::field<4>(name);
    g.fldname.fill(' ');
    for (size_t i = 0; i < flds.size(); ++i) {
        g.fldlen[i] = static_cast<int16_t>(flds[i].first);
        g.fldname[2 * i] = flds[i].second[0];
        g.fldname[2 * i + 1] = flds[i].second[1];
    }
    for (auto& u : users) {
        PrvUserEntry e;
        e.name = prvtext::field<6>(u);
        g.users.push_back(e);
    }
    PRVGTB.byname.emplace(prvtext::str(g.name), PRVGTB.groups.size());
    PRVGTB.groups.push_back(g);
}

}  // namespace prvtest

namespace prvtest {

// Runs the tool in-process on a definition text (written to PRVDEF.SYS when
// not null) with the given options; the console output in *out.
inline int run_tool(const std::filesystem::path& home, const char* definition, std::vector<std::string> args,
                    std::string* out = nullptr)
{
    if (definition) write_text(home / "PRVDEF.SYS", definition);
    std::vector<char*> argv;
    std::string prog = "qzprvgen";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    C_prv_cvinit();
    C_prv_cvinit2(static_cast<int>(argv.size() - 1), argv.data());
    C_prv_msgini();
    ::testing::internal::CaptureStdout();
    const int rc = C_prv_cvmain();
    const std::string o = ::testing::internal::GetCapturedStdout();
    if (out) *out = o;
    return rc;
}

// Runs the whole program (settings, command line, messages, run) as main
// does; the exit status, the console output in *out.
inline int run_main(const std::filesystem::path& home, const char* definition, std::vector<std::string> args,
                    std::string* out = nullptr)
{
    if (definition) write_text(home / "PRVDEF.SYS", definition);
    std::vector<char*> argv;
    std::string prog = "qzprvgen";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    const int rc = C_prv_main(static_cast<int>(argv.size() - 1), argv.data());
    const std::string o = ::testing::internal::GetCapturedStdout();
    if (out) *out = o;
    return rc;
}

// Names of the files in a directory that end with ".XXX".
inline std::vector<std::string> work_files(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".XXX") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Names of the files in a directory that end with ".XXX" or ".LOG" but
// PRVDEF.LOG: what a run leaves when it does not clean up.
inline std::vector<std::string> leftovers(const std::filesystem::path& dir)
{
    std::vector<std::string> out = work_files(dir);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".LOG" && e.path().filename() != "PRVDEF.LOG")
            out.push_back(e.path().filename().string());
    return out;
}

// A definition of mode one: groups and the master user-ID only.
inline constexpr const char* kModeOne = "GROUPDEF G1,(10,AA,10,BB),U1,U2\nMASTERID ADMIN,SECRET\nPRIVUSE NO\n";

// A realistic definition: every block, both IDENTRY forms, continuation lines.
inline const char* kSample =
    "* Privilege definition of the design office\r\n"
    "GROUPDEF MECH,(4,PR,6,DR,10,SN),ALICE,BOB,CAROL\r\n"
    "         DAVE,ERIN\r\n"
    "\r\n"
    "GROUPDEF elec , ( 10 , AA , 10 , BB ) , FRANK , GRACE   * electrical\r\n"
    "MASTERID ADMIN,TOPSECRT\r\n"
    "PRIVUSE YES\r\n"
    "PRIVDFL UA=A,ADD=N,UP=N,DEL=N,CH=N,ROS=A,ROR=A\r\n"
    "        ROPS=A,ROPR=A,PLS=A\r\n"
    "PRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A,CH=A\r\n"
    "        LCKS=A,LCKR=A,RELS=A,RELR=A\r\n"
    "PRIVDEF VIEW,UA=A,ADD=N\r\n"
    "PRIVDEF NONE,UA=N,ROS=N,ROR=N,ROPS=N,ROPR=N,PLS=N\r\n"
    "COMGROUP LEADS,MECH,ALICE,FULL,\r\n"
    "         BOB,FULL\r\n"
    "IDENTRY ALICE,ALICEPW,(MECH,FULL),(ELEC,VIEW)\r\n"
    "IDENTRY BOB,,LEADS,(ELEC,FRANK,NONE,\r\n"
    "        GRACE,VIEW)\r\n"
    "IDENTRY GUEST,GUESTPW,(MECH,NONE),(ELEC,NONE)\n";

}  // namespace prvtest

// The fixture and the helpers under the names the tests use.
using prvtest::add_group;
using prvtest::Drive;
using prvtest::run_main;
using prvtest::run_tool;
