// Part-library stand-in: records part erase requests and answers them.
#include "qzparts1.h"

namespace qz::parts1 {
State& state() {
  static State s;
  return s;
}
}  // namespace qz::parts1

extern "C" int C_parts_erasepa(int mode, const ElementPointer* element) {
  auto& s = qz::parts1::state();
  s.requests.push_back({mode, element != nullptr ? *element : ElementPointer{0, 0}});
  return s.answer;
}
