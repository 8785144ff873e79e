// The dimension menu table (see menu_items.h). Each command joins the table
// with its own row.
#include "QZDM/internal/menu_items.h"

#include <array>

#include "qzdm.h"

namespace qz::dm {
namespace {

// Maps a menu item number to the function that runs it. Thin wrappers give commands with differing
// parameters the one MenuCommand shape: each passes the event address on and adds the fixed mode
// where its command takes one. The wrappers fill kMenuItems, which menu_items() hands out whole
// and menu_command() searches.
void show_all_command(int, int* event) { C_fkdm2_dmsho(1, event); }
void unshow_all_command(int, int* event) { C_fkdm2_dmsho(0, event); }
void horizontal_vertical_command(int item, int* event) { C_fkdm1_dmhzvt(item, event); }
void angle_command(int, int* event) { C_fkdm1_dmangl(event); }
void curve_command(int, int* event) { C_fkdm1_dmcurv(event); }
void parallel_command(int, int* event) { C_fkdm2_dmpara(event); }
void normal_command(int, int* event) { C_fkdm1_dmnorm(event); }
void chamfer_command(int, int* event) { C_fkdm1_dmcham(event); }
void change_command(int, int* event) { C_fkdm1_dmchng(1, event); }
void automatic_command(int, int* event) { C_fkdm1_dmauto(event); }
void radius_command(int, int* event) { C_fkdm2_dmrdia(1, event); }
void diameter_command(int, int* event) { C_fkdm2_dmrdia(2, event); }
void symmetric_command(int, int* event) { C_fkdm2_dmsym(event); }
void settings_dialog_command(int, int* event) { C_fkdm2_dmspec(event); }

// Items 1 and 2 share a wrapper, which passes the item on so that the command can tell them apart.
// The array size must grow with a new row, or the table does not compile.
constexpr std::array<MenuItem, 15> kMenuItems{{
    {1, &horizontal_vertical_command},  // horizontal
    {2, &horizontal_vertical_command},  // vertical
    {3, &parallel_command},             // parallel
    {4, &normal_command},               // normal
    {5, &radius_command},               // radius
    {6, &diameter_command},             // diameter
    {7, &angle_command},                // angle
    {8, &curve_command},                // curve
    {9, &chamfer_command},              // chamfer
    {10, &symmetric_command},           // symmetric
    {11, &change_command},              // change
    {12, &show_all_command},            // show all dimensions
    {13, &unshow_all_command},          // no-show of all dimensions
    {14, &settings_dialog_command},     // settings dialog
    {15, &automatic_command},           // automatic
}};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const MenuItem> menu_items() { return kMenuItems; }

// Rows are matched by their item value, not by position: 12 finds show_all_command, while 0 or 16
// falls through to nullptr, which the caller must test before calling.
MenuCommand menu_command(int item) {
  for (const MenuItem& row : kMenuItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

}  // namespace qz::dm
