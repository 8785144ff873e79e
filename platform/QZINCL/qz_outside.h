// Recording stand-ins of the small outside calls (cell rebuild, protection
// data, raster, symbol flags, plot definition, parts, warnings, model
// checks, conversion limits): each call is recorded in the shared display
// log (qz::display::log(), "NAME a b ...") and answers the value a test set
// for its name, else its default.
//
// Workload: a few calls per drawing load or filing; a map lookup each.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace qz::outside {
// Records the call and gives the answer set for `name`, else `fallback`.
int call(const char* name, std::initializer_list<long long> args, int fallback);
// Makes every later call of `name` answer `value` (until reset).
void set_answer(const std::string& name, int value);
// The warnings C_errut_warning_set queued, in order.
std::vector<int> warnings();
// Forgets the answers and the warning queue (not the display log).
void reset();
}  // namespace qz::outside
