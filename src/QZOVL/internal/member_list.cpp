// Internal helpers of the member list window (see member_list.h).
#include "QZOVL/internal/member_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "qzincl_ovly.h"
#include "qzpop1.h"

namespace qz::ovl::list {

std::string decimal(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

int content_mode() { return FKOVY3.word(ovy3::kListContent); }

std::int32_t& row_member(int row) { return FKOVY3.word(ovy3::list_row(row - 1)); }

int row_of(int member) {
  if (!is_member(member)) return 0;
  for (int r = 1; r <= kRows && row_member(r) != 0; ++r) {
    if (row_member(r) == member) return r;
  }
  return 0;
}

bool shown_member(int member) {
  const OvMemberEntry& e = entry(member);
  return e.show == 1 && e.status != kFree;
}

std::string cell_text(int member, int column) {
  if (column == 1) return decimal(member);
  const OvMemberEntry& e = entry(member);
  if (e.status == kFree) return column == 2 ? "UNDEFINED" : "";
  const bool active = e.status == kActive;
  switch (column) {
    case 2: return name_of(member).data();
    case 3: return active ? "A" : load_state_of(member) == kLoaded ? "K" : "";
    case 4: return e.show == 1 ? "SHO" : "NO-SHO";
    case 5: return e.plot == 1 ? "PLOT" : "NO-PLOT";
    case 6: return active ? "0" : decimal(e.priority);
    case 7: {
      const int magnitude = std::abs(static_cast<int>(e.colour));
      return decimal(magnitude == -kColourOff ? 0 : magnitude);
    }
    case 8: return e.colour < 0 ? "OFF" : "ON";
    case 9: return not_allocated_of(member) == 1 ? "NOT ALLOC" : "";
    default: return "";
  }
}

int row_colour(int member) {
  const OvMemberEntry& e = entry(member);
  if (e.status == kFree) return 0;
  const int colour = e.colour;
  // Colour numbers above 120 come only from a damaged stored list; the row
  // takes 120, as the member's model does (C_ovut2_ovcolr).
  auto limited = [](int c) { return std::min(c, kMaxColour); };
  const int mode = FKOVY2.word(ovy2::kColourMode);
  if (mode != 1 && mode != 2) return colour >= 0 ? limited(colour) : 0;
  if (e.status == kActive) return mode == 1 ? 0 : 1;
  // Colour 0 switched off is kept as -1000; its row shows colour 0, as its
  // colour column does.
  return colour == kColourOff ? 0 : limited(std::abs(colour));
}

void set_row_colour(int row, int member) { DLM_pop_ChangeListColor(row, row_colour(member)); }

}  // namespace qz::ovl::list
