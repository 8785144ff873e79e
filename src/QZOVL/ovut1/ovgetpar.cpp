// Overlay completion at a drawing call: the stored member list of the
// called overlay drawing is read, its shown members are called, the active
// member is kept or chosen anew and the list is written back. The last
// resort when no member is active calls the first member that exists but
// was not loaded.
//
// Workload: up to 200 member calls, each a whole drawing load.
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;

namespace {

constexpr int kInteractive = 0x1;
constexpr int kNoChoice = 0x4;
constexpr int kMessageBlock = 23;
constexpr int kCancelled = 80;
constexpr int kInterrupted = 80;
constexpr int kStopAnswer = 2;
constexpr int kCounterpartClass = 4;
constexpr int kExistCheck = 20;
constexpr int kParentAttr = 2;

int call_member(int n, int options, QzCallCallback callback) {
  const auto name = ovl::name_of(n);
  return C_ovut2_ovmicall(n, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(), name.data(),
                          options, callback, &ovl::model_of(n));
}

// A member just called: attributes, load state, shown count.
void member_loaded(int n) {
  ovl::give_attributes(n, ovl::model_of(n), true);
  ovl::load_state_of(n) = ovl::kLoaded;
  ++FKOVY2.word(ovy2::kShownLoaded);
}

// The nearest loaded member before n, 0 for none.
int loaded_before(int n) {
  for (int k = n - 1; k >= 1; --k)
    if (ovl::load_state_of(k) == ovl::kLoaded) return k;
  return 0;
}

void keep_place(int volume, const char* group, const char* user) {
  FKOVY2.bytes(ovy2::kDriveByte, 1)[0] = static_cast<unsigned char>(volume);
  auto g = FKOVY2.bytes(ovy2::kGroupByte, ovy2::kGroupBytes);
  auto u = FKOVY2.bytes(ovy2::kSubgroupByte, ovy2::kSubgroupBytes);
  std::fill(g.begin(), g.end(), 0);
  std::fill(u.begin(), u.end(), 0);
  if (group != nullptr) std::memcpy(g.data(), group, std::min(std::strlen(group), g.size() - 1));
  if (user != nullptr) std::memcpy(u.data(), user, std::min(std::strlen(user), u.size() - 1));
}

// The overlay drawing's attributes, with its name into FKOVY2 bytes 1094 on.
void keep_name() {
  char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
  C_mltmi_drmatr(0, ovl::model_of(0), field, type, attributes, compat);
  auto out = FKOVY2.bytes(ovy2::kOverlayNameByte, ovy2::kOverlayNameBytes);
  std::fill(out.begin(), out.end(), 0);
  std::memcpy(out.data(), field, ovl::kNameBytes);
}

void keep_units() {
  const std::int32_t current = MD.current();
  C_mltmi_micrnt(ovl::model_of(0));
  double units = UNITS.real(0);
  C_meqry_getupi(&units);
  C_mltmi_micrnt(current);
  FKOVY2.set_real(ovy2::kUnitsByte, units);
}

}  // namespace

namespace qz::ovl {
// Completes the overlay: units back, word 1 the given member, word 2 the
// defined members, word 3 (overlay mode) 1.
void complete_overlay(int member) {
  const int last = last_used();
  int free_count = 0;
  for (int n = 1; n <= last; ++n)
    if (entry(n).status == kFree) ++free_count;
  restore_units();
  FKOVY2.word(ovy2::kCurrentMember) = member;
  FKOVY2.word(ovy2::kMemberCount) = FKOVY2.word(ovy2::kLastUsed) - free_count;
  FKOVY2.word(ovy2::kOverlayMode) = 1;
}
}  // namespace qz::ovl

QZ_EXTERN_C QZ_API int C_ovut1_ovgetpar(int mode, int volume, const char* group, const char* user,
                                        QzCallCallback callback) {
  FKOVY3.word(qz::ovy3::kExistCheckMode) = kExistCheck;
  const bool interactive = (mode & kInteractive) != 0;
  const bool choose = (mode & kNoChoice) == 0;
  const std::int32_t called = MD.active();
  C_mltmi_micrnt(called);
  int normalised = 0;
  C_ovut2_ovchng(&normalised);
  if (interactive) DLM_msg_setblock(kMessageBlock);
  const int options = ovl::with_exits(0x402000, mode);

  C_ovut2_ovinitia();
  ovl::model_of(0) = called;
  C_mltmi_miattr(called, kParentAttr, called);
  keep_place(volume, group, user);

  int result = 0;
  bool watching = false;
  int count = 0;
  if (C_ovut2_ovlyget(&count, &ovl::entry(1)) != 0 || count < 0 || count > ovl::kMembers) {
    result = 3;
  } else {
    keep_units();
    int stored_active = 0;
    C_ovut2_getact(&stored_active);
    FKOVY2.word(ovy2::kLastUsed) = count;
    keep_name();
    char out1[QZ_DRM_TEXT_OUT] = {}, out2[QZ_DRM_TEXT_OUT] = {};
    // The start answers the first poll when the dialogue started (0 go on,
    // 2 stop) and the dialogue's failure code otherwise: a stop asked for
    // at once is the interrupt before the first member call.
    bool stop_at_once = false;
    if (C_drm_dcgethv(2, volume, out1, out2) == kCounterpartClass && interactive) {
      const int started = C_subcore_abort(0, 8);
      watching = started == 0 || started == kStopAnswer;
      stop_at_once = started == kStopAnswer;
    }

    int active = 0, last_called = 0, active_entry = 0;
    bool cancelled = false, changed = false;
    for (int n = 1; n <= ovl::kMembers && result == 0; ++n) {
      if (stop_at_once || (watching && C_subcore_abort(1, 0) == kStopAnswer)) {
        result = kInterrupted;
        break;
      }
      OvMemberEntry& e = ovl::entry(n);
      if (e.status != ovl::kActive && e.status != ovl::kInactive) continue;
      if (e.status == ovl::kActive) {
        active_entry = n;
        e.show = 1;
      }
      if (interactive) C_fkov1_callmsg(n);
      if (e.show == 1 && !cancelled) {
        const int r = call_member(n, options, callback);
        if (r == 0) {
          member_loaded(n);
          last_called = n;
          if (n == active_entry) active = n;
        } else if (r == kCancelled) {
          if (active == 0 && choose) {
            if (const int k = loaded_before(n); k != 0) {
              if (stored_active != 0) ovl::entry(stored_active).status = ovl::kInactive;
              ovl::entry(k).status = ovl::kActive;
              active = k;
            }
          }
          cancelled = true;
          e.show = 0;
          ovl::model_of(n) = 0;
          ovl::load_state_of(n) = ovl::kExists;
        } else {
          changed = true;
          ovl::model_of(n) = 0;
          if (r == 1)
            ovl::not_allocated_of(n) = 1;
          else
            ovl::load_state_of(n) = ovl::kExists;
          e.show = 0;
          if (e.status == ovl::kActive && choose) {
            active = 0;
            if (const int k = loaded_before(n); k != 0) {
              ovl::entry(k).status = ovl::kActive;
              e.status = ovl::kInactive;
              active = k;
            } else {
              for (int k2 = n + 1; k2 <= ovl::kMembers; ++k2) {
                OvMemberEntry& next = ovl::entry(k2);
                if (next.status != ovl::kInactive) continue;
                next.status = ovl::kActive;
                next.show = 1;
                e.status = ovl::kInactive;
                break;
              }
            }
          }
        }
      } else {
        if (e.status == ovl::kActive) e.status = ovl::kInactive;
        const auto name = ovl::name_of(n);
        std::int32_t flags = 0;
        char password[9] = {};
        if (C_drm_drmchk(FKOVY3.word(qz::ovy3::kExistCheckMode), volume, group, user, name.data(), &flags,
                         password) != 0)
          ovl::not_allocated_of(n) = 1;
        else
          ovl::load_state_of(n) = ovl::kExists;
        if (e.show == 1) changed = true;
        e.show = 0;
      }
    }

    if (result == 0 && choose) {
      if (active == 0) {
        for (int k = 1; k <= ovl::last_used(); ++k) {
          if (ovl::load_state_of(k) != ovl::kLoaded) continue;
          ovl::entry(k).status = ovl::kActive;
          active = k;
          changed = true;
          break;
        }
      }
      if (active == 0) {
        if (C_ovut1_purtoact(mode, callback, &active) == 1) result = 2;
        last_called = active;
      }
      if (result == 0) {
        result = C_ovut2_ovlyput(FKOVY2.word(ovy2::kLastUsed), &ovl::entry(1));
        if (FKOVY2.word(ovy2::kColourMode) > 0)
          C_ovut2_ovcolr(ovl::model_of(active), ovl::entry(active).colour);
        C_group_chggpmdl();
        C_group_inttmp();
      }
    }
    if (result != 2 && result != kInterrupted) {
      qz::ovl::complete_overlay(last_called);
      if (cancelled || changed) result = 1;
    }
  }

  if (watching) C_subcore_abort(2, 0);
  if (result == kInterrupted) {
    // The overlay state is cleared first (closing every loaded member) and
    // the overlay drawing closed after it, so that the clearing never makes
    // a closed model active.
    const std::int32_t overlay = ovl::model_of(0);
    C_ovut2_ovclear();
    C_dwgut_dwgclose(overlay);
  }
  if (interactive) DLM_msg_endblock(kMessageBlock);
  FKOVY3.word(qz::ovy3::kExistCheckMode) = 0;
  return result;
}

QZ_EXTERN_C QZ_API int C_ovut1_purtoact(int mode, QzCallCallback callback, int* active) {
  int chosen = 0;
  const int options = ovl::with_exits(0x2000, mode);
  for (int n = 1; n <= ovl::last_used(); ++n) {
    if (ovl::not_allocated_of(n) == 1 || ovl::load_state_of(n) != ovl::kExists) continue;
    if ((mode & kInteractive) != 0) C_fkov1_callmsg(n);
    if (call_member(n, options, callback) != 0) {
      ovl::model_of(n) = 0;
      continue;
    }
    int old = 0;
    C_ovut2_getact(&old);
    if (ovl::is_member(old)) ovl::entry(old).status = ovl::kInactive;
    ovl::entry(n).status = ovl::kActive;
    ovl::entry(n).show = 1;
    member_loaded(n);
    chosen = n;
    break;
  }
  if (active != nullptr) *active = chosen;
  return chosen == 0 ? 1 : 0;
}
