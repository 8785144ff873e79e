// The edit menu of a creation item, the datum case of the edit, the table
// through which the edit menu runs its items and, next to it, the table of
// when each item is admitted (see edit_menu.h). Each edit command joins the
// item table with its own row; an item without a row is cleared and the
// edit goes back to its prompt.
#include "QZDM/internal/edit_menu.h"

#include <array>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/host_settings.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::dm {
namespace {

// Items 1 to 10 of the dimension menu and the edit menu of each.
constexpr std::array<int, 10> kEditMenus = {3, 8, 13, 17, 22, 27, 31, 36, 41, 46};

// Item 5: decimal places.
ItemOutcome decimal_places_item(const EditContext& c, int* event) {
  C_fkdm1_dmdcpl(&c.set, event);
  return ItemOutcome::ran;
}

// Item 4: the out-of-scale mark.
ItemOutcome out_of_scale_item(const EditContext& c, int* event) {
  C_fkdm1_dmofsc(&c.set, event);
  return ItemOutcome::ran;
}

// Items 3 and 10: the text height and the second text height.
ItemOutcome text_height_item(const EditContext& c, int* event) {
  C_fkdm2_dmtxht(&c.set, event, 1);
  return ItemOutcome::ran;
}
ItemOutcome second_text_height_item(const EditContext& c, int* event) {
  C_fkdm2_dmtxht(&c.set, event, 2);
  return ItemOutcome::ran;
}

// Item 2: the witness lines.
ItemOutcome witness_lines_item(const EditContext& c, int* event) {
  C_fkdm2_dmxtln(&c.set, event);
  return ItemOutcome::ran;
}

// Item 11: the additional text.
ItemOutcome additional_text_item(const EditContext& c, int* event) {
  C_fkdm2_dmchge(c.mode, &c.set, event);
  return ItemOutcome::ran;
}

// Item 1: the dimension-line form; a window that could not be set up (-1)
// clears the item.
ItemOutcome dimension_line_form_item(const EditContext& c, int* event) {
  C_fkdm1_dmdmln(&c.set, event);
  return *event == -1 ? ItemOutcome::cleared : ItemOutcome::ran;
}

// Item 7: the tolerance.
ItemOutcome tolerance_item(const EditContext& c, int* event) {
  C_fkdm1_dmtole(&c.set, event);
  return ItemOutcome::ran;
}

// Item 6: the text.
ItemOutcome text_item(const EditContext& c, int* event) {
  C_fkdm2_dmtext(&c.set, event);
  return ItemOutcome::ran;
}

// Item 8: the text justification.
ItemOutcome justification_item(const EditContext& c, int* event) {
  C_fkdm1_dmjust(&c.set, event);
  return ItemOutcome::ran;
}

// Item 9: the leader (mode 2 for a dimension the change command picked).
ItemOutcome leader_item(const EditContext& c, int* event) {
  C_fkdm1_dmlead(c.mode == 2 ? 2 : 1, &c.set, event);
  return ItemOutcome::ran;
}

constexpr std::array<EditItem, 11> kEditItems{{
    {1, &dimension_line_form_item},  // dimension-line form
    {2, &witness_lines_item},        // witness lines
    {3, &text_height_item},          // text height
    {4, &out_of_scale_item},         // out-of-scale mark
    {5, &decimal_places_item},       // decimal places
    {6, &text_item},                 // text
    {7, &tolerance_item},            // tolerance
    {8, &justification_item},        // justification
    {9, &leader_item},               // leader
    {10, &second_text_height_item},  // second text height
    {11, &additional_text_item},     // additional text
}};

// ---- the conditions of the admission table ----

// The stored value is not negative (not marked out of scale).
bool in_scale(const EditContext& c) { return c.value >= 0.0; }
bool not_protected(const EditContext& c) { return !c.locked; }
// Subtypes that have witness lines to change.
bool has_witness_lines(const EditContext& c) { return !one_of(c.subtype, {4, 5, 6, 11, 14, 23, 24, 25, 26, 27}); }
// The text of a dimension is refused only when it is both marked out of
// scale and protected.
bool text_open(const EditContext& c) { return in_scale(c) || !c.locked; }
bool not_angle(const EditContext& c) { return c.subtype != 7; }
// Kind codes with a leader: 3015 and 3019, and 3021 but for its angles.
bool has_leader(const EditContext& c) {
  return c.kind == 3015 || c.kind == 3019 || (c.kind == 3021 && c.subtype != 7 && c.subtype != 8);
}
// A second text height: linear subtypes 1 to 3 of kinds other than 3016 and
// 3020.
bool has_second_height(const EditContext& c) {
  return one_of(c.subtype, {1, 2, 3}) && c.kind != 3016 && c.kind != 3020;
}

constexpr Admission kAlways{};
constexpr Admission refuse_by_message(bool (*admits)(const EditContext&), int message) {
  return {admits, Refusal::message, message};
}
constexpr Admission refuse_by_notice(bool (*admits)(const EditContext&)) { return {admits, Refusal::notice, 0}; }
constexpr Admission refuse_by_clearing(bool (*admits)(const EditContext&)) { return {admits, Refusal::clear, 0}; }

// When each item is admitted, in the order its conditions are tested, and
// what happens otherwise.
constexpr std::array<ItemAdmission, 11> kAdmissions{{
    {1, {kAlways, kAlways}},
    {2, {refuse_by_clearing(&has_witness_lines), kAlways}},
    {3, {kAlways, kAlways}},
    {4, {refuse_by_message(&in_scale, 85), refuse_by_notice(&not_protected)}},
    {5, {refuse_by_message(&in_scale, 85), kAlways}},
    {6, {refuse_by_notice(&text_open), kAlways}},
    {7, {refuse_by_message(&in_scale, 234), refuse_by_message(&not_angle, 275)}},
    {8, {kAlways, kAlways}},
    {9, {refuse_by_clearing(&has_leader), kAlways}},
    {10, {refuse_by_notice(&not_protected), refuse_by_message(&has_second_height, 280)}},
    {11, {kAlways, kAlways}},
}};

// Refuses an item: cleared, or a message or the protected notice with its
// wait for a pick, whose EventCode lands in *event.
ItemOutcome refuse_item(const Admission& a, int* event) {
  switch (a.refusal) {
    case Refusal::clear:
      return ItemOutcome::cleared;
    case Refusal::message:
      DLM_msg_pcmsg(a.message);
      C_fkdm1_dmatn(1, event);
      return ItemOutcome::refused;
    case Refusal::notice:
      C_fkdm1_dmpdelm(event);
      return ItemOutcome::refused;
  }
  return ItemOutcome::cleared;
}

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
  const double d = setting::overshoot();
  out = {s[0] + d * n[1], s[1] - d * n[0]};
  // An end the model cannot hold leaves the datum line as it is.
  return qz::model::within_model(out[0]) && qz::model::within_model(out[1]);
}

std::span<const EditItem> edit_items() { return kEditItems; }

std::span<const ItemAdmission> edit_admissions() { return kAdmissions; }

EditItemRun edit_item(int item) {
  for (const EditItem& row : kEditItems) {
    if (row.item == item) return row.run;
  }
  return nullptr;
}

ItemOutcome run_edit_item(int item, const EditContext& context, int* event) {
  const EditItemRun run = edit_item(item);
  if (run == nullptr) return ItemOutcome::cleared;
  for (const ItemAdmission& row : kAdmissions) {
    if (row.item != item) continue;
    for (const Admission& a : row.conditions) {
      if (a.admits != nullptr && !a.admits(context)) return refuse_item(a, event);
    }
  }
  return run(context, event);
}

}  // namespace qz::dm
