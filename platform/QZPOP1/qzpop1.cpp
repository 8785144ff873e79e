// Pop-up window stand-in (see qzpop1.h): window and object states kept in
// maps, the user's side read from the dialogue script's popup steps.
//
// Workload: a handful of windows and objects per test.
#include "qzpop1.h"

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

struct Pop {
  std::set<int> open, fail_make, fail_display, fail_area;
  std::set<int> fail_menu, fail_ptr, fail_no;  // picture-menu steps made to fail, once each
  std::map<Key, int> buttons, enabled, radio;
  std::map<Key, std::string> labels, keyins;
  std::map<Key, int> areas;  // -> model
  std::map<Key, std::vector<ElementPointer>> pictures;
  std::set<Key> allocated_menus;
  Key active{0, 0};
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
extern "C" int DLM_pop_QryEventType(int* window, int* object, int* type) {
  record("DLM_pop_QryEventType", {});
  const qz::dlm::Step* s = popup_step();
  if (s == nullptr) {
    fault("DLM_pop_QryEventType called, but the last action was no pop-up event");
    if (window != nullptr) *window = 0;
    if (object != nullptr) *object = 0;
    if (type != nullptr) *type = 0;
    return 0;
  }
  if (window != nullptr) *window = s->a;
  if (object != nullptr) *object = s->b;
  if (type != nullptr) *type = s->c;
  return s->c;
}
extern "C" int DLM_pop_SetButtonFlag(int window, int object, int flag) {
  record("DLM_pop_SetButtonFlag", {window, object, flag});
  pop().buttons[{window, object}] = flag;
  return 0;
}
extern "C" int DLM_pop_GetButtonFlag(int window, int object) {
  record("DLM_pop_GetButtonFlag", {window, object});
  return qz::pop1::button_flag(window, object);
}
extern "C" int DLM_pop_QryRadioButton(int window, int group) {
  record("DLM_pop_QryRadioButton", {window, group});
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
  return 0;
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
void set_keyin_text(int window, int object, std::string text) {
  if (text.size() > kMaxKeyin) text.resize(kMaxKeyin);
  pop().keyins[{window, object}] = std::move(text);
}
void set_radio(int window, int group, int object) { pop().radio[{window, group}] = object; }
void set_visual_entries(int window, int area, std::vector<ElementPointer> entries) {
  pop().pictures[{window, area}] = std::move(entries);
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
}  // namespace detail

}  // namespace qz::pop1
