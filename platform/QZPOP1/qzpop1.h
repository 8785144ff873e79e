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
// Lists: an object of a window may hold rows of text (1 to n), a
// highlighted row (0 none) and a position (the row a search found, 0
// none). Closing the window forgets them, its focus and its edit flags.
//
// Workload: a handful of windows per test; everything in memory until
// qz::dlm::reset(), which also resets this library.
#pragma once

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
// The field's value; 1 when its text is no number.
int DLM_pop_GetKeyinValue(int window, int object, double* value);
int DLM_pop_SetKeyinEditFlag(int window, int object, int flag);  // 0 (the flag is kept)
// Moves the input focus to an object. 0; 1 when the window is not open.
int DLM_pop_SetFocus(int window, int object);
// ---- lists ----
// Adds `text` (read up to its zero byte, at most 512 bytes) as the last row
// of the list; `where` and `flag` are recorded only. *status := 0; 1 when the
// window is not open (nothing added). Result the status.
int DLM_pop_AddListItem(int window, int list, int where, const char* text, int flag, int* status);
// Deletes row `row` of the list, every row for row 0 (highlight and position
// cleared). *status := 0; 1 no such row or window. Result the status.
int DLM_pop_DelListItem(int window, int list, int row, int* status);
// Positions the list on the first row whose text equals `text` (mode 0; the
// mode is recorded only). *row := that row, 0 none. 0 found; 1 not found.
int DLM_pop_SetListPosition(int window, int list, int mode, const char* text, int* row);
// Each of the four list calls above and below (add, delete, highlight,
// highlight query) fails once when asked to (qz::pop1::fail_list): it
// changes nothing and answers 1 (the query answers row 0).
// Highlights a row: mode 1 the row *row, mode 2 the row the list is
// positioned on (*row := it), mode 0 none. 0; 1 no such row (highlight
// unchanged).
int DLM_pop_SetListHighlight(int window, int list, int mode, int* row);
// *row := the highlighted row, 0 none. 0.
int DLM_pop_GetListHighlightPos(int window, int list, int* row);
// The text of row `row` into buffer (at most 512 bytes and a zero byte;
// empty for no such row). 0; 1 no such row.
int DLM_pop_GetListItem(int window, int list, int row, char* buffer);
int DLM_pop_SetObjectEvent(int window, int object, int event);   // 0
// Drawing into a window's area: (window, area) before, (0, 0) after. 0; 1
// when the window is not open.
int DLM_pop_ChgDrawActive(int window, int area);
// A drawing area showing `model`. 0; 1 when the window is not open or made to fail.
int DLM_pop_AllocateDrawArea(int window, int area, int model, int value1, int value2);
int DLM_pop_ReallocateDrawArea(int window, int area, int model, int value1, int value2);
int DLM_pop_FreeDrawArea(int window, int area);  // 0; 1 when no such area
// Picture menus: the entries the test set for (window, area).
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
// The rows of a list and its highlighted row (0 none).
std::vector<std::string> list_rows(int window, int list);
int list_highlight(int window, int list);
// Test settings.
void set_keyin_text(int window, int object, std::string text);
void set_radio(int window, int group, int object);
// Makes an object a check button: a pop-up step on it flips its button flag,
// as the user's click does.
void set_check_button(int window, int object);
void set_visual_entries(int window, int area, std::vector<ElementPointer> entries);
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
