// The group edit menu table (see group_menu.h). Each group command joins the
// table with its own row.
#include "QZDM/internal/group_menu.h"

#include <array>

#include "qzdm.h"

namespace qz::dm {
namespace {

constexpr std::array<GroupItem, 11> kItems{{
    {1, &C_fkdm1_dmdmln_g},  // dimension-line form
    {2, nullptr},            // witness lines
    {3, nullptr},            // text height
    {4, nullptr},            // out-of-scale mark
    {5, nullptr},            // decimal places
    {6, &C_fkdm2_dmtext_g},  // text half turn
    {7, nullptr},            // tolerances
    {8, nullptr},            // text justification
    {9, nullptr},            // disabled while the group menu runs
    {10, nullptr},           // disabled while the group menu runs
    {11, nullptr},           // additional text
}};

}  // namespace

std::span<const GroupItem> group_items() { return kItems; }

GroupCommand group_command(int item) {
  for (const GroupItem& row : kItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

}  // namespace qz::dm
