// Named fields of the overlay state blocks of the data-library stand-in:
// FKOVY2 (overlay state) and FKOVY3 (saved view and command settings) of
// qzincl.h, and the values of the overlay member table OVLY
// (qz::OvMemberTable, typed in qzincl.h).
//
// The libraries of the drafting program read these blocks in place, so every
// field is a fixed word or byte offset, written once here with a
// static_assert that it lies inside its block and does not overlap its
// neighbour. Code reads and writes them through the blocks' word, real and
// bytes accessors (FKOVY2.word(ovy2::kMemberCount),
// FKOVY2.word(ovy2::member_model(n))), never through a cast pointer.
//
// Workload: a few field accesses per overlay service; loops over the 200
// members at most.
#pragma once

#include <cstddef>

#include "qzincl.h"

namespace qz::ovl {

// Member numbers and the values of an OVLY entry.
inline constexpr int kMembers = 200;    // members 1 to 200
inline constexpr int kFree = 9;         // status of a free slot
inline constexpr int kInactive = 0;     // status of a member that is not active
inline constexpr int kActive = 1;       // status of the active member
inline constexpr int kPurge = 3;        // status found only in stored lists
inline constexpr int kColourOff = -1000;  // colour 0 switched off
inline constexpr int kMaxColour = 120;    // overlay colours 0 to 120
inline constexpr int kNameBytes = 20;     // blank-padded member and overlay names

// Load states (FKOVY2 word 489 + n).
inline constexpr int kNotLoaded = 0;  // neither loaded nor known to exist
inline constexpr int kLoaded = 1;     // model open
inline constexpr int kExists = 2;     // not loaded, but its drawing exists

// True for a member number 1 to 200.
constexpr bool is_member(int n) { return n >= 1 && n <= kMembers; }

}  // namespace qz::ovl

// ---- FKOVY2, the overlay state (word n at byte 4n) ----
namespace qz::ovy2 {
inline constexpr std::size_t kMaxMembers = 0;    // 200 after initialisation
inline constexpr std::size_t kCurrentMember = 1; // member being set up or made active
inline constexpr std::size_t kMemberCount = 2;   // entries that are not free
inline constexpr std::size_t kOverlayMode = 3;   // 1 while an overlay drawing is open
inline constexpr std::size_t kLastUsed = 4;      // highest member whose status is not 9
inline constexpr std::size_t kFirstUsed = 5;     // lowest such member
inline constexpr std::size_t kListWindow = 6;    // 1 while the member list window is open
inline constexpr std::size_t kOverlayModel = 7;  // model number of the overlay drawing
// Word 7 + n: model number of member n while it is loaded, else 0 (n = 0 is
// the overlay drawing's word 7).
constexpr std::size_t member_model(int n) { return kOverlayModel + static_cast<std::size_t>(n); }
// Location of the overlay drawing and its members; texts end in a zero byte.
inline constexpr std::size_t kDriveByte = 832;      // one-byte volume identifier
inline constexpr std::size_t kGroupByte = 833;      // group, 4 characters and a zero
inline constexpr std::size_t kGroupBytes = 5;
inline constexpr std::size_t kSubgroupByte = 838;   // subgroup, or the directory on an OS volume
inline constexpr std::size_t kSubgroupBytes = 256;
inline constexpr std::size_t kOverlayNameByte = 1094;  // overlay drawing name, 20 characters and a zero
inline constexpr std::size_t kOverlayNameBytes = 21;
// Word 284 + n: 1 when member n is not allocated (its drawing was not found
// or cannot serve as a member).
constexpr std::size_t not_allocated(int n) { return 284 + static_cast<std::size_t>(n); }
inline constexpr std::size_t kUnitsByte = 1944;   // double: the overlay's units value
inline constexpr std::size_t kShownLoaded = 488;  // members loaded and shown
// Word 489 + n: load state of member n (qz::ovl::kNotLoaded, kLoaded, kExists).
constexpr std::size_t load_state(int n) { return 489 + static_cast<std::size_t>(n); }
inline constexpr std::size_t kColourMode = 690;   // colour mode 0, 1 or 2

using Block = decltype(FKOVY2);
static_assert(member_model(qz::ovl::kMembers) * 4 + 4 <= kDriveByte, "member models end before the drive byte");
static_assert(kDriveByte + 1 == kGroupByte);
static_assert(kGroupByte + kGroupBytes == kSubgroupByte);
static_assert(kSubgroupByte + kSubgroupBytes == kOverlayNameByte);
static_assert(kOverlayNameByte + kOverlayNameBytes <= 4 * not_allocated(1), "the name ends before the flags");
static_assert(4 * not_allocated(qz::ovl::kMembers) + 4 <= kUnitsByte, "the flags end before the units value");
static_assert(kUnitsByte % 8 == 0 && kUnitsByte + 8 == 4 * kShownLoaded);
static_assert(kShownLoaded < load_state(1));
static_assert(load_state(qz::ovl::kMembers) < kColourMode);
static_assert(kColourMode < Block::kWords);
}  // namespace qz::ovy2

// ---- FKOVY3, saved view and command settings (word n at byte 4n) ----
namespace qz::ovy3 {
inline constexpr std::size_t kCleared = 0;          // set to 0 at initialisation, no other use
inline constexpr std::size_t kChooseMode = 1;       // choose mode 0, 1 or 2 of the choose command
inline constexpr std::size_t kExistCheckMode = 2;   // existence check while a stored overlay is called
inline constexpr std::size_t kListContent = 3;      // member list window content mode 0 or 1
inline constexpr std::size_t kStoreOption = 4;      // 1: file the overlay drawing after a status set is stored
inline constexpr std::size_t kUseColourPanel = 5;   // the change-colour command uses the colour panel (host setting)
inline constexpr std::size_t kColourPanelOpen = 6;  // the colour panel is open
inline constexpr std::size_t kDefaultChoose = 7;    // default choose mode (host setting)
inline constexpr std::size_t kDefaultChooseSet = 8; // 1 when word 7 replaces word 1 before each pick (host setting)
inline constexpr std::size_t kSavedViewByte = 36;   // two characters: view saved around a member switch
inline constexpr std::size_t kSavedViewBytes = 2;
inline constexpr std::size_t kViewSaved = 10;       // 1 while a view identifier is saved
// Word 11 + r: member number shown in row r (0 to 199) of the member list window.
constexpr std::size_t list_row(int r) { return 11 + static_cast<std::size_t>(r); }
inline constexpr std::size_t kMultiSelect = 211;    // 1 while the running command takes several members
inline constexpr std::size_t kKeepChoose = 212;     // 1: keep the user's choose mode (host setting)
inline constexpr std::size_t kStatusSetRuns = 214;  // 1 while the status-set command runs

using Block = decltype(FKOVY3);
static_assert(4 * kDefaultChooseSet + 4 == kSavedViewByte, "the view identifier is word 9");
static_assert(kSavedViewByte + kSavedViewBytes <= 4 * kViewSaved);
static_assert(list_row(0) == kViewSaved + 1 && list_row(199) + 1 == kMultiSelect);
static_assert(kStatusSetRuns < Block::kWords);
}  // namespace qz::ovy3
