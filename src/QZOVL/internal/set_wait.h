// The wait of the status-set services and command: a scripted or real user
// action through the dialogue manager. It stands where the overlay
// commands' common wait (with the member list window's own buttons) goes
// once both are in one library. Hidden; not part of the library's
// interface.
//
// Workload: one wait per user action.
#pragma once

#pragma GCC visibility push(hidden)
namespace qz::ovl::sets {
inline constexpr int kConfirm = 4;
inline constexpr int kMenu = 5;
inline constexpr int kEnd = 6;
inline constexpr int kPopup = 10;
inline constexpr int kMaskConfirm = 0x8;
inline constexpr int kMaskFull = 0x200000;
// *event := the next admitted event for `mask`.
void wait(int mask, int* event);
}  // namespace qz::ovl::sets
#pragma GCC visibility pop
