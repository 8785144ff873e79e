// Privilege masks and labels: the PRIVDFL and PRIVDEF statements that build
// the default mask and the labelled masks, the label checks, the expansion of
// a mask into its 14 values and the warning about masks that grant a key
// without granting UA.
//
// A mask has two bits per key, the A bit above the P bit, keys from the most
// significant bit down (UA at bits 31 and 30 ... RELR at bits 5 and 4).
//
// Workload: a few hundred statements of a few lines each.
#include <cstring>

#include "qzprvgen/prv.h"

PrvTbl PRVTBL;

const std::array<const char*, 14> kPrvKeys = {"UA",   "ADD",  "UP",   "DEL",  "CH",   "ROS",  "ROR",
                                               "ROPS", "ROPR", "PLS",  "LCKS", "LCKR", "RELS", "RELR"};

namespace {

// State of the PRIVDFL or PRIVDEF statement being read.
struct DefState {
    int inforce = 0;                 // 4 PRIVDFL, 5 PRIVDEF, 0 none yet
    int cont = 0;                    // continuation lines of the statement
    int items = 0;                   // items counted in the statement (starts at 1)
    int label = -1;                  // index of the newest label
    std::array<bool, 14> used{};     // keys already given in the statement
};
DefState DS;

uint32_t abit(size_t key) { return 1u << (31 - 2 * key); }
uint32_t pbit(size_t key) { return 1u << (30 - 2 * key); }

// The mask under construction for the statement in force.
uint32_t* current_mask()
{
    if (DS.inforce == 5 && DS.label >= 0 && DS.label < kMaxLabels) return &PRVTBL.mask[static_cast<size_t>(DS.label)];
    return &PRVTBL.dflt;
}

}  // namespace

void C_prv_defreset() { DS = DefState{}; }

// Reads one PRIVDFL line (kind 1), PRIVDEF line (kind 2) or continuation line
// of the statement in force (kind 3) into the default mask or the newest
// label's mask. 0, or 210 (no memory), 303 (no label; PRIVDFL without items),
// 304 (label already defined), 307 (more than 300 labels), 311 (100th
// continuation line), 313 or 314 (bad item of a PRIVDFL or PRIVDEF statement),
// 409 (label fails the name rule), 413 (label longer than 8 characters).
int C_prv_expdef(int kind, std::string text)
{
    if (kind == 1 || kind == 2) {
        DS.cont = 0;
    } else if (++DS.cont >= 100) {
        return 311;
    }
    const int stmt = kind == 1 ? 4 : kind == 2 ? 5 : DS.inforce;
    const int bad = stmt == 4 ? 313 : 314;
    int rc = C_prv_delblk(text);
    if (rc == -1) return 210;
    if (rc == 2) return bad;
    std::vector<std::string> list;
    if (kind == 1 || kind == 2) {
        const char* kw = kind == 1 ? "PRIVDFL" : "PRIVDEF";
        if (text.compare(0, 7, kw) == 0) text.replace(0, 7, 7, ' ');
        text = prvtext::strip(text);
        DS.items = 1;
        DS.inforce = stmt;
    }
    list = prvtext::items(text);
    size_t first = 0;
    if (kind == 2) {
        const int index = PRVCVT.count[kCntPrivdef] - 1;
        if (index >= kMaxLabels) return 307;
        if (index < 0) return 303;
        if (list.empty()) return 303;
        if (list[0].size() > 8) return 413;
        PRVTBL.label[static_cast<size_t>(index)] = prvtext::field<8>(list[0]);
        DS.label = index;
        rc = C_prv_cklbl1(index);
        if (rc != 0) return rc;
        DS.items++;
        PRVTBL.mask[static_cast<size_t>(index)] = PRVTBL.dflt;
        first = 1;
    }
    if (kind == 1) PRVTBL.dflt = 0;
    if (C_prv_strchk(text) != 0) return bad;
    if (kind == 1 || kind == 2) DS.used.fill(false);
    uint32_t* mask = current_mask();
    for (size_t i = first; i < list.size(); ++i) {
        const std::string& item = list[i];
        size_t key = kPrvKeys.size();
        for (size_t k = 0; k < kPrvKeys.size(); ++k) {
            if (item.compare(0, std::strlen(kPrvKeys[k]), kPrvKeys[k]) == 0) {
                key = k;
                break;
            }
        }
        if (key == kPrvKeys.size()) return bad;
        if (DS.used[key]) continue;
        DS.used[key] = true;
        const size_t kl = std::strlen(kPrvKeys[key]);
        if (item.size() < kl + 2 || item[kl] != '=') return bad;
        const char v = item[kl + 1];
        if (v == 'A') {
            *mask |= abit(key);
        } else if (v == 'P') {
            *mask |= pbit(key);
        } else if (v == 'N') {
            if (stmt == 5) {
                if (*mask & abit(key)) *mask &= ~abit(key);
                else if (*mask & pbit(key)) *mask &= ~pbit(key);
            }
        } else {
            return bad;
        }
        DS.items++;
    }
    if (DS.items == 1) return 303;
    return 0;
}

// The UA check after a PRIVDFL or PRIVDEF line: when the mask under
// construction grants a key A while UA is not A, warning 306 goes to the log.
// Returns 0.
int C_prv_chkdef(int /*kind*/)
{
    std::array<uint8_t, 4> bytes{};
    prvtext::put32(bytes.data(), *current_mask());
    std::array<int, 14> v{};
    C_prv_cvtprv(bytes, v);
    if (v[0] != 2) {
        for (int x : v)
            if (x == 2) {
                C_prv_putmsg(306);
                break;
            }
    }
    return 0;
}

// Checks the label at index: 409 when it fails the name rule, 304 when an
// earlier label has the same name, else 0. An index outside the table: 409.
int C_prv_cklbl1(int index)
{
    if (index < 0 || index >= kMaxLabels) return 409;
    const auto& label = PRVTBL.label[static_cast<size_t>(index)];
    if (C_prv_namchk(label.data(), 8) != 0) return 409;
    for (int i = 0; i < index; ++i)
        if (PRVTBL.label[static_cast<size_t>(i)] == label) return 304;
    return 0;
}

// Expands 4 mask bytes (file order) into 14 values: 2 A, 1 P, 0 N. Returns 0.
int C_prv_cvtprv(std::span<const uint8_t, 4> mask, std::span<int, 14> values)
{
    const uint32_t m = prvtext::get32(mask.data());
    for (size_t k = 0; k < 14; ++k) values[k] = (m & abit(k)) ? 2 : (m & pbit(k)) ? 1 : 0;
    return 0;
}

bool C_prv_lblmask(const std::array<char, 8>& label, uint32_t* mask)
{
    const int n = std::min(PRVCVT.count[kCntPrivdef], kMaxLabels);
    for (int i = 0; i < n; ++i) {
        if (PRVTBL.label[static_cast<size_t>(i)] == label) {
            *mask = PRVTBL.mask[static_cast<size_t>(i)];
            return true;
        }
    }
    return false;
}
