// Pop-up window stand-in (see qzpop1.h): window and object states kept in
// maps, the user's side read from the dialogue script's popup steps.
//
// Workload: a handful of windows and objects per test.
#include "qzpop1.h"

#include <algorithm>
#include <charconv>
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

// The rows of one list object.
struct List {
  std::vector<std::string> rows;
  int highlight = 0;  // 0 none
  int position = 0;   // 0 none
};

struct Pop {
  std::set<int> open, fail_make, fail_display, fail_area;
  std::map<Key, int> edit_flags;
  std::set<Key> check_buttons;
  std::map<int, int> focus;  // window -> object
  std::map<Key, List> lists;
  std::set<int> fail_menu, fail_ptr, fail_no;  // picture-menu steps made to fail, once each
  std::map<Key, int> buttons, enabled, radio;
  std::map<Key, std::string> labels, keyins;
  std::map<Key, int> areas;  // -> model
  std::map<Key, std::vector<ElementPointer>> pictures;
  std::set<Key> allocated_menus;
  Key active{0, 0};
  // failing list calls: (window, call) pending once each
  std::set<std::pair<int, int>> fail_lists;
  // radio groups: (window, group) -> its buttons and the one on (0 none)
  struct Radio {
    std::vector<int> buttons;
    int on = 0;
  };
  std::map<Key, Radio> groups;
};

Pop& pop() {
  static Pop p;
  return p;
}

bool take(std::set<int>& s, int window) { return s.erase(window) != 0; }

std::string text_of(const char* t) { return t == nullptr ? std::string() : std::string(t, strnlen(t, kMaxKeyin)); }

// The pop-up step the last wait returned, or nullptr.
const qz::dlm::Step* popup_step() {
  const qz::dlm::Step* s = qz::dlm::current_step();
  return s != nullptr && s->kind == qz::dlm::StepKind::popup ? s : nullptr;
}

// True (once) when the list call was made to fail for the window.
bool list_fails(int window, qz::pop1::ListCall call) {
  return pop().fail_lists.erase({window, static_cast<int>(call)}) != 0;
}

// Turns a member of a declared radio group on and the other members off;
// false when the object belongs to no group of the window.
bool radio_on(int window, int object) {
  bool member = false;
  for (auto& [key, g] : pop().groups) {
    if (key.first != window || std::find(g.buttons.begin(), g.buttons.end(), object) == g.buttons.end()) continue;
    member = true;
    g.on = object;
    for (int b : g.buttons) pop().buttons[{window, b}] = b == object ? 1 : 0;
  }
  return member;
}

int allocate_area(const char* fn, int window, int area, int model, int v1, int v2) {
  record(fn, {window, area, model, v1, v2});
  if (!qz::pop1::is_open(window) || take(pop().fail_area, window)) return 1;
  pop().areas[{window, area}] = model;
  return 0;
}

}  // namespace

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
  pop().open.erase(window);
  for (auto it = pop().areas.begin(); it != pop().areas.end();) {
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
  return 0;
}
extern "C" int DLM_pop_QryEventType(int* window, int* object, int* detail) {
  record("DLM_pop_QryEventType", {});
  const qz::dlm::Step* s = popup_step();
  if (s == nullptr) {
    fault("DLM_pop_QryEventType called, but the last action was no pop-up event");
    if (window != nullptr) *window = 0;
    if (object != nullptr) *object = 0;
    if (detail != nullptr) *detail = 0;
    return 0;
  }
  if (window != nullptr) *window = s->a;
  if (object != nullptr) *object = s->b;
  if (detail != nullptr) *detail = s->detail.value_or(s->c);
  return s->c;
}
extern "C" int DLM_pop_SetButtonFlag(int window, int object, int flag) {
  record("DLM_pop_SetButtonFlag", {window, object, flag});
  if (flag == 1 && radio_on(window, object)) return 0;
  pop().buttons[{window, object}] = flag;
  for (auto& [key, g] : pop().groups) {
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
    std::memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = '\0';
  }
  return 0;
}
extern "C" int DLM_pop_SetKeyinValue(int window, int object, double value, int width, int decimals) {
  record("DLM_pop_SetKeyinValue", {window, object, width, decimals}, {}, {value});
  char b[64];
  const int d = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;
  std::snprintf(b, sizeof b, "%.*f", d, value);
  pop().keyins[{window, object}] = b;
  return 0;
}
extern "C" int DLM_pop_GetKeyinValue(int window, int object, double* value) {
  record("DLM_pop_GetKeyinValue", {window, object});
  const std::string t = qz::pop1::keyin_text(window, object);
  std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  if (a == std::string::npos) return 1;
  const char* first = t.data() + a + (t[a] == '+' ? 1 : 0);
  const char* last = t.data() + b + 1;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc{} || end != last) return 1;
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
extern "C" int DLM_pop_AddListItem(int window, int list, int where, const char* text, int flag, int* status) {
  record("DLM_pop_AddListItem", {window, list, where, flag}, text_of(text));
  int r = 1;
  if (qz::pop1::is_open(window) && !list_fails(window, qz::pop1::ListCall::add)) {
    pop().lists[{window, list}].rows.push_back(text_of(text));
    r = 0;
  }
  if (status != nullptr) *status = r;
  return r;
}
extern "C" int DLM_pop_DelListItem(int window, int list, int row, int* status) {
  record("DLM_pop_DelListItem", {window, list, row});
  int r = 1;
  if (qz::pop1::is_open(window) && !list_fails(window, qz::pop1::ListCall::remove)) {
    List& l = pop().lists[{window, list}];
    if (row == 0) {
      l = List{};
      r = 0;
    } else if (row >= 1 && static_cast<std::size_t>(row) <= l.rows.size()) {
      l.rows.erase(l.rows.begin() + (row - 1));
      l.highlight = 0;
      l.position = 0;
      r = 0;
    }
  }
  if (status != nullptr) *status = r;
  return r;
}
extern "C" int DLM_pop_SetListPosition(int window, int list, int mode, const char* text, int* row) {
  record("DLM_pop_SetListPosition", {window, list, mode}, text_of(text));
  List& l = pop().lists[{window, list}];
  l.position = 0;
  const std::string wanted = text_of(text);
  for (std::size_t i = 0; i < l.rows.size(); ++i) {
    if (l.rows[i] == wanted) {
      l.position = static_cast<int>(i) + 1;
      break;
    }
  }
  if (row != nullptr) *row = l.position;
  return l.position != 0 ? 0 : 1;
}
extern "C" int DLM_pop_SetListHighlight(int window, int list, int mode, int* row) {
  record("DLM_pop_SetListHighlight", {window, list, mode, row != nullptr ? *row : 0});
  if (list_fails(window, qz::pop1::ListCall::set_highlight)) return 1;
  List& l = pop().lists[{window, list}];
  int wanted = 0;
  if (mode == 1) {
    wanted = row != nullptr ? *row : 0;
  } else if (mode == 2) {
    wanted = l.position;
    if (row != nullptr) *row = wanted;
  } else if (mode == 0) {
    l.highlight = 0;
    return 0;
  }
  if (wanted < 1 || static_cast<std::size_t>(wanted) > l.rows.size()) return 1;
  l.highlight = wanted;
  return 0;
}
extern "C" int DLM_pop_GetListHighlightPos(int window, int list, int* row) {
  record("DLM_pop_GetListHighlightPos", {window, list});
  if (list_fails(window, qz::pop1::ListCall::get_highlight)) {
    if (row != nullptr) *row = 0;
    return 1;
  }
  if (row != nullptr) *row = qz::pop1::list_highlight(window, list);
  return 0;
}
extern "C" int DLM_pop_GetListItem(int window, int list, int row, char* buffer) {
  record("DLM_pop_GetListItem", {window, list, row});
  const std::vector<std::string> rows = qz::pop1::list_rows(window, list);
  const bool found = row >= 1 && static_cast<std::size_t>(row) <= rows.size();
  if (buffer != nullptr) {
    const std::string t = found ? rows[static_cast<std::size_t>(row) - 1] : std::string();
    std::memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = '\0';
  }
  return found ? 0 : 1;
}
extern "C" int DLM_pop_SetObjectEvent(int window, int object, int event) {
  record("DLM_pop_SetObjectEvent", {window, object, event});
  return 0;
}
extern "C" int DLM_pop_ChgDrawActive(int window, int area) {
  record("DLM_pop_ChgDrawActive", {window, area});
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
  return pop().areas.erase({window, area}) != 0 ? 0 : 1;
}
extern "C" int DLM_pop_VisualMenuAllocate(int window, int area, int set) {
  record("DLM_pop_VisualMenuAllocate", {window, area, set});
  if (!qz::pop1::is_open(window) || take(pop().fail_menu, window)) return 1;
  pop().allocated_menus.insert({window, area});
  return 0;
}
extern "C" int DLM_pop_VisualMenuGetPtr(int window, int area, int entry, ElementPointer* element) {
  record("DLM_pop_VisualMenuGetPtr", {window, area, entry});
  if (pop().allocated_menus.count({window, area}) == 0 || take(pop().fail_ptr, window)) return 1;
  const auto& e = pop().pictures[{window, area}];
  if (entry < 1 || static_cast<std::size_t>(entry) > e.size()) return 1;
  if (element != nullptr) *element = e[static_cast<std::size_t>(entry) - 1];
  return 0;
}
extern "C" int DLM_pop_VisualMenuSelect(ElementPointer* element, int* aux) {
  record("DLM_pop_VisualMenuSelect", {});
  const qz::dlm::Step* s = popup_step();
  if (s == nullptr || s->c != 11) {
    fault("DLM_pop_VisualMenuSelect called, but the last action was no picture pick");
    return 1;
  }
  const auto& e = pop().pictures[{s->a, s->b}];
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
  const auto& e = pop().pictures[{window, area}];
  for (std::size_t i = 0; i < e.size(); ++i) {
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
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() ? std::vector<std::string>{} : it->second.rows;
}
int list_highlight(int window, int list) {
  auto it = pop().lists.find({window, list});
  return it == pop().lists.end() ? 0 : it->second.highlight;
}
void set_keyin_text(int window, int object, std::string text) {
  if (text.size() > kMaxKeyin) text.resize(kMaxKeyin);
  pop().keyins[{window, object}] = std::move(text);
}
void set_radio(int window, int group, int object) {
  pop().radio[{window, group}] = object;
  if (auto g = pop().groups.find({window, group}); g != pop().groups.end()) radio_on(window, object);
}
void set_check_button(int window, int object) { pop().check_buttons.insert({window, object}); }
void set_visual_entries(int window, int area, std::vector<ElementPointer> entries) {
  pop().pictures[{window, area}] = std::move(entries);
}
void fail_list(int window, ListCall call) { pop().fail_lists.insert({window, static_cast<int>(call)}); }
void set_radio_group(int window, int group, std::vector<int> buttons) {
  pop().groups[{window, group}] = Pop::Radio{std::move(buttons), 0};
}
void fail_make(int window) { pop().fail_make.insert(window); }
void fail_display(int window) { pop().fail_display.insert(window); }
void fail_draw_area(int window) { pop().fail_area.insert(window); }
void fail_visual_menu(int window) { pop().fail_menu.insert(window); }
void fail_get_ptr(int window) { pop().fail_ptr.insert(window); }
void fail_get_no(int window) { pop().fail_no.insert(window); }
int draw_area(int window, int area) {
  auto it = pop().areas.find({window, area});
  return it == pop().areas.end() ? -1 : it->second;
}
std::pair<int, int> draw_active() { return pop().active; }
void reset() { pop() = Pop{}; }

namespace detail {
void user_keyed(int window, int object, const std::string& text) { set_keyin_text(window, object, text); }
void user_clicked(int window, int object) {
  if (pop().check_buttons.count({window, object}) == 0) return;
  int& flag = pop().buttons[{window, object}];
  flag = flag != 0 ? 0 : 1;
}
void user_pressed(int window, int object, int type) {
  if (type == 4) radio_on(window, object);
}
void user_picked_row(int window, int object, int row) {
  auto it = pop().lists.find({window, object});
  if (it == pop().lists.end()) return;
  if (static_cast<std::size_t>(row) > it->second.rows.size()) {
    fault("row " + std::to_string(row) + " picked in list " + std::to_string(object) + " of window " +
          std::to_string(window) + ", which holds " + std::to_string(it->second.rows.size()) + " rows");
    return;
  }
  it->second.highlight = row;
}
}  // namespace detail

}  // namespace qz::pop1
