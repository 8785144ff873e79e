// Listing log sections: the group and master user-ID information (with
// "-LIST2") and the user-ID information of the second pass. Captions are in
// the language of the run; star and dash lines, numbers, names and privilege
// values are the same in both. Passwords are never listed: eight "*" stand
// in their place.
//
// Workload: one line per group, per five users and per listed privilege.
#include "qzprvgen/prv.h"

namespace {

bool user_section_started = false;  // the user-ID section heading is written

const char* caption(PrvText t) { return C_prv_text(t, PRVSET.language); }

int log_line(std::string_view text) { return C_prv_logline(text); }

}  // namespace

void C_prv_logreset() { user_section_started = false; }

// Writes the group information (every group with its fields and users) and
// the master user-ID information. 0, 107 (group table inconsistent), 110
// (log write failed) or 407 (a group without users).
int C_prv_mklog1()
{
    using prvtext::fmt;
    const std::string stars21(21, '*'), stars19(19, '*'), stars30(30, '*');
    for (std::string_view l : {std::string_view(), std::string_view(), std::string_view(stars21),
                               std::string_view(caption(kTxLogGroupInfo)), std::string_view(stars21)})
        if (log_line(l)) return 110;
    if (log_line(std::string(caption(kTxLogTotalGroup)) + fmt("%5d", static_cast<int>(PRVGTB.groups.size()))))
        return 110;
    PRVGTB.cursor = 0;
    for (size_t g = 0; g < PRVGTB.groups.size(); ++g) {
        int rc = C_prv_getusr(1);
        if (rc != 0) return rc;
        if (log_line(stars19)) return 110;
        if (log_line(std::string(caption(kTxLogGroupName)) + prvtext::str(PRVGRP.name))) return 110;
        std::string lens = "    ", names = "    ";
        for (size_t i = 0; i < 8; ++i) {
            lens += fmt("%3d", PRVGRP.fldlen[i]);
            names += ' ';
            names += PRVGRP.fldname[2 * i];
            names += PRVGRP.fldname[2 * i + 1];
        }
        if (log_line(lens) || log_line(names)) return 110;
        if (log_line(std::string(caption(kTxLogUserCount)) + fmt("%3d", PRVGRP.nuser))) return 110;
        std::string users = caption(kTxLogUserName);
        for (int i = 0; i < PRVGRP.nuser; ++i) {
            if (i > 0 && i % 5 == 0) {
                if (log_line(users)) return 110;
                users.assign(16, ' ');
            }
            users += prvtext::str(PRVGRP.user[static_cast<size_t>(i)]) + "    ";
        }
        if (log_line(users)) return 110;
    }
    for (std::string_view l : {std::string_view(), std::string_view(), std::string_view(stars30),
                               std::string_view(caption(kTxLogMasterInfo)), std::string_view(stars30)})
        if (log_line(l)) return 110;
    if (log_line(std::string(caption(kTxLogMasterId)) + prvtext::str(PRVCVT.muid) + "    " + caption(kTxLogPassword) +
                 "********"))
        return 110;
    if (log_line(std::string(caption(kTxLogUseUid)) + (PRVCVT.count[kCntUseValue] == 2 ? "  YES" : "  NO ")))
        return 110;
    return 0;
}

// Kind 1: the heading of one user-ID (the section heading before the first);
// kind 2: one group and user with its privileges; kind 3: nothing listed.
// Kinds 2 and 3 raise warning 306 when the mask's UA is not A and, with
// "-DEBUG_Y", trace the user on the console. 0 or 110.
int C_prv_mklog2(int kind, const std::array<char, 8>& uid, const std::array<char, 8>& /*pwd*/,
                 const std::array<char, 4>& group, const std::array<char, 6>& user, uint32_t mask)
{
    const std::string stars44(44, '*');
    if (kind == 1) {
        if (!user_section_started) {
            user_section_started = true;
            const std::string stars23(23, '*');
            for (std::string_view l : {std::string_view(), std::string_view(), std::string_view(stars23),
                                       std::string_view(caption(kTxLogUserInfo)), std::string_view(stars23)})
                if (log_line(l)) return 110;
        }
        if (log_line(stars44)) return 110;
        if (log_line(std::string(caption(kTxLogUserId)) + prvtext::str(uid) + "    " + caption(kTxLogPassword) +
                     "********"))
            return 110;
        if (log_line(stars44)) return 110;
        return 0;
    }
    if (kind != 2 && kind != 3) return 0;
    std::array<uint8_t, 4> bytes{};
    prvtext::put32(bytes.data(), mask);
    std::array<int, 14> v{};
    C_prv_cvtprv(bytes, v);
    if (kind == 2) {
        if (log_line(std::string(caption(kTxLogGroup)) + prvtext::str(group) + "        " + caption(kTxLogUser) +
                     prvtext::str(user)))
            return 110;
        static const char* const kValue[] = {"N    ", "P    ", "A    "};
        for (size_t row = 0; row < 2; ++row) {
            std::string l;
            for (size_t k = row * 6; k < row * 6 + 6; ++k) l += prvtext::fmt("%-5s= ", kPrvKeys[k]) + kValue[v[k]];
            if (log_line(l)) return 110;
        }
        if (log_line(std::string(44, '-'))) return 110;
    }
    if (v[0] != 2) C_prv_putmsg(306);
    if (PRVSET.debug)
        C_prv_trace("USERID,PASSWORD=%s,********     GROUP,USER=%s,%s     PRIV=%02X%02X%02X%02X",
                    prvtext::str(uid).c_str(), prvtext::str(group).c_str(), prvtext::str(user).c_str(), bytes[0],
                    bytes[1], bytes[2], bytes[3]);
    return 0;
}
