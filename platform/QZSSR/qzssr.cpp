// Display service stand-in and the shared display log.
#include "qzssr.h"

#include <optional>

#include "qzmlt.h"
#include "qzvmi1.h"

namespace {
// Appends display calls to one process-wide list and answers success, so callers can check
// afterwards what was drawn or erased and in what order. The extern entry points go through
// record; calls and log read the same list back. An optional window rectangle, also process-wide,
// feeds the visibility answer of mode 5. Both persist until reset, which also restores the display
// settings kept by the sibling sources.
std::vector<qz::display::Call>& the_log() {
  static std::vector<qz::display::Call> log;
  return log;
}
std::optional<qz::display::Rectangle>& the_window() {
  static std::optional<qz::display::Rectangle> window;
  return window;
}

// Bounds are inclusive, so a point on an edge counts as inside; with x0 greater than x1 no point
// does.
bool inside(const qz::display::Rectangle& r, const double* p) {
  return p[0] >= r.x0 && p[0] <= r.x1 && p[1] >= r.y0 && p[1] <= r.y1;
}

// Visible: no window rectangle set, the element's ends not found (a full
// circle, a text), or one of its end points inside the rectangle.
int visible(const ElementPointer* element) {
  const auto& w = the_window();
  if (!w.has_value() || element == nullptr) return 1;
  double start[2] = {0.0, 0.0}, end[2] = {0.0, 0.0};
  int status = 1;
  C_mgqry_ends(element, start, end, &status);
  if (status != 0) return 1;
  // Only end points count: with a rectangle from 0,0 to 10,10, a line from -5,5 to 15,5 crosses it
  // yet gives 0.
  return (inside(*w, start) || inside(*w, end)) ? 1 : 0;
}
}  // namespace

extern "C" int SSR_ssr_ssr(int mode, int flag, const ElementPointer* element, int32_t* work) {
  qz::display::record("SSR_ssr_ssr", {mode, flag}, element);
  if (mode == 5 && work != nullptr) *work = visible(element);
  return 0;
}

extern "C" int SSR_ssr_TraverseSSR(int mode, int flag, int model) {
  std::vector<long long> args = {mode, flag, model};
  for (int m : qz::mlt::traversal_list()) args.push_back(m);
  qz::display::record("SSR_ssr_TraverseSSR", std::move(args), nullptr);
  return 0;
}

namespace qz::display {
void record(const char* name, std::vector<long long> args, const ElementPointer* element) {
  // The element is copied, so entries outlive the caller's pointer; null becomes {0, 0}, which
  // log() prints without an element part.
  the_log().push_back(Call{name, std::move(args), element != nullptr ? *element : ElementPointer{0, 0}});
}
void record(const char* name, std::initializer_list<long long> args, const ElementPointer* element) {
  the_log().push_back(Call{name, std::vector<long long>(args),
                           element != nullptr ? *element : ElementPointer{0, 0}});
}
const std::vector<Call>& calls() { return the_log(); }
std::vector<std::string> log() {
  std::vector<std::string> out;
  for (const Call& c : the_log()) {
    std::string s = c.name;
    for (long long a : c.args) s += " " + std::to_string(a);
    if (c.element.model != 0 || c.element.index != 0) {
      s += " @" + std::to_string(c.element.model) + ":" + std::to_string(c.element.index);
    }
    out.push_back(s);
  }
  return out;
}
void set_window_rectangle(std::optional<Rectangle> window) { the_window() = window; }
void reset() {
  the_log().clear();
  the_window().reset();
  reset_window_display();
  reset_values();
  reset_displayed_part();
}
}  // namespace qz::display
