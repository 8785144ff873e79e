// The corner function entry: opens menu and message block 9, brings the
// corner settings (chamfer angle, chamfer distance, fillet radius) of the
// last use into CNCOM and runs the commands of menu 1 until one ends the
// function; the settings go back into the entry's save area on the way out.
//
// Workload: one call per use of the corner function; each round reads one
// menu column and runs one command.
#include <array>
#include <cstddef>
#include <cstring>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fkcn1_entry.h"
#include "QZFK3/internal/fkcn1_fillet.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace {

namespace cn = qz::corner::cn;

constexpr int kBlock = 9;
constexpr int kCommandMenu = 1;
constexpr int kNoItemMessage = 9;
constexpr int kMenuOrEndOnly = 0;
constexpr int kFilletItem = 1;
constexpr int kChamferItem = 2;
constexpr int kCornerModifyItem = 3;

// The settings save area: CNCOM bytes 0-39 between two uses of the function.
// Until the first exit it holds the chamfer angle of 45 degrees as the
// seven-digit value 0.7853982 and zeros for the reserved bytes, the chamfer
// distance and the fillet radius. It lives as long as the module is loaded.
std::array<unsigned char, cn::kSettingsBytes> make_defaults() {
  std::array<unsigned char, cn::kSettingsBytes> a{};
  const double angle = cn::kDefaultChamferAngle;
  std::memcpy(a.data() + cn::kChamferAngleByte, &angle, sizeof angle);
  return a;
}
std::array<unsigned char, cn::kSettingsBytes> cnsave = make_defaults();
// Named to the data library, so that a host can set and read the settings a
// user left from an earlier use (the area itself stays the module's).
const bool cnsave_named = (qz::name_private_area("CNSAVE", cnsave), true);

// Menu 1 with nothing selected: message 9 and a wait that admits only a
// menu selection or the end of the function. Returns the event.
int wait_for_a_choice() {
  DLM_msg_pcmsg(kNoItemMessage);
  int event = 0;
  DLM_attn_attn(kMenuOrEndOnly, &event);
  if (event != qz::fk3::event::kEnd) DLM_msg_clrfld(kNoItemMessage);
  return event;
}

}  // namespace

std::span<unsigned char, cn::kSettingsBytes> qz::corner::corner_settings_save_area() { return cnsave; }

QZ_EXTERN_C QZ_API int C_fkcn1_maincn(void) {
  DLM_menu_setblock(kBlock);
  DLM_msg_setblock(kBlock);
  std::memcpy(CNCOM.bytes(0, cn::kSettingsBytes).data(), cnsave.data(), cn::kSettingsBytes);
  C_mgoper_rsttrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  DLM_msg_clrlin(10);
  for (;;) {
    DLM_menu_setid(kCommandMenu);
    const int item = DLM_menu_query(1);
    int event = 0;
    if (item == 0) {
      event = wait_for_a_choice();
    } else if (item == kFilletItem) {
      C_fkcn1_corner(&event);
    } else if (item == kChamferItem) {
      C_fkcn1_cham(&event);
    } else if (item == kCornerModifyItem) {
      C_fkcn1_cnrmod(&event);
    } else {
      // An item without a command admits only another menu choice or the
      // end, so that the loop never spins on it.
      event = wait_for_a_choice();
    }
    if (event == qz::fk3::event::kEnd) break;
  }
  std::memcpy(cnsave.data(), CNCOM.bytes(0, cn::kSettingsBytes).data(), cn::kSettingsBytes);
  C_mgoper_rsttrv(2);
  DLM_menu_endblock(kBlock);
  DLM_msg_endblock(kBlock);
  return 1;
}
