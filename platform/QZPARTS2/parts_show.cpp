// Display hand-over of part elements in the parts-library stand-in: a
// settable answer and a call record. One call per copied part element.
#include <string>

#include "qzparts2.h"

namespace qz::parts {
int& show_answer() {
  static int a = 1;
  return a;
}
std::vector<std::string>& show_calls() {
  static std::vector<std::string> c;
  return c;
}
}  // namespace qz::parts

extern "C" int C_parts_chgsmsho(int mode, int what, const ElementPointer* element) {
  std::string line = "C_parts_chgsmsho " + std::to_string(mode) + " " + std::to_string(what);
  if (element != nullptr) line += " @" + std::to_string(element->model) + ":" + std::to_string(element->index);
  qz::parts::show_calls().push_back(line);
  return qz::parts::show_answer();
}
