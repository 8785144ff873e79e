// Stand-ins of the window commands that the window library does not carry
// yet (move, size, box, zoom, turn, view, define, apply saved window and
// screen), under their exported names, so that the menu loop reaches them
// as it will reach the real ones. Each records its call; the column-1
// modes wait for indications until a menu selection or the end, as the
// commands do; define and view answer what the test sets (define's 5 after
// a wait for the selection that ended it).
#include "commands_double.h"

#include "qzdlm.h"

namespace qz::test::wncmd {
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
int& define_answer() {
  static int a = 0;
  return a;
}
int& view_answer() {
  static int a = -1;
  return a;
}
void reset() {
  calls().clear();
  define_answer() = 0;
  view_answer() = -1;
}
}  // namespace qz::test::wncmd

namespace {
using qz::test::wncmd::calls;

// A mode: indications until another event ends it.
int mode(const char* name) {
  calls().push_back(name);
  int event = 0;
  do {
    DLM_attn_attn(0x2, &event);
  } while (event == 2);
  return event;
}
}  // namespace

extern "C" {
int C_fkwn1_wnmove(void) { return mode("move"); }
int C_fkwn1_wnsize(void) { return mode("size"); }
int C_fkwn1_wnbox(void) { return mode("box"); }
int C_fkwn1_wnzoom(void) { return mode("zoom"); }
int C_fkwn1_wnturn(void) { return mode("turn"); }
int C_fkwn1_wnview(void) {
  if (qz::test::wncmd::view_answer() >= 0) {
    calls().push_back("view");
    return qz::test::wncmd::view_answer();
  }
  return mode("view");
}
int C_fkwn1_defwst(void) {
  calls().push_back("define");
  if (qz::test::wncmd::define_answer() != 5) return qz::test::wncmd::define_answer();
  // A selection outside columns 2 and 3 ends the choice of the slot.
  int event = 0;
  DLM_attn_attn(0, &event);
  return event;
}
int C_fkwn1_aplwst(int slot) {
  calls().push_back("window " + std::to_string(slot));
  return 0;
}
int C_fkwn1_aplsrn(int slot) {
  calls().push_back("screen " + std::to_string(slot));
  return 0;
}
}
