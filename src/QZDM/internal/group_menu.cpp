// The group edit menu table (see group_menu.h). Each group command joins the
// table with its own row.
#include "QZDM/internal/group_menu.h"

#include <array>

#include "qzdm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::dm {
namespace {

constexpr std::array<GroupItem, 11> kItems{{
    {1, &C_fkdm1_dmdmln_g},  // dimension-line form
    {2, &C_fkdm2_dmxtln_g},  // witness lines
    {3, &C_fkdm2_dmtxht_g},  // text height
    {4, &C_fkdm1_dmofsc_g},  // out-of-scale mark
    {5, &C_fkdm1_dmdcpl_g},  // decimal places
    {6, &C_fkdm2_dmtext_g},  // text half turn
    {7, &C_fkdm1_dmtole_g},  // tolerances
    {8, &C_fkdm1_dmjust_g},  // text justification
    {9, nullptr},            // disabled while the group menu runs
    {10, nullptr},           // disabled while the group menu runs
    {11, &C_fkdm2_dmchge_g}, // additional text
}};

}  // namespace

std::span<const GroupItem> group_items() { return kItems; }

GroupCommand group_command(int item) {
  for (const GroupItem& row : kItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

void for_each_listed(const std::function<void(const ListedElement&)>& visit) {
  ElementPointer e{MD.current(), 0};
  for (;;) {
    ElementPointer next{0, 0};
    C_group_nxttmp(&e, &next);
    if (next.index == 0) break;
    e = next;
    ListedElement l{e, 0, 0, 0, 0};
    if (C_mgqry_gethdr(&e, &l.type, &l.subtype, &l.shown, &l.n) != 0) continue;
    visit(l);
  }
}

}  // namespace qz::dm
