// The dimension menu table (see menu_items.h). Each command joins the table
// with its own row.
#include "QZDM/internal/menu_items.h"

#include <array>

#include "qzdm.h"

namespace qz::dm {
namespace {

void show_all(int, int* event) { C_fkdm2_dmsho(1, event); }
void unshow_all(int, int* event) { C_fkdm2_dmsho(0, event); }
void horizontal_vertical(int item, int* event) { C_fkdm1_dmhzvt(item, event); }
void angle(int, int* event) { C_fkdm1_dmangl(event); }
void curve(int, int* event) { C_fkdm1_dmcurv(event); }
void parallel(int, int* event) { C_fkdm2_dmpara(event); }
void normal(int, int* event) { C_fkdm1_dmnorm(event); }
void chamfer(int, int* event) { C_fkdm1_dmcham(event); }
void change(int, int* event) { C_fkdm1_dmchng(1, event); }
void automatic(int, int* event) { C_fkdm1_dmauto(event); }
void radius(int, int* event) { C_fkdm2_dmrdia(1, event); }
void diameter(int, int* event) { C_fkdm2_dmrdia(2, event); }
void symmetric(int, int* event) { C_fkdm2_dmsym(event); }
void settings_dialog(int, int* event) { C_fkdm2_dmspec(event); }

constexpr std::array<MenuItem, 15> kItems{{
    {1, &horizontal_vertical},  // horizontal
    {2, &horizontal_vertical},  // vertical
    {3, &parallel},        // parallel
    {4, &normal},          // normal
    {5, &radius},          // radius
    {6, &diameter},        // diameter
    {7, &angle},           // angle
    {8, &curve},           // curve
    {9, &chamfer},         // chamfer
    {10, &symmetric},      // symmetric
    {11, &change},         // change
    {12, &show_all},       // show all dimensions
    {13, &unshow_all},     // no-show of all dimensions
    {14, &settings_dialog}, // settings dialog
    {15, &automatic},      // automatic
}};

}  // namespace

std::span<const MenuItem> menu_items() { return kItems; }

MenuCommand menu_command(int item) {
  for (const MenuItem& row : kItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

}  // namespace qz::dm
