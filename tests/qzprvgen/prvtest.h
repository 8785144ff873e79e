// Shared fixture of the qzprvgen tests: a fresh drive Q mapped to a
// temporary directory with its QZHOME, all blocks reset, and helpers to read
// files back and capture the console.
//
// Workload: one temporary directory per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        char tmpl[] = "/tmp/qzprvXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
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
