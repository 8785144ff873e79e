// The edit menu of a creation item, the datum case of the edit, and the
// table through which the edit menu runs its items (see edit_menu.h). Each
// edit command joins the table with its own row; an item without a row is
// cleared and the edit goes back to its prompt.
#include "QZDM/internal/edit_menu.h"

#include <array>

#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::dm {
namespace {

// Items 1 to 10 of the dimension menu and the edit menu of each.
constexpr std::array<int, 10> kEditMenus = {3, 8, 13, 17, 22, 27, 31, 36, 41, 46};
constexpr int kGroupMenu = 50;

// Refusal of an out-of-scale dimension: message, then a wait for a pick.
ItemOutcome refuse_with_wait(int message, int* event) {
  DLM_msg_pcmsg(message);
  C_fkdm1_dmatn(1, event);
  return ItemOutcome::refused;
}

// Item 5: decimal places, for a dimension that is not out of scale.
ItemOutcome decimal_places(const EditContext& c, int* event) {
  if (c.value < 0.0) return refuse_with_wait(85, event);
  C_fkdm1_dmdcpl(&c.set, event);
  return ItemOutcome::ran;
}

// Item 4: the out-of-scale mark and its removal.
ItemOutcome out_of_scale(const EditContext& c, int* event) {
  C_fkdm1_dmofsc(&c.set, event);
  return ItemOutcome::ran;
}

// Items 3 and 10: the text height and the slant.
ItemOutcome text_height(const EditContext& c, int* event) {
  C_fkdm2_dmtxht(&c.set, event, 1);
  return ItemOutcome::ran;
}
ItemOutcome slant(const EditContext& c, int* event) {
  C_fkdm2_dmtxht(&c.set, event, 2);
  return ItemOutcome::ran;
}

// Item 2: the witness lines.
ItemOutcome witness_lines(const EditContext& c, int* event) {
  C_fkdm2_dmxtln(&c.set, event);
  return ItemOutcome::ran;
}

// Item 11: the additional text.
ItemOutcome additional_text(const EditContext& c, int* event) {
  C_fkdm2_dmchge(c.mode, &c.set, event);
  return ItemOutcome::ran;
}

// Item 1: the dimension-line form; a window that could not be set up (-1)
// clears the item.
ItemOutcome dimension_line_form(const EditContext& c, int* event) {
  C_fkdm1_dmdmln(&c.set, event);
  return *event == -1 ? ItemOutcome::cleared : ItemOutcome::ran;
}

// Item 7: the tolerance, for a dimension that is not out of scale and no
// angle.
ItemOutcome tolerance(const EditContext& c, int* event) {
  if (c.value < 0.0) return refuse_with_wait(234, event);
  if (c.subtype == 7) return refuse_with_wait(275, event);
  C_fkdm1_dmtole(&c.set, event);
  return ItemOutcome::ran;
}

// Item 6: the text; refused only for an out-of-scale protected dimension.
ItemOutcome text(const EditContext& c, int* event) {
  if (c.value < 0.0 && c.locked) {
    C_fkdm1_dmpdelm(event);
    return ItemOutcome::refused;
  }
  C_fkdm2_dmtext(&c.set, event);
  return ItemOutcome::ran;
}

// Item 8: the text justification.
ItemOutcome justification(const EditContext& c, int* event) {
  C_fkdm1_dmjust(&c.set, event);
  return ItemOutcome::ran;
}

// Item 9: the leader, for the type codes that have one.
ItemOutcome leader(const EditContext& c, int* event) {
  const bool angle = c.subtype == 7 || c.subtype == 8;
  if (!(c.kind == 3015 || c.kind == 3019 || (c.kind == 3021 && !angle))) return ItemOutcome::cleared;
  C_fkdm1_dmlead(c.mode == 2 ? 2 : 1, &c.set, event);
  return ItemOutcome::ran;
}

constexpr std::array<EditItem, 11> kItems{{
    {1, &dimension_line_form},  // dimension-line form
    {2, &witness_lines},        // witness lines
    {3, &text_height},          // text height
    {4, &out_of_scale},         // out-of-scale mark
    {5, &decimal_places},       // decimal places
    {6, &text},                 // text
    {7, &tolerance},            // tolerance
    {8, &justification},        // justification
    {9, &leader},               // leader
    {10, &slant},               // slant
    {11, &additional_text},     // additional text
}};

}  // namespace

int edit_menu_of(int item) {
  if (item >= 1 && item <= static_cast<int>(kEditMenus.size())) return kEditMenus[static_cast<std::size_t>(item - 1)];
  return kGroupMenu;
}

bool datum_case(int mode, const ElementPointer& set) {
  if (mode != 5 || DMQCK.word(qck::kSequenceMode) != 2 || DMQCK.word(qck::kSequenceCount) != 1) return false;
  if (C_mgqry_getgt(&set) != 3015) return false;
  const int s = C_mgqry_getsgt(&set);
  return s == 9 || s == 10 || s == 17 || s == 18;
}

bool datum_end(std::array<double, 2>& out) {
  const ElementPointer w1 = slot(kSlotWitness1), line = slot(kSlotLine);
  double n[2] = {0.0, 0.0};
  if (C_mgqry_retrve(&w1, 2, 0, n) != 0) return false;
  double s[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
  int st = 1;
  C_mgqry_ends(&line, s, e, &st);
  if (st != 0) return false;
  const double d = DMDTA.real(dta::kOvershootByte);
  out = {s[0] + d * n[1], s[1] - d * n[0]};
  return true;
}

std::span<const EditItem> edit_items() { return kItems; }

EditItemRun edit_item(int item) {
  for (const EditItem& row : kItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

}  // namespace qz::dm
