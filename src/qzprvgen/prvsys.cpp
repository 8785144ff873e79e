// The generator's seam to the system services layer (see prvsys.h), over
// SYS and the kernel services.
//
// Workload: a handful of calls per run.
#include "qzprvgen/prvsys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "sys.h"
#include "winkrnl.h"

namespace prvsys {

// Asks the kernel only when the second character is a colon: "D" or "QZHOME" gives an empty string
// at once, "D:\X" goes on. A failed lookup comes back empty as well.
std::string native_path(std::string_view p)
{
    if (p.size() < 2 || p[1] != ':') return {};
    return qzk::host_path(p, qzk::Access::Query).value_or(std::string());
}

void map_drive(char letter, std::string_view directory)
{
    if (directory.empty()) {
        qzk::unmap_drive(letter);
        return;
    }
    qzk::DriveConfig d;
    d.letter = letter;
    d.root = std::string(directory);
    qzk::map_drive(d);
}

std::string getcwd()
{
    // Zeroed so that the result is an empty string when the call writes nothing.
    char buf[260] = {};
    SYS_file_getcwd(buf);
    return buf;
}

int chdir(std::string_view p) { return qzk_chdir(std::string(p).c_str()); }

int kind(std::string_view p)
{
    QzkStat st{};
    // A failing call gives 0 whatever its cause, so 0 does not prove that the path is free.
    if (qzk_stat(std::string(p).c_str(), &st) != 0) return 0;
    if (st.mode & QZK_S_IFREG) return 1;
    if (st.mode & QZK_S_IFDIR) return 2;
    return 3;
}

int regular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int open(std::string_view p, int flags, unsigned create_mode, bool no_follow, bool no_block)
{
    qzk::OpenOptions o;
    o.create_mode = create_mode;
    o.no_follow = no_follow;
    o.no_block = no_block;
    // The owner's write bit alone picks the platform flag: 0640 gives QZK_S_IWRITE, 0440 gives 0.
    // The full mode travels in the options.
    return qzk::open(p, flags, (create_mode & 0200) ? QZK_S_IWRITE : 0, o);
}

int adopt_group(int fd, std::string_view p, unsigned mode)
{
    auto host = qzk::host_path(p, qzk::Access::Query);
    struct stat old {}, now {};
    // Without a regular file to copy from, `fd` keeps both its group and its mode.
    if (!host || ::lstat(host->c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
    if (::fstat(fd, &now) != 0) return -1;
    // The group goes before the mode, so the group bits do not open the file to the previous
    // group. Owner -1 leaves the owner alone, and equal groups skip the call.
    if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return -1;
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : -1;
}

std::string write_path(std::string_view p) { return qzk::host_path(p, qzk::Access::Write).value_or(std::string()); }

int not_regular(std::string_view p)
{
    auto host = qzk::host_path(p, qzk::Access::Query);
    struct stat st {};
    if (!host || ::lstat(host->c_str(), &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? 0 : 1;
}

int unlink(std::string_view p) { return qzk_unlink(std::string(p).c_str()); }

namespace {
// Kept as a host path, so drive paths that resolve to the same file match.
std::string failing_target;  // host path that replace refuses ("" none)
}  // namespace

int replace(std::string_view from, std::string_view to)
{
    auto a = qzk::host_path(from, qzk::Access::Write);
    auto b = qzk::host_path(to, qzk::Access::Write);
    if (!a || !b) return -1;
    if (!failing_target.empty() && *b == failing_target) {
        errno = EIO;
        return -1;
    }
    return std::rename(a->c_str(), b->c_str());
}

void fail_replace_onto(std::string_view to)
{
    // An unmapped `to` also yields an empty string, which switches the injection off.
    failing_target = to.empty() ? std::string() : native_path(to);
}

int wfname(std::string_view dir, std::string_view ext, int flag, std::string& name)
{
    char buf[260] = {};
    // On failure `name` keeps its previous content.
    if (SYS_file_wfname(std::string(dir).c_str(), std::string(ext).c_str(), flag, buf) != 0) return 1;
    name = buf;
    return 0;
}

int qztosys(std::string& target, std::string_view source, int size)
{
    if (size <= 0) {
        target.clear();
        return 1;
    }
    std::vector<char> buf(static_cast<size_t>(size), '\0');
    const std::string src(source);
    const int rc = SYS_code_qztosys(buf.data(), src.c_str(), size);
    // Takes the bytes up to the first zero, whatever `rc` says.
    target.assign(buf.data());
    return rc;
}

int oem_codepage() { return static_cast<int>(GetOEMCP()); }

int xlang()
{
    int out = 0;
    SYS_code_xlang(&out);
    return out;
}

}  // namespace prvsys
