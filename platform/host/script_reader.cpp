// Reader of the plain-text scripts of user actions (format in
// script_reader.h). Each line is split into words; numbers must be whole
// words and in range, reals finite; the first fault ends the reading.
//
// Workload: hand-written scripts of a few dozen lines.
#include "script_reader.h"

#include <sys/stat.h>

#include <functional>
#include <vector>

namespace qz::host {
namespace {

using qz::dlm::Step;
using qz::dlm::StepKind;

// Reads one line into `step`; an empty result means success.
class LineReader {
 public:
  // Holds `words` by reference, so the reader must not outlive it; read_script makes one reader as
  // a temporary for each line.
  LineReader(std::string_view line, const Words& words, Quoter q) : line_(line), words_(words), q_(q) {}

  // Fills `step` as it goes, so a fault can leave it half written; read_script keeps the step only
  // when the result is empty. The verb can be taken from w[0] unchecked because read_script has
  // already skipped lines without words.
  std::string read(Step& step) {
    const std::string_view verb = words_.w[0];
    if (verb == "pick" || verb == "hover") return pick(step, verb == "pick" ? StepKind::pick : StepKind::hover);
    if (verb == "indicate" || verb == "move") {
      step.kind = verb == "indicate" ? StepKind::indicate : StepKind::move;
      // The count includes the verb: `move 3 4` is three words.
      if (words_.w.size() != 3) return std::string(verb) + " needs X Y";
      if (!to_real(words_.w[1], step.x) || !to_real(words_.w[2], step.y)) return "bad position";
      return {};
    }
    if (verb == "key") {
      step.kind = StepKind::key;
      // No word count is checked here, as the text may run to any number of words.
      step.text = rest(1);
      return {};
    }
    if (verb == "cancel" || verb == "confirm" || verb == "end") {
      if (words_.w.size() != 1) return std::string(verb) + " takes no values";
      // `cancel` has no kind of its own: it becomes a key step, told from a typed one by
      // `cancelled`.
      step.kind = verb == "confirm" ? StepKind::confirm : verb == "end" ? StepKind::end : StepKind::key;
      step.cancelled = verb == "cancel";
      return {};
    }
    if (verb == "menu") {
      step.kind = StepKind::menu;
      const auto& w = words_.w;
      // Four words are the least that can end in greyed. `menu 2 greyed` has three, so greyed is
      // read as ITEM, fails as a number and gives the form message.
      step.greyed = w.size() >= 4 && w.back() == "greyed";
      // For `menu 3 1 2 greyed`, five words less the verb and greyed leave 3 numbers: menu is 3
      // and, with `at` 2, a is 1 and b is 2. Without MENU, `at` is 1.
      const std::size_t numbers = w.size() - 1 - (step.greyed ? 1 : 0);
      static const char* form = "menu needs [MENU] COLUMN ITEM, and may end in greyed";
      if (numbers != 2 && numbers != 3) return form;
      const std::size_t at = numbers == 3 ? 2 : 1;
      if ((numbers == 3 && !to_int(w[1], step.menu)) || !to_int(w[at], step.a) || !to_int(w[at + 1], step.b)) {
        return form;
      }
      if (numbers == 3 && step.menu < 1) return "a menu named in a menu step is numbered from 1";
      return {};
    }
    if (verb == "popup") return popup(step);
    if (verb == "answer") {
      step.kind = StepKind::answer;
      if (words_.w.size() != 2 || !to_int(words_.w[1], step.a)) return "answer needs BUTTON, a whole number";
      return {};
    }
    return "unknown action" + q_.faulty(verb);
  }

 private:
  std::string rest(std::size_t k) const { return words_.rest(line_, k); }

  std::string pick(Step& step, StepKind kind) {
    step.kind = kind;
    if (words_.w.size() < 2 || !to_element(words_.w[1], step.element)) return "pick and hover need M:I";
    std::size_t k = 2;
    const auto& w = words_.w;
    while (k < w.size()) {
      const std::string_view word = w[k];
      // True when at least `n` words follow the one at `k`. It has to be tested before w[k + 1] or
      // w[k + 2] is read, or a line cut short would be indexed past its end.
      const auto need = [&](std::size_t n) { return k + n < w.size(); };
      if (word == "at") {
        if (!need(2) || !to_real(w[k + 1], step.x) || !to_real(w[k + 2], step.y)) return "at needs X Y";
        k += 3;
      } else if (word == "type" || word == "subtype" || word == "secondtype" || word == "fourth") {
        int v = 0;
        if (!need(1) || !to_int(w[k + 1], v)) return std::string(word) + " needs a whole number";
        if (word == "type") step.type = v;
        if (word == "subtype") step.subtype = v;
        if (word == "secondtype") step.second_type = v;
        if (word == "fourth") step.fourth = v;
        // Only `fourth` may be negative. The value is already in the step here, which does no harm
        // since a faulty step is dropped.
        if (word != "fourth" && v < 0) return std::string(word) + " must not be negative";
        k += 2;
      } else if (word == "second" || word == "part") {
        // Parsed into a local first, so that the step's field is set only from a well-formed M:I.
        ElementPointer e{};
        if (!need(1) || !to_element(w[k + 1], e)) return std::string(word) + " needs M:I";
        (word == "second" ? step.second : step.part) = e;
        k += 2;
      } else {
        return "unknown word" + q_.faulty(word);
      }
    }
    return {};
  }

  std::string popup(Step& step) {
    step.kind = StepKind::popup;
    const auto& w = words_.w;
    if (w.size() < 4 || !to_int(w[1], step.a) || !to_int(w[2], step.b) || !to_int(w[3], step.c)) {
      return "popup needs WINDOW OBJECT TYPE";
    }
    std::size_t k = 4;
    while (k < w.size()) {
      if (w[k] == "entry") {
        if (k + 1 >= w.size() || !to_int(w[k + 1], step.d)) return "entry needs a whole number";
        k += 2;
      } else if (w[k] == "detail") {
        int detail = 0;
        if (k + 1 >= w.size() || !to_int(w[k + 1], detail)) return "detail needs a whole number";
        step.detail = detail;
        k += 2;
      } else if (w[k] == "text") {
        // Takes everything after `text`, even words such as entry or detail, so those options
        // count only when they stand before it.
        step.text = rest(k + 1);
        return {};
      } else {
        return "unknown word" + q_.faulty(w[k]);
      }
    }
    return {};
  }

  // The whole line is kept beside its words because rest() needs it for free text.
  std::string_view line_;
  const Words& words_;
  Quoter q_;
};

// Reads a selection line into `answer`; an empty result means success.
std::string read_selection(const Words& words, qzidm::WindowAnswer& answer, Quoter q) {
  const auto& w = words.w;
  if (w.size() < 2 || !to_int(w[1], answer.answer)) return "selection needs ANSWER";
  // Words go in pairs of keyword and name. Each entry is added to the list, while a repeated
  // group, user, directory or file replaces the one before.
  for (std::size_t k = 2; k < w.size(); k += 2) {
    const std::string_view word = w[k];
    if (k + 1 >= w.size()) return std::string(word) + " needs a name";
    const std::string value(w[k + 1]);
    if (word == "entry") {
      answer.entries.push_back(value);
    } else if (word == "group") {
      answer.group = value;
    } else if (word == "user") {
      answer.user = value;
    } else if (word == "directory") {
      answer.directory = value;
    } else if (word == "file") {
      answer.file = value;
    } else {
      return "unknown word" + q.faulty(word);
    }
  }
  return {};
}

}  // namespace

ScriptRead read_script(std::string_view text, int first_line, Quoting quoting) {
  const Quoter q{quoting};
  ScriptRead out;
  std::string why;
  const int bad = walk_lines(
      text,
      [&](int number, std::string_view line) -> std::string {
        const Words words = split(line);
        if (words.w.empty() || words.w[0].front() == '#') return {};
        // Steps and selections share one limit, tested before the line is parsed: a script of
        // exactly kMaxScriptSteps passes, and one more is a fault.
        if (out.script.size() + out.selections.size() >= kMaxScriptSteps) {
          return "more than " + std::to_string(kMaxScriptSteps) + " steps";
        }
        if (words.w[0] == "selection") {
          qzidm::WindowAnswer answer;
          std::string fault = read_selection(words, answer, q);
          if (fault.empty()) out.selections.push_back(std::move(answer));
          return fault;
        }
        Step step;
        step.line = number + first_line - 1;
        std::string fault = LineReader(line, words, q).read(step);
        if (fault.empty()) out.script.push_back(std::move(step));
        return fault;
      },
      why);
  if (bad != 0) {
    out.error_line = bad + first_line - 1;
    out.error = std::move(why);
    // A faulty script yields nothing, not even the sound lines before the fault.
    out.script.clear();
    out.selections.clear();
  }
  return out;
}

ScriptRead read_script_file(const std::string& path, ScriptFileMark* mark) {
  ScriptRead out;
  std::string text;
  // The identity is taken before the bytes are read: a file changed in
  // between differs from it by its digest, whichever read saw what.
  struct stat st {};
  // A failed stat is no fault by itself: read_file decides that, and the mark then keeps zeros for
  // the identity beside its digest.
  const bool known = ::stat(path.c_str(), &st) == 0;
  if (!read_file(path, kMaxScriptBytes, text, out.error)) return out;
  if (mark != nullptr) {
    ScriptFileMark m;
    if (known) {
      m.device = static_cast<std::uint64_t>(st.st_dev);
      m.inode = static_cast<std::uint64_t>(st.st_ino);
      m.size = static_cast<std::uint64_t>(st.st_size);
      m.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    m.digest = std::hash<std::string_view>{}(text);
    *mark = m;
  }
  // The mark is set by now, so a script that was read but has a faulty line still gets one.
  return read_script(text, 1, Quoting::parsed);
}

}  // namespace qz::host

namespace qz::host {

void put_selections(const std::vector<qzidm::WindowAnswer>& selections) {
  for (const qzidm::WindowAnswer& a : selections) qzidm::script_window(a);
}

}  // namespace qz::host
