// Choose worker: the old active member is filed (choose mode 0) or
// reloaded without its changes (mode 1) or left as it is (mode 2), and the
// chosen member becomes active.
//
// Workload: at most one filing, two reloads and one member switch.
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzut1.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {
constexpr int kFileOptions = 0xf0000;
constexpr int kCompressedFileOptions = 0x1f0000;
constexpr int kNotFiled = 992;
constexpr int kNotLoaded = 991;
constexpr int kStopped = 80;
constexpr int kOutOfMemory = 200;
}  // namespace

// Returns 0 once the member is switched and 1 when the switch fails; a code of 20, 120 or 200 from
// an earlier step comes back unchanged, with the switch not tried.
QZ_EXTERN_C QZ_API int C_ovut1_utchoose(int member, int* old_status, int* new_status) {
  int o1 = 0, o2 = 0;
  // Each exit goes through here, so both statuses are written even on an early return; either
  // pointer may be null.
  auto done = [&](int rc) {
    if (old_status != nullptr) *old_status = o1;
    if (new_status != nullptr) *new_status = o2;
    return rc;
  };
  const int act = cmd::active_member();
  const int mode = FKOVY3.word(qz::ovy3::kChooseMode);
  if (mode == 0 && act != 0) {
    char name[21] = {};
    std::memcpy(name, ovl::name_of(act).data(), sizeof name);
    const int options = C_flut_gtcomprs() != 0 ? kCompressedFileOptions : kFileOptions;
    const int rc =
        C_drm_flfile(ovl::model_of(act), cmd::drive(), cmd::group(), cmd::subgroup(), name, options, C_flut_file_cb2);
    // These three codes end the command with the old member still active; another failure is only
    // noted as 992 and the switch goes on.
    if (rc == 20 || rc == 120 || rc == kOutOfMemory) return done(rc);
    if (rc != 0) o1 = kNotFiled;
  } else if (mode == 1 && act != 0) {
    C_mwhut_clsdtwin();
    const int rc = C_ovut2_ovrecall(0, act, member, C_flut_passwd_only_cb);
    if (rc == kOutOfMemory) return done(rc);
    // A stop during this reload is reported in the old status but does not prevent the switch.
    if (rc == kStopped) {
      o1 = kStopped;
    } else if (rc != 0) {
      o1 = kNotLoaded;
    }
  }
  // This reload does not depend on the choose mode.
  if (QZPF3.word(0) == 1 && ovl::load_state_of(member) != ovl::kExists) {
    const int rc = C_ovut2_ovrecall(1, act, member, C_flut_passwd_only_cb);
    if (rc == kOutOfMemory) return done(rc);
    if (rc != 0) o2 = rc;
  }
  const int rc = C_ovut2_chgact(member, C_flut_passwd_only_cb, 8);
  // The member list is stored only after a successful switch.
  if (rc == 0) {
    C_ovut2_ovlyput(FKOVY2.word(qz::ovy2::kLastUsed), &ovl::entry(1));
    return done(0);
  }
  // Replaces any reload code already in o2: 10, 80 and 1 pass through, while 5, say, becomes 991.
  o2 = rc == 10 || rc == kStopped || rc == 1 ? rc : kNotLoaded;
  return done(1);
}
