// The generator's seam to the system services layer (see prvsys.h): a drive
// map from drive letters to directories, work-file names, the bounded copy
// that stands for the code conversion, and the code page from the locale.
//
// Workload: a handful of calls per run; the drive map holds at most 26 entries.
#include "qzprvgen/prvsys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace prvsys {
namespace {

// Directory per drive letter A..Z; empty when not mapped.
struct DriveMap {
    std::array<std::string, 26> root;
    bool loaded = false;  // environment setting read
};

DriveMap& drives()
{
    static DriveMap map;
    if (!map.loaded) {
        map.loaded = true;
        if (const char* env = std::getenv("QZDRIVES")) {
            std::string_view s(env);
            while (!s.empty()) {
                size_t end = s.find(';');
                std::string_view entry = s.substr(0, end);
                if (entry.size() >= 3 && std::isalpha(static_cast<unsigned char>(entry[0])) && entry[1] == '=')
                    map.root[std::toupper(static_cast<unsigned char>(entry[0])) - 'A'] = std::string(entry.substr(2));
                if (end == std::string_view::npos) break;
                s.remove_prefix(end + 1);
            }
        }
    }
    return map;
}

int counter = 0;  // work-file counter, 0 to 17,575

}  // namespace

std::string native_path(std::string_view p)
{
    if (p.size() < 2 || p[1] != ':' || !std::isalpha(static_cast<unsigned char>(p[0]))) return {};
    const std::string& root = drives().root[std::toupper(static_cast<unsigned char>(p[0])) - 'A'];
    if (root.empty()) return {};
    std::string out = root;
    std::string_view rest = p.substr(2);
    while (!out.empty() && out.back() == '/' && !rest.empty()) out.pop_back();
    for (char c : rest) out += (c == '\\') ? '/' : c;
    return out;
}

char drive_of(std::string_view dir)
{
    size_t best = 0;
    char letter = 'C';
    const auto& roots = drives().root;
    for (size_t i = 0; i < roots.size(); ++i) {
        std::string_view r = roots[i];
        while (r.size() > 1 && r.back() == '/') r.remove_suffix(1);
        if (r.empty() || r.size() <= best) continue;
        if (dir.substr(0, r.size()) == r && (dir.size() == r.size() || dir[r.size()] == '/' || r == "/")) {
            best = r.size();
            letter = static_cast<char>('A' + i);
        }
    }
    return letter;
}

void map_drive(char letter, std::string_view directory)
{
    if (!std::isalpha(static_cast<unsigned char>(letter))) return;
    drives().root[std::toupper(static_cast<unsigned char>(letter)) - 'A'] = std::string(directory);
}

int wfname(std::string_view dir, std::string_view ext, int /*flag*/, std::string& name)
{
    if (dir.size() >= 247) return 1;
    const unsigned pid = static_cast<unsigned>(getpid()) % 100000u;
    for (int attempt = 0; attempt < 17576; ++attempt) {
        counter = (counter + 1) % 17576;
        char stem[16];
        std::snprintf(stem, sizeof stem, "%c%c%c%05u", 'a' + counter / 676, 'a' + (counter / 26) % 26,
                      'a' + counter % 26, pid);
        std::string candidate = dir.empty() ? std::string(stem) : std::string(dir) + "\\" + stem;
        candidate += ext;
        std::string native = native_path(candidate);
        struct stat st {};
        if (native.empty() || stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            name = candidate;
            return 0;
        }
    }
    return 1;
}

int qztosys(std::string& target, std::string_view source, int size)
{
    if (size <= 0) {
        target.clear();
        return 1;
    }
    if (source.size() < static_cast<size_t>(size)) {
        target.assign(source);
        return 0;
    }
    target.assign(source.substr(0, static_cast<size_t>(size) - 1));
    return 1;
}

int oem_codepage()
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (!v || !*v) continue;
        std::string_view s(v);
        if (s.substr(0, 2) == "ja") return 932;
        if (s.substr(0, 5) == "zh_TW") return 950;
        if (s.substr(0, 2) == "ko") return 949;
        return 437;
    }
    return 437;
}

int xlang()
{
    switch (oem_codepage()) {
    case 932: return 10;
    case 950: return 20;
    case 949: return 30;
    default: return 0;
    }
}

}  // namespace prvsys
