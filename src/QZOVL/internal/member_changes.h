// Internal helpers of the member commands that change how members appear:
// storing the member list after a change and filing a member's or the
// overlay's drawing. Hidden; not part of the library's interface.
//
// Workload: one list store or one filing per call.
#pragma once

#include <cstdint>

#include "qzovl.h"

#pragma GCC visibility push(hidden)
namespace qz::ovl {
// Stores OVLY entries 1 to word 4 into the overlay drawing; its result.
int store_member_list();
// Files the drawing of `model` under `name` (20 characters) at the
// overlay's place with the member filing callback, compressed when the
// user's setting says so; the filing's result.
int file_drawing(std::int32_t model, const char* name);
// The magnitude of an overlay colour as the user sees it: 0 for -1000
// (colour 0 switched off), else |colour|.
int colour_magnitude(int colour);
}  // namespace qz::ovl
#pragma GCC visibility pop
