// Internal declarations of the corner function entry of QZFK3: the save
// area that keeps the corner settings (CNCOM bytes 0-39) from one use of
// the function to the next, for the module's own tests, which start each
// case from the settings of a freshly loaded module.
#pragma once

#include <span>

#include "qzincl_corner.h"

namespace qz::corner {

// The entry's save area: copied into CNCOM at every entry and back at every
// exit. Holds 0.7853982 (chamfer angle) and 32 zero bytes until the first
// exit.
std::span<unsigned char, cn::kSettingsBytes> corner_settings_save_area();

}  // namespace qz::corner
