// Privilege resolution for registered users: the second pass that resolves
// each IDENTRY statement's privilege text against the group table and writes
// its user record, the items of a privilege text (COMGROUP labels, group
// items, user items) and the check of every COMGROUP text before the pass.
//
// The first item that reaches a user decides its mask; users no item reaches
// keep the default mask. The group table is reset to the default mask before
// each user-ID.
//
// Workload: one pass over the group table per registered user and item
// (lookups by name are hashed); privilege texts of up to 12,800 bytes.
#include <algorithm>
#include <cstring>

#include "qzprvgen/prv.h"

namespace {

// Blanks everything up to and including the second comma (everything when
// there is no second comma). False when the text has no comma at all.
bool drop_id_and_password(std::string& text)
{
    size_t c1 = text.find(',');
    if (c1 == std::string::npos) return false;
    size_t c2 = text.find(',', c1 + 1);
    const size_t n = c2 == std::string::npos ? text.size() : c2 + 1;
    text.replace(0, n, n, ' ');
    return true;
}

// Splits a dotted item at dots and blanks (empty parts kept between dots).
std::vector<std::string> parts(std::string_view item)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= item.size(); ++i) {
        if (i < item.size() && item[i] != '.' && item[i] != ' ') continue;
        out.emplace_back(item.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

// Checks a label part of an item: 0 and its mask, or 409, 413, 414.
int label_mask(const std::string& label, uint32_t* mask)
{
    if (label.empty()) return 409;
    if (label.size() > 8) return 413;
    auto f = prvtext::field<8>(label);
    if (C_prv_namchk(f.data(), 8) != 0) return 409;
    if (!C_prv_lblmask(f, mask)) return 414;
    return 0;
}

// Checks the group part of an item: 0, 408 or 411.
int group_part(std::string_view item, const std::vector<std::string>& p)
{
    if (item.empty() || item.front() == '.' || p.empty() || p[0].empty()) return 408;
    if (p[0].size() > 4) return 411;
    auto f = prvtext::field<4>(p[0]);
    if (C_prv_namchk(f.data(), 4) != 0) return 408;
    return 0;
}

// Applies a COMGROUP-style text (commas already dots) by its dot count.
int apply_dotted(const std::string& text, int bad_odd)
{
    const long dots = std::count(text.begin(), text.end(), '.');
    if (dots == 1) return C_prv_ptype2(text);
    if (dots % 2 == 0 && dots <= 508) return C_prv_ptype3(text);
    return bad_odd;
}

// Reads COMGROUP record at pos: label and text; 0, 107 or 311. Advances pos.
int read_comgroup(long* pos, long end, std::array<char, 8>& label, std::string& text)
{
    std::FILE* f = PRVCVT.strm[kStrCom];
    long p = 0;
    if (C_prv_fseek(f, *pos, 0, &p) != 0) return 107;
    uint8_t head[12];
    int n = 0;
    if (C_prv_fread(f, 12, head, &n) != 0 || n != 12) return 107;
    const long len = static_cast<long>(prvtext::get32(head));
    if (len > kMaxText) return 311;
    if (len < 12 || *pos + len > end) return 107;
    std::memcpy(label.data(), head + 4, 8);
    text.assign(static_cast<size_t>(len - 12), '\0');
    if (len > 12 && (C_prv_fread(f, static_cast<int>(len - 12), text.data(), &n) != 0 || n != len - 12)) return 107;
    *pos += len;
    return 0;
}

int comgroup_end(long* end)
{
    std::FILE* f = PRVCVT.strm[kStrCom];
    return C_prv_fseek(f, 0, 2, end) == 0 ? 0 : 107;
}

}  // namespace

void (*C_prv_userhook)() = nullptr;

// Changes the group table: mode 0 gives every user the mask and clears its
// assigned flag; mode 1 gives the mask to every unassigned user of the group;
// mode 2 to the named user of the group when unassigned. 0, 416 (no such
// group) or 417 (no such user in the group).
int C_prv_setprv(int mode, std::string_view group, std::string_view user, uint32_t mask)
{
    if (mode == 0) {
        for (auto& g : PRVGTB.groups)
            for (auto& u : g.users) {
                u.mask = mask;
                u.assigned = 0;
            }
        return 0;
    }
    auto it = PRVGTB.byname.find(prvtext::str(prvtext::field<4>(group)));
    if (group.size() > 4 || it == PRVGTB.byname.end()) return 416;
    auto& g = PRVGTB.groups[it->second];
    if (mode == 1) {
        for (auto& u : g.users)
            if (!u.assigned) {
                u.mask = mask;
                u.assigned = 1;
            }
        return 0;
    }
    const auto name = prvtext::field<6>(user);
    for (auto& u : g.users) {
        if (u.name != name) continue;
        if (!u.assigned) {
            u.mask = mask;
            u.assigned = 1;
        }
        return 0;
    }
    return 417;
}

// Preparation of a privilege text in place: drops the user-ID and password
// (405 when the text has no comma), turns the commas inside parentheses into
// dots and removes the parentheses. A parenthesised part needs at least one
// dot, whether made from a comma or typed (so "(G1.L1)" is the item
// "G1.L1"). 0 (possibly with an empty text), 405 or 406 (nested or
// unbalanced parentheses, a parenthesised part without a dot, a text that
// begins or ends with a comma).
int C_prv_makeup(std::string& text)
{
    if (!drop_id_and_password(text)) return 405;
    if (PRVSET.debug) C_prv_trace("MAKEUP...len,buf=%d,<%s>", static_cast<int>(text.size()), text.c_str());
    text = prvtext::strip(text);
    if (text.empty()) return 0;
    int depth = 0;
    bool dot_in_part = false;
    for (char& c : text) {
        if (c == '(') {
            if (++depth > 1) return 406;
            dot_in_part = false;
        } else if (c == ')') {
            if (--depth < 0) return 406;
            if (!dot_in_part) return 406;
        } else if (c == ',' && depth == 1) {
            c = '.';
            dot_in_part = true;
        } else if (c == '.' && depth == 1) {
            dot_in_part = true;
        }
    }
    if (depth != 0) return 406;
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }), text.end());
    if (!text.empty() && (text.front() == ',' || text.back() == ',')) return 406;
    return 0;
}

// Prepares a privilege text and applies its items in order. A failing item
// goes to the log (dots as commas) and its code ends the text. 0, 110, or
// the code of the item.
int C_prv_chkprv(std::string text)
{
    int rc = C_prv_makeup(text);
    if (rc != 0) return rc;
    if (PRVSET.debug) C_prv_trace("After makeup = <%s>", text.c_str());
    for (const std::string& item : prvtext::items(text)) {
        const long dots = std::count(item.begin(), item.end(), '.');
        if (PRVSET.debug) C_prv_trace("token=<%s>  num = %ld", item.c_str(), dots);
        if (dots == 0) rc = C_prv_ptype1(item);
        else if (dots == 1) rc = C_prv_ptype2(item);
        else if (dots % 2 == 0 && dots <= 508) rc = C_prv_ptype3(item);
        else rc = 406;
        if (rc != 0) {
            if (!PRVSET.nolog) {
                std::string shown = item;
                std::replace(shown.begin(), shown.end(), '.', ',');
                if (C_prv_logline(shown) != 0) return 110;
            }
            return rc;
        }
    }
    return 0;
}

// A COMGROUP label item: applies the text of the COMGROUP statement of that
// label. 0, 107, 311 (record too long), 406 (bad dot count), 415 (no such
// label), or the code of the group item.
int C_prv_ptype1(std::string_view label)
{
    if (label.size() > 8) return 415;
    const auto want = prvtext::field<8>(label);
    long end = 0, pos = 0;
    if (PRVCVT.strm[kStrCom] == nullptr || comgroup_end(&end) != 0) return 107;
    while (pos < end) {
        std::array<char, 8> lf{};
        std::string text;
        int rc = read_comgroup(&pos, end, lf, text);
        if (rc != 0) return rc;
        if (lf != want) continue;
        if (text.empty()) return 107;
        std::replace(text.begin(), text.end(), ',', '.');
        return apply_dotted(text, 406);
    }
    return 415;
}

// A group item group.label: every unassigned user of the group gets the
// label's mask. 0, 408, 409, 411, 413, 414, 416.
int C_prv_ptype2(std::string_view item)
{
    auto p = parts(item);
    int rc = group_part(item, p);
    if (rc != 0) return rc;
    uint32_t mask = 0;
    if ((rc = label_mask(p.size() > 1 ? p[1] : std::string(), &mask)) != 0) return rc;
    return C_prv_setprv(1, p[0], {}, mask);
}

// A user item group.user.label.user.label...: each named user of the group
// gets the mask of the label after it (a user without a label is ignored).
// 0, 408, 409, 410, 411, 412, 413, 414, 416, 417.
int C_prv_ptype3(std::string_view item)
{
    auto p = parts(item);
    int rc = group_part(item, p);
    if (rc != 0) return rc;
    for (size_t i = 1; i < p.size(); i += 2) {
        if (p[i].size() > 6) return 412;
        auto uf = prvtext::field<6>(p[i]);
        if (C_prv_namchk(uf.data(), 6) != 0) return 410;
        if (i + 1 >= p.size()) break;
        uint32_t mask = 0;
        if ((rc = label_mask(p[i + 1], &mask)) != 0) return rc;
        if ((rc = C_prv_setprv(2, p[0], p[i], mask)) != 0) return rc;
    }
    return 0;
}

// Checks every COMGROUP text by applying it, then resets the group table to
// the default mask. A failing text is listed as "COMGROUP(label)". 0, 107,
// 110, 311, 312 or the code of the group item.
int C_prv_chkcom()
{
    long end = 0, pos = 0;
    if (PRVCVT.strm[kStrCom] == nullptr || comgroup_end(&end) != 0) return 107;
    while (pos < end) {
        std::array<char, 8> lf{};
        std::string text;
        int rc = read_comgroup(&pos, end, lf, text);
        if (rc == 0) {
            if (C_prv_strchk(text) != 0) {
                rc = 312;
            } else {
                std::replace(text.begin(), text.end(), ',', '.');
                const long dots = std::count(text.begin(), text.end(), '.');
                if (dots == 1) rc = C_prv_ptype2(text);
                else if (dots >= 509) rc = 311;
                else if (dots >= 2 && dots % 2 == 0) rc = C_prv_ptype3(text);
                else rc = 312;
            }
        }
        if (rc != 0) {
            if (!PRVSET.nolog && rc != 107) {
                if (C_prv_logline("") != 0 || C_prv_logline("COMGROUP(" + prvtext::str(lf) + ")") != 0) return 110;
            }
            return rc;
        }
    }
    return C_prv_setprv(0, {}, {}, PRVTBL.dflt);
}

// The second pass: for each registered user in order, resets the group
// table, lists the user's heading, resolves its privilege text and writes its
// user record. 0, or 107 (work files), 110, 405, 406, 418 (text longer than
// 12,800 bytes) and the codes of the items and the writer.
int C_prv_dread2()
{
    const int uh = PRVCVT.hdl[kHdlUid];
    std::FILE* idt = PRVCVT.strm[kStrIdt];
    long pos = 0;
    if (C_prv_seek(uh, 0, 0, &pos) != 0 || C_prv_fseek(idt, 0, 0, &pos) != 0) return 107;
    for (;;) {
        if (C_prv_userhook) C_prv_userhook();
        C_prv_setprv(0, {}, {}, PRVTBL.dflt);
        uint8_t rec[16];
        int n = 0;
        if (C_prv_read(uh, 16, rec, &n) != 0) return n == 0 ? 0 : 107;
        if (n != 16) return 107;
        std::array<char, 8> uid, pwd;
        std::memcpy(uid.data(), rec, 8);
        std::memcpy(pwd.data(), rec + 8, 8);
        int rc = 0;
        if (!PRVSET.nolog && (rc = C_prv_mklog2(1, uid, pwd, {}, {}, 0)) != 0) return rc;
        C_prv_console(prvtext::fmt(C_prv_text(kTxUserNow, PRVSET.language), prvtext::str(uid).c_str()));
        uint8_t lb[4];
        if (C_prv_read(uh, 4, lb, &n) != 0) return n == 0 ? 0 : 107;
        if (n != 4) return 107;
        const long len = static_cast<long>(prvtext::get32(lb));
        if (len > kMaxText) return 418;
        std::string text(static_cast<size_t>(len), '\0');
        if (len <= 0 || C_prv_fread(idt, static_cast<int>(len), text.data(), &n) != 0 || n != len) return 107;
        std::string copy = text;
        if (!drop_id_and_password(copy)) return 405;
        copy = prvtext::strip(copy);
        if (copy.empty()) return 405;
        if (C_prv_strchk(copy) != 0) return 406;
        rc = C_prv_chkprv(text);
        if (PRVSET.debug) C_prv_trace("CHKPRV...RET = %d", rc);
        if (rc != 0) return rc;
        rc = C_prv_putprv(uid, pwd);
        if (PRVSET.debug) C_prv_trace("PUTPRV...RET = %d", rc);
        if (rc != 0) return rc;
    }
}
