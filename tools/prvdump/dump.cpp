// Readable dumps of the privilege file and the work files (see dump.h).
//
// Workload: one pass over the bytes; every field read is bounds-checked.
#include "dump.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "qzprvfile.h"

namespace prvdump {
namespace {

// A bounds-checked reader over the bytes of a file.
struct Cursor {
    std::span<const uint8_t> b;  // the whole file
    size_t pos = 0;              // next byte
    bool bad = false;            // a read went past the end

    bool need(size_t n)
    {
        if (bad || b.size() - pos < n) bad = true;
        return !bad;
    }
    std::string text(size_t n)
    {
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(b.data() + pos), n);
        pos += n;
        return s;
    }
    uint32_t u32()
    {
        if (!need(4)) return 0;
        uint32_t v = (uint32_t{b[pos]} << 24) | (uint32_t{b[pos + 1]} << 16) | (uint32_t{b[pos + 2]} << 8) | b[pos + 3];
        pos += 4;
        return v;
    }
    uint16_t u16()
    {
        if (!need(2)) return 0;
        uint16_t v = static_cast<uint16_t>((b[pos] << 8) | b[pos + 1]);
        pos += 2;
        return v;
    }
    uint8_t u8()
    {
        if (!need(1)) return 0;
        return b[pos++];
    }
};

std::string f(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A formatted line, as long as it needs to be (a field shown byte by byte as
// \xNN can be four times its length; a fixed buffer cut such lines and
// their line end).
std::string f(const char* format, ...)
{
    std::va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

// Shows a fixed text field: printable bytes as they are, others as \xNN.
std::string shown(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) out += (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c)) : f("\\x%02X", c);
    return out + "\"";
}

std::string fields(Cursor& c)
{
    std::string out;
    for (int i = 0; i < 8; ++i) {
        uint16_t len = c.u16();
        std::string name = c.text(2);
        out += f(" %u:%s", len, shown(name).c_str());
    }
    return out;
}

// One record (master or user): returns false on damage.
bool record(Cursor& c, std::string& out, bool show_passwords)
{
    const size_t start = c.pos;
    const uint32_t len = c.u32();
    std::string uid = c.text(8), pwd = c.text(8);
    const uint8_t kind = c.u8();
    const uint8_t zero = c.u8();
    const uint16_t ngroups = c.u16();
    if (c.bad) return false;
    out += f("%s length=%u user-id=%s password=%s zero=%u groups=%u\n", kind == 'A' ? "MASTER" : kind == 'D' ? "USER" : "RECORD?",
             len, shown(uid).c_str(), show_passwords ? shown(pwd).c_str() : "\"********\"", zero, ngroups);
    for (unsigned g = 0; g < ngroups; ++g) {
        std::string name = c.text(4);
        std::string fl = fields(c);
        const uint16_t nusers = c.u16();
        if (c.bad) return false;
        out += f("  GROUP %s fields%s users=%u\n", shown(name).c_str(), fl.c_str(), nusers);
        for (unsigned u = 0; u < nusers; ++u) {
            std::string user = c.text(6);
            const uint32_t mask = c.u32();
            if (c.bad) return false;
            out += f("    %s %08X\n", shown(user).c_str(), mask);
        }
    }
    if (c.pos - start != len) {
        out += f("ERROR record length %u but %zu bytes at %zu\n", len, c.pos - start, start);
        return false;
    }
    return true;
}

}  // namespace

std::string privilege_file(std::span<const uint8_t> stored, bool show_passwords, bool* ok)
{
    std::vector<uint8_t> plain(stored.begin(), stored.end());
    qzprv_unscramble(plain.data(), plain.size());
    Cursor c{plain};
    std::string out;
    auto finish = [&](bool good) {
        if (!good && c.bad) out += f("ERROR truncated at %zu\n", c.pos);
        if (good) out += f("END %zu\n", plain.size());
        if (ok) *ok = good;
        return out;
    };
    std::string title = c.text(20);
    const std::string mode = c.text(1);
    const std::string pad = c.text(3);
    const uint32_t nusers = c.u32();
    const std::string wsid = c.text(32);
    const uint32_t dflt = c.u32();
    const std::string version = c.text(8);
    const std::string rest = c.text(56);
    if (c.bad) return finish(false);
    out += f("HEADER title=%s mode=%s pad=%s users=%u\n", shown(title).c_str(), shown(mode).c_str(), shown(pad).c_str(), nusers);
    out += f("  workstation=%s\n", shown(wsid).c_str());
    out += f("  default=%08X version=%s\n", dflt, shown(version).c_str());
    bool zeros = true;
    for (char ch : rest) zeros &= ch == 0;
    out += f("  reserved=%s\n", zeros ? "zero" : "NOT ZERO");
    if (title != QZPRV_MAGIC) {
        out += "ERROR not a privilege file\n";
        return finish(false);
    }
    if (!record(c, out, show_passwords)) return finish(false);
    while (c.pos < plain.size())
        if (!record(c, out, show_passwords)) return finish(false);
    return finish(true);
}

std::string work_file(const std::string& kind, std::span<const uint8_t> bytes, bool* ok)
{
    Cursor c{bytes};
    std::string out;
    // An unknown kind is refused even for an empty file, which has no record
    // to meet the refusal in the walk below.
    bool good = kind == "group" || kind == "userid" || kind == "identry" || kind == "comgroup";
    if (!good) out += "ERROR unknown work file kind\n";
    // A read past the end leaves the position where it was: the walk stops.
    while (good && !c.bad && c.pos < bytes.size()) {
        const size_t start = c.pos;
        if (kind == "group") {
            const uint32_t len = c.u32();
            std::string name = c.text(4);
            std::string fl = fields(c);
            const uint16_t n = c.u16();
            if (c.bad) break;
            out += f("GROUP length=%u %s fields%s users=%u\n", len, shown(name).c_str(), fl.c_str(), n);
            for (unsigned u = 0; u < n && !c.bad; ++u) {
                std::string user = c.text(6);
                const uint32_t mask = c.u32();
                const uint8_t zero = c.u8(), assigned = c.u8();
                if (!c.bad) out += f("  %s %08X %u %u\n", shown(user).c_str(), mask, zero, assigned);
            }
            if (!c.bad && c.pos - start != len) {
                out += f("ERROR record length %u at %zu\n", len, start);
                good = false;
            }
        } else if (kind == "userid") {
            std::string uid = c.text(8), pwd = c.text(8);
            const uint32_t len = c.u32();
            if (!c.bad) out += f("USERID %s password=%s text=%u\n", shown(uid).c_str(), shown(pwd).c_str(), len);
        } else if (kind == "identry") {
            out += "TEXT " + shown(c.text(bytes.size() - c.pos)) + "\n";
        } else if (kind == "comgroup") {
            const uint32_t len = c.u32();
            std::string label = c.text(8);
            if (c.bad || len < 12) {
                good = false;
                out += f("ERROR record length %u at %zu\n", len, start);
                break;
            }
            std::string text = c.text(len - 12);
            if (!c.bad) out += f("COMGROUP length=%u %s %s\n", len, shown(label).c_str(), shown(text).c_str());
        }
    }
    if (c.bad) {
        out += f("ERROR truncated at %zu\n", c.pos);
        good = false;
    }
    if (ok) *ok = good;
    return out;
}

}  // namespace prvdump
