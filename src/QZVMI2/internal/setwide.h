// Set-wide operations shared by the two set walks (members from the first
// index upward, or from the last down): the display and flag codes applied
// to a set and its members, and the two erase passes (derived offset curves
// first, then every remaining member).
//
// Workload: one call per set a function module shows, hides, highlights or
// erases as a whole; sets hold a handful to a few hundred members.
#pragma once

#include "qztypes.h"

namespace qz::vmi2 {

// Direction of a member walk.
enum class Walk { Upward, Downward };

// Applies display or flag code `code` (2, 3, 6 to 12, 16, 17) to a set of
// `count` members and the set itself. Code 12 is applied only when
// `with_code_12`. Codes 1, 4, 5 and others do nothing here.
void apply_display_code(const ElementPointer& set, int code, int count, Walk walk, bool with_code_12);

// Erases every member of the set (code 4; with `erase_images`, code 5: each
// member's image is erased first): first the derived offset curves through
// the offset-group erase, then the other members. Each member leaves the set
// before it is erased; the set goes with its last member.
void erase_members(const ElementPointer& set, int count, Walk walk, bool erase_images);

}  // namespace qz::vmi2
