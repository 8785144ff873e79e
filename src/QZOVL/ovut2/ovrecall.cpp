// Member model services: reloading a member from its drawing file, into a
// new model that takes the old one's place; in mode 1 only when the file's
// time stamp differs from the model's.
//
// Workload: one time-stamp query and at most one drawing call and close.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kFailed = 991;

// Date and time of a six-integer stamp, as they are compared.
struct Stamp {
  std::int32_t date = 0;
  std::int32_t time = 0;
  bool operator==(const Stamp&) const = default;
};
Stamp stamp_of(const std::int32_t (&t)[6]) {
  return {t[0] * 10000 + t[1] * 100 + t[2], t[3] * 10000 + t[4] * 100 + t[5]};
}

bool passed_on(int r) { return r == 10 || r == 80 || r == 1 || r == 200; }
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_ovrecall(int mode, int active, int member, QzCallCallback callback) {
  const int target = mode == 0 ? active : member;
  // Only a loaded member has a model to reload.
  if (!ovl::is_member(target) || ovl::load_state_of(target) != ovl::kLoaded || ovl::model_of(target) == 0)
    return kFailed;
  int status = 0;
  C_ovut2_ovchkvu(1, &status);
  if (status != 0) return kFailed;
  const auto name = ovl::name_of(target);
  const std::int32_t old = ovl::model_of(target);
  if (mode == 1) {
    std::int32_t model_time[6] = {}, file_time[6] = {};
    C_mltmi_miqtim(old, model_time);
    if (C_drm_drmgtm(0, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(), name.data(),
                     file_time) != 0)
      return kFailed;
    if (stamp_of(model_time) == stamp_of(file_time)) return 0;
  }
  std::int32_t fresh = 0;
  const int r = C_ovut2_ovmicall(target, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(),
                                 name.data(), ovl::kMemberReloadOptions, callback, &fresh);
  if (r != 0) {
    ovl::model_of(target) = old;
    return passed_on(r) ? r : kFailed;
  }
  ovl::restore_units();
  C_ovut2_ovchkvu(2, &status);
  if (status != 0) {
    // The old model stays the member's; the new one would be left open
    // with nothing naming it.
    C_dwgut_dwgclose(fresh);
    ovl::model_of(target) = old;
    return kFailed;
  }
  ovl::model_of(target) = fresh;
  ovl::give_attributes(target, fresh, true);
  const bool was_active = MD.active() == old, was_current = MD.current() == old;
  C_dwgut_dwgclose(old);
  if (was_active) C_mltmi_miactv(fresh);
  if (was_current) C_mltmi_micrnt(fresh);
  return 0;
}
