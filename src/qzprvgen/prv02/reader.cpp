// Definition file reader: the first pass over PRVDEF.SYS. Reads the file line
// by line, lists each line, checks every statement and leaves what it read in
// the group table, the label table and the user-ID, IDENTRY text and COMGROUP
// work files; then the block checks of the whole definition.
//
// The log lists every line read that is neither empty nor only a remark,
// numbered from 1 over those lines, the passwords of MASTERID and IDENTRY
// lines as eight "*". The messages that name a line name it by that number,
// so a failed pass's log ends with the line its message names.
//
// Lines are kept up to the line length (80, or as "-READBUF" sets it); a
// longer line whose cut-off part holds more than blanks (outside a remark)
// ends the pass with a message naming the line, so that no definition is
// lost without a word.
//
// A file that begins with a UTF-8 byte-order mark (as some editors save a
// text) is refused before any line is read: the mark would be read as part
// of the first keyword, and the first statement would be taken for a
// continuation line and lost.
//
// A line that holds a carriage return followed by anything but its line
// feed is refused naming that line: a file saved with carriage returns as
// its only line ends would be read as one line, its statements lost. CR LF
// line ends are read as line feeds.
//
// Statements: GROUPDEF, MASTERID, PRIVUSE, PRIVDFL, PRIVDEF, COMGROUP and
// IDENTRY; any other line continues the statement begun last. A group is
// committed when the next statement begins or the file ends, and the text
// length of an IDENTRY statement is recorded the same way, so statements may
// come in any order.
//
// Workload: up to 32,000 GROUPDEF statements of up to 254 users, a few
// hundred other statements; each line is read once.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>

#include "qzprvgen/init4/nls.h"
#include "qzprvgen/prv.h"
#include "qzprvgen/qzidxutl/sort.h"

namespace {

constexpr int kBlock = 4000;  // bytes per read of the definition file

// The line reader's buffer; it lasts for the whole pass.
struct LineBuffer {
    std::array<char, kBlock + 1> buf{};  // one block, room for an added line feed
    int fill = 0;                        // bytes in buf
    int pos = 0;                         // next byte to hand out
};

// What the pass keeps between lines.
struct ReadState {
    int inforce = 0;            // statement kind in force (1..7), 0 before the first
    bool group_pending = false; // the current group is read but not committed
    int comcont = 0;            // continuation lines of the COMGROUP statement
    long comstart = 0;          // start of the COMGROUP record being written
    long comlen = 0;            // its length so far
    int idcont = 0;             // continuation lines of the IDENTRY statement
    bool idlen_pending = false; // the IDENTRY text length is not yet recorded
    long idlen = 0;             // text length of the IDENTRY statement
    std::unordered_set<std::string> uids;  // user-IDs of the IDENTRY statements so far
    int longline = 0;           // log number of the over-long line that ended the pass
    int crline = 0;             // log number the line with a bare carriage return that ended it would have
};

LineBuffer LB;
ReadState RS;

bool is_sep(char c) { return c == '(' || c == ')' || c == ',' || c == '='; }

// Blanks the first n characters when the text begins with the keyword, then strips.
std::string drop_keyword(std::string text, const char* kw)
{
    const size_t n = std::strlen(kw);
    if (text.compare(0, n, kw) == 0) text.replace(0, n, n, ' ');
    return prvtext::strip(text);
}

// First item of a text: up to the first blank or comma.
std::string first_item(std::string_view text)
{
    size_t e = text.find_first_of(" ,");
    return std::string(text.substr(0, e));
}

// Appends bytes to a stream at its end; 0, 107 (positioning) or 111 (write).
int append(std::FILE* f, const void* data, long n)
{
    long pos = 0;
    if (C_prv_fseek(f, 0, 2, &pos) != 0) return 107;
    int done = 0;
    if (n > 0 && C_prv_fwrite(f, static_cast<int>(n), data, &done) != 0) return 111;
    return 0;
}

// Writes a 4-byte length at pos and returns to the end; 0, 107 or 111.
int rewrite_length(std::FILE* f, long pos, long value)
{
    uint8_t b[4];
    prvtext::put32(b, static_cast<uint32_t>(value));
    long p = 0;
    if (C_prv_fseek(f, pos, 0, &p) != 0) return 107;
    int done = 0;
    if (C_prv_fwrite(f, 4, b, &done) != 0) return 111;
    if (C_prv_fseek(f, 0, 2, &p) != 0) return 107;
    return 0;
}

// The line as the log lists it: the password of a MASTERID statement
// (everything after its user-ID) or of an IDENTRY statement (its second
// item) as eight "*"; other lines as they are.
std::string listed(const std::string& line, int kind)
{
    if (kind != 2 && kind != 7) return line;
    size_t i = kind == 2 ? 8 : 7;
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && line[i] != ',' && line[i] != ' ') ++i;
    size_t j = i;
    int commas = 0;
    while (j < line.size() && (line[j] == ' ' || line[j] == ',')) commas += line[j++] == ',';
    if (j >= line.size() || (kind == 7 && commas == 2)) return line;
    size_t e = line.size();
    if (kind == 7) {
        e = j;
        while (e < line.size() && line[e] != ',' && line[e] != ' ') ++e;
    }
    return line.substr(0, j) + "********" + line.substr(e);
}

}  // namespace

void C_prv_rdreset()
{
    LB = LineBuffer{};
    RS.~ReadState();
    new (&RS) ReadState{};
    C_prv_defreset();
}

int C_prv_longline() { return RS.longline; }

int C_prv_crline() { return RS.crline; }

// Next line of the definition file, read in blocks of 4000 bytes. The line
// feed is not returned, nor a carriage return just before it. A line longer
// than linelen is cut to its first linelen characters; the rest up to the
// line feed is skipped. A last line without a line end is still returned.
// 0 a line, kLineCut (2) a line that was cut and whose cut-off part holds
// more than blanks (a carriage return before the line feed counts as none),
// kLineBareCr (3) a line (cut or not) holding a carriage return that some
// other byte follows before its line feed, as in a file whose line ends are
// carriage returns only, 1 end of file, -1 read error.
int C_prv_gtline(int handle, int linelen, std::string& line, int* length, long* left)
{
    line.clear();
    *length = 0;
    bool any = false;       // a byte of this line was seen
    bool cr_stored = false; // the last byte stored is a carriage return
    bool cut_cr = false;    // the last byte cut off is a carriage return
    bool cut_text = false;  // a byte cut off before it is no blank
    bool after_cr = false;  // the last byte seen is a carriage return
    bool bare_cr = false;   // a carriage return was followed by another byte
    auto done = [&]() {
        if (cr_stored) line.pop_back();
        *length = static_cast<int>(line.size());
        return bare_cr ? kLineBareCr : cut_text ? kLineCut : 0;
    };
    for (;;) {
        if (LB.pos >= LB.fill) {
            int n = 0;
            int rc = C_prv_lread(handle, kBlock, LB.buf.data(), &n);
            if (rc == 1) return -1;
            if (n <= 0) {
                LB.fill = LB.pos = 0;
                if (!any) return 1;
                return done();
            }
            *left -= n;
            if (*left <= 0 && LB.buf[static_cast<size_t>(n - 1)] != '\n') LB.buf[static_cast<size_t>(n++)] = '\n';
            LB.fill = n;
            LB.pos = 0;
        }
        const char c = LB.buf[static_cast<size_t>(LB.pos++)];
        if (c == '\n') return done();
        any = true;
        if (after_cr) bare_cr = true;
        after_cr = c == '\r';
        if (static_cast<int>(line.size()) < linelen) {
            line.push_back(c);
            cr_stored = c == '\r';
        } else {
            cr_stored = false;
            if (cut_cr) cut_text = true;  // the earlier carriage return was no line end
            cut_cr = c == '\r';
            if (c != ' ' && c != '\r') cut_text = true;
        }
    }
}

// Cuts the text at its first "*" (the rest is a remark) and strips blanks.
// 1 when nothing remains, else 0; the new length out.
int C_prv_delrmk(std::string& text, int* length)
{
    size_t star = text.find('*');
    if (star != std::string::npos) text.resize(star);
    text = prvtext::strip(text);
    *length = static_cast<int>(text.size());
    return text.empty() ? 1 : 0;
}

// Normalises a statement in place: each piece between the separators "(",
// ")", "," and "=" is stripped of blanks and written back with its
// separator. 0; 2 when a piece has 79 characters or more (text unchanged);
// -1 when no memory is left.
int C_prv_delblk(std::string& text)
{
    try {
        std::string out;
        out.reserve(text.size());
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !is_sep(text[i])) continue;
            std::string piece = prvtext::strip(std::string_view(text).substr(start, i - start));
            if (piece.size() >= 79) return 2;
            out += piece;
            if (i < text.size()) out += text[i];
            start = i + 1;
        }
        text = std::move(out);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Checks parentheses and commas: 1 a "(" while one is open; 2 a ")" with none
// open or a "(" still open at the end; 3 a "(" not first and not after a
// comma, a ")" not last and not before a comma, or two commas with only
// blanks between them; else 0.
int C_prv_strchk(std::string_view text)
{
    int depth = 0;
    for (char c : text) {
        if (c == '(') {
            if (depth == 1) return 1;
            depth = 1;
        } else if (c == ')') {
            if (depth == 0) return 2;
            depth = 0;
        }
    }
    if (depth != 0) return 2;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(' && i != 0 && text[i - 1] != ',') return 3;
        if (text[i] == ')' && i + 1 != text.size() && text[i + 1] != ',') return 3;
        if (text[i] == ',') {
            size_t j = text.find_first_not_of(' ', i + 1);
            if (j != std::string_view::npos && text[j] == ',') return 3;
        }
    }
    return 0;
}

// Statement kind of a line by its first characters: 1 GROUPDEF, 2 MASTERID,
// 3 PRIVUSE, 4 PRIVDFL, 5 PRIVDEF, 6 COMGROUP, 7 IDENTRY, 0 continuation.
int C_prv_chkkwd(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> kw = {"GROUPDEF", "MASTERID", "PRIVUSE", "PRIVDFL",
                                                           "PRIVDEF",  "COMGROUP", "IDENTRY"};
    for (size_t i = 0; i < kw.size(); ++i)
        if (text.substr(0, kw[i].size()) == kw[i]) return static_cast<int>(i) + 1;
    return 0;
}

// Name rule: each of the n bytes is a printable single-byte character
// (blanks included) and none of . : ; , = + \ < > ( ) / [ ] ? | & ".
// 0 when the name passes, else 1.
int C_prv_namchk(const char* text, int n)
{
    static constexpr std::string_view bad = ".:;,=+\\<>()/[]?|&\"";
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (prvnls::NLS_code_sbcschk(0, c) != 1) return 1;
        if (bad.find(static_cast<char>(c)) != std::string_view::npos) return 1;
    }
    return 0;
}

// A GROUPDEF line (kind 1) or one of its continuation lines (kind 2): the
// group name, the field list and the users. 0, or 200 (no group name), 201
// (name empty, longer than 4, or a piece too long), 202 (no field list), 203
// (bad field list or parentheses), 204 (bad user name or commas), 205 (more
// than 254 users), 208 (user twice), 210 (no memory), 408 (group name fails
// the name rule), 410 (user name fails the name rule).
int C_prv_expgrp(int kind, std::string text)
{
    int rc = C_prv_delblk(text);
    if (rc == -1) return 210;
    if (rc == 2) return 201;
    if (kind == 1) {
        PRVGRP.name.fill(' ');
        PRVGRP.fldname.fill(' ');
        PRVGRP.fldlen.fill(0);
        PRVGRP.nuser = 0;
        RS.group_pending = true;
        text = drop_keyword(std::move(text), "GROUPDEF");
        if (PRVSET.debug) C_prv_trace("EXPGRP...buffer=<%s>", text.c_str());
    }
    rc = C_prv_strchk(text);
    if (rc == 1 || rc == 2) return 203;
    if (rc == 3) return 204;

    std::string_view users = text;
    std::string fields;
    bool have_name = false;
    if (kind == 1 && !text.empty()) {
        std::string name = first_item(text);
        if (name.empty() || name.size() > 4) return 201;
        auto f = prvtext::field<4>(name);
        if (C_prv_namchk(f.data(), 4) != 0) return 408;
        PRVGRP.name = f;
        const size_t index = static_cast<size_t>(std::max(PRVCVT.count[kCntGroupdef] - 1, 0));
        if (PRVCVT.grpbuf.size() < (index + 1) * 4) PRVCVT.grpbuf.resize((index + 1) * 4, ' ');
        std::memcpy(&PRVCVT.grpbuf[index * 4], f.data(), 4);
        have_name = true;
        if (PRVSET.debug) C_prv_trace("EXPGRP...group=<%s>", name.c_str());
        std::string_view after = std::string_view(text).substr(name.size());
        const size_t b = after.find_first_not_of(" ,");
        after = b == std::string_view::npos ? std::string_view() : after.substr(b);
        const size_t close = after.find(')');
        if (close == std::string_view::npos) {
            users = after;
        } else {
            fields.assign(after.substr(0, close + 1));
            users = after.substr(close + 1);
        }
    }
    for (const std::string& u : prvtext::items(users)) {
        if (PRVSET.debug) C_prv_trace("EXPGRP...user=<%s>", u.c_str());
        if (PRVGRP.nuser >= kMaxUsers) return 205;
        if (u.empty() || u.size() > 6) return 204;
        auto f = prvtext::field<6>(u);
        if (C_prv_namchk(f.data(), 6) != 0) return 410;
        for (int i = 0; i < PRVGRP.nuser; ++i)
            if (PRVGRP.user[static_cast<size_t>(i)] == f) return 208;
        PRVGRP.user[static_cast<size_t>(PRVGRP.nuser++)] = f;
    }
    if (kind == 1) {
        if (!have_name) return 200;
        if (fields.empty()) return 202;
        if (PRVSET.debug) C_prv_trace("EXPGRP...token2=<%s>", fields.c_str());
        rc = C_prv_expflds(fields, PRVGRP.fldname, PRVGRP.fldlen);
        if (PRVSET.debug) C_prv_trace("EXPGRP...expflds=%d", rc);
        if (rc != 0) return 203;
    }
    return 0;
}

// Field list "(length,name,...)": 1 to 8 pairs of a length 1 to 20 and a
// distinct two-character name, the lengths adding up to exactly 20. Fills
// the names (blank for a pair not given) and lengths (0). 0 or 203.
int C_prv_expflds(std::string text, std::array<char, 16>& names, std::array<int16_t, 8>& lengths)
{
    if (PRVSET.debug) C_prv_trace("EXPFLD...buffer=<%s>", text.c_str());
    if (std::count(text.begin(), text.end(), '(') != 1) return 203;
    std::replace(text.begin(), text.end(), '(', ' ');
    std::replace(text.begin(), text.end(), ')', ' ');
    text = prvtext::strip(text);
    if (PRVSET.debug) C_prv_trace("EXPFLD...delrmk=<%s>", text.c_str());
    if (text.empty() || C_prv_strchk(text) != 0 || text.front() == ',' || text.back() == ',') return 203;
    std::vector<std::string> item;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        item.push_back(prvtext::strip(std::string_view(text).substr(start, i - start)));
        if (PRVSET.debug) C_prv_trace("EXPFLD...token=<%s>", item.back().c_str());
        start = i + 1;
    }
    if (item.size() > 16 || item.size() % 2 != 0) return 203;
    std::array<char, 16> nm;
    nm.fill(' ');
    std::array<int16_t, 8> ln{};
    int total = 0;
    for (size_t p = 0; p < item.size() / 2; ++p) {
        const std::string& len = item[2 * p];
        const std::string& name = item[2 * p + 1];
        if (len.empty() || len.size() > 2 || !std::all_of(len.begin(), len.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 203;
        const int v = std::stoi(len);
        if (v < 1 || v > 20) return 203;
        if (name.size() != 2 || name[0] == ' ' || name[1] == ' ' || C_prv_namchk(name.data(), 2) != 0) return 203;
        for (size_t q = 0; q < p; ++q)
            if (nm[2 * q] == name[0] && nm[2 * q + 1] == name[1]) return 203;
        nm[2 * p] = name[0];
        nm[2 * p + 1] = name[1];
        ln[p] = static_cast<int16_t>(v);
        total += v;
    }
    if (PRVSET.debug) C_prv_trace("EXPFLD...ptnfld.total=<%d>", total);
    if (total != 20) return 203;
    names = nm;
    lengths = ln;
    return 0;
}

// Commits the current group to the group table. 0, 206 (no user) or 210.
int C_prv_putgrp()
{
    RS.group_pending = false;
    if (PRVGRP.nuser <= 0) return 206;
    try {
        PrvGroupRecord g;
        g.name = PRVGRP.name;
        g.fldname = PRVGRP.fldname;
        g.fldlen = PRVGRP.fldlen;
        g.users.resize(static_cast<size_t>(PRVGRP.nuser));
        for (size_t i = 0; i < g.users.size(); ++i) g.users[i].name = PRVGRP.user[i];
        PRVGTB.byname.emplace(prvtext::str(g.name), PRVGTB.groups.size());
        PRVGTB.groups.push_back(std::move(g));
    } catch (const std::bad_alloc&) {
        return 210;
    }
    return 0;
}

// MASTERID user-ID,password into the given fields. 0, or 210, 300 (no user-ID
// or a piece too long), 301 (no password), 401 (bad user-ID), 404 (bad
// password, or further items after the password).
int C_prv_getmst(std::string text, std::array<char, 8>& uid, std::array<char, 8>& pwd)
{
    int rc = C_prv_delblk(text);
    if (rc == -1) return 210;
    if (rc == 2) return 300;
    text = drop_keyword(std::move(text), "MASTERID");
    uid.fill(' ');
    pwd.fill(' ');
    std::vector<std::string> part;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        part.push_back(prvtext::strip(std::string_view(text).substr(start, i - start)));
        start = i + 1;
    }
    auto take = [](const std::string& item, std::array<char, 8>& f, int code) {
        if (item.empty() || item.size() > 8) return 0;
        if (item.find(' ') != std::string::npos) return code;
        f = prvtext::field<8>(item);
        return 0;
    };
    if (!part.empty() && (rc = take(part[0], uid, 401)) != 0) return rc;
    if (part.size() > 1 && (rc = take(part[1], pwd, 404)) != 0) return rc;
    for (size_t i = 2; i < part.size(); ++i)
        if (!part[i].empty()) return 404;
    if (prvtext::blank(uid)) return 300;
    if (prvtext::blank(pwd)) return 301;
    if (C_prv_namchk(uid.data(), 8) != 0) return 401;
    if (C_prv_namchk(pwd.data(), 8) != 0) return 404;
    return 0;
}

// PRIVUSE YES (2) or NO (1); anything else 0, a piece too long 302 and no
// memory 210 (all kept as the value and refused by the block checks).
int C_prv_chkuse(std::string text)
{
    int rc = C_prv_delblk(text);
    if (rc == -1) return 210;
    if (rc == 2) return 302;
    text = drop_keyword(std::move(text), "PRIVUSE");
    if (text == "YES") return 2;
    if (text == "NO") return 1;
    return 0;
}

// A COMGROUP line (kind 1: label and text) or continuation line (kind 2:
// more text) into the COMGROUP work file. 0, or 107, 111, 210, 308 (no data),
// 309 (no label), 310 (bad label), 311 (100th continuation line), 312 (a
// piece too long), 315 (label already defined).
int C_prv_expcom(int kind, std::string text)
{
    if (kind == 1) {
        RS.comcont = 0;
    } else if (++RS.comcont >= 100) {
        return 311;
    }
    int rc = C_prv_delblk(text);
    if (rc == -1) return 210;
    if (rc == 2) return 312;
    std::FILE* f = PRVCVT.strm[kStrCom];
    if (f == nullptr) return 111;
    if (kind == 1) {
        text = drop_keyword(std::move(text), "COMGROUP");
        if (text.empty()) return 308;
        std::string label = first_item(text);
        if (label.empty()) return 309;
        auto lf = prvtext::field<8>(label);
        if (label.size() > 8 || C_prv_namchk(lf.data(), 8) != 0) return 310;
        // Earlier labels, read back from the work file.
        long pos = 0, end = 0;
        if (C_prv_fseek(f, 0, 2, &end) != 0 || C_prv_fseek(f, 0, 0, &pos) != 0) return 107;
        while (pos < end) {
            uint8_t head[12];
            int n = 0;
            if (C_prv_fread(f, 12, head, &n) != 0 || n != 12) return 107;
            const long len = static_cast<long>(prvtext::get32(head));
            if (len < 12 || pos + len > end) return 107;
            if (std::memcmp(head + 4, lf.data(), 8) == 0) return 315;
            if (C_prv_fseek(f, pos + len, 0, &pos) != 0) return 107;
        }
        const size_t comma = text.find(',');
        text = comma == std::string::npos ? std::string() : prvtext::strip(std::string_view(text).substr(comma + 1));
        if (text.empty()) return 308;
        if (C_prv_fseek(f, 0, 2, &RS.comstart) != 0) return 107;
        uint8_t head[12];
        prvtext::put32(head, 12);
        std::memcpy(head + 4, lf.data(), 8);
        if ((rc = append(f, head, 12)) != 0) return rc;
        RS.comlen = 12;
    }
    if ((rc = append(f, text.data(), static_cast<long>(text.size()))) != 0) return rc;
    RS.comlen += static_cast<long>(text.size());
    return rewrite_length(f, RS.comstart, RS.comlen);
}

// An IDENTRY line (kind 1: user-ID, password or two commas, text), one of its
// continuation lines (kind 2), or the end of its statement (kind 3: records
// the text length). 0, or 111, 210, 311 (100th continuation line), 400 (no
// user-ID), 401 (bad user-ID), 402 (user-ID already used), 403 (no password:
// none at all, or an empty item after the user-ID other than the two commas
// that omit it),
// 404 (bad password), 406 (a piece too long).
int C_prv_expid(int kind, std::string text)
{
    if (kind == 1) {
        RS.idcont = 0;
    } else if (kind == 2 && ++RS.idcont >= 100) {
        return 311;
    }
    if (kind != 3) {
        int rc = C_prv_delblk(text);
        if (rc == -1) return 210;
        if (rc == 2) return 406;
    }
    if ((kind == 1 || kind == 3) && RS.idlen_pending) {
        uint8_t b[4];
        prvtext::put32(b, static_cast<uint32_t>(RS.idlen));
        int n = 0;
        if (C_prv_write(PRVCVT.hdl[kHdlUid], 4, b, &n) != 0) return 111;
        RS.idlen_pending = false;
    }
    if (kind == 3) return 0;
    if (kind == 1) {
        text = drop_keyword(std::move(text), "IDENTRY");
        std::string uid = first_item(text);
        if (uid.empty()) return 400;
        auto uf = prvtext::field<8>(uid);
        if (uid.size() > 8 || C_prv_namchk(uf.data(), 8) != 0) return 401;
        std::string_view after = std::string_view(text).substr(uid.size());
        int commas = 0;
        size_t i = 0;
        while (i < after.size() && (after[i] == ' ' || after[i] == ',')) commas += after[i++] == ',';
        std::array<char, 8> pf;
        pf.fill(' ');
        if (commas > 2) return 403;  // the item after the user-ID is empty
        if (commas != 2) {
            std::string pwd = first_item(after.substr(i));
            if (pwd.empty()) return 403;
            pf = prvtext::field<8>(pwd);
            if (pwd.size() > 8 || C_prv_namchk(pf.data(), 8) != 0) return 404;
        }
        int rc = C_prv_putid(uf, pf);
        if (rc != 0) return rc;
        RS.idlen = 0;
        RS.idlen_pending = true;
    }
    if (!RS.idlen_pending) return 0;
    if (append(PRVCVT.strm[kStrIdt], text.data(), static_cast<long>(text.size())) != 0) return 111;
    RS.idlen += static_cast<long>(text.size());
    return 0;
}

// Records a registered user in the user-ID work file (user-ID and password,
// 8 bytes each). 0, 402 (the master user-ID or an earlier IDENTRY user-ID)
// or 111.
int C_prv_putid(const std::array<char, 8>& uid, const std::array<char, 8>& pwd)
{
    std::string key = prvtext::str(uid);
    if (uid == PRVCVT.muid || RS.uids.count(key)) return 402;
    uint8_t rec[16];
    std::memcpy(rec, uid.data(), 8);
    std::memcpy(rec + 8, pwd.data(), 8);
    int n = 0;
    if (C_prv_write(PRVCVT.hdl[kHdlUid], 16, rec, &n) != 0) return 111;
    RS.uids.insert(std::move(key));
    return 0;
}

// The first pass over the definition file (see the file comment). 0, or the
// code of the first failing line or statement: 104 (read, or the definition
// file is no regular file: a directory, FIFO or device), 110 (log),
// kMsgLongLine (a line cut at the line length lost more than blanks; the
// line is listed and its log number kept for C_prv_longline; a cut remark
// or blank tail is no loss), kMsgByteOrderMark (the file begins with a
// UTF-8 byte-order mark; nothing is read), kMsgBareCarriageReturn (a line
// holds a carriage return not followed by its line feed; that line is not
// listed, the log number it would have kept for C_prv_crline), 207 (two groups of the same name), 209 (more than
// 32,000 groups), and the codes of the statement readers.
int C_prv_dread1()
{
    C_prv_rdreset();
    const int h = PRVCVT.hdl[kHdlDef];
    struct stat st {};
    // Only a regular file has an end: a FIFO would hold the run and a device
    // feed it without end.
    if (h < 0 || fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (PRVSET.debug) C_prv_trace("DREAD1...RET=%d", 104);
        return 104;
    }
    // The first bytes are looked at without moving the read position.
    if (st.st_size >= 3) {
        unsigned char head[3] = {};
        ssize_t got = 0;
        do {
            got = ::pread(h, head, sizeof head, 0);
        } while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(sizeof head)) {
            if (PRVSET.debug) C_prv_trace("DREAD1...RET=%d", 104);
            return 104;
        }
        if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
            if (PRVSET.debug) C_prv_trace("DREAD1...RET=%d", kMsgByteOrderMark);
            return kMsgByteOrderMark;
        }
    }
    long left = static_cast<long>(st.st_size);
    std::string line;
    int lineno = 0;   // lines listed, the numbers of the log and of the messages
    int rc = 0;
    for (;;) {
        int len = 0;
        int got = C_prv_gtline(h, PRVSET.linelen, line, &len, &left);
        if (got == -1) {
            rc = 104;
            break;
        }
        if (got == 1) break;
        // Lines joined by carriage returns would be read as one statement
        // and the rest lost: refused before the line is listed (its
        // statements' passwords could not be masked). The message names it
        // by the number the log would have given it.
        if (got == kLineBareCr) {
            RS.crline = lineno + 1;
            rc = kMsgBareCarriageReturn;
            break;
        }
        // A cut line loses what stood beyond the line length; that is only
        // harmless when it was blanks or part of a remark.
        const bool lost = got == kLineCut && line.find('*') == std::string::npos;
        if (line.empty() && !lost) continue;
        for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool skipped = C_prv_delrmk(line, &len) == 1;
        if (skipped && !lost) continue;
        const int kind = skipped ? 0 : C_prv_chkkwd(line);
        // A cut line is listed even when what was kept of it is blank, so
        // that the log ends at the line its message names.
        ++lineno;
        if (!PRVSET.nolog && C_prv_logline(prvtext::fmt("%06d  ", lineno) + listed(line, kind)) != 0) {
            rc = 110;
            break;
        }
        if (lost) {
            RS.longline = lineno;
            rc = kMsgLongLine;
            break;
        }
        if (kind != 0) {
            PRVCVT.count[static_cast<size_t>(kind - 1)]++;
            if (kind == 1 && PRVCVT.count[kCntGroupdef] > kMaxGroups) {
                rc = 209;
                break;
            }
            if (RS.group_pending && (rc = C_prv_putgrp()) != 0) break;
            if (kind != 7 && RS.idlen_pending && (rc = C_prv_expid(3, {})) != 0) break;
            RS.inforce = kind;
        }
        switch (kind) {
        case 1: rc = C_prv_expgrp(1, line); break;
        case 2: rc = C_prv_getmst(line, PRVCVT.muid, PRVCVT.mpwd); break;
        case 3: PRVCVT.count[kCntUseValue] = C_prv_chkuse(line); break;
        case 4: if ((rc = C_prv_expdef(1, line)) == 0) rc = C_prv_chkdef(1); break;
        case 5: if ((rc = C_prv_expdef(2, line)) == 0) rc = C_prv_chkdef(2); break;
        case 6: rc = C_prv_expcom(1, line); break;
        case 7: rc = C_prv_expid(1, line); break;
        default:
            switch (RS.inforce) {
            case 1: rc = C_prv_expgrp(2, line); break;
            case 4: case 5: if ((rc = C_prv_expdef(3, line)) == 0) rc = C_prv_chkdef(3); break;
            case 6: rc = C_prv_expcom(2, line); break;
            case 7: rc = C_prv_expid(2, line); break;
            default: break;
            }
        }
        if (rc != 0) break;
    }
    if (rc == 0 && RS.idlen_pending) rc = C_prv_expid(3, {});
    if (rc == 0 && RS.group_pending) rc = C_prv_putgrp();
    const int ngroups = std::min(PRVCVT.count[kCntGroupdef], kMaxGroups);
    if (rc == 0 && ngroups >= 2 && PRVCVT.grpbuf.size() >= static_cast<size_t>(ngroups) * 4) {
        std::vector<const char*> ptr(static_cast<size_t>(ngroups));
        for (size_t i = 0; i < ptr.size(); ++i) ptr[i] = &PRVCVT.grpbuf[i * 4];
        const SortKey key{1, 0, 4};
        C_sort(ptr, 1, std::span<const SortKey>(&key, 1), ngroups);
        for (size_t i = 1; i < ptr.size(); ++i)
            if (std::memcmp(ptr[i - 1], ptr[i], 4) == 0) {
                rc = 207;
                break;
            }
    }
    if (PRVSET.debug) C_prv_trace("DREAD1...RET=%d", rc);
    return rc;
}

// Block checks after the first pass (see the file comment), in this order:
// 500 to 504, in mode 2 505, 506, 508, 509 and the COMGROUP check, then 300
// (master user-ID blank), 301 (master password blank), 302 (PRIVUSE neither
// YES nor NO). 0 when the definition is complete.
int C_prv_prechk()
{
    const auto& c = PRVCVT.count;
    if (PRVSET.debug) {
        C_prv_trace("    #GROUPDEF = %d", c[kCntGroupdef]);
        C_prv_trace("    #MASTERID = %d", c[kCntMasterid]);
        C_prv_trace("    #PRIVUSE  = %d", c[kCntPrivuse]);
        C_prv_trace("    #PRIVDFL  = %d", c[kCntPrivdfl]);
        C_prv_trace("    #PRIVDEF  = %d", c[kCntPrivdef]);
        C_prv_trace("    #COMGROUP = %d", c[kCntComgroup]);
        C_prv_trace("    #IDENTRY  = %d", c[kCntIdentry]);
        C_prv_trace("    USING USER-ID ?  = %d", c[kCntUseValue]);
        C_prv_trace("    MASTER USER-ID   = %s", prvtext::str(PRVCVT.muid).c_str());
        C_prv_trace("    MASTER PASSWORD  = ********");
        C_prv_trace("    Default     = %08lX", static_cast<unsigned long>(PRVTBL.dflt));
        for (int i = 0; i < std::min(c[kCntPrivdef], kMaxLabels); ++i)
            C_prv_trace("    %s    = %08lX", prvtext::str(PRVTBL.label[static_cast<size_t>(i)]).c_str(),
                        static_cast<unsigned long>(PRVTBL.mask[static_cast<size_t>(i)]));
    }
    if (c[kCntGroupdef] == 0) return 500;
    if (c[kCntMasterid] == 0) return 501;
    if (c[kCntMasterid] > 1) return 502;
    if (c[kCntPrivuse] == 0) return 503;
    if (c[kCntPrivuse] > 1) return 504;
    if (c[kCntUseValue] == 2) {
        if (c[kCntPrivdfl] == 0) return 505;
        if (c[kCntPrivdfl] > 1) return 506;
        if (c[kCntPrivdef] == 0) return 508;
        if (c[kCntIdentry] == 0) return 509;
        if (c[kCntComgroup] > 0) {
            int rc = C_prv_chkcom();
            if (rc != 0) return rc;
        }
    }
    if (prvtext::blank(PRVCVT.muid)) return 300;
    if (prvtext::blank(PRVCVT.mpwd)) return 301;
    if (c[kCntUseValue] != 1 && c[kCntUseValue] != 2) return 302;
    return 0;
}
