// Stand-in for the host's pop-up window library: windows, buttons, labels,
// key-in fields, picture menus, drawing areas and the query of the pop-up
// event that the last wait returned (event 10).
//
// A window is open from DLM_pop_MakeWindow until DLM_pop_CloseWindow; the
// objects of a window keep the states the caller or the test set. The user's
// side comes from the dialogue script: a popup step (window, object, type,
// entry, text) is what DLM_pop_QryEventType answers, its text is keyed into
// that object's key-in field, and its entry is the picture picked in a
// picture menu (object = picture area) or the row picked in a list (the
// row becomes the list's highlighted row). A pop-up event for a window that
// is not open is a fault of the script or the caller. Every call is
// recorded in the dialogue stand-in's call log.
//
// Lists: an object of a window may hold rows (1 to n) of cells (columns 1
// to 9; a list of one column holds column 1 only), highlighted rows (none,
// one, or several in a list whose selection flag lets the user pick several)
// and a position (the row a search or a positioning named, 0 none). Rows
// inserted or removed clear the highlight and the position. Closing the
// window forgets them, its focus and its edit flags. The row colours of the
// list window are kept apart from the rows, by row number: the list
// service's colour calls name no window.
//
// Workload: a handful of windows per test; everything in memory until
// qz::dlm::reset(), which also resets this library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qztypes.h"

extern "C" {
int DLM_pop_MakeWindow(int window);      // 0 made (also when open already); 1 when made to fail
int DLM_pop_DisplayWindow(int window);   // 0 shown; 1 when not open or made to fail
int DLM_pop_CloseWindow(int window);     // 0, also when not open
int DLM_pop_QryWindowOpen(int window);   // 1 open, 0 not
int DLM_pop_AllWindowDisplay(int flag);  // shows (1) or hides (0) all windows; 0
int DLM_pop_SetWindowMode(int window, int mode);  // 0
// After event 10: the window, the object and the detail of the pop-up event
// (the step's detail, else its type); result the event type, 0 when the
// last action was no pop-up event.
int DLM_pop_QryEventType(int* window, int* object, int* detail);
// Sets a button's flag; flag 1 on a member of a declared radio group turns
// it on in its group and the other members off. 0.
int DLM_pop_SetButtonFlag(int window, int object, int flag);
int DLM_pop_GetButtonFlag(int window, int object);            // the flag, 0 never set
// The object number of the button that is on in a radio group: for a group
// the test declared (qz::pop1::set_radio_group) the member turned on last,
// else what the test set with qz::pop1::set_radio; 0 none.
int DLM_pop_QryRadioButton(int window, int group);
int DLM_pop_SetEnabledFlag(int window, int object, int flag);  // 0
int DLM_pop_SetLabel(int window, int object, const char* text);  // 0
int DLM_pop_SetKeyinText(int window, int object, const char* text);  // 0
// The field's text into buffer (at most 512 bytes and a zero byte). 0.
int DLM_pop_GetKeyinText(int window, int object, char* buffer);
int DLM_pop_SetKeyinValue(int window, int object, double value, int width, int decimals);  // 0
// The field's value: its text, blanks around it and a leading '+' aside,
// read whole as a finite number. 1 when it is none ("inf", "nan", a number
// beyond the range of a double, an empty field); *value is then untouched.
int DLM_pop_GetKeyinValue(int window, int object, double* value);
int DLM_pop_SetKeyinEditFlag(int window, int object, int flag);  // 0 (the flag is kept)
// Moves the input focus to an object. 0; 1 when the window is not open.
int DLM_pop_SetFocus(int window, int object);
// ---- lists ----
// Texts are read up to their zero byte, at most 512 bytes. A `position` or
// `row` argument of the cell forms is a (row, column) pair: two ints.
// Adds `text` to the list, by `flag`:
//   0  a new row before row position[0] (1 to rows + 1; at most 200 rows)
//      with the text in column position[1] (1 to 9), its other cells empty;
//   3  the text into the cell (position[0], position[1]) of a row held;
//   any other flag: the text as the last row (column 1); *position := 0,
//      or 1 when the window is not open (a null pointer is allowed).
// `where` is recorded only. 0 done; 1 when the window is not open or the
// row or column lies outside (nothing changed).
int DLM_pop_AddListItem(int window, int list, int where, const char* text, int flag, int* position);
// Deletes rows by `mode`: 0 every row (*position := the result; null
// allowed), 1 row position[0]. The highlight and the position are cleared.
// 0; 1 no such row, another mode or the window is not open.
int DLM_pop_DelListItem(int window, int list, int mode, int* position);
// Positions the list: mode 0 on the first row whose column 1 equals `text`
// (*row := that row, 0 none); any other mode on row row[0] (the text is not
// read, nothing is written). 0 positioned; 1 not found or no such row
// (position 0).
int DLM_pop_SetListPosition(int window, int list, int mode, const char* text, int* row);
// Each of the four list calls above and below (add, delete, highlight,
// highlight query) fails once when asked to (qz::pop1::fail_list): it
// changes nothing and answers 1 (the query answers row 0).
// Highlights a row: mode 1 the row *row (the only one), 2 the row the list
// is positioned on (*row := it), 3 the row row[0] (one more in a list that
// takes several rows, else the only one); modes 0 and 5 none. 0; 1 no such
// row (highlight unchanged).
int DLM_pop_SetListHighlight(int window, int list, int mode, int* row);
// *row := the highlighted row (the first highlighted), 0 none. 0.
int DLM_pop_GetListHighlightPos(int window, int list, int* row);
// The text of column 1 of row `row` into buffer (at most 512 bytes and a
// zero byte; empty for no such row). 0; 1 no such row.
int DLM_pop_GetListItem(int window, int list, int row, char* buffer);
// Fills column `column` (1 to 9) of rows 1 to count (0 to 200) from
// `cells`: count cells of 513 bytes each, every cell read up to its zero
// byte. Rows the list does not hold yet are added. 0; 1 when the window is
// not open or count or column lies outside (nothing written).
int DLM_pop_AddListItem2(int window, int list, int count, const char* cells, int column);
// Selection flag of a list: 4 the user picks one row, 5 several rows (a
// pick adds its row to the highlighted ones). Going to 4 keeps the first
// highlighted row only. 0.
int DLM_pop_SelListFlag(int window, int list, int flag);
// *count := the number of highlighted rows. 0.
int DLM_pop_GetListHighlightCount2(int window, int list, int* count);
// The highlighted rows in row order as (row, 1) pairs into positions, which
// holds room for 200 pairs. 0.
int DLM_pop_GetListHighlightPos2(int window, int list, int* positions);
// Row colours of the list window: the drawing's colour table `element`
// (recorded; the list shows colour numbers 0 to 120 from it) and the
// colours of rows 1 to count (0 to 200) from colours. 0; 1 for a count
// outside or null colours (nothing changed).
int DLM_pop_InitialListColor(const ElementPointer* element, int count, const int* colours);
// Colour `value` for row `row` of the list window. 0; 1 when the row was
// given no colour by DLM_pop_InitialListColor or the value is no colour
// number 0 to 120: a fault of the caller, recorded as a dialogue fault.
int DLM_pop_ChangeListColor(int row, int value);
// Shows (flag 1) or hides (0) an object of a window. 0.
int DLM_pop_SetVisibleFlag(int window, int object, int flag);
int DLM_pop_SetObjectEvent(int window, int object, int event);   // 0
// Drawing into a window's area: (window, area) before, (0, 0) after. 0; 1
// when the window is not open.
int DLM_pop_ChgDrawActive(int window, int area);
// A drawing area showing `model`. 0; 1 when the window is not open or made to fail.
int DLM_pop_AllocateDrawArea(int window, int area, int model, int value1, int value2);
int DLM_pop_ReallocateDrawArea(int window, int area, int model, int value1, int value2);
int DLM_pop_FreeDrawArea(int window, int area);  // 0; 1 when no such area
// Picture menus: the entries the test set for (window, area); an area the
// test set none for shows the pictures of `set` from the installation's
// picture library (qz::pop1::library_pictures), none for a set the library
// does not hold.
int DLM_pop_VisualMenuAllocate(int window, int area, int set);  // 0; 1 window not open or made to fail
int DLM_pop_VisualMenuGetPtr(int window, int area, int entry, ElementPointer* element);  // 0; 1 no entry or made to fail
// After a pop-up event of type 11: the element of the picture picked. 0; 1 none.
int DLM_pop_VisualMenuSelect(ElementPointer* element, int* aux);
int DLM_pop_VisualMenuGetNo(int window, int area, const ElementPointer* element, int* entry);  // 0; 1 not shown or made to fail
}

namespace qz::pop1 {

bool is_open(int window);
int button_flag(int window, int object);
bool enabled(int window, int object);  // true unless set to 0
std::string label(int window, int object);
std::string keyin_text(int window, int object);
// The edit flag last set for a key-in field, -1 never set.
int keyin_edit_flag(int window, int object);
// The object holding the focus of a window, 0 none.
int focus(int window);
// Sizes of the list calls.
inline constexpr int kMaxListRows = 200;
inline constexpr int kMaxListColumns = 9;
inline constexpr std::size_t kListCellBytes = 513;  // one cell of DLM_pop_AddListItem2
inline constexpr int kListColours = 121;            // colour numbers 0 to 120
// The rows of a list (column 1 of each) and its highlighted row (the first
// highlighted, 0 none).
std::vector<std::string> list_rows(int window, int list);
int list_highlight(int window, int list);
// The cells of every row, 9 per row (empty where never written).
std::vector<std::vector<std::string>> list_cells(int window, int list);
// The highlighted rows in the order highlighted; the row positioned on (0
// none); the selection flag last set (-1 never).
std::vector<int> list_highlights(int window, int list);
int list_position(int window, int list);
int list_select_flag(int window, int list);
// The row colours of the list window (row 1 first) and the colour table it
// was given.
std::vector<int> list_colours();
ElementPointer list_colour_table();
// Whether an object was last shown (1) or hidden (0), -1 never set; the
// window mode last set, -1 never.
int visible(int window, int object);
int window_mode(int window);
// Test settings.
void set_keyin_text(int window, int object, std::string text);
void set_radio(int window, int group, int object);
// The rows the user has highlighted in a list (rows it holds; any other is
// a fault of the script).
void set_list_highlights(int window, int list, const std::vector<int>& rows);
// Makes an object a check button: a pop-up step on it flips its button flag,
// as the user's click does.
void set_check_button(int window, int object);
void set_visual_entries(int window, int area, std::vector<ElementPointer> entries);
// The installation's picture library: picture k (1 to the set's count) of
// a set is an element of the library's own model kPictureModel, which no
// model table holds (a picture menu only names and highlights its
// pictures). Sets 3 and 4 hold ten pictures each (the line-end marks of
// dimension lines and of leaders); other sets none.
inline constexpr int kPictureModel = 32001;
int library_picture_count(int set);
std::vector<ElementPointer> library_pictures(int set);
// {0, 0} for a picture the set does not hold.
ElementPointer library_picture(int set, int k);
void fail_make(int window);     // the next DLM_pop_MakeWindow(window) fails
void fail_display(int window);  // the next DLM_pop_DisplayWindow(window) fails
void fail_draw_area(int window);  // the next draw-area allocation of the window fails
void fail_visual_menu(int window);  // the next DLM_pop_VisualMenuAllocate(window, ...) fails
void fail_get_ptr(int window);      // the next DLM_pop_VisualMenuGetPtr(window, ...) fails
void fail_get_no(int window);       // the next DLM_pop_VisualMenuGetNo(window, ...) fails
// ---- failing list calls ----
enum class ListCall { add, remove, set_highlight, get_highlight };
// The next such call on the window fails (once).
void fail_list(int window, ListCall call);
// ---- radio groups ----
// Declares the buttons of a radio group of a window: then setting a
// member's flag to 1 (DLM_pop_SetButtonFlag) or the user's press of it (a
// popup step of type 4 on it) turns it on and the others off, and
// DLM_pop_QryRadioButton answers it. The group keeps its state across the
// window's closing, as the buttons do, until reset.
void set_radio_group(int window, int group, std::vector<int> buttons);
// The model a drawing area shows, -1 when there is none.
int draw_area(int window, int area);
// The window and area drawn into now ({0, 0} none).
std::pair<int, int> draw_active();
void reset();

namespace detail {
// The user keyed `text` into an object (a popup step's text).
void user_keyed(int window, int object, const std::string& text);
// The user clicked an object: a check button flips.
void user_clicked(int window, int object);
// A pop-up event of `type` on an object: a press (type 4) of a radio
// group's member turns it on in its group.
void user_pressed(int window, int object, int type);
// The user picked row `row` of a list object (a popup step's entry); no
// effect on an object that holds no list; a fault for a row it does not
// hold.
void user_picked_row(int window, int object, int row);
}  // namespace detail

}  // namespace qz::pop1
