// Stand-in for the host's dialogue manager: message blocks and messages,
// menus, and the interruption checks.
//
// Every call is recorded, in order, with its integer and text arguments, so
// that a test can check what the user would have seen. The answers of the
// interruption checks (DLM_attn_peek, DLM_msg_abort) are played from scripts
// the test sets; an exhausted script answers 0.
//
// Workload: one interactive function at a time; calls are appended to a log.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

extern "C" {
int DLM_msg_setblock(int block);              // opens message block; 0
int DLM_msg_endblock(int block);              // closes it; 0
int DLM_msg_pcmsg(int n);                     // shows message n; 0
int DLM_msg_pcmsgc(int n, int count, const char* chars);  // with `count` texts of 3 chars; 0
int DLM_msg_msgbox(int n, int a, int b);      // modal box with message n; 0
int DLM_msg_abort(int mode, int n);           // abort check; scripted
int DLM_attn_peek(int n);                     // interrupt peek; scripted
int DLM_menu_getid(void);                     // menu now shown
int DLM_menu_setid(int id);                   // shows a menu; 0
int DLM_menu_enabled(int flag, int menu, int column, int item);  // 0
}

namespace qz::dlm {

// One recorded call.
struct Call {
  std::string name;      // function name, such as "DLM_msg_msgbox"
  std::vector<int> ints; // its integer arguments, in order
  std::string text;      // its text argument, empty when none
};

const std::vector<Call>& calls();
// The recorded calls of one function, in order.
std::vector<Call> calls_named(std::string_view name);
// Answers of successive DLM_attn_peek and DLM_msg_abort calls.
void script_peek(std::initializer_list<int> answers);
void script_abort(std::initializer_list<int> answers);
// The enabled state (1 or 0) last set for an item; -1 when never set.
int item_enabled(int menu, int column, int item);
// Forgets the log, the scripts, the menu shown and the item states.
void reset();

}  // namespace qz::dlm
