// The temporary member: when no member of a called overlay can be made
// active, a new, empty member drawing "TEMP" is started in the first free
// slot (or the slot of a member already named "TEMP") and made active, so
// that the overlay always opens with a member to work in.
//
// Workload: one read of the stored list and one drawing start.
#include <array>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;

namespace {

constexpr char kTempName[ovl::kNameBytes + 1] = "TEMP                ";

bool is_temp(const char* name) { return std::memcmp(name, kTempName, ovl::kNameBytes) == 0; }

// Kind 1: refuses (1) when the overlay drawing itself is named "TEMP".
// Kind 2: reads the stored list; refuses with 2 when it cannot be read and
// with 1 when it is full without a "TEMP" member. *slot: -1 a free entry
// exists, k the first member named "TEMP", 0 neither.
int errchk(int kind, int* slot) {
  *slot = 0;
  if (kind == 1) {
    const auto name = FKOVY2.bytes(ovy2::kOverlayNameByte, ovl::kNameBytes);
    return is_temp(reinterpret_cast<const char*>(name.data())) ? 1 : 0;
  }
  std::array<OvMemberEntry, ovl::kMembers> work{};
  for (OvMemberEntry& e : work) std::memset(e.name, ' ', ovl::kNameBytes);
  int count = 0;
  if (C_ovut2_ovlyget(&count, work.data()) != 0 || count < 0 || count > ovl::kMembers) return 2;
  bool full = count == ovl::kMembers;
  for (int k = 0; k < count; ++k) {
    if (work[static_cast<std::size_t>(k)].status == ovl::kFree) {
      *slot = -1;
      full = false;
      break;
    }
  }
  for (int k = 0; k < count; ++k) {
    const OvMemberEntry& e = work[static_cast<std::size_t>(k)];
    if (e.status != ovl::kFree && is_temp(e.name)) {
      *slot = k + 1;
      break;
    }
  }
  return full && *slot == 0 ? 1 : 0;
}

// Starts the drawing "TEMP" for a new entry (slot <= 0) or member `slot`,
// and makes it the active member. 0 started; 1 not.
int all_not_alloc(int slot, int mode) {
  const int options = ovl::with_exits(0, mode);
  int n = slot;
  if (slot <= 0) {
    FKOVY2.word(ovy2::kCurrentMember) = 0;
    C_ovut2_savovy(-1);
    n = FKOVY2.word(ovy2::kCurrentMember);
    if (!ovl::is_member(n)) return 1;
  } else {
    FKOVY2.word(ovy2::kCurrentMember) = n;
    ovl::entry(n).show = 1;
  }
  std::int32_t model = 0;
  if (C_ovut2_ovmistrt(n, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(), "TEMP", options,
                       &model) != 0)
    return 1;
  ovl::model_of(n) = model;
  OvMemberEntry& e = ovl::entry(n);
  if (slot <= 0) {
    std::memcpy(e.name, kTempName, ovl::kNameBytes);
    e.status = ovl::kInactive;
  }
  ovl::give_attributes(n, model, true);
  ovl::load_state_of(n) = ovl::kLoaded;
  ++FKOVY2.word(ovy2::kShownLoaded);
  ovl::not_allocated_of(n) = 0;
  int old = 0;
  C_ovut2_getact(&old);
  if (ovl::is_member(old)) ovl::entry(old).status = ovl::kInactive;
  e.status = ovl::kActive;
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_tempmem(int mode, int* active) {
  int slot = 0;
  if (errchk(1, &slot) != 0 || errchk(2, &slot) != 0 || all_not_alloc(slot, mode) != 0) {
    // Members loaded so far are closed with the tables (the clearing ends
    // in the initialisation), then the overlay drawing.
    const std::int32_t overlay = ovl::model_of(0);
    C_ovut2_ovclear();
    C_dwgut_dwgclose(overlay);
    if (active != nullptr) *active = 0;
    return 1;
  }
  C_ovut2_setcur();
  C_ovut2_ovlyput(FKOVY2.word(ovy2::kLastUsed), &ovl::entry(1));
  C_group_chggpmdl();
  C_group_inttmp();
  int member = 0;
  C_ovut2_getact(&member);
  if (FKOVY2.word(ovy2::kColourMode) > 0 && ovl::is_member(member))
    C_ovut2_ovcolr(ovl::model_of(member), ovl::entry(member).colour);
  ovl::complete_overlay(member);
  if (active != nullptr) *active = member;
  return 0;
}
