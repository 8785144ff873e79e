// Steps the parts of the drawing-window manager stand-in share among
// themselves (not for callers): injected codes, the page table and the
// drawing names of models.
#pragma once

#include "qzdwm.h"

namespace qz::dwm::detail {
// True (with the code in `code`) when a code was injected for the call
// `name`; the injection is used up.
bool take_injected(const char* name, int& code);
// Forgets every page of `model` (the active page too when it is one).
void drop_pages(int model);
// Gives `model` the drawing-name record, or forgets its record (not
// recorded).
void put_draw_name(int model, const DwmDrawName& record);
void forget_draw_name(int model);
}  // namespace qz::dwm::detail
