// Model interface stand-in: the model text that a model may hold of its
// own, and the count of freed header slots that the size of a drawing
// leaves out.
//
// Workload: a few queries per drawing information file.
#include <cstdio>
#include <map>
#include <string>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {
std::map<int, std::string> g_texts;  // by model number
}

extern "C" int C_meqry_qrymdtxt(void) { return g_texts.count(MD.current()) != 0 ? 1 : 0; }

extern "C" int C_meqry_retmdtxt(char* text) {
  if (!qz::vmi1::core::given("C_meqry_retmdtxt", {{text, "text"}})) return 1;
  text[0] = '\0';
  const auto it = g_texts.find(MD.current());
  if (it == g_texts.end()) return 1;
  std::snprintf(text, 100, "%s", it->second.c_str());
  return 0;
}

extern "C" int C_mgqry_chkrest(int* slots, int* words) {
  if (!qz::vmi1::core::given("C_mgqry_chkrest", {{slots, "slots"}, {words, "words"}})) return 1;
  *slots = 0;
  *words = 0;
  qz::vmi1::core::Model md;
  if (!qz::vmi1::core::current_model(md)) return 1;
  const std::int32_t end = md.header_end();
  int n = 0;
  // Follow the chain of freed slots; a damaged chain stops at the bound.
  for (std::int32_t f = md.words->word(3); f != end && f >= 1 && f < end && n < end / 12 + 1; f = md.header(f)) ++n;
  *slots = n;
  *words = n * 12;
  return 0;
}

namespace qz::vmi1 {
void set_model_text(int m, const char* text) {
  if (text == nullptr) {
    g_texts.erase(m);
  } else {
    g_texts[m] = std::string(text).substr(0, 99);
  }
}
}  // namespace qz::vmi1
