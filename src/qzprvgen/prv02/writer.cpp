// Privilege file writer: the 128-byte header, the master record and one user
// record per registered user, assembled from the group table, every byte
// scrambled through C_prv_fwritex; and the group work file records that the
// group table is written to for inspection.
//
// Workload: the master record holds every group and user of the definition
// (up to 32,000 groups of 254 users); a user record is written per IDENTRY
// statement, each a pass over the group table.
#include <cstring>

#include "qzprvfile.h"
#include "qzprvgen/prv.h"

PrvGrp PRVGRP;
PrvGroupTable PRVGTB;

namespace {

constexpr uint32_t kMasterMask = 0xAAAAAA00u;  // every key A except RELS and RELR

// Writes the bytes to the privilege file (scrambled); 0 or 109.
int put(std::vector<uint8_t>& bytes)
{
    int n = 0;
    if (bytes.empty()) return 0;
    return C_prv_fwritex(PRVCVT.strm[kStrOut], static_cast<int>(bytes.size()), bytes.data(), &n) == 0 ? 0 : 109;
}

// Appends name (4), the eight fields (length 2 + name 2) and the user count (2).
void group_head(std::vector<uint8_t>& out, const std::array<char, 4>& name, const std::array<char, 16>& fldname,
                const std::array<int16_t, 8>& fldlen, size_t users)
{
    out.insert(out.end(), name.begin(), name.end());
    for (size_t i = 0; i < 8; ++i) {
        uint8_t b[2];
        prvtext::put16(b, static_cast<uint16_t>(fldlen[i]));
        out.insert(out.end(), b, b + 2);
        out.push_back(static_cast<uint8_t>(fldname[2 * i]));
        out.push_back(static_cast<uint8_t>(fldname[2 * i + 1]));
    }
    uint8_t c[2];
    prvtext::put16(c, static_cast<uint16_t>(users));
    out.insert(out.end(), c, c + 2);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    prvtext::put32(b, v);
    out.insert(out.end(), b, b + 4);
}

}  // namespace

// Writes the header: the title, the mode ('2' for PRIVUSE YES, else '1'), the
// user count (IDENTRY statements in mode 2, else 0), 32 blanks, the default
// mask, the version ("V4.00   ", or 8 zero bytes with "-OLD_STYLE") and zero
// bytes up to 128. 0 or 109.
int C_prv_mkhdr()
{
    std::vector<uint8_t> h(QZPRV_HEADER_SIZE, 0);
    std::memcpy(h.data(), QZPRV_MAGIC, QZPRV_MAGIC_LEN);
    const bool mode2 = PRVCVT.count[kCntUseValue] == 2;
    h[QZPRV_OFF_MODE] = mode2 ? '2' : '1';
    prvtext::put32(&h[QZPRV_OFF_NUSERS], mode2 ? static_cast<uint32_t>(PRVCVT.count[kCntIdentry]) : 0u);
    std::memcpy(&h[QZPRV_OFF_WSID], PRVCVT.wsid.data(), 32);
    prvtext::put32(&h[QZPRV_OFF_DEFMASK], PRVTBL.dflt);
    if (!PRVSET.oldstyle) std::memcpy(&h[QZPRV_OFF_VERSION], QZPRV_VERSION, 8);
    return put(h);
}

// Size of the group part of the master record: 38 + 10 x users per group.
// 0, or 107 when the total is not positive (no group).
int C_prv_cntgrp(long* size)
{
    long total = 0;
    for (const auto& g : PRVGTB.groups) total += QZPRV_GROUP_HEAD + QZPRV_USER_ENTRY * static_cast<long>(g.users.size());
    *size = total;
    return total > 0 ? 0 : 107;
}

// Writes the master record: length, master user-ID and password, kind "A",
// the group count, then the group part (C_prv_mkmst2). 0, 107 or 109.
int C_prv_mkmast()
{
    long total = 0;
    int rc = C_prv_cntgrp(&total);
    if (PRVSET.debug) C_prv_trace("CNTGRP...RET = %d", rc);
    if (rc != 0) return 107;
    std::vector<uint8_t> r;
    put_u32(r, static_cast<uint32_t>(total + QZPRV_RECORD_HEAD));
    r.insert(r.end(), PRVCVT.muid.begin(), PRVCVT.muid.end());
    r.insert(r.end(), PRVCVT.mpwd.begin(), PRVCVT.mpwd.end());
    r.push_back(QZPRV_KIND_MASTER);
    r.push_back(0);
    uint8_t c[2];
    prvtext::put16(c, static_cast<uint16_t>(PRVGTB.groups.size()));
    r.insert(r.end(), c, c + 2);
    if (PRVSET.debug) {
        C_prv_trace("MASTER USER-ID =%s", prvtext::str(PRVCVT.muid).c_str());
        C_prv_trace("MASTER PASSWORD=********");
        C_prv_trace("DEFINED GROUP #=%d", static_cast<int>(PRVGTB.groups.size()));
    }
    if (put(r) != 0) return 109;
    return C_prv_mkmst2();
}

// Writes the group part of the master record: per group its name, fields and
// user count, then per user its name and the mask AA AA AA 00. 0 or 109.
int C_prv_mkmst2()
{
    std::vector<uint8_t> r;
    for (const auto& g : PRVGTB.groups) {
        r.clear();
        group_head(r, g.name, g.fldname, g.fldlen, g.users.size());
        for (const auto& u : g.users) {
            r.insert(r.end(), u.name.begin(), u.name.end());
            put_u32(r, kMasterMask);
        }
        if (put(r) != 0) return 109;
    }
    return 0;
}

// Reads the next group of the group table into PRVGRP and collects its users:
// purpose 2 those whose mask has UA = A, with their masks; purpose 1 every
// user, with the mask AA AA AA 00. 0 when a user was collected, 407 when none,
// 107 past the last group.
int C_prv_getusr(int purpose)
{
    if (PRVGTB.cursor >= PRVGTB.groups.size()) return 107;
    const PrvGroupRecord& g = PRVGTB.groups[PRVGTB.cursor++];
    PRVGRP.name = g.name;
    PRVGRP.fldname = g.fldname;
    PRVGRP.fldlen = g.fldlen;
    PRVGRP.nuser = 0;
    for (const auto& u : g.users) {
        if (purpose == 2 && !(u.mask & 0x80000000u)) continue;
        if (PRVGRP.nuser >= kMaxUsers) return 107;
        const size_t i = static_cast<size_t>(PRVGRP.nuser++);
        PRVGRP.user[i] = u.name;
        PRVGRP.mask[i] = purpose == 2 ? u.mask : kMasterMask;
    }
    return PRVGRP.nuser > 0 ? 0 : 407;
}

// Writes the user record of one registered user from the resolved group
// table: every group with at least one user of UA = A, with those users and
// their masks; each user also goes to the listing. Warning 419 goes to the
// log when no group entry was written. 0, 105 (position), 109 (write), 110 (log).
int C_prv_putprv(const std::array<char, 8>& uid, const std::array<char, 8>& pwd)
{
    std::FILE* out = PRVCVT.strm[kStrOut];
    long start = 0, gcpos = 0, end = 0;
    if (C_prv_ftell(out, &start) != 0) return 105;
    std::vector<uint8_t> r(4, 0);
    r.insert(r.end(), uid.begin(), uid.end());
    r.insert(r.end(), pwd.begin(), pwd.end());
    r.push_back(QZPRV_KIND_USER);
    r.push_back(0);
    if (put(r) != 0) return 109;
    if (C_prv_ftell(out, &gcpos) != 0) return 105;
    r.assign(2, 0);
    if (put(r) != 0) return 109;

    const size_t ngroups = PRVGTB.groups.size();
    PRVGTB.cursor = 0;
    uint32_t entries = 0;
    for (size_t gi = 0; gi < ngroups; ++gi) {
        if (ngroups > 100 && (gi + 1) % 100 == 0)
            C_prv_console(prvtext::fmt(C_prv_text(kTxGroupsDone, PRVSET.language), static_cast<int>((gi + 1) / 100)));
        int rc = C_prv_getusr(2);
        if (rc == 407) continue;
        if (rc != 0) return rc;
        r.clear();
        group_head(r, PRVGRP.name, PRVGRP.fldname, PRVGRP.fldlen, static_cast<size_t>(PRVGRP.nuser));
        for (int i = 0; i < PRVGRP.nuser; ++i) {
            const auto& name = PRVGRP.user[static_cast<size_t>(i)];
            r.insert(r.end(), name.begin(), name.end());
            put_u32(r, PRVGRP.mask[static_cast<size_t>(i)]);
        }
        if (put(r) != 0) return 109;
        ++entries;
        if (!PRVSET.nolog) {
            for (int i = 0; i < PRVGRP.nuser; ++i) {
                rc = C_prv_mklog2(PRVSET.list2 ? 2 : 3, uid, pwd, PRVGRP.name, PRVGRP.user[static_cast<size_t>(i)],
                                  PRVGRP.mask[static_cast<size_t>(i)]);
                if (rc != 0) return rc;
            }
        }
    }
    if (C_prv_ftell(out, &end) != 0) return 105;
    r.clear();
    put_u32(r, static_cast<uint32_t>(end - start));
    if (C_prv_fseek(out, start, 0, &start) != 0) return 105;
    if (put(r) != 0) return 109;
    r.assign(2, 0);
    prvtext::put16(r.data(), static_cast<uint16_t>(entries));
    if (C_prv_fseek(out, gcpos, 0, &gcpos) != 0) return 105;
    if (put(r) != 0) return 109;
    if (C_prv_fseek(out, end, 0, &end) != 0) return 105;
    if (entries == 0) C_prv_putmsg(419);
    return 0;
}

// Writes the group table to the group work file, one record per group:
// length (42 + 12 x users), name, fields, user count, then per user its name,
// mask, a zero byte and the assigned flag. 0 or 111.
int C_prv_wrtgrp()
{
    std::FILE* f = PRVCVT.strm[kStrGrp];
    long pos = 0;
    if (f == nullptr || C_prv_fseek(f, 0, 0, &pos) != 0) return 111;
    std::vector<uint8_t> r;
    for (const auto& g : PRVGTB.groups) {
        r.clear();
        put_u32(r, static_cast<uint32_t>(42 + 12 * g.users.size()));
        group_head(r, g.name, g.fldname, g.fldlen, g.users.size());
        for (const auto& u : g.users) {
            r.insert(r.end(), u.name.begin(), u.name.end());
            put_u32(r, u.mask);
            r.push_back(0);
            r.push_back(u.assigned);
        }
        int n = 0;
        if (C_prv_fwrite(f, static_cast<int>(r.size()), r.data(), &n) != 0) return 111;
    }
    return std::fflush(f) == 0 ? 0 : 111;
}
