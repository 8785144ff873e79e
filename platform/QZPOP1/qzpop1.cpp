// Pop-up window stand-in (see qzpop1.h): window and object states kept in
// maps, the user's side read from the dialogue script's popup steps.
//
// Workload: a handful of windows and objects per test.
#include "qzpop1.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "qzdlm.h"
#include "qzdlm_state.h"

namespace {

using qz::dlm::detail::fault;
using qz::dlm::detail::record;
using Key = std::pair<int, int>;  // (window, object) or (window, area)

// Longest key-in text a field holds.
constexpr std::size_t kMaxKeyin = 512;

// The picture sets of the installation's picture library and the number of
// pictures in each: sets 3 and 4 hold the ten line-end marks of dimension
// lines and of leaders.
constexpr std::pair<int, int> kPictureSets[] = {{3, 10}, {4, 10}};
// Room for the pictures of one set in the library's model.
constexpr int kPicturesPerSet = 64;

// Forms of the list calls: DLM_pop_AddListItem's flag, DLM_pop_DelListItem's
// mode, DLM_pop_SetListPosition's mode, DLM_pop_SetListHighlight's mode and
// DLM_pop_SelListFlag's flag (see qzpop1.h).
constexpr int kInsertRow = 0;
// Flags 0 and 3 make the position argument of DLM_pop_AddListItem a (row, column) pair that is
// read; with other flags it is a result that is written.
constexpr int kWriteCell = 3;
constexpr int kEveryRow = 0;
constexpr int kOneRow = 1;
constexpr int kByText = 0;
constexpr int kAddHighlight = 3;
// Clears all highlights, just as mode 0 does in DLM_pop_SetListHighlight.
constexpr int kNoHighlight = 5;
constexpr int kSeveralRows = 5;

// The rows of one list object.
struct List {
  // Each row has at least one cell, because readers take the first cell without testing for it.
  // Rows may differ in length.
  std::vector<std::vector<std::string>> rows;  // the cells of each row, column 1 first
  std::vector<int> highlighted;                // highlighted rows in the order highlighted; empty none
  int position = 0;                            // 0 none
  // Only 5 allows several highlights, so a list whose flag was never set behaves as a one-row
  // list.
  int select_flag = -1;                        // 4 one row, 5 several rows; -1 never set
};

// True when the user may highlight several rows of the list.
bool several(const List& l) { return l.select_flag == kSeveralRows; }

// Makes `row` highlighted: one more of several in a several-row list (when
// `add`), else the only one.
void highlight_row(List& l, int row, bool add) {
  // In a one-row list even an add replaces: with row 2 highlighted, adding row 4 leaves 4 alone,
  // while a several-row list then holds 2 and 4.
  if (!add || !several(l)) l.highlighted.clear();
  if (std::find(l.highlighted.begin(), l.highlighted.end(), row) == l.highlighted.end()) l.highlighted.push_back(row);
}

// Rows changed: no highlight and no position are left.
void rows_changed(List& l) {
  // After an insert or erase the stored numbers could name other rows, so they are dropped rather
  // than shifted.
  l.highlighted.clear();
  l.position = 0;
}

// Rows count from 1. The lower bound is tested first, so a negative row never reaches the unsigned
// cast.
bool holds_row(const List& l, int row) { return row >= 1 && static_cast<std::size_t>(row) <= l.rows.size(); }

// The row colours of the list window's list (one list at a time shows
// them): the colour table it was given and a colour per row.
struct Colours {
  ElementPointer table{};
  std::vector<int> rows;  // rows 1 .. size
};

// All pop-up state sits in this one object, so a reset is a single assignment. The readers supply
// the default for a missing key, for instance enabled for an object whose flag was never set.
struct Pop {
  std::set<int> open, fail_make, fail_display, fail_area;
  std::map<Key, int> edit_flags;
  std::set<Key> check_buttons;
  std::map<int, int> focus;  // window -> object
  std::map<Key, List> lists;
  std::set<int> fail_menu, fail_ptr, fail_no;  // picture-menu steps made to fail, once each
  // The radio map answers for groups that were not declared; a declared group answers from its
  // entry in groups instead.
  std::map<Key, int> buttons, enabled, radio;
  std::map<Key, std::string> labels, keyins;
  std::map<Key, int> areas;  // -> model
  std::map<Key, std::vector<ElementPointer>> pictures;
  std::map<Key, int> allocated_menus;  // (window, area) -> the picture set allocated
  Key active{0, 0};
  // failing list calls: (window, call) pending once each
  std::set<std::pair<int, int>> fail_lists;
  // radio groups: (window, group) -> its buttons and the one on (0 none)
  struct Radio {
    std::vector<int> buttons;
    int on = 0;
  };
  std::map<Key, Radio> groups;
  std::map<Key, int> visible;      // SetVisibleFlag
  std::map<int, int> window_modes;  // SetWindowMode
  Colours colours;
};

Pop& pop() {
  static Pop p;
  return p;
}

// Erasing both tests and disarms the fault, so arming a window twice before the call still makes
// only one call fail.
bool take(std::set<int>& s, int window) { return s.erase(window) != 0; }

// Null counts as empty text, and strnlen stops at 512 characters, so a longer text is cut and no
// read goes past that limit.
std::string text_of(const char* t) { return t == nullptr ? std::string() : std::string(t, strnlen(t, kMaxKeyin)); }

// The pop-up step the last wait returned, or nullptr.
const qz::dlm::Step* popup_step() {
  // A step of another kind counts as no pop-up event, and the callers report a fault for it.
  const qz::dlm::Step* s = qz::dlm::current_step();
  return s != nullptr && s->kind == qz::dlm::StepKind::popup ? s : nullptr;
}

// True (once) when the list call was made to fail for the window.
bool list_fails(int window, qz::pop1::ListCall call) {
  // Keyed by window and call, so a fault armed for adding rows is not used up by a delete.
  return pop().fail_lists.erase({window, static_cast<int>(call)}) != 0;
}

// Turns a member of a declared radio group on and the other members off;
// false when the object belongs to no group of the window.
bool radio_on(int window, int object) {
  bool member = false;
  // The search goes on after a match, so an object listed in two groups of the window is turned on
  // in both.
  for (auto& [key, g] : pop().groups) {
    if (key.first != window || std::find(g.buttons.begin(), g.buttons.end(), object) == g.buttons.end()) continue;
    member = true;
    g.on = object;
    // Copies the group's state into the button flags, where button_flag looks: for buttons 5, 6
    // and 7 with 6 turned on they become 0, 1 and 0.
    for (int b : g.buttons) pop().buttons[{window, b}] = b == object ? 1 : 0;
  }
  return member;
}

// The row and the column of a (row, column) pair; 0 for none.
int cell_row(const int* position) { return position == nullptr ? 0 : position[0]; }
int cell_column(const int* position) { return position == nullptr ? 0 : position[1]; }

// DLM_pop_AddListItem's cell forms: a new row before the row named (one
// after the last appends), or the text into a cell of a row held.
int put_cell(List& l, int flag, std::string text, const int* position) {
  const int row = cell_row(position), column = cell_column(position);
  // Tested before anything is changed, so a refused column leaves the list as it was. A null
  // position gives column 0 and is refused here too.
  if (column < 1 || column > qz::pop1::kMaxListColumns) return 1;
  if (flag == kInsertRow) {
    // One past the last row is allowed and appends: with 3 rows, row 4 is accepted and row 5
    // refused. A list already at the row limit takes no insert.
    if (row < 1 || static_cast<std::size_t>(row) > l.rows.size() + 1 ||
        l.rows.size() >= static_cast<std::size_t>(qz::pop1::kMaxListRows))
      return 1;
    // The new row starts with one empty cell, which keeps the first column present even when the
    // text goes into a later one.
    l.rows.insert(l.rows.begin() + (row - 1), std::vector<std::string>(1));
    rows_changed(l);
  } else if (!holds_row(l, row)) {
    return 1;
  }
  std::vector<std::string>& cells = l.rows[static_cast<std::size_t>(row) - 1];
  // A short row grows up to the column: writing column 3 of a one-cell row leaves column 2 empty.
  // Longer rows keep their other cells.
  if (cells.size() < static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column));
  cells[static_cast<std::size_t>(column) - 1] = std::move(text);
  return 0;
}

// The pictures a picture menu shows: those the test set for the area, else
// the pictures of the set it was allocated with from the installation's
// picture library (none before it was allocated).
std::vector<ElementPointer> shown_pictures(int window, int area) {
  // An entry set by the test wins even when it is empty, so a test can make an allocated menu show
  // nothing.
  if (auto it = pop().pictures.find({window, area}); it != pop().pictures.end()) return it->second;
  auto it = pop().allocated_menus.find({window, area});
  return it == pop().allocated_menus.end() ? std::vector<ElementPointer>{} : qz::pop1::library_pictures(it->second);
}

// Common body of allocate and reallocate. Neither asks whether the area exists already: the model
// simply replaces the one stored. The two values are recorded only.
int allocate_area(const char* fn, int window, int area, int model, int v1, int v2) {
  record(fn, {window, area, model, v1, v2});
  // The open test comes first, so a call on a closed window fails without using up the armed
  // fault.
  if (!qz::pop1::is_open(window) || take(pop().fail_area, window)) return 1;
  pop().areas[{window, area}] = model;
  return 0;
}

}  // namespace

// Making a window that is already open succeeds and leaves its contents alone. An armed fault
// returns before the window is marked open.
extern "C" int DLM_pop_MakeWindow(int window) {
  record("DLM_pop_MakeWindow", {window});
  if (take(pop().fail_make, window)) return 1;
  pop().open.insert(window);
  return 0;
}
extern "C" int DLM_pop_DisplayWindow(int window) {
  record("DLM_pop_DisplayWindow", {window});
  if (!qz::pop1::is_open(window) || take(pop().fail_display, window)) return 1;
  return 0;
}
extern "C" int DLM_pop_CloseWindow(int window) {
  record("DLM_pop_CloseWindow", {window});
  // Closing drops the window's draw areas, lists, edit flags and focus. Labels, key-in texts,
  // button flags and radio groups stay, so they can still be read after the close.
  pop().open.erase(window);
  for (auto it = pop().areas.begin(); it != pop().areas.end();) {
    // The erase returns the next entry, so the loop header must not advance; stepping an erased
    // iterator would be undefined.
    it = it->first.first == window ? pop().areas.erase(it) : std::next(it);
  }
  for (auto it = pop().lists.begin(); it != pop().lists.end();) {
    it = it->first.first == window ? pop().lists.erase(it) : std::next(it);
  }
  for (auto it = pop().edit_flags.begin(); it != pop().edit_flags.end();) {
    it = it->first.first == window ? pop().edit_flags.erase(it) : std::next(it);
  }
  pop().focus.erase(window);
  return 0;
}
extern "C" int DLM_pop_QryWindowOpen(int window) {
  record("DLM_pop_QryWindowOpen", {window});
  return qz::pop1::is_open(window) ? 1 : 0;
}
extern "C" int DLM_pop_AllWindowDisplay(int flag) {
  record("DLM_pop_AllWindowDisplay", {flag});
  return 0;
}
extern "C" int DLM_pop_SetWindowMode(int window, int mode) {
  record("DLM_pop_SetWindowMode", {window, mode});
  pop().window_modes[window] = mode;
  return 0;
}
extern "C" int DLM_pop_QryEventType(int* window, int* object, int* detail) {
  record("DLM_pop_QryEventType", {});
  const qz::dlm::Step* s = popup_step();
  if (s == nullptr) {
    // A query without a pop-up event is reported as a fault, and the outputs are zeroed so the
    // caller does not act on old values.
    fault("DLM_pop_QryEventType called, but the last action was no pop-up event");
    if (window != nullptr) *window = 0;
    if (object != nullptr) *object = 0;
    if (detail != nullptr) *detail = 0;
    return 0;
  }
  if (window != nullptr) *window = s->a;
  if (object != nullptr) *object = s->b;
  // Without a detail of its own the step reports its c value, the same number the call returns.
  if (detail != nullptr) *detail = s->detail.value_or(s->c);
  return s->c;
}
extern "C" int DLM_pop_SetButtonFlag(int window, int object, int flag) {
  record("DLM_pop_SetButtonFlag", {window, object, flag});
  // Turning on a group member goes through radio_on, which turns its neighbours off as well. Other
  // flags, and objects in no group, are stored directly below.
  if (flag == 1 && radio_on(window, object)) return 0;
  pop().buttons[{window, object}] = flag;
  for (auto& [key, g] : pop().groups) {
    // Turning off the button that is on leaves its group with none on, so a radio query then
    // answers 0.
    if (key.first == window && g.on == object && flag == 0) g.on = 0;
  }
  return 0;
}
extern "C" int DLM_pop_GetButtonFlag(int window, int object) {
  record("DLM_pop_GetButtonFlag", {window, object});
  return qz::pop1::button_flag(window, object);
}
extern "C" int DLM_pop_QryRadioButton(int window, int group) {
  record("DLM_pop_QryRadioButton", {window, group});
  // A declared group comes first; the plain radio map is asked only for a group that was never
  // declared.
  if (auto g = pop().groups.find({window, group}); g != pop().groups.end()) return g->second.on;
  auto it = pop().radio.find({window, group});
  return it == pop().radio.end() ? 0 : it->second;
}
extern "C" int DLM_pop_SetEnabledFlag(int window, int object, int flag) {
  record("DLM_pop_SetEnabledFlag", {window, object, flag});
  pop().enabled[{window, object}] = flag;
  return 0;
}
extern "C" int DLM_pop_SetLabel(int window, int object, const char* text) {
  record("DLM_pop_SetLabel", {window, object}, text_of(text));
  pop().labels[{window, object}] = text_of(text);
  return 0;
}
extern "C" int DLM_pop_SetKeyinText(int window, int object, const char* text) {
  record("DLM_pop_SetKeyinText", {window, object}, text_of(text));
  pop().keyins[{window, object}] = text_of(text);
  return 0;
}
extern "C" int DLM_pop_GetKeyinText(int window, int object, char* buffer) {
  record("DLM_pop_GetKeyinText", {window, object});
  const std::string t = qz::pop1::keyin_text(window, object);
  if (buffer != nullptr) {
    // Stored texts are cut to 512 characters, so the caller's buffer needs at most 513 bytes with
    // the terminator. The function is given no size to check against.
    std::memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = '\0';
  }
  return 0;
}
extern "C" int DLM_pop_SetKeyinValue(int window, int object, double value, int width, int decimals) {
  record("DLM_pop_SetKeyinValue", {window, object, width, decimals}, {}, {value});
  char b[64];
  // Decimals are held to 0 to 15: 2.5 with 3 decimals is stored as 2.500, and a negative count
  // gives no decimals. The width is recorded but does not pad the text.
  const int d = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;
  std::snprintf(b, sizeof b, "%.*f", d, value);
  pop().keyins[{window, object}] = b;
  return 0;
}
extern "C" int DLM_pop_GetKeyinValue(int window, int object, double* value) {
  record("DLM_pop_GetKeyinValue", {window, object});
  const std::string t = qz::pop1::keyin_text(window, object);
  std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  // An empty or all-blank field is no value; the output stays untouched, as on every failure here.
  if (a == std::string::npos) return 1;
  // from_chars takes a leading minus but no plus, so a plus is stepped over and +1.5 reads as 1.5.
  const char* first = t.data() + a + (t[a] == '+' ? 1 : 0);
  const char* last = t.data() + b + 1;
  double v = 0.0;
  // Parsing stops at the first character that does not fit, and the test below wants it to reach
  // the end of the trimmed text: 12.5 passes, 12mm is refused.
  const auto [end, ec] = std::from_chars(first, last, v);
  // A value is a finite number, as every key-in of the dialogue reads it:
  // "inf", "nan" and a number beyond the range of a double are none.
  if (ec != std::errc{} || end != last || !std::isfinite(v)) return 1;
  if (value != nullptr) *value = v;
  return 0;
}
extern "C" int DLM_pop_SetKeyinEditFlag(int window, int object, int flag) {
  record("DLM_pop_SetKeyinEditFlag", {window, object, flag});
  pop().edit_flags[{window, object}] = flag;
  return 0;
}
extern "C" int DLM_pop_SetFocus(int window, int object) {
  record("DLM_pop_SetFocus", {window, object});
  if (!qz::pop1::is_open(window)) return 1;
  pop().focus[window] = object;
  return 0;
}
extern "C" int DLM_pop_AddListItem(int window, int list, int where, const char* text, int flag, int* position) {
  // The position is read for the record only in the cell forms; in the append form it is an
  // output, and the caller need not have set it.
  record("DLM_pop_AddListItem",
         {window, list, where, flag, flag == kInsertRow || flag == kWriteCell ? cell_row(position) : 0,
          flag == kInsertRow || flag == kWriteCell ? cell_column(position) : 0},
         text_of(text));
  if (!qz::pop1::is_open(window) || list_fails(window, qz::pop1::ListCall::add)) {
    // The append form also reports through position, 1 for failure and 0 for success. In the cell
    // forms position is input and is left alone.
    if (flag != kInsertRow && flag != kWriteCell && position != nullptr) *position = 1;
    return 1;
  }
  List& l = pop().lists[{window, list}];
  if (flag == kInsertRow || flag == kWriteCell) return put_cell(l, flag, text_of(text), position);
  // Appending moves no existing row, so highlights and position stay valid and are kept.
  l.rows.push_back({text_of(text)});
  if (position != nullptr) *position = 0;
  return 0;
}
extern "C" int DLM_pop_DelListItem(int window, int list, int mode, int* position) {
  // Only the one-row mode reads position; in the every-row mode it is an output that may still be
  // unset.
  record("DLM_pop_DelListItem", {window, list, mode, mode == kOneRow ? cell_row(position) : 0});
  int r = 1;
  if (qz::pop1::is_open(window) && !list_fails(window, qz::pop1::ListCall::remove)) {
    List& l = pop().lists[{window, list}];
    if (mode == kEveryRow) {
      // Emptying the list keeps its selection flag, so a several-row list remains one when it is
      // filled again.
      l = List{{}, {}, 0, l.select_flag};
      r = 0;
    } else if (mode == kOneRow && holds_row(l, cell_row(position))) {
      // An erase shifts the later rows up by one, hence the call after it that drops highlights
      // and position.
      l.rows.erase(l.rows.begin() + (cell_row(position) - 1));
      rows_changed(l);
      r = 0;
    }
  }
  // Reports the result through position in the every-row mode only; in the one-row mode that would
  // overwrite the caller's row number.
  if (mode == kEveryRow && position != nullptr) *position = r;
  return r;
}
extern "C" int DLM_pop_SetListPosition(int window, int list, int mode, const char* text, int* row) {
  record("DLM_pop_SetListPosition", {window, list, mode, mode == kByText ? 0 : cell_row(row)}, text_of(text));
  List& l = pop().lists[{window, list}];
  // Cleared first, so a search that finds nothing or a row out of range leaves no old position
  // behind.
  l.position = 0;
  if (mode != kByText) {
    if (holds_row(l, cell_row(row))) l.position = cell_row(row);
    return l.position != 0 ? 0 : 1;
  }
  const std::string wanted = text_of(text);
  for (std::size_t i = 0; i < l.rows.size(); ++i) {
    // Compares the whole text of column 1, and with equal texts the first row wins. The text
    // sought was cut to 512 characters, as the stored cells are.
    if (l.rows[i].front() == wanted) {
      l.position = static_cast<int>(i) + 1;
      break;
    }
  }
  // In the by-text mode row is an output and becomes 0 when nothing matched.
  if (row != nullptr) *row = l.position;
  return l.position != 0 ? 0 : 1;
}
extern "C" int DLM_pop_SetListHighlight(int window, int list, int mode, int* row) {
  record("DLM_pop_SetListHighlight", {window, list, mode, row != nullptr ? *row : 0});
  if (list_fails(window, qz::pop1::ListCall::set_highlight)) return 1;
  List& l = pop().lists[{window, list}];
  // Row 0 is never held, so an unknown mode, a null row pointer or a list without a position ends
  // at the range check and answers 1.
  int wanted = 0;
  if (mode == 1 || mode == kAddHighlight) {
    wanted = row != nullptr ? *row : 0;
  } else if (mode == 2) {
    // Mode 2 highlights the row found by the last DLM_pop_SetListPosition and tells the caller
    // which row that was.
    wanted = l.position;
    if (row != nullptr) *row = wanted;
  } else if (mode == 0 || mode == kNoHighlight) {
    l.highlighted.clear();
    return 0;
  }
  if (!holds_row(l, wanted)) return 1;
  // Only mode 3 asks to add, and highlight_row grants it only in a several-row list.
  highlight_row(l, wanted, mode == kAddHighlight);
  return 0;
}
extern "C" int DLM_pop_GetListHighlightPos(int window, int list, int* row) {
  record("DLM_pop_GetListHighlightPos", {window, list});
  if (list_fails(window, qz::pop1::ListCall::get_highlight)) {
    if (row != nullptr) *row = 0;
    return 1;
  }
  // Gives the row highlighted first, not the lowest: after rows 5 and then 2 were highlighted the
  // answer is 5.
  if (row != nullptr) *row = qz::pop1::list_highlight(window, list);
  return 0;
}
extern "C" int DLM_pop_GetListItem(int window, int list, int row, char* buffer) {
  record("DLM_pop_GetListItem", {window, list, row});
  const std::vector<std::string> rows = qz::pop1::list_rows(window, list);
  const bool found = row >= 1 && static_cast<std::size_t>(row) <= rows.size();
  if (buffer != nullptr) {
    // A row that is not held yields an empty text along with the result 1, so the buffer is
    // terminated either way. Only the first column is returned.
    const std::string t = found ? rows[static_cast<std::size_t>(row) - 1] : std::string();
    std::memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = '\0';
  }
  return found ? 0 : 1;
}
// ---- lists of several columns, several-row picks, row colours, shown objects ----
extern "C" int DLM_pop_AddListItem2(int window, int list, int count, const char* cells, int column) {
  record("DLM_pop_AddListItem2", {window, list, count, column});
  if (!qz::pop1::is_open(window) || count < 0 || count > qz::pop1::kMaxListRows || column < 1 ||
      column > qz::pop1::kMaxListColumns || (count > 0 && cells == nullptr))
    return 1;
  List& l = pop().lists[{window, list}];
  // The list only grows here. Rows beyond count and the other columns keep their cells, so a table
  // can be filled with one call per column.
  if (l.rows.size() < static_cast<std::size_t>(count)) l.rows.resize(static_cast<std::size_t>(count), std::vector<std::string>(1));
  for (int r = 0; r < count; ++r) {
    // Cells lie in blocks of fixed size: row r starts at r times kListCellBytes, and its text is
    // read up to the zero byte.
    const char* cell = cells + static_cast<std::size_t>(r) * qz::pop1::kListCellBytes;
    std::vector<std::string>& row = l.rows[static_cast<std::size_t>(r)];
    if (row.size() < static_cast<std::size_t>(column)) row.resize(static_cast<std::size_t>(column));
    row[static_cast<std::size_t>(column) - 1] = text_of(cell);
  }
  return 0;
}
extern "C" int DLM_pop_SelListFlag(int window, int list, int flag) {
  record("DLM_pop_SelListFlag", {window, list, flag});
  List& l = pop().lists[{window, list}];
  l.select_flag = flag;
  // Leaving the several-row form keeps the row highlighted earliest: 5 and then 2 shrinks to 5.
  if (!several(l) && l.highlighted.size() > 1) l.highlighted.resize(1);
  return 0;
}
extern "C" int DLM_pop_GetListHighlightCount2(int window, int list, int* count) {
  record("DLM_pop_GetListHighlightCount2", {window, list});
  if (count != nullptr) *count = static_cast<int>(qz::pop1::list_highlights(window, list).size());
  return 0;
}
extern "C" int DLM_pop_GetListHighlightPos2(int window, int list, int* positions) {
  record("DLM_pop_GetListHighlightPos2", {window, list});
  if (positions == nullptr) return 0;
  std::vector<int> rows = qz::pop1::list_highlights(window, list);
  // Sorts a copy, so the list keeps the order of highlighting that DLM_pop_GetListHighlightPos
  // depends on.
  std::sort(rows.begin(), rows.end());
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(qz::pop1::kMaxListRows); ++i) {
    // Each row takes two ints, the row and a 1: rows 2 and 5 are written as 2, 1, 5, 1. The
    // caller's array must hold twice the highlight count.
    positions[2 * i] = rows[i];
    positions[2 * i + 1] = 1;
  }
  return 0;
}
extern "C" int DLM_pop_InitialListColor(const ElementPointer* element, int count, const int* colours) {
  const ElementPointer table = element != nullptr ? *element : ElementPointer{};
  record("DLM_pop_InitialListColor", {table.model, table.index, count});
  if (count < 0 || count > qz::pop1::kMaxListRows || (count > 0 && colours == nullptr)) return 1;
  pop().colours.table = table;
  // Replaces all earlier colours, and count becomes the highest row that DLM_pop_ChangeListColor
  // accepts.
  pop().colours.rows.assign(colours, colours + count);
  return 0;
}
extern "C" int DLM_pop_ChangeListColor(int row, int value) {
  record("DLM_pop_ChangeListColor", {row, value});
  Colours& c = pop().colours;
  // The row is checked against the rows that were given colours, not against the rows of a list.
  if (row < 1 || static_cast<std::size_t>(row) > c.rows.size()) {
    fault("DLM_pop_ChangeListColor: row " + std::to_string(row) + " of " + std::to_string(c.rows.size()) +
          " rows given colours");
    return 1;
  }
  if (value < 0 || value >= qz::pop1::kListColours) {
    fault("DLM_pop_ChangeListColor: colour " + std::to_string(value) + " for row " + std::to_string(row) +
          " is not one of the list's colours 0 to " + std::to_string(qz::pop1::kListColours - 1));
    return 1;
  }
  c.rows[static_cast<std::size_t>(row) - 1] = value;
  return 0;
}
extern "C" int DLM_pop_SetVisibleFlag(int window, int object, int flag) {
  record("DLM_pop_SetVisibleFlag", {window, object, flag});
  // Any non-zero flag is stored as 1, so a reader sees 0 or 1, or -1 for an object whose flag was
  // never set.
  pop().visible[{window, object}] = flag != 0 ? 1 : 0;
  return 0;
}
extern "C" int DLM_pop_SetObjectEvent(int window, int object, int event) {
  record("DLM_pop_SetObjectEvent", {window, object, event});
  return 0;
}
extern "C" int DLM_pop_ChgDrawActive(int window, int area) {
  record("DLM_pop_ChgDrawActive", {window, area});
  // Window 0 passes without an open window. The area is stored unchecked, and a refused call keeps
  // the previous active pair.
  if (window != 0 && !qz::pop1::is_open(window)) return 1;
  pop().active = {window, area};
  return 0;
}
extern "C" int DLM_pop_AllocateDrawArea(int window, int area, int model, int value1, int value2) {
  return allocate_area("DLM_pop_AllocateDrawArea", window, area, model, value1, value2);
}
extern "C" int DLM_pop_ReallocateDrawArea(int window, int area, int model, int value1, int value2) {
  return allocate_area("DLM_pop_ReallocateDrawArea", window, area, model, value1, value2);
}
extern "C" int DLM_pop_FreeDrawArea(int window, int area) {
  record("DLM_pop_FreeDrawArea", {window, area});
  // Freeing an area that is not allocated, or freeing it twice, answers 1.
  return pop().areas.erase({window, area}) != 0 ? 0 : 1;
}
extern "C" int DLM_pop_VisualMenuAllocate(int window, int area, int set) {
  record("DLM_pop_VisualMenuAllocate", {window, area, set});
  if (!qz::pop1::is_open(window) || take(pop().fail_menu, window)) return 1;
  // A second allocation replaces the set. The set number is not checked here; one the library does
  // not know simply has no pictures.
  pop().allocated_menus[{window, area}] = set;
  return 0;
}
extern "C" int DLM_pop_VisualMenuGetPtr(int window, int area, int entry, ElementPointer* element) {
  record("DLM_pop_VisualMenuGetPtr", {window, area, entry});
  // The menu must have been allocated even when the test supplied its pictures. An armed fault is
  // used up only after that test has passed.
  if (pop().allocated_menus.count({window, area}) == 0 || take(pop().fail_ptr, window)) return 1;
  const std::vector<ElementPointer> e = shown_pictures(window, area);
  if (entry < 1 || static_cast<std::size_t>(entry) > e.size()) return 1;
  if (element != nullptr) *element = e[static_cast<std::size_t>(entry) - 1];
  return 0;
}
extern "C" int DLM_pop_VisualMenuSelect(ElementPointer* element, int* aux) {
  record("DLM_pop_VisualMenuSelect", {});
  const qz::dlm::Step* s = popup_step();
  // Only a pop-up step whose c is 11 counts as a picture pick; its a, b and d give the window, the
  // area and the entry counted from 1.
  if (s == nullptr || s->c != 11) {
    fault("DLM_pop_VisualMenuSelect called, but the last action was no picture pick");
    return 1;
  }
  // Needs no allocation when the test supplied the pictures, unlike the two lookups by entry and
  // by element.
  const std::vector<ElementPointer> e = shown_pictures(s->a, s->b);
  if (s->d < 1 || static_cast<std::size_t>(s->d) > e.size()) {
    fault("picture pick of entry " + std::to_string(s->d) + ", which window " + std::to_string(s->a) +
          " area " + std::to_string(s->b) + " does not show");
    return 1;
  }
  if (element != nullptr) *element = e[static_cast<std::size_t>(s->d) - 1];
  if (aux != nullptr) *aux = s->d;
  return 0;
}
extern "C" int DLM_pop_VisualMenuGetNo(int window, int area, const ElementPointer* element, int* entry) {
  record("DLM_pop_VisualMenuGetNo", {window, area});
  if (element == nullptr || pop().allocated_menus.count({window, area}) == 0 || take(pop().fail_no, window)) return 1;
  const std::vector<ElementPointer> e = shown_pictures(window, area);
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Both model and index must match, and the first match gives the entry number, counted from 1.
    if (e[i].model == element->model && e[i].index == element->index) {
      if (entry != nullptr) *entry = static_cast<int>(i) + 1;
      return 0;
    }
  }
  return 1;
}

namespace qz::pop1 {

bool is_open(int window) { return pop().open.count(window) != 0; }
int button_flag(int window, int object) {
  auto it = pop().buttons.find({window, object});
  return it == pop().buttons.end() ? 0 : it->second;
}
bool enabled(int window, int object) {
  auto it = pop().enabled.find({window, object});
  // An object is enabled until a flag of 0 is stored for it.
  return it == pop().enabled.end() || it->second != 0;
}
std::string label(int window, int object) {
  auto it = pop().labels.find({window, object});
  return it == pop().labels.end() ? std::string() : it->second;
}
std::string keyin_text(int window, int object) {
  auto it = pop().keyins.find({window, object});
  return it == pop().keyins.end() ? std::string() : it->second;
}
int keyin_edit_flag(int window, int object) {
  auto it = pop().edit_flags.find({window, object});
  return it == pop().edit_flags.end() ? -1 : it->second;
}
int focus(int window) {
  auto it = pop().focus.find(window);
  return it == pop().focus.end() ? 0 : it->second;
}
std::vector<std::string> list_rows(int window, int list) {
  std::vector<std::string> out;
  auto it = pop().lists.find({window, list});
  if (it != pop().lists.end())
    for (const auto& cells : it->second.rows) out.push_back(cells.front());
  return out;
}
int list_highlight(int window, int list) {
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() || it->second.highlighted.empty() ? 0 : it->second.highlighted.front();
}
std::vector<std::vector<std::string>> list_cells(int window, int list) {
  std::vector<std::vector<std::string>> out;
  auto it = pop().lists.find({window, list});
  if (it == pop().lists.end()) return out;
  // Takes each row by value, so the padding below changes the copy and the stored row keeps its
  // length.
  for (auto cells : it->second.rows) {
    // Pads to the full column count with empty texts and never shortens, so callers can index any
    // column up to the limit.
    cells.resize(std::max<std::size_t>(cells.size(), kMaxListColumns));
    out.push_back(std::move(cells));
  }
  return out;
}
std::vector<int> list_highlights(int window, int list) {
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() ? std::vector<int>{} : it->second.highlighted;
}
int list_position(int window, int list) {
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() ? 0 : it->second.position;
}
int list_select_flag(int window, int list) {
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() ? -1 : it->second.select_flag;
}
std::vector<int> list_colours() { return pop().colours.rows; }
ElementPointer list_colour_table() { return pop().colours.table; }
int visible(int window, int object) {
  auto it = pop().visible.find({window, object});
  return it == pop().visible.end() ? -1 : it->second;
}
int window_mode(int window) {
  auto it = pop().window_modes.find(window);
  return it == pop().window_modes.end() ? -1 : it->second;
}
void set_list_highlights(int window, int list, const std::vector<int>& rows) {
  List& l = pop().lists[{window, list}];
  // The given rows replace the old highlights. The selection flag is not consulted, so the order
  // and number of rows are the test's choice.
  l.highlighted.clear();
  for (int r : rows) {
    if (!holds_row(l, r)) {
      // A row the list does not hold is reported and skipped, while the remaining rows are still
      // taken.
      fault("highlight of row " + std::to_string(r) + " set in list " + std::to_string(list) + " of window " +
            std::to_string(window) + ", which holds " + std::to_string(l.rows.size()) + " rows");
    } else if (std::find(l.highlighted.begin(), l.highlighted.end(), r) == l.highlighted.end()) {
      l.highlighted.push_back(r);
    }
  }
}
void set_keyin_text(int window, int object, std::string text) {
  // Keeps the 512-character limit that the buffer size of DLM_pop_GetKeyinText rests on.
  if (text.size() > kMaxKeyin) text.resize(kMaxKeyin);
  pop().keyins[{window, object}] = std::move(text);
}
void set_radio(int window, int group, int object) {
  pop().radio[{window, group}] = object;
  // For a declared group the buttons must change too, since queries read the group and not the map
  // above. An object in no group of the window changes nothing.
  if (auto g = pop().groups.find({window, group}); g != pop().groups.end()) radio_on(window, object);
}
void set_check_button(int window, int object) { pop().check_buttons.insert({window, object}); }
void set_visual_entries(int window, int area, std::vector<ElementPointer> entries) {
  pop().pictures[{window, area}] = std::move(entries);
}
int library_picture_count(int set) {
  for (const auto& [s, count] : kPictureSets)
    if (s == set) return count;
  // An unknown set has no pictures, which makes library_pictures return an empty list and
  // library_picture a zero pointer.
  return 0;
}
std::vector<ElementPointer> library_pictures(int set) {
  std::vector<ElementPointer> out;
  for (int k = 1; k <= library_picture_count(set); ++k) out.push_back(library_picture(set, k));
  return out;
}
ElementPointer library_picture(int set, int k) {
  if (k < 1 || k > library_picture_count(set)) return {0, 0};
  // Each set has room for 64 pictures and each picture takes 12 words: set 3 picture 1 gets 12 *
  // 128 + 1 = 1537, picture 2 gets 1549, and set 4 starts at 2305.
  return {kPictureModel, 12 * (kPicturesPerSet * (set - 1) + (k - 1)) + 1};
}
void fail_list(int window, ListCall call) { pop().fail_lists.insert({window, static_cast<int>(call)}); }
void set_radio_group(int window, int group, std::vector<int> buttons) {
  // Declaring a group again starts it with none on; button flags stored earlier are not touched.
  pop().groups[{window, group}] = Pop::Radio{std::move(buttons), 0};
}
// Like the other window faults below, this stays armed until a matching call uses it up or a reset
// drops it.
void fail_make(int window) { pop().fail_make.insert(window); }
void fail_display(int window) { pop().fail_display.insert(window); }
void fail_draw_area(int window) { pop().fail_area.insert(window); }
void fail_visual_menu(int window) { pop().fail_menu.insert(window); }
void fail_get_ptr(int window) { pop().fail_ptr.insert(window); }
void fail_get_no(int window) { pop().fail_no.insert(window); }
int draw_area(int window, int area) {
  auto it = pop().areas.find({window, area});
  // Gives the model shown in the area, or -1 when the area is not allocated or its window was
  // closed.
  return it == pop().areas.end() ? -1 : it->second;
}
std::pair<int, int> draw_active() { return pop().active; }
// Drops windows, contents and armed faults together; references into the old maps are invalid
// afterwards.
void reset() { pop() = Pop{}; }

namespace detail {
void user_keyed(int window, int object, const std::string& text) { set_keyin_text(window, object, text); }
void user_clicked(int window, int object) {
  // Only objects declared with set_check_button toggle; a click on anything else leaves its flag
  // alone.
  if (pop().check_buttons.count({window, object}) == 0) return;
  int& flag = pop().buttons[{window, object}];
  // A first click creates the flag as 0 and sets it to 1; any non-zero flag goes back to 0.
  flag = flag != 0 ? 0 : 1;
}
void user_pressed(int window, int object, int type) {
  // Only event type 4 changes state here, and only for an object that belongs to a declared radio
  // group.
  if (type == 4) radio_on(window, object);
}
void user_picked_row(int window, int object, int row) {
  auto it = pop().lists.find({window, object});
  if (it == pop().lists.end()) return;
  // The cast makes a negative row huge, so it is reported like a row past the end. Row 0 gets
  // through and is ignored below.
  if (static_cast<std::size_t>(row) > it->second.rows.size()) {
    fault("row " + std::to_string(row) + " picked in list " + std::to_string(object) + " of window " +
          std::to_string(window) + ", which holds " + std::to_string(it->second.rows.size()) + " rows");
    return;
  }
  // Asks to add, so picks pile up in a several-row list and replace one another in a one-row list.
  // Picking a highlighted row again does not remove it.
  if (row >= 1) highlight_row(it->second, row, true);
}
}  // namespace detail

}  // namespace qz::pop1
