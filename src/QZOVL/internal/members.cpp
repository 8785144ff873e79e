// Member helpers shared by the member model services and the overlay
// completion: the overlay's place, member names, units and model attributes.
//
// Workload: constant per call.
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzcvt.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"

namespace qz::ovl {

namespace {
constexpr int kParentAttr = 2;
constexpr int kShowAttr = 3;
constexpr int kPriorityAttr = 5;
constexpr double kUnitsPerResolution = 25400.0;
}  // namespace

int overlay_volume() { return FKOVY2.bytes(ovy2::kDriveByte, 1)[0]; }
// The pointer leads into FKOVY2 itself, not to a copy, so the text changes whenever the block
// does.
const char* overlay_group() { return reinterpret_cast<const char*>(FKOVY2.bytes(ovy2::kGroupByte, ovy2::kGroupBytes).data()); }
const char* overlay_user() {
  return reinterpret_cast<const char*>(FKOVY2.bytes(ovy2::kSubgroupByte, ovy2::kSubgroupBytes).data());
}

std::array<char, kNameBytes + 1> name_of(int n) {
  std::array<char, kNameBytes + 1> name{};
  // Only the first kNameBytes are copied; the extra byte stays zero from the initialisation and
  // ends the string even when a name fills its whole field.
  std::memcpy(name.data(), entry(n).name, kNameBytes);
  return name;
}

void restore_units() {
  const double units = FKOVY2.real(ovy2::kUnitsByte);
  UNITS.set_real(0, units);
  // Both values are set from the one kept value so that they agree: kept units of 25400.0 give 1.0
  // at byte 8.
  UNITS.set_real(8, units / kUnitsPerResolution);
}

void give_attributes(int n, std::int32_t model, bool with_show) {
  const OvMemberEntry& e = entry(n);
  // Slot 0 holds the overlay drawing's model, so its word must be set before a member is given its
  // parent.
  C_mltmi_miattr(model, kParentAttr, model_of(0));
  C_ovut2_ovcolr(model, e.colour);
  C_mltmi_miattr(model, kPriorityAttr, e.priority);
  if (with_show) C_mltmi_miattr(model, kShowAttr, e.show);
}

void activate_member_model(std::int32_t model) {
  constexpr int kCurrentType = 3;
  C_mltmi_miactv(model);
  C_mltmi_micrnt(model);
  // The type query names no model, so the switch to `model` has to come first.
  if (C_sgldbl_qrymtype() != kCurrentType) C_V2_v2dchk();
  C_group_chggpmdl();
  C_group_inttmp();
}

}  // namespace qz::ovl
