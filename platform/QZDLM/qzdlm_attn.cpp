// Dialogue-manager stand-in: the attention protocol played from the script
// (waits, the readers of the last action, pending menu selections) and the
// rubber-band preview that an armed wait runs over the cursor moves and
// hovers of the script.
//
// Workload: one wait per user action; a preview calls its callback once per
// scripted move or hover.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qzdlm_state.h"
#include "qzincl.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace {

using namespace qz::dlm;
using namespace qz::dlm::detail;

// Waits answered after the script ran out before the stand-in gives up on a
// caller whose loop does not end on event 6.
constexpr int kMaxWaitsPastEnd = 1000;
// Room for preview elements handed to a callback.
constexpr std::size_t kPreviewRoom = 8;
// A keyed angle is below this many degrees (its whole degrees and the one a
// carry adds fit a 32-bit integer).
constexpr double kMostDegrees = 2147483647.0;

const char* step_name(StepKind k) {
  switch (k) {
    case StepKind::pick: return "pick";
    case StepKind::indicate: return "indicate";
    case StepKind::key: return "key";
    case StepKind::confirm: return "confirm";
    case StepKind::menu: return "menu";
    case StepKind::end: return "end";
    case StepKind::popup: return "popup";
    case StepKind::move: return "move";
    case StepKind::hover: return "hover";
    case StepKind::answer: return "answer";
  }
  return "?";
}

std::string where(const Step& s) {
  std::string w = std::string("step '") + step_name(s.kind) + "'";
  if (s.line > 0) w += " (script line " + std::to_string(s.line) + ")";
  return w;
}

// Type and subtype of a stored element, read from its model's header word h
// (type in the high half, subtype in the high byte of the low half); 0 and 0
// when the element names no header slot.
void stored_type(const ElementPointer& e, int& type, int& subtype) {
  type = 0;
  subtype = 0;
  qz::ModelSlot* s = MD.slot(e.model);
  if (s == nullptr || s->header_block == nullptr || e.index < 1 ||
      static_cast<std::uint32_t>(e.index) > s->header_capacity) {
    return;
  }
  const auto w = static_cast<std::uint32_t>(s->header_block[e.index - 1]);
  type = static_cast<int>((w >> 16) & 0xFFFFu);
  subtype = static_cast<int>((w >> 8) & 0xFFu);
}

// The pick data of a pick or hover step, with the defaults filled in.
struct PickData {
  ElementPointer element{};
  int type = 0, subtype = 0;
  ElementPointer second{};
  int fourth = 0;
  ElementPointer part{};
  int part_type = 0;
  double x = 0.0, y = 0.0;
};

PickData pick_data(const Step& s) {
  PickData p;
  p.element = s.element;
  int t = 0, sub = 0;
  stored_type(s.element, t, sub);
  p.type = s.type >= 0 ? s.type : t;
  p.subtype = s.subtype >= 0 ? s.subtype : sub;
  p.second = s.second;
  int second_type = 0, unused = 0;
  if (s.second_type >= 0) {
    second_type = s.second_type;
  } else if (s.second.index != 0) {
    stored_type(s.second, second_type, unused);
  }
  p.fourth = s.fourth.value_or(second_type);
  if (s.part.index != 0) {
    p.part = s.part;
    stored_type(s.part, p.part_type, unused);
  } else {
    p.part = s.element;
    p.part_type = p.type;
  }
  p.x = s.x;
  p.y = s.y;
  return p;
}

// The step whose pick DLM_attn_select answers: the hover a running callback
// looks at, else the pick the last wait returned.
const Step* pick_source() {
  if (st().hover != nullptr) return st().hover;
  if (st().has_current && st().current.kind == StepKind::pick) return &st().current;
  return nullptr;
}

const Step* key_source(const char* fn) {
  if (st().in_callback || !st().has_current || st().current.kind != StepKind::key) {
    fault(std::string(fn) + " called, but the last action was no key-in");
    return nullptr;
  }
  return &st().current;
}

// The comma-separated fields of a keyed text, blanks around each removed.
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    std::string_view f = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
    out.push_back(f);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

// One field as a number of type T: the whole field, in range; for reals a
// finite number only, as a numeric key-in field takes ("inf" and "nan" are
// no numbers there).
template <typename T>
bool parse_field(std::string_view f, T& value) {
  if (f.empty()) {
    value = T{};
    return true;
  }
  if (f.front() == '+') f.remove_prefix(1);
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
  if (ec != std::errc{} || end != f.data() + f.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
  return true;
}

// Reads up to max values of the current key-in into out; the count read.
template <typename T>
int read_values(const Step& s, int max, T* out) {
  if (s.cancelled || max <= 0) return 0;
  int count = 0;
  for (std::string_view f : fields(s.text)) {
    if (count >= max) break;
    T v{};
    if (!parse_field(f, v)) break;
    if (out != nullptr) out[count] = v;
    ++count;
  }
  return count;
}

int write_text(const Step& s, int size, int* length, char* buffer) {
  if (s.cancelled) {
    if (length != nullptr) *length = -1;
    return 0;
  }
  const std::size_t room = size > 0 ? static_cast<std::size_t>(size) : 0;
  const std::size_t k = std::min(s.text.size(), room);
  if (buffer != nullptr) {
    std::memcpy(buffer, s.text.data(), k);
    if (k < room) buffer[k] = '\0';
  }
  if (length != nullptr) *length = static_cast<int>(k);
  return 0;
}

// Hands the preview elements due for removal to the remover.
void remove_outstanding() {
  std::vector<ElementPointer> due;
  due.swap(st().outstanding);
  for (const ElementPointer& e : due) {
    if (st().remover) {
      st().remover(e);
    } else {
      st().left.push_back(e);
    }
  }
}

// Plays one scripted move or hover through the armed callback.
void run_preview(const Step& s, int wait_index) {
  remove_outstanding();
  const int event = s.kind == StepKind::move ? 2 : 1;
  st().cursor[0] = s.x;
  st().cursor[1] = s.y;
  if (s.kind == StepKind::hover) st().hover = &s;
  ElementPointer out[kPreviewRoom] = {};
  st().in_callback = true;
  const int result = st().rubber.callback(event, st().rubber.data, out);
  st().in_callback = false;
  st().hover = nullptr;
  int named = result >= 10000 ? result - 10000 : result;
  if (named < 0 || static_cast<std::size_t>(named) > kPreviewRoom) {
    fault("preview callback returned " + std::to_string(result) + " at " + where(s));
    named = std::clamp(named, 0, static_cast<int>(kPreviewRoom));
  }
  PreviewCall call;
  call.wait = wait_index;
  call.event = event;
  call.x = s.x;
  call.y = s.y;
  call.result = result;
  for (int i = 0; i < named; ++i) {
    call.elements.push_back(out[i]);
    if (out[i].index != 0) st().outstanding.push_back(out[i]);
  }
  st().previews.push_back(std::move(call));
  journal(JournalEntry::Kind::preview, st().previews.size());
}

std::string hex(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", static_cast<unsigned>(v));
  return b;
}

// True when erase-marked elements walk (and are picked) as class 8.
bool erase_marked_walk() { return qz::vmi1::selection().flag == 1; }

// The pick class the pick service reports for texts and dimension sets
// besides their traversal class (the annotation of a drawing).
constexpr int kAnnotationClass = 5;

bool annotation(const ElementPointer& element) {
  int type = 0, subtype = 0;
  stored_type(element, type, subtype);
  return type == 1000 || type == 3015 || type == 3016 || (type >= 3019 && type <= 3021);
}

// What the pick service found under the cursor: the element under the pick
// when the step names one, else the picked element.
ElementPointer picked_under(const Step& step) { return step.second.index != 0 ? step.second : step.element; }

// True when a wait that selected `classes` can pick `element`: its
// traversal class is one of them, or it is a text or dimension set and the
// annotation class is. A wait that selected none, and a pick of no live
// element, are not checked.
bool picks_class(const ElementPointer& element, const std::vector<int>& classes) {
  if (classes.empty()) return true;
  const int c = qz::vmi1::element_class(element, erase_marked_walk());
  const auto selected = [&](int k) { return std::find(classes.begin(), classes.end(), k) != classes.end(); };
  return c == 0 || selected(c) || (annotation(element) && selected(kAnnotationClass));
}

// Ends the script: later waits answer 6.
int stop(int* event, const std::string& why) {
  st().stopped = true;
  fault(why);
  if (event != nullptr) *event = 6;
  return 6;
}

}  // namespace

extern "C" int DLM_smart_rubber(int kind, DLM_rubber_callback callback, void* data) {
  record("DLM_smart_rubber", {kind});
  if (callback == nullptr) {
    fault("DLM_smart_rubber armed without a callback");
    return 0;
  }
  st().armed = true;
  st().rubber = {kind, callback, data};
  return 0;
}

extern "C" int DLM_smart1_comsave(int flag) {
  record("DLM_smart1_comsave", {flag});
  return 0;
}

extern "C" int DLM_attn_attn(int mask, int* event) {
  record("DLM_attn_attn", {mask});
  State& s = st();
  if (s.in_callback) {
    fault("DLM_attn_attn called inside a preview callback");
    if (event != nullptr) *event = 6;
    return 0;
  }
  const bool armed = s.armed;
  // The pick classes in force for this wait, as the model interface's
  // traversal selection holds them.
  std::vector<int> classes;
  for (const int c : qz::vmi1::selection().classes) {
    if (c == 0) break;
    classes.push_back(c);
  }
  s.armed = false;
  s.selection_pending = false;
  s.has_current = false;
  const int wait_index = static_cast<int>(s.waits.size());
  int code = 6;
  int line = 0;
  bool unscripted = false, refused = false;
  while (true) {
    if (s.stopped || s.next >= s.script.size()) {
      if (!s.stopped) s.exhausted = true;
      unscripted = true;
      if (++s.waits_past_end > kMaxWaitsPastEnd) {
        std::fprintf(stderr, "dialogue stand-in: %d waits after the script ended; the caller's loop does not end\n",
                     kMaxWaitsPastEnd);
        std::abort();
      }
      code = 6;
      break;
    }
    const Step& step = s.script[s.next++];
    line = step.line;
    if (step.kind == StepKind::answer) {
      // The user answers a message box only while one is shown.
      refused = true;
      code = stop(nullptr, where(step) + " answers a message box, but a wait came first (mask " + hex(mask) + ")");
      break;
    }
    if (step.kind == StepKind::move || step.kind == StepKind::hover) {
      if (!armed) {
        refused = true;
        code = stop(nullptr, where(step) + " reached a wait without a preview (mask " + hex(mask) + ")");
        break;
      }
      run_preview(step, wait_index);
      continue;
    }
    code = event_of(step.kind);
    if (!mask_admits(mask, code)) {
      refused = true;
      code = stop(nullptr, where(step) + " (event " + std::to_string(code) + ") is not admitted by mask " + hex(mask));
      break;
    }
    if (step.kind == StepKind::pick && !picks_class(picked_under(step), classes)) {
      refused = true;
      code = stop(nullptr, where(step) + " picks an element of class " +
                               std::to_string(qz::vmi1::element_class(picked_under(step), erase_marked_walk())) +
                               ", which the wait's classes do not admit");
      break;
    }
    if (step.kind == StepKind::menu && step.menu != 0 && step.menu != s.menu) {
      refused = true;
      code = stop(nullptr, where(step) + " clicks in menu " + std::to_string(step.menu) + ", but menu " +
                               std::to_string(s.menu) + " is shown");
      break;
    }
    s.current = step;
    s.has_current = true;
    switch (step.kind) {
      case StepKind::pick:
      case StepKind::indicate:
        s.cursor[0] = step.x;
        s.cursor[1] = step.y;
        break;
      case StepKind::menu:
        s.selection_pending = true;
        s.pending_menu = step.a;
        s.pending_item = step.b;
        if (step.a >= 1 && step.b > 0) {
          if (item_enabled(s.menu, step.a, step.b) == 0 && !step.greyed) {
            fault(where(step) + " selects item " + std::to_string(step.b) + " of column " + std::to_string(step.a) +
                  " of menu " + std::to_string(s.menu) + ", which is greyed");
          }
          s.selected[{s.menu, step.a}] = step.b;
        }
        break;
      case StepKind::popup:
        if (!qz::pop1::is_open(step.a)) {
          fault(where(step) + " is an event of pop-up window " + std::to_string(step.a) + ", which is not open");
        } else {
          if (!step.text.empty()) qz::pop1::detail::user_keyed(step.a, step.b, step.text);
          if (step.d > 0) qz::pop1::detail::user_picked_row(step.a, step.b, step.d);
          qz::pop1::detail::user_clicked(step.a, step.b);
          qz::pop1::detail::user_pressed(step.a, step.b, step.c);
        }
        break;
      default:
        break;
    }
    break;
  }
  remove_outstanding();
  std::optional<std::size_t> answered;
  if (s.has_current) answered = s.next - 1;
  s.waits.push_back({mask, code, armed, line, unscripted, refused, std::move(classes), answered});
  journal(JournalEntry::Kind::wait, s.waits.size());
  if (event != nullptr) *event = code;
  return 0;
}

extern "C" int DLM_attn_select(ElementPointer* element, std::int32_t type[2], ElementPointer* second,
                               std::int32_t* fourth, double point[2]) {
  record("DLM_attn_select", {});
  const Step* s = pick_source();
  if (s == nullptr) {
    fault("DLM_attn_select called, but the last action was no pick");
    return 1;
  }
  const PickData p = pick_data(*s);
  if (element != nullptr) *element = p.element;
  if (type != nullptr) {
    type[0] = p.type;
    type[1] = p.subtype;
  }
  if (second != nullptr) *second = p.second;
  if (fourth != nullptr) *fourth = p.fourth;
  if (point != nullptr) {
    point[0] = p.x;
    point[1] = p.y;
  }
  return 0;
}

extern "C" int DLM_attn_selpart(ElementPointer* element, std::int32_t* kind) {
  record("DLM_attn_selpart", {});
  const Step* s = pick_source();
  if (s == nullptr) {
    fault("DLM_attn_selpart called, but the last action was no pick");
    return 1;
  }
  const PickData p = pick_data(*s);
  if (element != nullptr) *element = p.part;
  if (kind != nullptr) *kind = p.part_type;
  return 0;
}

extern "C" int DLM_attn_ind(double point[2]) {
  record("DLM_attn_ind", {});
  if (point != nullptr) {
    point[0] = st().cursor[0];
    point[1] = st().cursor[1];
  }
  return 0;
}

extern "C" int DLM_attn_keyint(int max, int* count, std::int32_t* ints) {
  record("DLM_attn_keyint", {max});
  const Step* s = key_source("DLM_attn_keyint");
  if (count != nullptr) *count = 0;
  if (s == nullptr) return 1;
  const int n = read_values(*s, max, ints);
  if (count != nullptr) *count = n;
  return 0;
}

extern "C" int DLM_attn_keydbl(int max, int* count, double* values) {
  record("DLM_attn_keydbl", {max});
  const Step* s = key_source("DLM_attn_keydbl");
  if (count != nullptr) *count = 0;
  if (s == nullptr) return 1;
  const int n = read_values(*s, max, values);
  if (count != nullptr) *count = n;
  return 0;
}

extern "C" int DLM_attn_keyang(double* radians, double* degrees, std::int32_t dms[3]) {
  record("DLM_attn_keyang", {});
  const Step* s = key_source("DLM_attn_keyang");
  if (s == nullptr) return 1;
  double deg = 0.0;
  if (read_values(*s, 1, &deg) != 1) return 1;
  // Whole degrees beyond a 32-bit integer are no angle the field takes.
  if (!(std::fabs(deg) < kMostDegrees)) return 1;
  if (radians != nullptr) *radians = deg * std::numbers::pi / 180.0;
  if (degrees != nullptr) *degrees = deg;
  if (dms != nullptr) {
    const double a = std::fabs(deg);
    double whole = std::floor(a);
    double minutes = std::floor((a - whole) * 60.0);
    double seconds = std::round(((a - whole) * 60.0 - minutes) * 60.0);
    if (seconds >= 60.0) {
      seconds -= 60.0;
      minutes += 1.0;
    }
    if (minutes >= 60.0) {
      minutes -= 60.0;
      whole += 1.0;
    }
    const int sign = deg < 0.0 ? -1 : 1;
    dms[0] = sign * static_cast<std::int32_t>(whole);
    dms[1] = static_cast<std::int32_t>(minutes);
    dms[2] = static_cast<std::int32_t>(seconds);
  }
  return 0;
}

extern "C" int DLM_attn_keytext(int size, int* length, char* buffer) {
  record("DLM_attn_keytext", {size});
  const Step* s = key_source("DLM_attn_keytext");
  if (s == nullptr) {
    if (length != nullptr) *length = 0;
    return 1;
  }
  return write_text(*s, size, length, buffer);
}

extern "C" int DLM_attn_keychar(int size, int* length, char* buffer) {
  record("DLM_attn_keychar", {size});
  const Step* s = key_source("DLM_attn_keychar");
  if (s == nullptr) {
    if (length != nullptr) *length = 0;
    return 1;
  }
  return write_text(*s, size, length, buffer);
}

extern "C" int DLM_attn_mnuslt(int* menu, int* item) {
  record("DLM_attn_mnuslt", {});
  const bool pending = st().selection_pending;
  if (menu != nullptr) *menu = pending ? st().pending_menu : 0;
  if (item != nullptr) *item = pending ? st().pending_item : 0;
  return 0;
}

extern "C" int DLM_attn_mqzdbefr(void) {
  record("DLM_attn_mqzdbefr", {});
  st().selection_window_open = true;
  return 0;
}
extern "C" int DLM_attn_mqzdaftr(void) {
  record("DLM_attn_mqzdaftr", {});
  st().selection_window_open = false;
  return 0;
}

namespace qz::dlm {

bool selection_window_bracket_open() { return st().selection_window_open; }
void report_fault(const std::string& what) { fault(what); }

Step pick(ElementPointer element, double x, double y, ElementPointer second) {
  Step s;
  s.kind = StepKind::pick;
  s.element = element;
  s.x = x;
  s.y = y;
  s.second = second;
  return s;
}
Step hover(ElementPointer element, double x, double y, ElementPointer second) {
  Step s = pick(element, x, y, second);
  s.kind = StepKind::hover;
  return s;
}
Step indicate(double x, double y) {
  Step s;
  s.kind = StepKind::indicate;
  s.x = x;
  s.y = y;
  return s;
}
Step move(double x, double y) {
  Step s = indicate(x, y);
  s.kind = StepKind::move;
  return s;
}
Step key(std::string text) {
  Step s;
  s.kind = StepKind::key;
  s.text = std::move(text);
  return s;
}
Step key_ints(std::initializer_list<int> values) {
  std::string t;
  for (int v : values) {
    if (!t.empty()) t += ',';
    t += std::to_string(v);
  }
  return key(std::move(t));
}
Step key_real(double value) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", value);
  return key(b);
}
Step key_angle(double degrees) { return key_real(degrees); }
Step key_cancel() {
  Step s = key("");
  s.cancelled = true;
  return s;
}
Step confirm() {
  Step s;
  s.kind = StepKind::confirm;
  return s;
}
Step menu(int column, int item) {
  Step s;
  s.kind = StepKind::menu;
  s.a = column;
  s.b = item;
  return s;
}
Step menu_greyed(int column, int item) {
  Step s = menu(column, item);
  s.greyed = true;
  return s;
}
Step end() { return Step{}; }
Step popup(int window, int object, int type, int entry) {
  Step s;
  s.kind = StepKind::popup;
  s.a = window;
  s.b = object;
  s.c = type;
  s.d = entry;
  return s;
}

Step answer(int button) {
  Step s;
  s.kind = StepKind::answer;
  s.a = button;
  return s;
}

Step popup_detail(int window, int object, int type, int detail, std::string text) {
  Step s = popup(window, object, type);
  s.detail = detail;
  s.text = std::move(text);
  return s;
}

int event_of(StepKind kind) {
  switch (kind) {
    case StepKind::pick: return 1;
    case StepKind::indicate: return 2;
    case StepKind::key: return 3;
    case StepKind::confirm: return 4;
    case StepKind::menu: return 5;
    case StepKind::end: return 6;
    case StepKind::popup: return 10;
    case StepKind::move:
    case StepKind::hover:
    case StepKind::answer: return 0;
  }
  return 0;
}

bool mask_admits(int mask, int event) {
  const auto m = static_cast<std::uint32_t>(mask);
  switch (event) {
    case 1: return (m & 0x1u) != 0;
    case 2: return (m & 0x2u) != 0;
    case 3: return (m & 0x4u) != 0;
    case 4: return (m & 0x8u) != 0;
    case 5:
    case 6: return true;
    case 10: return (m & (0x40u | 0x40000u | 0x80000u)) != 0;
    default: return false;
  }
}

void set_script(Script script) {
  detail::State& s = detail::st();
  s.script = std::move(script);
  s.next = 0;
  s.exhausted = false;
  s.stopped = false;
  s.waits_past_end = 0;
  s.has_current = false;
}
std::size_t steps_left() { return detail::st().script.size() - detail::st().next; }
bool exhausted() { return detail::st().exhausted; }
bool stopped() { return detail::st().stopped; }
const Step* current_step() { return detail::st().has_current ? &detail::st().current : nullptr; }

}  // namespace qz::dlm
