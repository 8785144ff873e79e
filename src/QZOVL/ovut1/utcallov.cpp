// Call worker: the stored overlay drawing is called, its shown members
// loaded, and the current drawing made its active member (in its own slot
// when the overlay lists it, else in the first free slot).
//
// Workload: one drawing call and the calls of the overlay's shown members.
#include <cstring>
#include <string>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut2.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;
namespace ovy2 = qz::ovy2;

namespace {

constexpr int kCallOptions = 0x90002;
constexpr int kCompletionMode = 13;  // messages, no active member chosen, exits
constexpr int kInterrupted = 80;

// UNITS and the active model as they were before the call.
struct Before {
  double units = 0.0, resolution = 0.0;
  std::int32_t model = 0;
  void restore() const {
    C_mltmi_miactv(model);
    C_mltmi_micrnt(model);
    UNITS.set_real(0, units);
    UNITS.set_real(8, resolution);
  }
};

// Gives up the called overlay drawing: the model that was active before
// comes back, the overlay drawing is closed and the tables initialised
// again (they held the list just read).
void give_up(const Before& before, std::int32_t overlay) {
  before.restore();
  C_dwgut_dwgclose(overlay);
  C_ovut2_ovinitia();
}

int loaded_and_shown() {
  int n = 0;
  for (int k = 1; k <= ovl::kMembers; ++k)
    n += ovl::load_state_of(k) == ovl::kLoaded && ovl::entry(k).show == 1 ? 1 : 0;
  return n;
}

int used_entries() {
  int n = 0;
  for (int k = 1; k <= ovl::kMembers; ++k) n += ovl::entry(k).status != ovl::kFree ? 1 : 0;
  return n;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_utcallov(const char* current_name, const char* name) {
  if (current_name == nullptr || name == nullptr) return 1;
  Before before{UNITS.real(0), UNITS.real(8), MD.active()};
  char called[21] = {};
  std::memcpy(called, name, ovl::kNameBytes);
  std::int32_t overlay = 0;
  const int rc = C_ovut2_ovmicall(0, cmd::drive(), cmd::group(), cmd::subgroup(), called, kCallOptions,
                                  C_flut_passwd_only_cb, &overlay);
  if (rc != 0) return rc;
  ovl::model_of(0) = overlay;
  C_mltmi_miactv(overlay);
  C_mltmi_micrnt(overlay);
  int status = 0;
  C_ovut2_ovchng(&status);
  int count = 0;
  if (C_ovut2_ovlyget(&count, &ovl::entry(1)) != 0 || count < 0 || count > ovl::kMembers) {
    give_up(before, overlay);
    return 55;
  }
  FKOVY2.word(ovy2::kLastUsed) = count;

  int member = 0, free_slot = 0;
  const int end = count + 1 > ovl::kMembers ? ovl::kMembers : count + 1;
  for (int n = 1; n <= end; ++n) {
    const OvMemberEntry& e = ovl::entry(n);
    if (e.status == ovl::kFree) {
      if (free_slot == 0) free_slot = n;
    } else if (std::memcmp(e.name, current_name, ovl::kNameBytes) == 0) {
      member = n;
      break;
    }
  }
  if (member == 0 && free_slot == 0) {
    give_up(before, overlay);
    return 2;
  }

  int result = 0;
  // The completion writes the place into FKOVY2 itself: it gets copies.
  const std::string group = cmd::group(), subgroup = cmd::subgroup();
  const int completion = C_ovut1_ovgetpar(kCompletionMode, cmd::drive(), group.c_str(), subgroup.c_str(),
                                          C_flut_passwd_only_cb);
  if (completion == 1) result = 1;
  if (completion == kInterrupted) {
    // The completion closed the overlay drawing and cleared the tables.
    before.restore();
    return kInterrupted;
  }

  const std::int32_t current = before.model;
  if (member != 0) {
    if (ovl::model_of(member) != 0) C_dwgut_dwgclose(ovl::model_of(member));
    ovl::entry(member).show = 1;
  } else {
    member = free_slot;
    C_ovut2_savovy(member);
    OvMemberEntry& e = ovl::entry(member);
    e.status = ovl::kInactive;
    std::memcpy(e.name, current_name, ovl::kNameBytes);
    if (FKOVY2.word(ovy2::kLastUsed) < member) FKOVY2.word(ovy2::kLastUsed) = member;
  }
  ovl::model_of(member) = current;
  FKOVY2.word(ovy2::kCurrentMember) = member;
  ovl::load_state_of(member) = ovl::kLoaded;
  ovl::not_allocated_of(member) = 0;
  C_ovut2_setcur();
  FKOVY2.word(ovy2::kMemberCount) = used_entries();
  FKOVY2.word(ovy2::kShownLoaded) = loaded_and_shown();
  FKOVY2.word(ovy2::kOverlayMode) = 1;
  C_ovut2_setact();
  C_mltmi_miactv(current);
  C_mltmi_micrnt(current);
  C_ovut2_ovlyput(FKOVY2.word(ovy2::kLastUsed), &ovl::entry(1));
  ovl::give_attributes(member, current, true);

  cmd::window_to_overlay();
  C_adm_acdrm(4, cmd::drive(), cmd::group(), cmd::subgroup(), current_name);
  C_adm_acdrm(2, cmd::drive(), cmd::group(), cmd::subgroup(), called);
  return result;
}
