// The target model of the window functions: the drawing whose window data
// they use.
//
// Workload: one lookup per use.
#pragma once

namespace qz::wn {

// In overlay mode (FKOVY2 word 3 is 1): the active member's model when
// WNCOM word 25 is non-zero, else the overlay drawing's model (FKOVY2 word
// 7); otherwise the current model (MD word 2).
int target_model();

}  // namespace qz::wn
