// Display service stand-in and the shared display log.
#include "qzssr.h"

namespace {
std::vector<qz::display::Call>& the_log() {
  static std::vector<qz::display::Call> log;
  return log;
}
}  // namespace

extern "C" int SSR_ssr_ssr(int mode, int flag, const ElementPointer* element, int32_t* /*work*/) {
  qz::display::record("SSR_ssr_ssr", {mode, flag}, element);
  return 0;
}

namespace qz::display {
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
void reset() {
  the_log().clear();
  reset_window_display();
  reset_values();
}
}  // namespace qz::display
