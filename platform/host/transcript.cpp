// The transcript of a run (transcript.h).
//
// Workload: one run's records at a time.
#include "transcript.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "model_view.h"
#include "text_lines.h"

namespace qz::host {
namespace {

std::string hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
  return buf;
}

// A text in the transcript (a keyed text, a message's text value): escaped
// as above, in double quotes.
std::string in_quotes(std::string_view text) {
  return "\"" + escaped({reinterpret_cast<const unsigned char*>(text.data()), text.size()}) + "\"";
}

// The name of an EventCode in the transcript.
std::string event_name(int event) {
  switch (event) {
    case 1: return "pick";
    case 2: return "indicate";
    case 3: return "key-in";
    case 4: return "confirm";
    case 5: return "menu";
    case 6: return "end";
    case 10: return "pop-up";
    default: return "event " + std::to_string(event);
  }
}

void write_message(const qz::dlm::Message& m, std::ostream& o) {
  if (m.kind == "clrlin") {
    o << "  clear line " << m.number << "\n";
  } else if (m.kind == "clrfld") {
    o << "  clear field " << m.number << "\n";
  } else if (m.kind == "mmdisp") {
    o << "  show pending messages\n";
  } else if (m.kind == "msgbox") {
    o << "  message box " << m.number << " block " << m.block << " styles";
    for (int v : m.ints) o << " " << v;
    o << " answered " << m.answer;
    if (m.line > 0) o << " (script line " << m.line << ")";
    o << "\n";
  } else {
    o << "  message " << m.number << " block " << m.block;
    if (!m.ints.empty() || !m.reals.empty() || !m.text.empty()) o << " values";
    for (int v : m.ints) o << " " << v;
    for (double v : m.reals) o << " " << plain(v);
    if (!m.text.empty()) o << " " << in_quotes(m.text);
    o << "\n";
  }
}

// What an answer was, after its event's name: the element picked and where
// (and the element under the pick, the part, when the step gives them),
// the position indicated, the text keyed (or that the key-in was
// cancelled), the item chosen and the menu shown (`menu`, 0 none) it was
// chosen in, the pop-up window's event.
std::string answer_content(const qz::dlm::Step& a, int menu) {
  using qz::dlm::StepKind;
  std::string s;
  switch (a.kind) {
    case StepKind::pick:
      s = " " + element_name(a.element) + " at " + plain(a.x) + " " + plain(a.y);
      if (a.second.index != 0) s += " second " + element_name(a.second);
      if (a.part.index != 0) s += " part " + element_name(a.part);
      break;
    case StepKind::indicate:
      s = " at " + plain(a.x) + " " + plain(a.y);
      break;
    case StepKind::key:
      s = a.cancelled ? std::string(" cancelled") : " " + in_quotes(a.text);
      break;
    case StepKind::menu:
      // A step that names its menu is played only while that menu is shown,
      // so the menu shown names it in either case.
      s = " item " + std::to_string(a.b) + " of column " + std::to_string(a.a) +
          (menu != 0 ? " in menu " + std::to_string(menu) : std::string(" with no menu shown"));
      break;
    case StepKind::popup:
      s = " window " + std::to_string(a.a) + " object " + std::to_string(a.b) + " type " + std::to_string(a.c);
      if (a.detail && *a.detail != a.c) s += " detail " + std::to_string(*a.detail);
      if (a.d != 0) s += " entry " + std::to_string(a.d);
      if (!a.text.empty()) s += " text " + in_quotes(a.text);
      break;
    default:
      break;
  }
  return s;
}

// A wait with its mask and what answered it, the step taken from the
// script the run played; `menu`: the menu shown when it returned (0 none).
void write_wait(std::size_t number, const qz::dlm::Wait& w, const qz::dlm::Script& played, int menu,
                std::ostream& o) {
  o << "  wait " << number << " mask " << hex(w.mask) << (w.armed ? " armed" : "") << " answered by "
    << event_name(w.event);
  if (w.refused) o << ", its step refused";
  if (w.unscripted) o << ", no step left";
  if (w.step && *w.step < played.size()) o << answer_content(played[*w.step], menu);
  if (w.line != 0) o << " (script line " << w.line << ")";
  o << "\n";
}

void write_preview(const qz::dlm::PreviewCall& p, std::ostream& o) {
  o << "  preview in wait " << p.wait << (p.event == 2 ? " move to " : " hover at ") << plain(p.x) << " "
    << plain(p.y) << " result " << p.result;
  for (const auto& e : p.elements) o << " " << element_name(e);
  o << "\n";
}

}  // namespace

// "signal 11 (Segmentation fault)".
std::string signal_text(int signal) {
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

// Printable ASCII as it stands, '"' and '\' escaped, other bytes as \xNN.
std::string escaped(std::span<const unsigned char> bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// The dialogue of a run in time order: the prompts and other messages with
// their block and number, each menu shown, each wait with its mask and the
// answer (from `played`, the run's script) in the menu shown then, each
// preview, each fault of the stand-in. The run started with no menu shown
// (the host clears the menus before each run), and only a menu put up
// (journalled) changes the menu shown.
void write_dialogue(const RunRecord& run, const qz::dlm::Script& played, std::ostream& o) {
  using Kind = qz::dlm::JournalEntry::Kind;
  int shown = 0;  // the menu shown, 0 none
  for (const qz::dlm::JournalEntry& e : run.journal) {
    switch (e.kind) {
      case Kind::message:
        if (e.index < run.messages.size()) write_message(run.messages[e.index], o);
        break;
      case Kind::menu:
        if (e.index < run.calls.size() && !run.calls[e.index].ints.empty()) {
          shown = run.calls[e.index].ints[0];
          o << "  menu " << shown << " shown\n";
        }
        break;
      case Kind::wait:
        if (e.index < run.waits.size()) write_wait(e.index, run.waits[e.index], played, shown, o);
        break;
      case Kind::preview:
        if (e.index < run.previews.size()) write_preview(run.previews[e.index], o);
        break;
      case Kind::fault:
        if (e.index < run.faults.size()) o << "  fault: " << run.faults[e.index] << "\n";
        break;
    }
  }
}
}  // namespace qz::host
