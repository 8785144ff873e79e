// The EventCodes with which a wait of the dimensioning commands
// (C_fkdm1_dmatn and its rubber-band form) ends, and the column that the
// menu selection reader (DLM_attn_mnuslt) answers for a pick outside the
// menus.
//
// Workload: constants only.
#pragma once

namespace qz::dm {

inline constexpr int kPick = 1;         // a pick
inline constexpr int kIndicate = 2;     // an indicated position
inline constexpr int kKeyIn = 3;        // a key-in
inline constexpr int kConfirm = 4;      // a confirm
inline constexpr int kMenuPending = 5;  // a menu selection, still to be read
inline constexpr int kEnd = 6;          // the end of the function
inline constexpr int kPopup = 10;       // an event of a pop-up window

// The column of a menu pick outside the menus.
inline constexpr int kOutside = -1;

}  // namespace qz::dm
