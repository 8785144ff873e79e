// Answers and warning queue of the recording outside-call stand-ins.
#include "qz_outside.h"

#include <map>

#include "qzssr.h"

namespace {
std::map<std::string, int>& answers() {
  static std::map<std::string, int> a;
  return a;
}
std::vector<int>& queue() {
  static std::vector<int> q;
  return q;
}
}  // namespace

namespace qz::outside {
int call(const char* name, std::initializer_list<long long> args, int fallback) {
  qz::display::record(name, args, nullptr);
  const auto it = answers().find(name);
  return it != answers().end() ? it->second : fallback;
}
void set_answer(const std::string& name, int value) { answers()[name] = value; }
std::vector<int> warnings() { return queue(); }
void reset() {
  answers().clear();
  queue().clear();
}
}  // namespace qz::outside

// The warning queue of the utility library: warnings are kept until the
// caller shows them.
extern "C" void C_errut_warning_set(int code) {
  qz::display::record("C_errut_warning_set", {code}, nullptr);
  queue().push_back(code);
}
