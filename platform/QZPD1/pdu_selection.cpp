// Selection counting of the protected-element stand-in: recorded calls and
// the mode last set.
#include <string>
#include <vector>

#include "qzpd1.h"

namespace {
struct SelectionState {
  std::vector<std::string> log;
  int mode = 0;
};
SelectionState& state() {
  static SelectionState s;
  return s;
}
}  // namespace

extern "C" int C_pdu_selcnt(int mode) {
  state().log.push_back("selcnt " + std::to_string(mode));
  state().mode = mode;
  return 0;
}

extern "C" int C_pdu_selmask(int a, int b, int c) {
  state().log.push_back("selmask " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  return 0;
}

namespace qz::pdu {
std::vector<std::string> selection_log() { return state().log; }
int selection_mode() { return state().mode; }
void reset_selection() { state() = {}; }
}  // namespace qz::pdu
