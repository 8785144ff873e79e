// The command table of the window menu (see commands.h).
#include "QZWN/internal/commands.h"

#include <array>

#include "qzexport.h"

// The commands of the other window parts, referenced weakly until they are
// part of the library: each resolves to its definition when one is loaded,
// else to no address.
extern "C" {
QZ_API int C_fkwn1_wnmove(void) __attribute__((weak));
QZ_API int C_fkwn1_wnsize(void) __attribute__((weak));
QZ_API int C_fkwn1_wnbox(void) __attribute__((weak));
QZ_API int C_fkwn1_wnzoom(void) __attribute__((weak));
QZ_API int C_fkwn1_wnturn(void) __attribute__((weak));
QZ_API int C_fkwn1_wnview(void) __attribute__((weak));
QZ_API int C_fkwn1_defwst(void) __attribute__((weak));
QZ_API int C_fkwn1_aplwst(int slot) __attribute__((weak));
QZ_API int C_fkwn1_aplsrn(int slot) __attribute__((weak));
}

namespace qz::wn {

Command mode_command(int item) {
  const std::array<Command, 6> modes{C_fkwn1_wnmove, C_fkwn1_wnsize, C_fkwn1_wnbox,
                                     C_fkwn1_wnzoom, C_fkwn1_wnturn, C_fkwn1_wnview};
  if (item < 1 || item > static_cast<int>(modes.size())) return nullptr;
  return modes[static_cast<std::size_t>(item - 1)];
}
Command define_command() { return C_fkwn1_defwst; }
SlotCommand apply_window_command() { return C_fkwn1_aplwst; }
SlotCommand apply_screen_command() { return C_fkwn1_aplsrn; }

}  // namespace qz::wn
