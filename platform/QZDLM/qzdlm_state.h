// State of the dialogue-manager stand-in, shared by its source files (not
// part of its interface).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qzdlm.h"

namespace qz::dlm::detail {

// The preview armed for the next wait.
struct Armed {
  int kind = 0;
  DLM_rubber_callback callback = nullptr;
  void* data = nullptr;
};

struct State {
  // transcripts
  std::vector<Call> log;
  std::vector<Message> messages;
  std::vector<Wait> waits;
  std::vector<PreviewCall> previews;
  std::vector<std::string> faults;
  std::vector<JournalEntry> journal;  // the records above in time order
  // scripted answers
  std::deque<int> peek, abort, msgbox;
  std::map<std::pair<int, int>, std::string> labels;  // (block, n) -> text
  // menus and blocks
  int menu = 0;                                         // menu shown
  std::map<std::tuple<int, int, int>, int> enabled;     // (menu, column, item) -> 1 or 0
  std::map<std::pair<int, int>, int> selected;          // (menu, column) -> item
  std::vector<int> menu_blocks, msg_blocks, text_blocks;
  // script
  Script script;
  std::size_t next = 0;
  bool exhausted = false;
  bool stopped = false;
  int waits_past_end = 0;
  bool has_current = false;
  Step current;
  const Step* hover = nullptr;  // the hover step a running callback reads
  double cursor[2] = {0.0, 0.0};
  bool selection_pending = false;
  int pending_menu = 0, pending_item = 0;
  // preview
  bool armed = false;
  Armed rubber;
  bool in_callback = false;
  std::vector<ElementPointer> outstanding;  // named by the last callback call
  std::vector<ElementPointer> left;         // due for removal, no remover
  // between DLM_attn_mqzdbefr and DLM_attn_mqzdaftr
  bool selection_window_open = false;
  // hooks
  std::function<void(const std::string&)> fault_handler;
  std::function<void(const ElementPointer&)> remover;
};

State& st();
void record(const char* name, std::vector<int> ints, std::string text = {}, std::vector<double> reals = {});
void fault(const std::string& what);
// Adds the last entry of a record to the journal.
void journal(JournalEntry::Kind kind, std::size_t size_after);
int next_answer(std::deque<int>& q);

}  // namespace qz::dlm::detail
