// Member model services: replacing a member's drawing by another drawing
// (a new one started under the name, or an existing one called), and
// giving the first member's view, grid and units to the overlay drawing.
//
// Workload: one existence check and at most one drawing load and close.
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;

namespace {
constexpr int kNameTaken = 3;
constexpr int kMissing = 1;
constexpr int kNoPrivilege = 90;
constexpr int kOverlayDrawing = 55;
constexpr int kOther = 6;
constexpr int kOverlayAttribute = 0x2;
constexpr double kUnitsPerResolution = 25400.0;

// The 20-character blank-padded form of a name given as up to 20 characters
// (a zero byte ends it early), with a terminating zero.
std::array<char, ovl::kNameBytes + 1> padded(const char* name) {
  std::array<char, ovl::kNameBytes + 1> out{};
  std::fill_n(out.begin(), ovl::kNameBytes, ' ');
  if (name != nullptr) {
    for (int k = 0; k < ovl::kNameBytes && name[k] != '\0'; ++k) out[static_cast<std::size_t>(k)] = name[k];
  }
  return out;
}

bool name_taken(const char* name) {
  for (int k = 1; k <= ovl::kMembers; ++k) {
    const OvMemberEntry& e = ovl::entry(k);
    if (e.status != ovl::kFree && std::memcmp(e.name, name, ovl::kNameBytes) == 0) return true;
  }
  return false;
}

// The first member's drawing (model `first`, current after its load) gives
// the overlay drawing its view number, its grid and its units; it is read
// while active, as the grid service reads the active model.
void give_view_to_overlay(std::int32_t first) {
  const std::int32_t previous = MD.active();
  C_mltmi_miactv(first);
  C_mltmi_micrnt(first);
  int view = 0;
  C_meqry_getview(&view);
  ElementPointer grid{};
  std::int32_t header[9] = {};
  double origin[2] = {}, xpitch[20] = {}, ypitch[20] = {};
  int status = 1;
  C_grid_grdutl(1, &grid, header, origin, xpitch, ypitch, &status);
  const bool has_grid = status == 0;
  int type = 0, subtype = 0, shown = 0, length = 0;
  if (has_grid) C_mgqry_gethdr(&grid, &type, &subtype, &shown, &length);
  const double units = UNITS.real(0);
  FKOVY2.set_real(ovy2::kUnitsByte, units);
  C_mltmi_miactv(ovl::model_of(0));
  C_merpl_setupi(&units);
  UNITS.set_real(8, units / kUnitsPerResolution);
  C_mgrpl_setview(view);
  if (has_grid) {
    C_grid_grdutl(4, &grid, header, origin, xpitch, ypitch, &status);
    C_mgrpl_setshob(shown, &grid);
  }
  C_mltmi_miactv(previous);
}
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_replmdl(int mode, int member, const char* name, QzCallCallback callback,
                                       int flags) {
  if (!ovl::is_member(member)) return kOther;
  FKOVY2.word(ovy2::kCurrentMember) = member;
  const auto new_name = padded(name);
  OvMemberEntry& e = ovl::entry(member);
  if (ovl::load_state_of(member) == ovl::kExists || ovl::not_allocated_of(member) == 1) {
    std::memcpy(e.name, new_name.data(), ovl::kNameBytes);
    return 0;
  }
  const bool used = e.status != ovl::kFree;
  const OvMemberEntry before = e;
  const std::int32_t old = ovl::model_of(member);
  if (!used) C_ovut2_savovy(member);
  std::int32_t fresh = 0;
  const int r = mode == 0 ? C_ovut2_ovmistrt(member, ovl::overlay_volume(), ovl::overlay_group(),
                                             ovl::overlay_user(), new_name.data(), ovl::with_exits(ovl::kMemberStartOptions, flags), &fresh)
                          : C_ovut2_ovmicall(member, ovl::overlay_volume(), ovl::overlay_group(),
                                             ovl::overlay_user(), new_name.data(), ovl::with_exits(ovl::kMemberCallOptions, flags),
                                             callback, &fresh);
  if (r != 0) {
    // The member stays as it was, a free slot without the new defaults.
    e = before;
    ovl::model_of(member) = old;
    return r == 60 || r == 65 || r == 991 ? kOther : r;
  }
  ovl::model_of(member) = fresh;
  if (FKOVY2.word(ovy2::kLastUsed) == 0)
    give_view_to_overlay(fresh);
  else
    ovl::restore_units();
  std::memcpy(e.name, new_name.data(), ovl::kNameBytes);
  ovl::load_state_of(member) = ovl::kLoaded;
  if (!used) {
    e.status = ovl::kInactive;
    ++FKOVY2.word(ovy2::kShownLoaded);
    ++FKOVY2.word(ovy2::kMemberCount);
    C_ovut2_setcur();
  } else if (old != 0) {
    const bool was_active = MD.active() == old, was_current = MD.current() == old;
    C_dwgut_dwgclose(old);
    if (was_active) C_mltmi_miactv(fresh);
    if (was_current) C_mltmi_micrnt(fresh);
  }
  ovl::give_attributes(member, fresh, true);
  return 0;
}

QZ_EXTERN_C QZ_API int C_ovut2_replmem(int mode, int member, const char* name, QzCallCallback callback,
                                       int flags) {
  if (!ovl::is_member(member)) return kOther;
  const auto new_name = padded(name);
  if (name_taken(new_name.data())) return kNameTaken;
  if (mode == 1) {
    std::int32_t attributes = 0;
    char password[9] = {};
    const int r = C_drm_drmchk(0, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(),
                               new_name.data(), &attributes, password);
    if (r == 1 || r == 20) return kMissing;
    if (r == kNoPrivilege) return kNoPrivilege;
    if (r != 0) return kOther;
    if ((attributes & kOverlayAttribute) != 0) return kOverlayDrawing;
  }
  const bool active = ovl::entry(member).status == ovl::kActive;
  int status = 0;
  if (active) {
    C_ovut2_ovchkvu(1, &status);
    if (status != 0) return kOther;
    C_mwhut_clsdtwin();
  }
  const int r = C_ovut2_replmdl(mode, member, new_name.data(), callback, flags);
  if (r != 0) return r;
  if (active && ovl::model_of(member) != 0) {
    ovl::activate_member_model(ovl::model_of(member));
    C_ovut2_ovchkvu(2, &status);
    if (status != 0) return kOther;
  }
  return 0;
}
