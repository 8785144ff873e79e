// Internal helpers of the overlay library over the common blocks OVLY,
// FKOVY2 and FKOVY3: member entries, load states and model words, the
// search of a model among the overlay drawing and its members, and the
// private state of the starting colour mode. Hidden; not part of the
// library's interface.
//
// Workload: loops over at most the 200 members.
#pragma once

#include <array>
#include <cstdint>

#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qztypes.h"

#pragma GCC visibility push(hidden)
namespace qz::ovl {

// Entry n (0 to 200) of OVLY.
inline OvMemberEntry& entry(int n) { return OVLY.member(static_cast<std::size_t>(n)); }
// Model number of member n (0 when not loaded; n = 0: the overlay drawing).
inline std::int32_t& model_of(int n) { return FKOVY2.word(ovy2::member_model(n)); }
inline std::int32_t& load_state_of(int n) { return FKOVY2.word(ovy2::load_state(n)); }
inline std::int32_t& not_allocated_of(int n) { return FKOVY2.word(ovy2::not_allocated(n)); }

// Life-cycle options of member loads: calling an existing member drawing,
// starting a new one and reloading one from its file.
inline constexpr int kMemberCallOptions = 0x32000;
inline constexpr int kMemberStartOptions = 0x11000;
inline constexpr int kMemberReloadOptions = 0xb2000;
// `options` with the user-exit option 0x80000 added when `flags` (a
// caller's flags or a completion mode) hold 8.
constexpr int with_exits(int options, int flags) { return (flags & 8) != 0 ? options | 0x80000 : options; }

// Word 4 (last used slot) limited to 0 to 200, so that a damaged word never
// leads a loop outside the tables.
int last_used();
// The member 1 to 200 whose model word is `model`, 0 when none (also for a
// model number of 0 or below, which no loaded member has).
int member_of_model(std::int32_t model);
// The slot 0 (the overlay drawing) to last used whose model word is `model`,
// -1 when none or when model <= 0.
int slot_of_model(std::int32_t model);

// Stores entries[0 .. count - 1] (count 0 to 200) as the member list of the
// active model (C_merpl_putovly, which takes the entries as words); its
// result, or 1 for a count outside 0 to 200.
int put_member_list(int count, const OvMemberEntry* entries);

// The colour mode taken at the first call of C_ovut2_ckovcolr and the raw
// FKOVY2 word 690 seen then; the load-time values are -1 and 0.
struct StartColourMode {
  int iret = -1;
  int save_clmode = 0;
};
StartColourMode& start_colour_mode();

}  // namespace qz::ovl
#pragma GCC visibility pop

#pragma GCC visibility push(hidden)
namespace qz::ovl {
// The overlay's drive, group and subgroup (FKOVY2 bytes 832, 833, 838).
int overlay_volume();
const char* overlay_group();
const char* overlay_user();
// Member n's 20-character name with a terminating zero.
std::array<char, kNameBytes + 1> name_of(int n);
// UNITS := the overlay's kept units value (FKOVY2 byte 1944); UNITS byte 8
// := that value / 25400.0.
void restore_units();
// Gives member n's model the overlay drawing as parent, n's colour
// (C_ovut2_ovcolr), its priority (attribute 5) and, with `with_show`, its
// show flag (attribute 3).
void give_attributes(int n, std::int32_t model, bool with_show);
// Completes an open overlay: units back from the kept value, FKOVY2 word 1
// := member, word 2 := word 4 minus the free entries among 1 to word 4,
// word 3 (overlay mode) := 1.
void complete_overlay(int member);
// Makes `model` (a member's, just made active in the tables) the active and
// current model, checks it when it came from an older format and rebuilds
// the selection lists for it.
void activate_member_model(std::int32_t model);
}  // namespace qz::ovl
#pragma GCC visibility pop
