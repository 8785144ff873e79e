// The member re-check of the member list window: members whose drawing is
// gone (or has become an overlay drawing) are flagged not allocated, and
// flagged members whose drawing is back are unflagged.
//
// Workload: one existence check per member (up to 200).
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kOverlayAttribute = 0x2;  // existence-check flag: attribute byte 'O'

// True when member n's drawing is stored and is no overlay drawing.
bool usable(int n) {
  std::int32_t flags = 0;
  char password[9] = {};
  const auto name = ovl::name_of(n);
  return C_drm_drmchk(20, cmd::drive(), cmd::group(), cmd::subgroup(), name.data(), &flags, password) == 0 &&
         (flags & kOverlayAttribute) == 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovinit(int* changed) {
  int local = 0;
  int& out = changed != nullptr ? *changed : local;
  out = 0;
  std::int32_t flags = 0;
  char password[9] = {};
  const int place = C_drm_drmchk(0, cmd::drive(), cmd::group(), cmd::subgroup(), cmd::overlay_name(), &flags, password);
  const bool readable = place == 0 || place == 1;
  const int last = ovl::last_used();
  for (int n = 1; n <= last; ++n) {
    if (ovl::entry(n).status == ovl::kFree) continue;
    if (ovl::load_state_of(n) == ovl::kExists) {
      if (!readable || !usable(n)) {
        ovl::not_allocated_of(n) = 1;
        ovl::load_state_of(n) = ovl::kNotLoaded;
        out = 1;
      }
    } else if (ovl::not_allocated_of(n) == 1) {
      if (readable && usable(n)) {
        ovl::not_allocated_of(n) = 0;
        ovl::load_state_of(n) = ovl::kExists;
        out = 1;
      }
    }
  }
  if (out == 1) DLM_msg_pcmsg(95);
  if (cmd::list_open()) C_fkov1_ovdisplt();
  C_drm_volcut(cmd::drive());
}
