// Fuzz target of the generator's check of an existing privilege file: each
// input gives a definition file (PRVDEF.SYS) and the privilege file
// (PRPRPRPR.PR4, given plain and stored scrambled as every privilege file
// is) already in the home directory, and a whole run of the generator goes
// over them, with or without a master user-ID and password on its command
// line.
//
// Oracle, from the file's layout (qzprvfile.h): a file without the whole
// magic or not beginning with it refuses the run (601 short, 603 not a
// privilege file); mode '1' needs no master user-ID; any other mode needs
// the command line's user-ID and password (604, 605 when not given), equal
// to the master record's, the first after the 128-byte header (606, 607;
// an old-style file, without the version text, stores blanks as zero
// bytes). A run that fails leaves the old file byte for byte as it was, a
// run that succeeds replaces it with a privilege file; no work file is
// left.
//
// Input: byte 0 flags (bit 0 the command line names the master user-ID
// ADMIN and password TOPSECRT, bit 1 those of the input's first 16 bytes
// after the flags instead), then the two files as fuzz_input.h splits them:
// the definition, the privilege file.
//
// Workload: inputs of a few kilobytes; one run per input.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_prv_home.h"
#include "qzprvfile.h"
#include "qzprvgen/prv.h"

namespace {

using qz::fuzz::finding;

std::vector<unsigned char> read_all(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An argument as the command line gives it: at most 8 characters, no zero
// byte, not beginning with '-'; blank-padded and upper-cased as the
// generator keeps it.
std::string field(const std::uint8_t* p, std::size_t n, std::string& arg)
{
    arg.clear();
    for (std::size_t i = 0; i < n && p[i] != 0; ++i) arg += static_cast<char>(p[i]);
    if (arg.empty() || arg[0] == '-') arg = "X" + arg.substr(std::min<std::size_t>(1, arg.size()));
    std::string kept = arg;
    for (char& c : kept) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    kept.resize(8, ' ');
    return kept;
}

// The check's answer by the layout: 0 passes.
int expected_check(const std::vector<unsigned char>& f, bool given, const std::string& uid, const std::string& pwd)
{
    if (f.size() < QZPRV_MAGIC_LEN) return 601;
    if (std::memcmp(f.data(), QZPRV_MAGIC, QZPRV_MAGIC_LEN) != 0) return 603;
    if (f.size() < QZPRV_OFF_DEFMASK) return 601;
    if (f[QZPRV_OFF_MODE] == '1') return 0;
    if (!given) return 604;
    if (f.size() < QZPRV_HEADER_SIZE + 20) return 601;
    const bool current = f[QZPRV_OFF_VERSION] == 'V';
    std::string stored(f.begin() + QZPRV_HEADER_SIZE + 4, f.begin() + QZPRV_HEADER_SIZE + 20);
    if (!current)
        for (char& c : stored)
            if (c == 0) c = ' ';
    if (stored.compare(0, 8, uid) != 0) return 606;
    if (stored.compare(8, 8, pwd) != 0) return 607;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& home = qz::fuzz::prv_home();
    if (size < 1) return 0;
    const std::uint8_t* p = data + 1;
    const std::uint8_t* end = data + size;
    const int flags = data[0];
    std::string uid_arg = "ADMIN", pwd_arg = "TOPSECRT", uid = "ADMIN   ", pwd = "TOPSECRT";
    if ((flags & 2) != 0 && end - p >= 16) {
        uid = field(p, 8, uid_arg);
        pwd = field(p + 8, 8, pwd_arg);
        p += 16;
    }
    const bool given = (flags & 3) != 0;
    const auto files = qz::fuzz::split_files(p, end, 2);
    {
        std::ofstream out(home / "PRVDEF.SYS", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(files[0].data()), static_cast<std::streamsize>(files[0].size()));
    }
    std::vector<unsigned char> old(files[1].begin(), files[1].end());
    std::vector<unsigned char> stored = old;
    qzprv_scramble(stored.data(), stored.size());
    {
        std::ofstream out(home / "PRPRPRPR.PR4", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    }
    char prog[] = "qzprvgen", lang[] = "-LANG_E";
    std::vector<char> a(uid_arg.begin(), uid_arg.end()), b(pwd_arg.begin(), pwd_arg.end());
    a.push_back('\0');
    b.push_back('\0');
    std::vector<char*> argv = {prog};
    if (given) {
        argv.push_back(a.data());
        argv.push_back(b.data());
    }
    argv.push_back(lang);
    C_prv_cvinit();
    C_prv_cvinit2(static_cast<int>(argv.size()), argv.data());
    C_prv_msgini();
    const int rc = C_prv_cvmain();
    if (rc != 0 && (rc < 100 || rc > 799)) finding("the run ends with %d", rc);
    const int check = expected_check(old, given, uid, pwd);
    if (check != 0 && rc != check) finding("the run ends with %d for a file the check refuses with %d", rc, check);
    const std::vector<unsigned char> after = read_all(home / "PRPRPRPR.PR4");
    if (rc != 0 && after != stored) finding("a failed run (%d) changed the old privilege file", rc);
    if (rc == 0) {
        std::vector<unsigned char> plain = after;
        qzprv_unscramble(plain.data(), plain.size());
        if (plain.size() < QZPRV_HEADER_SIZE || std::memcmp(plain.data(), QZPRV_MAGIC, QZPRV_MAGIC_LEN) != 0)
            finding("a run that succeeded left no privilege file");
    }
    for (const auto& e : std::filesystem::directory_iterator(home))
        if (e.path().extension() == ".XXX" || (e.path().extension() == ".LOG" && e.path().filename() != "PRVDEF.LOG"))
            finding("work file %s left", e.path().filename().c_str());
    return 0;
}
