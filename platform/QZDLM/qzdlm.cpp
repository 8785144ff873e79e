// Dialogue-manager stand-in: menus, message and text blocks, messages, label
// texts, drawing-window switches and the recorded transcripts. The attention
// protocol and the preview are in qzdlm_attn.cpp.
//
// Workload: a few hundred calls per test, appended to in-memory logs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "qzbar.h"
#include "qzdlm_state.h"
#include "qzpop1.h"
#include "qztin.h"

namespace qz::dlm::detail {

// The single dialogue state is a function-local static, built at the first call, so code that runs
// during static initialisation can already use it. reset() assigns into this same object, so a
// State reference taken earlier still refers to it.
State& st() {
  static State s;
  return s;
}

// The arguments are taken by value and moved into the log. A caller that needs its text or values
// again afterwards has to pass a copy.
void record(const char* name, std::vector<int> ints, std::string text, std::vector<double> reals) {
  st().log.push_back({name, std::move(ints), std::move(text), std::move(reals)});
}

// Takes the size of a record after its new entry was appended and stores the index of that entry:
// the third message gives size 3 and index 2. Append first, then call this; a size of 0 would wrap
// around.
void journal(JournalEntry::Kind kind, std::size_t size_after) { st().journal.push_back({kind, size_after - 1}); }

// The fault is stored and journalled before the handler runs, so a handler that reads faults() or
// journal() already finds it there.
void fault(const std::string& what) {
  st().faults.push_back(what);
  journal(JournalEntry::Kind::fault, st().faults.size());
  if (st().fault_handler) st().fault_handler(what);
}

// Answers come out first in, first out. An empty queue answers 0, so a scripted 0 looks the same
// to the caller as no answer at all.
int next_answer(std::deque<int>& q) {
  if (q.empty()) return 0;
  const int v = q.front();
  q.pop_front();
  return v;
}

}  // namespace qz::dlm::detail

namespace {

using namespace qz::dlm;
using namespace qz::dlm::detail;

// Longest text a message or label takes (the system's texts stay within it).
constexpr std::size_t kMaxText = 512;

void open_block(std::vector<int>& stack, int block) { stack.push_back(block); }

// A wrong close records a fault and leaves the stack as it was. With blocks 5 and 7 open, closing
// 5 faults and 7 stays innermost; closing 7 and then 5 still balances. The calling DLM function
// answers 0 in either case.
void close_block(std::vector<int>& stack, const char* kind, int block) {
  if (stack.empty()) {
    fault(std::string(kind) + " block " + std::to_string(block) + " closed, but none is open");
    return;
  }
  if (stack.back() != block) {
    fault(std::string(kind) + " block " + std::to_string(block) + " closed, but block " +
          std::to_string(stack.back()) + " is the innermost one open");
    return;
  }
  stack.pop_back();
}

int msg_block() { return st().msg_blocks.empty() ? 0 : st().msg_blocks.back(); }

// The journal keeps only the index, so callers may fill in the remaining fields through the
// returned reference. That reference points into a vector: use it before the next message is
// added, which may move the storage.
Message& add_message(const char* kind, int number) {
  Message m;
  m.kind = kind;
  m.block = msg_block();
  m.number = number;
  st().messages.push_back(std::move(m));
  journal(JournalEntry::Kind::message, st().messages.size());
  return st().messages.back();
}

// A value count given by the caller, refused when negative or absurd.
std::size_t checked_count(const char* fn, int count) {
  // Both 0 and 64 are accepted. A count of 65 records a fault and yields 0, so the message is
  // still shown and recorded, but without values.
  if (count < 0 || count > 64) {
    fault(std::string(fn) + ": value count " + std::to_string(count) + " out of range");
    return 0;
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

// ---- menus ----

extern "C" int DLM_menu_setblock(int block) {
  record("DLM_menu_setblock", {block});
  open_block(st().menu_blocks, block);
  return 0;
}
extern "C" int DLM_menu_endblock(int block) {
  record("DLM_menu_endblock", {block});
  close_block(st().menu_blocks, "menu", block);
  return 0;
}
extern "C" int DLM_menu_getid(void) {
  record("DLM_menu_getid", {});
  return st().menu;
}
extern "C" int DLM_menu_setid(int id) {
  record("DLM_menu_setid", {id});
  // Has to follow record() directly: the journal entry points at the last call in the log, which
  // must be this DLM_menu_setid.
  journal(JournalEntry::Kind::menu, st().log.size());
  // Selections are keyed by menu, so showing another menu keeps those of the previous one, and
  // they apply again when it is shown once more.
  st().menu = id;
  return 0;
}
extern "C" int DLM_menu_query(int column) {
  record("DLM_menu_query", {column});
  return selected_item(st().menu, column);
}
extern "C" int DLM_menu_change(int menu, int column, int item) {
  // Recorded before -1 is replaced, so the log shows the argument as the caller gave it. With menu
  // 12 shown, (-1, 2, 3) is logged as such but selects item 3 in column 2 of menu 12.
  record("DLM_menu_change", {menu, column, item});
  // Menu -1 names the menu shown.
  if (menu == -1) menu = st().menu;
  if (item == 0) {
    st().selected.erase({menu, column});
  } else {
    st().selected[{menu, column}] = item;
  }
  return 0;
}
extern "C" int DLM_menu_enabled(int flag, int menu, int column, int item) {
  record("DLM_menu_enabled", {flag, menu, column, item});
  // Any non-zero flag is stored as 1. Greying an item does not clear a selection already made of
  // it.
  st().enabled[{menu, column, item}] = flag ? 1 : 0;
  return 0;
}

// ---- messages ----

extern "C" int DLM_msg_setblock(int block) {
  record("DLM_msg_setblock", {block});
  open_block(st().msg_blocks, block);
  return 0;
}
extern "C" int DLM_msg_endblock(int block) {
  record("DLM_msg_endblock", {block});
  close_block(st().msg_blocks, "message", block);
  return 0;
}
extern "C" int DLM_msg_pcmsg(int n) {
  record("DLM_msg_pcmsg", {n});
  add_message("pcmsg", n);
  return 0;
}
extern "C" int DLM_msg_pcmsgi(int n, int count, const std::int32_t* ints) {
  std::vector<int> values;
  // Checked before the message is added, so a count fault stands ahead of its message in the
  // journal. The count is checked even when the pointer is null.
  const std::size_t k = checked_count("DLM_msg_pcmsgi", count);
  if (ints != nullptr) values.assign(ints, ints + k);
  std::vector<int> args{n, count};
  args.insert(args.end(), values.begin(), values.end());
  record("DLM_msg_pcmsgi", std::move(args));
  add_message("pcmsgi", n).ints = std::move(values);
  return 0;
}
extern "C" int DLM_msg_pcmsgd(int n, int count, const double* values) {
  std::vector<double> reals;
  const std::size_t k = checked_count("DLM_msg_pcmsgd", count);
  if (values != nullptr) reals.assign(values, values + k);
  // The log gets a copy here, because the values themselves are moved into the message on the next
  // line.
  record("DLM_msg_pcmsgd", {n, count}, {}, reals);
  add_message("pcmsgd", n).reals = std::move(reals);
  return 0;
}
extern "C" int DLM_msg_pcmsgc(int n, int count, const char* chars) {
  std::string text;
  // The count only decides whether there is text at all; the length comes from the zero byte, up
  // to kMaxText. A count of 1 with "ABC" keeps all three characters.
  if (chars != nullptr && count > 0) text.assign(chars, strnlen(chars, kMaxText));
  record("DLM_msg_pcmsgc", {n, count}, text);
  add_message("pcmsgc", n).text = std::move(text);
  return 0;
}
extern "C" int DLM_msg_msgbox(int n, int a, int b) {
  record("DLM_msg_msgbox", {n, a, b});
  // The user's answer: the script's next step when it answers a box, else
  // the answers set with script_msgbox, else none (0).
  State& s = st();
  int answer = 0, line = 0;
  // The script is left alone once it is stopped or while in_callback is set; the box then draws on
  // the queue of script_msgbox, even if an answer step is next.
  if (s.next < s.script.size() && s.script[s.next].kind == StepKind::answer && !s.stopped && !s.in_callback) {
    answer = s.script[s.next].a;
    line = s.script[s.next].line;
    // Consumes the answer step, so that the next wait starts at the step after it and does not
    // refuse this one.
    ++s.next;
  } else {
    answer = next_answer(s.msgbox);
  }
  Message& m = add_message("msgbox", n);
  m.ints = {a, b};
  m.answer = answer;
  m.line = line;
  return answer;
}
extern "C" int DLM_msg_clrlin(int line) {
  record("DLM_msg_clrlin", {line});
  add_message("clrlin", line);
  return 0;
}
extern "C" int DLM_msg_clrfld(int n) {
  record("DLM_msg_clrfld", {n});
  add_message("clrfld", n);
  return 0;
}
extern "C" int DLM_msg_mmdisp(void) {
  record("DLM_msg_mmdisp", {});
  add_message("mmdisp", 0);
  return 0;
}
extern "C" int DLM_msg_abort(int mode, int n) {
  record("DLM_msg_abort", {mode, n});
  // The arguments are recorded but do not influence the answer; abort checks and peeks each have
  // their own queue.
  return next_answer(st().abort);
}
extern "C" int DLM_attn_peek(int n) {
  record("DLM_attn_peek", {n});
  return next_answer(st().peek);
}

// ---- label texts ----

extern "C" int DLM_text_setblock(int block) {
  record("DLM_text_setblock", {block});
  open_block(st().text_blocks, block);
  return 0;
}
extern "C" int DLM_text_endblock(int block) {
  record("DLM_text_endblock", {block});
  close_block(st().text_blocks, "text", block);
  return 0;
}
extern "C" int DLM_text_gettext(int n, int size, char* text) {
  record("DLM_text_gettext", {n, size});
  if (st().text_blocks.empty()) {
    fault("DLM_text_gettext: no text block is open");
    // The caller gets an empty text instead of whatever the buffer held, provided there is room
    // for the zero byte.
    if (text != nullptr && size > 0) text[0] = '\0';
    return 1;
  }
  const int block = st().text_blocks.back();
  // Looked up under the innermost open block only; a label set for an enclosing block is not
  // found.
  auto it = st().labels.find({block, n});
  const std::string label =
      it != st().labels.end() ? it->second : "T" + std::to_string(block) + "." + std::to_string(n);
  // Nothing can be written, yet the result is 0. The check also keeps size - 1 below from wrapping
  // around.
  if (text == nullptr || size <= 0) return 0;
  // Leaves one byte for the zero byte: with size 5, the label "T12.3" is cut to "T12.".
  const std::size_t k = std::min(label.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(text, label.data(), k);
  text[k] = '\0';
  return 0;
}

// ---- drawing windows ----

extern "C" int DLM_dwin_tilekeep(int flag) {
  record("DLM_dwin_tilekeep", {flag});
  return 0;
}
extern "C" int DLM_dwin_activmax(int flag) {
  record("DLM_dwin_activmax", {flag});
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
const std::vector<Message>& messages() { return st().messages; }
std::vector<int> shown_messages() {
  std::vector<int> out;
  for (const Message& m : st().messages) {
    // A prefix test: it takes pcmsg, pcmsgi, pcmsgd and pcmsgc, and passes over msgbox and the
    // clearing calls.
    if (m.kind.rfind("pcmsg", 0) == 0) out.push_back(m.number);
  }
  return out;
}
const std::vector<Wait>& waits() { return st().waits; }
const std::vector<PreviewCall>& previews() { return st().previews; }
const std::vector<JournalEntry>& journal() { return st().journal; }
const std::vector<std::string>& faults() { return st().faults; }
void set_fault_handler(std::function<void(const std::string&)> handler) {
  st().fault_handler = std::move(handler);
}
void set_preview_remover(std::function<void(const ElementPointer&)> remover) {
  st().remover = std::move(remover);
}
const std::vector<ElementPointer>& preview_left() { return st().left; }

const std::vector<int>& menu_blocks() { return st().menu_blocks; }
const std::vector<int>& msg_blocks() { return st().msg_blocks; }
const std::vector<int>& text_blocks() { return st().text_blocks; }
bool blocks_balanced() {
  return st().menu_blocks.empty() && st().msg_blocks.empty() && st().text_blocks.empty();
}
// Uses find, so that asking about an item does not create an entry and -1 keeps meaning never set.
int item_enabled(int menu, int column, int item) {
  auto it = st().enabled.find({menu, column, item});
  return it == st().enabled.end() ? -1 : it->second;
}
int selected_item(int menu, int column) {
  auto it = st().selected.find({menu, column});
  return it == st().selected.end() ? 0 : it->second;
}

void clear_menu_selections() {
  st().menu = 0;
  st().selected.clear();
}
// Writes the same selections as DLM_menu_change, but -1 is not translated here: it would be stored
// as a menu numbered -1.
void select_item(int menu, int column, int item) {
  if (item == 0) {
    st().selected.erase({menu, column});
  } else {
    st().selected[{menu, column}] = item;
  }
}

// Assigning replaces answers not yet used instead of adding to them; the same holds for the two
// functions below.
void script_peek(std::initializer_list<int> answers) { st().peek.assign(answers); }
void script_abort(std::initializer_list<int> answers) { st().abort.assign(answers); }
void script_msgbox(std::initializer_list<int> answers) { st().msgbox.assign(answers); }
void set_label_text(int block, int n, std::string text) { st().labels[{block, n}] = std::move(text); }

namespace {
// Empties a record and gives its storage back (clear() would keep it).
template <typename T>
void release(T& record) {
  T().swap(record);
}
}  // namespace

// The journal and a preview's wait hold indices into the other records, so they have to be emptied
// together; clearing one alone would leave indices that name the wrong entries.
void clear_records() {
  State& s = st();
  release(s.log);
  release(s.messages);
  release(s.waits);
  release(s.previews);
  release(s.faults);
  release(s.journal);
  release(s.left);
}

void reset() {
  // Also forgets the enabled and greyed items, which clear_menu_selections() keeps, and the fault
  // handler and preview remover, so a harness must set these again afterwards.
  st() = State{};
  qz::pop1::reset();
  qz::tin::reset();
  qz::bar::reset();
}

}  // namespace qz::dlm
