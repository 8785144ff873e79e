// What the edit menu of one dimension shares with its preview callback and
// its helpers: the edit menu of a creation item, the item states, the order
// of the witness-line subtypes, the datum witness line that follows a
// stacked datum dimension, and the table of the edit items.
//
// Workload: a few calls per user action of one edit.
#pragma once

#include <array>
#include <span>

#include "qztypes.h"

extern "C" {
// Keeps the witness-line subtypes of the dimension in order: with the
// members loaded (C_fkdm2_dmprim) and S the start of the dimension line,
// witness line 1 is the one that meets the dimension line at S (for
// subtype 14 witness line 2 is). When it does not and witness line 2 does
// (subtype 14: when witness line 2 does not), the two witness lines
// exchange their subtypes. Without a live dimension line or either witness
// line, or when a crossing that decides cannot be found, nothing changes.
// The slots are loaded again at the end.
void C_sgtchk(const ElementPointer* set);
// Shows `menu` and sets the enabled states of the five items item2, item7,
// item8, item9 and item10 of `column` for the set's type, subtype and kind
// code, the dimension type and the creation item (DMDTA word 14).
void C_dmedit_setmenu(const ElementPointer* set, int menu, int column, int item2, int item7, int item8,
                      int item9, int item10);
}

namespace qz::dm {

// The edit items are in column 2 of the edit menu.
inline constexpr int kEditColumn = 2;

// The edit menu of a creation item (DMDTA word 14): 1 to 10 give 3, 8, 13,
// 17, 22, 27, 31, 36, 41, 46; any other value 50.
int edit_menu_of(int item);

// True for the datum case of the edit: mode 5 of a baseline sequence's
// second dimension (DMQCK words 0 and 1 are 2 and 1) on a set of type 3015
// with subtype 9, 10, 17 or 18.
bool datum_case(int mode, const ElementPointer& set);
// The end of the datum witness line for the dimension in the slots: the
// start of its dimension line moved along witness line 1's direction by the
// overshoot (DMDTA byte 152): (s.x + d b, s.y - d a) with (a, b) the first
// two reals of witness line 1. False when either member cannot be read.
bool datum_end(std::array<double, 2>& out);

// ---- the edit items ----

// What the edit knows when an item runs.
struct EditContext {
  ElementPointer set;  // the dimension
  int mode = 0;        // the edit mode
  int subtype = 0;     // the set's subtype
  int kind = 0;        // its kind code (C_utdim_gt5dimgt)
  double value = 0.0;  // its stored value (negative: out of scale)
  bool locked = false; // protected (C_pdu_pdelm)
};

// How an item ended.
enum class ItemOutcome {
  ran,      // its command ran; *event is the EventCode it ended with
  cleared,  // not admitted, or nothing to run: the item is cleared, back to the prompt
  refused,  // refused with a wait: *event is that wait's EventCode
};

using EditItemRun = ItemOutcome (*)(const EditContext& context, int* event);

struct EditItem {
  int item;         // 1 to 11
  EditItemRun run;  // nullptr: the item is cleared, back to the prompt
};

// Every edit item, in item order.
std::span<const EditItem> edit_items();
// The row of an item; nullptr for an item outside the table or one that
// runs nothing yet.
EditItemRun edit_item(int item);

// ---- the admission of the edit items ----

// What the edit does with an item its dimension does not admit.
enum class Refusal {
  clear,    // the item is cleared, back to the prompt
  message,  // the condition's message, then a wait for a pick (mask 1)
  notice,   // the protected-dimension notice and its wait for a pick (C_fkdm1_dmpdelm)
};

// One condition of an item's admission: the item runs only while `admits`
// holds for the dimension; otherwise it is refused as `refusal` says.
struct Admission {
  bool (*admits)(const EditContext& context) = nullptr;  // nullptr: no condition
  Refusal refusal = Refusal::clear;
  int message = 0;  // shown before the wait of Refusal::message
};

// The admission of one item: its conditions, tested in order; the first
// that fails refuses the item.
struct ItemAdmission {
  int item;                           // 1 to 11
  std::array<Admission, 2> conditions;  // unused conditions have no test
};

// The admission of every edit item, in item order.
std::span<const ItemAdmission> edit_admissions();

// Runs item `item` of the edit menu on the dimension of `context`: its
// conditions first, then its command. An item that is refused with a wait
// answers `refused` with that wait's EventCode in *event; the edit goes on
// with that event as with any other. An item outside the table answers
// `cleared` and changes nothing.
ItemOutcome run_edit_item(int item, const EditContext& context, int* event);

}  // namespace qz::dm
