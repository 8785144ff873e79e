// Packing a status-set table into a status-set record and unpacking it.
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {

constexpr int kNoColour = -9999;  // an unpacked row records no colour
constexpr int kShownFlags = 3;
constexpr int kPlotFlag = 4;

// Rows come out in ascending member order with free slots left out, so each row has to carry its
// own member number, counted from 1.
void pack(const OvStatusTableEntry* table, OvStatusSet& record) {
  std::memset(&record, 0, sizeof record);
  const int members = FKOVY2.word(qz::ovy2::kMemberCount) & 0xFFFF;
  int rows = 0;
  for (int i = 0; i < ovl::kMembers && rows < ovl::kMembers; ++i) {
    const OvStatusTableEntry& t = table[i];
    if (t.status == ovl::kFree) continue;
    OvStatusRow& r = record.rows[rows++];
    r.member = static_cast<int16_t>(i + 1);
    r.priority = t.priority;
    // Status sits above the four low bits: status 1, shown and plotted, gives 16 + 3 + 4 = 23, and
    // unpack gets 1 back from 23 >> 4.
    r.flags = static_cast<int16_t>((t.status << 4) | (t.show == 1 ? kShownFlags : 0) | (t.plot == 1 ? kPlotFlag : 0));
    // Tested after a row is written, so a member count of 0 never stops the loop, while a count
    // below the number of used entries cuts the later ones off.
    if (rows == members) break;
  }
  // The count says how many rows were written, whatever word 2 claims.
  record.count = static_cast<int16_t>(rows);
}

// The table is cleared first, so members the record does not name end up free. If a member appears
// twice, the later row wins.
void unpack(OvStatusTableEntry* table, const OvStatusSet& record) {
  C_ovut2_ovtblclr(table);
  const int rows = std::clamp<int>(record.count, 0, ovl::kMembers);
  for (int k = 0; k < rows; ++k) {
    const OvStatusRow& r = record.rows[k];
    // The member number becomes an array index below, so a row with a number out of range is
    // skipped.
    if (!ovl::is_member(r.member)) continue;
    OvStatusTableEntry& t = table[r.member - 1];
    t.priority = r.priority;
    t.colour = kNoColour;
    t.status = static_cast<int16_t>(r.flags >> 4);
    // Both low bits must be set: flags ending in 1 or 2 alone unpack as not shown.
    t.show = (r.flags & kShownFlags) == kShownFlags ? 1 : 0;
    t.plot = (r.flags & kPlotFlag) != 0 ? 1 : 0;
    t.spare = 0;
  }
}

}  // namespace

// A null argument or a mode other than 1 or 2 returns 1 with table and record untouched.
QZ_EXTERN_C QZ_API int C_ovut2_sbovlydt(int mode, OvStatusTableEntry* table, OvStatusSet* record) {
  if (table == nullptr || record == nullptr) return 1;
  if (mode == 1) {
    pack(table, *record);
    return 0;
  }
  if (mode == 2) {
    unpack(table, *record);
    return 0;
  }
  return 1;
}
