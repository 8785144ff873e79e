// Stand-in for the host's dialogue manager: the attention protocol (waits,
// picks, indications, key-ins, menu selections), menus and message blocks,
// messages, label texts, drawing-window switches and the rubber-band preview.
//
// A test describes the user as a script of steps (qz::dlm::Script). Each
// DLM_attn_attn consumes the next step, checks it against the wait's
// EventMask and answers its EventCode; the readers (DLM_attn_select,
// DLM_attn_ind, DLM_attn_key*, DLM_attn_mnuslt) then answer the values of
// that step. A wait armed with DLM_smart_rubber first plays the cursor moves
// and hovers that follow in the script through the preview callback. Every
// call is recorded, in order, with its arguments; messages also go to a
// transcript, and each preview call to a preview log; a journal keeps the
// order of all of them (journal()). Faults of the caller
// (a step the mask does not admit, unbalanced blocks, a read of a value the
// user did not give) are recorded and passed to a fault handler that a test
// harness turns into test failures.
//
// Readings fixed here (the host leaves them open):
// - EventMask bits 0x1, 0x2, 0x4, 0x8 admit the events 1 pick, 2 indicate,
//   3 key-in, 4 confirm; 0x40 admits 10 pop-up events, and so do 0x40000
//   and 0x80000 (the modal waits of the drawing dialogs use 0x2c0000; no
//   other wait sets either bit); menu selections (5) and the end (6) are
//   always admitted. 0x200000 (model full) admits nothing more, so alone it
//   admits only those two; every other bit (such as 0x20000 or 0x1000000)
//   is ignored.
// - A pop-up step names the window, the object, the event type (the result
//   of DLM_pop_QryEventType) and the detail (its third output), the type
//   when the step gives none; its entry is the picture picked in a picture
//   menu or the row picked in a list, its text what was keyed into the
//   object.
// - The fourth out-value of DLM_attn_select is the script's value; by
//   default it is the type of the second element (the element under the
//   pick), 0 when there is none. Callers that read it as "1 when the second
//   element applies" see a non-zero value exactly when there is one.
// - A key-in is one keyed text. DLM_attn_keytext and DLM_attn_keychar answer
//   it as it stands; DLM_attn_keyint, DLM_attn_keydbl and DLM_attn_keyang
//   read comma-separated values from it (blanks around a value are skipped,
//   an empty field reads 0, reading stops at the first field that is no
//   number: a real must be finite, an integer within 32 bits). A keyed
//   angle is in degrees, below 2,147,483,647 in magnitude (else no number).
// - A pick step is played only when the traversal class of what it found
//   (the element under the pick when the step names one, else the picked
//   element) is one of the classes the wait began with (C_mgoper_sttrvs),
//   or that element is a text (1000) or dimension set (3015, 3016, 3019 to
//   3021) and class 5 is among them (the pick service reports those as
//   class 5 as well): a pick outside them is a fault that stops the script
//   (as a step the mask does not admit). A wait that began with no class
//   selected, and a pick of no live element, are not checked.
// - A menu step (m, i) is what DLM_attn_mnuslt answers; for m >= 1 it also
//   selects item i in column m of the menu shown, as the user's click does.
//   A step that names its menu (Step::menu) is a click in that menu: when
//   another menu is shown, the user cannot click there, and the step is a
//   fault that stops the script (as a step the mask does not admit).
//   Selecting a greyed item is a fault, unless the step says it is meant
//   (Step::greyed, menu_greyed). The selection stays pending (and is
//   answered by every DLM_attn_mnuslt) until the next wait returns.
// - A message box takes its answer from the script when the script's next
//   step is an answer step (the user presses that button while the box is
//   shown); a wait that meets an answer step refuses it (no box is shown
//   then), a fault that stops the script as a step the mask does not
//   admit. A box without an answer step takes the answers a test set
//   (script_msgbox), else 0.
// - When the script runs out, every wait answers 6 and the run is marked
//   exhausted; after 1000 such waits the process stops, since the caller's
//   loop cannot end.
// - A preview callback's result r names r elements (r - 10000 when r is
//   10000 or more) written into out; they are removed through the preview
//   remover before the next callback call and when the wait ends.
//
// Workload: one interactive function at a time, a few hundred calls per
// test, up to some hundred thousand in a host's long run; everything is kept
// in memory until clear_records() or reset().
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "qztypes.h"

extern "C" {
// The rubber-band preview callback: event 2 the cursor moved, 1 an element
// lies under the cursor; data as armed; out has room for the preview
// elements. Result: their number, plus 10000 when the model became full.
typedef int (*DLM_rubber_callback)(int event, void* data, ElementPointer* out);

// ---- attention ----
int DLM_attn_attn(int mask, int* event);  // waits for the next admitted step; 0
// After event 1: picked element, its type and subtype, the element under the
// pick, the fourth value (see above), the pick position. 0; 1 when no pick.
int DLM_attn_select(ElementPointer* element, std::int32_t type[2], ElementPointer* second,
                    std::int32_t* fourth, double point[2]);
// After event 1: the pick resolved to the element that holds it (the part
// instance when the script names one) and that element's type. 0; 1 when no pick.
int DLM_attn_selpart(ElementPointer* element, std::int32_t* kind);
int DLM_attn_ind(double point[2]);  // the last position (indicated, moved to or picked); 0
// After event 3: up to `max` keyed values; count receives their number (0
// when the key-in holds none). 0; 1 when no key-in.
int DLM_attn_keyint(int max, int* count, std::int32_t* ints);
int DLM_attn_keydbl(int max, int* count, double* values);
// After event 3: the keyed angle in radians, in degrees, and as whole degrees,
// minutes and seconds. 0; 1 when no key-in or no number.
int DLM_attn_keyang(double* radians, double* degrees, std::int32_t dms[3]);
// After event 3: the keyed text, at most `size` bytes, followed by a zero
// byte when there is room; length receives the bytes written, -1 when the
// user cancelled the key-in. 0; 1 when no key-in.
int DLM_attn_keytext(int size, int* length, char* buffer);
int DLM_attn_keychar(int size, int* length, char* buffer);
// After event 5: the pending selection; 0 and 0 when none is pending. 0.
int DLM_attn_mnuslt(int* menu, int* item);
int DLM_attn_peek(int n);   // interrupt peek; scripted answer, 0 when none
int DLM_attn_mqzdbefr(void);  // before a selection window; 0
int DLM_attn_mqzdaftr(void);  // after it; 0

// ---- menus ----
int DLM_menu_setblock(int block);  // opens a menu block; 0
int DLM_menu_endblock(int block);  // closes the innermost one (must match); 0
int DLM_menu_setid(int id);        // shows menu id of the open block; 0
int DLM_menu_getid(void);          // the menu shown
int DLM_menu_query(int column);    // the selected item of the column of the menu shown, 0 none
int DLM_menu_change(int menu, int column, int item);  // selects item (0 clears); 0
// (menu -1 is the menu shown)
int DLM_menu_enabled(int flag, int menu, int column, int item);  // enables (1) or greys (0); 0

// ---- messages ----
int DLM_msg_setblock(int block);  // opens a message block; 0
int DLM_msg_endblock(int block);  // closes the innermost one (must match); 0
int DLM_msg_pcmsg(int n);         // shows message n; 0
int DLM_msg_pcmsgi(int n, int count, const std::int32_t* ints);   // with integers; 0
int DLM_msg_pcmsgd(int n, int count, const double* values);       // with reals; 0
// With texts: `chars` is read up to its zero byte, at most 512 bytes. 0.
int DLM_msg_pcmsgc(int n, int count, const char* chars);
// Modal box: the button code the user answers it with: the script's next
// step when that is an answer step (consumed), else the next of
// script_msgbox's answers, else 0 (no answer).
int DLM_msg_msgbox(int n, int a, int b);
int DLM_msg_clrlin(int line);     // clears a message line; 0
int DLM_msg_clrfld(int n);        // clears message n's field; 0
int DLM_msg_mmdisp(void);         // shows the pending messages at once; 0
int DLM_msg_abort(int mode, int n);  // abort check; scripted answer, 0 when none

// ---- numbered label texts ----
int DLM_text_setblock(int block);  // opens a text block; 0
int DLM_text_endblock(int block);  // closes the innermost one (must match); 0
// Text n of the open block into text (at most size - 1 bytes and a zero
// byte); the text set by qz::dlm::set_label_text, else "T<block>.<n>". 0;
// 1 when no text block is open.
int DLM_text_gettext(int n, int size, char* text);

// ---- drawing windows and preview ----
int DLM_dwin_tilekeep(int flag);  // 0
int DLM_dwin_activmax(int flag);  // 0
// Arms a preview for the next wait only. 0.
int DLM_smart_rubber(int kind, DLM_rubber_callback callback, void* data);
int DLM_smart1_comsave(int flag);  // saves (1) or restores (0) the display state; 0
}

namespace qz::dlm {

// ---------------------------------------------------------------- script --

enum class StepKind {
  pick,      // event 1
  indicate,  // event 2
  key,       // event 3
  confirm,   // event 4
  menu,      // event 5
  end,       // event 6
  popup,     // event 10
  move,      // cursor move: only an armed preview consumes it
  hover,     // cursor over an element: only an armed preview consumes it
  answer,    // the answer of a message box (Step::a, its button code): only
             // DLM_msg_msgbox consumes it; a wait that meets it refuses it
};

// One action of the user.
struct Step {
  StepKind kind = StepKind::end;
  ElementPointer element{};     // pick, hover: the picked element
  int type = -1;                // its type; -1: read from the element's model
  int subtype = -1;             // its subtype; -1: read from the element's model
  ElementPointer second{};      // pick, hover: the element under the pick
  int second_type = -1;         // its type; -1: read from its model (0 when none)
  std::optional<int> fourth;    // fourth value of DLM_attn_select; default second_type
  ElementPointer part{};        // pick: what DLM_attn_selpart answers; {0, 0}: the element
  double x = 0.0, y = 0.0;      // pick, hover, indicate, move: the position
  std::string text;             // key: the keyed text; popup: text keyed into the object
  bool cancelled = false;       // key: the user cancelled the key-in
  int a = 0, b = 0, c = 0, d = 0;  // menu: a column/menu, b item; popup: a window, b object, c type, d entry;
                                   // answer: a the button code
  std::optional<int> detail;    // popup: the event detail; default c, the type
  int line = 0;                 // line in the script file, 0 when built in code
  bool greyed = false;          // menu: selects a greyed item on purpose (no fault)
  int menu = 0;                 // menu: the menu the user clicks in, 0 the menu shown
};
using Script = std::vector<Step>;

// Step builders.
Step pick(ElementPointer element, double x = 0.0, double y = 0.0, ElementPointer second = {});
Step hover(ElementPointer element, double x = 0.0, double y = 0.0, ElementPointer second = {});
Step indicate(double x, double y);
Step move(double x, double y);
Step key(std::string text);
Step key_ints(std::initializer_list<int> values);
Step key_real(double value);
Step key_angle(double degrees);
Step key_cancel();
Step confirm();
Step menu(int column, int item);
// A menu selection of an item that may be greyed, made on purpose: the
// selection is played as any other and records no fault.
Step menu_greyed(int column, int item);
Step end();
// The user answers the next message box with button `button`.
Step answer(int button);
Step popup(int window, int object, int type, int entry = 0);
// A pop-up event whose detail differs from its type ("detail 6 with event
// type 10": a text entered in a key-in field), with the keyed text.
Step popup_detail(int window, int object, int type, int detail, std::string text = {});

// The EventCode a step answers (0 for moves and hovers).
int event_of(StepKind kind);
// True when `mask` admits the event.
bool mask_admits(int mask, int event);

// Loads a script; the next wait plays its first step. Clears the exhausted
// and stopped marks.
void set_script(Script script);
// Steps not yet played.
std::size_t steps_left();
// True when a wait found the script used up.
bool exhausted();
// True when a fault stopped the script (later waits answer 6).
bool stopped();
// The step the last wait returned, nullptr before the first.
const Step* current_step();

// ------------------------------------------------------------- transcripts --

// One recorded call.
struct Call {
  std::string name;           // function name, such as "DLM_msg_msgbox"
  std::vector<int> ints;      // its integer arguments, in order
  std::string text;           // its text argument, empty when none
  std::vector<double> reals;  // its real arguments, in order
};
const std::vector<Call>& calls();
// The recorded calls of one function, in order.
std::vector<Call> calls_named(std::string_view name);

// One message call: kind "pcmsg", "pcmsgi", "pcmsgd", "pcmsgc", "msgbox",
// "clrlin", "clrfld" or "mmdisp".
struct Message {
  std::string kind;
  int block = 0;              // the innermost message block open, 0 none
  int number = 0;             // message number; the line for clrlin, the field for clrfld
  std::vector<int> ints;      // values put in (pcmsgi), the two style codes (msgbox)
  std::vector<double> reals;  // values put in (pcmsgd)
  std::string text;           // text put in (pcmsgc)
  int answer = 0;             // the button code a message box answered
  int line = 0;               // msgbox: script line of the answer step, 0 none (or not from the script)
};
const std::vector<Message>& messages();
// The numbers of the messages shown (pcmsg, pcmsgi, pcmsgd, pcmsgc), in order.
std::vector<int> shown_messages();

// One wait.
struct Wait {
  int mask = 0;
  int event = 0;         // EventCode answered
  bool armed = false;    // a preview was armed for it
  int line = 0;          // script line of the step it returned, 0 none
  bool unscripted = false;  // no step was left to answer it (used up, or stopped by a fault): event 6
  bool refused = false;     // its step was refused (a fault stopped the script): event 6 in its place
  std::vector<int> classes;  // pick classes selected when it began (C_mgoper_sttrvs), in order
  // The step it returned, by its index in the script set (set_script):
  // what was picked, indicated, keyed or chosen. None when unscripted or
  // refused.
  std::optional<std::size_t> step;
};
const std::vector<Wait>& waits();

// One call of a preview callback.
struct PreviewCall {
  int wait = 0;                          // index into waits() of the wait it ran in
  int event = 0;                         // 2 moved, 1 hover
  double x = 0.0, y = 0.0;               // cursor position
  int result = 0;                        // what the callback returned
  std::vector<ElementPointer> elements;  // the preview elements it named
};
const std::vector<PreviewCall>& previews();

// One entry of the dialogue in time order: what happened, named by its
// place in its own record.
struct JournalEntry {
  enum class Kind {
    message,  // messages()[index]: a prompt, a cleared line or field, a message box
    menu,     // calls()[index]: a DLM_menu_setid, the menu shown
    wait,     // waits()[index], entered when the wait returns (after its previews)
    preview,  // previews()[index]
    fault,    // faults()[index]
  };
  Kind kind = Kind::message;
  std::size_t index = 0;
};
// Every message, menu shown, wait, preview call and fault, in the order
// they happened.
const std::vector<JournalEntry>& journal();

// ------------------------------------------------------------------ faults --

const std::vector<std::string>& faults();
// Called with each fault as it is recorded (for example ADD_FAILURE in a
// harness); empty: faults are only recorded.
void set_fault_handler(std::function<void(const std::string&)> handler);
// Records a fault found by another stand-in that works with the dialogue
// (the selection windows of the directory service), as the dialogue's own.
void report_fault(const std::string& what);
// True between DLM_attn_mqzdbefr and DLM_attn_mqzdaftr: the selection
// windows of the directory service may open only then.
bool selection_window_bracket_open();

// ----------------------------------------------------------------- preview --

// Removes one preview element from its model. Without a remover the
// elements due for removal are kept in preview_left().
void set_preview_remover(std::function<void(const ElementPointer&)> remover);
// Preview elements that could not be removed (no remover set).
const std::vector<ElementPointer>& preview_left();

// ------------------------------------------------------- blocks and menus --

const std::vector<int>& menu_blocks();  // open menu blocks, innermost last
const std::vector<int>& msg_blocks();
const std::vector<int>& text_blocks();
bool blocks_balanced();  // no block of any kind open
// The enabled state (1 or 0) last set for an item; -1 when never set.
int item_enabled(int menu, int column, int item);
// The selected item of a column of a menu, 0 none.
int selected_item(int menu, int column);
// The menus as a host leaves them at its start: no menu shown and nothing
// selected in any column (enabled and greyed items are kept). Not recorded.
void clear_menu_selections();
// Selects item `item` in column `column` of menu `menu` (0 clears it), as a
// host does before it calls a function. Not recorded.
void select_item(int menu, int column, int item);

// ------------------------------------------------------- scripted answers --

// Answers of successive DLM_attn_peek, DLM_msg_abort and DLM_msg_msgbox calls.
void script_peek(std::initializer_list<int> answers);
void script_abort(std::initializer_list<int> answers);
void script_msgbox(std::initializer_list<int> answers);
// Text n of label block `block`.
void set_label_text(int block, int n, std::string text);

// Forgets the records of the calls, messages, waits, previews and faults,
// the journal and the preview elements left (releasing their memory), and
// keeps everything else: the script and what it played, the scripted
// answers, the menus, the blocks and the hooks. A host that runs many
// functions in one process calls it after each run, once it has copied
// what it needs, so that the records do not grow from run to run; record
// numbers (journal indices, a preview's wait) count from it again.
void clear_records();

// Forgets the log, the transcripts, the scripts and answers, the menu state,
// the blocks, the faults and the hooks, and resets the pop-up windows
// (QZPOP1), the text entry (QZTIN) and the menu bar (QZBAR) with them.
void reset();

}  // namespace qz::dlm
