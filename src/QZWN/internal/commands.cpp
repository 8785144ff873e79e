// The command table of the window menu (see commands.h).
#include "QZWN/internal/commands.h"

#include <array>

#include "qzwn.h"

namespace qz::wn {

Command mode_command(int item) {
  const std::array<Command, 6> modes{C_fkwn1_wnmove, C_fkwn1_wnsize, C_fkwn1_wnbox,
                                     C_fkwn1_wnzoom, C_fkwn1_wnturn, C_fkwn1_wnview};
  if (item < 1 || item > static_cast<int>(modes.size())) return nullptr;
  return modes[static_cast<std::size_t>(item - 1)];
}

}  // namespace qz::wn
