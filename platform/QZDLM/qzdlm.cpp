// Recording dialogue-manager stand-in.
#include "qzdlm.h"

#include <cstring>
#include <deque>

namespace {

struct State {
  std::vector<qz::dlm::Call> log;
  std::deque<int> peek;
  std::deque<int> abort;
  int menu = 0;
  std::map<std::tuple<int, int, int>, int> enabled;
};

State& st() {
  static State s;
  return s;
}

void record(const char* name, std::vector<int> ints, std::string text = {}) {
  st().log.push_back({name, std::move(ints), std::move(text)});
}

int next(std::deque<int>& q) {
  if (q.empty()) return 0;
  const int v = q.front();
  q.pop_front();
  return v;
}

}  // namespace

extern "C" int DLM_msg_setblock(int block) {
  record("DLM_msg_setblock", {block});
  return 0;
}
extern "C" int DLM_msg_endblock(int block) {
  record("DLM_msg_endblock", {block});
  return 0;
}
extern "C" int DLM_msg_pcmsg(int n) {
  record("DLM_msg_pcmsg", {n});
  return 0;
}
extern "C" int DLM_msg_pcmsgc(int n, int count, const char* chars) {
  std::string text;
  if (chars != nullptr && count > 0) text.assign(chars, strnlen(chars, static_cast<std::size_t>(count) * 3));
  record("DLM_msg_pcmsgc", {n, count}, text);
  return 0;
}
extern "C" int DLM_msg_msgbox(int n, int a, int b) {
  record("DLM_msg_msgbox", {n, a, b});
  return 0;
}
extern "C" int DLM_msg_abort(int mode, int n) {
  record("DLM_msg_abort", {mode, n});
  return next(st().abort);
}
extern "C" int DLM_attn_peek(int n) {
  record("DLM_attn_peek", {n});
  return next(st().peek);
}
extern "C" int DLM_menu_getid(void) {
  record("DLM_menu_getid", {});
  return st().menu;
}
extern "C" int DLM_menu_setid(int id) {
  record("DLM_menu_setid", {id});
  st().menu = id;
  return 0;
}
extern "C" int DLM_menu_enabled(int flag, int menu, int column, int item) {
  record("DLM_menu_enabled", {flag, menu, column, item});
  st().enabled[{menu, column, item}] = flag ? 1 : 0;
  return 0;
}

namespace qz::dlm {
const std::vector<Call>& calls() { return st().log; }
std::vector<Call> calls_named(std::string_view name) {
  std::vector<Call> out;
  for (const Call& c : st().log) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}
void script_peek(std::initializer_list<int> answers) { st().peek.assign(answers); }
void script_abort(std::initializer_list<int> answers) { st().abort.assign(answers); }
int item_enabled(int menu, int column, int item) {
  auto it = st().enabled.find({menu, column, item});
  return it == st().enabled.end() ? -1 : it->second;
}
void reset() { st() = State{}; }
}  // namespace qz::dlm
