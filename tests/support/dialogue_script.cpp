// Reader of the plain-text scripts of user actions (format in
// dialogue_script.h). Each line is split into words; numbers must be whole
// words and in range, reals finite; the first fault ends the reading.
//
// Workload: hand-written scripts of a few dozen lines.
#include "dialogue_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace qz::test {
namespace {

using qz::dlm::Step;
using qz::dlm::StepKind;

// A carriage return counts as a blank, so a script with CRLF line ends reads like one with plain
// newlines; the newline itself never gets here, because read_script cuts the lines at it.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line, and where each starts (for the texts that run to the
// end of the line).
struct Words {
  // Views into the line given to split, not copies: they hold only while the script text does.
  // Entry k of `at` belongs to entry k of `w`.
  std::vector<std::string_view> w;
  std::vector<std::size_t> at;
};

// For "key  ab c" the words are "key", "ab" and "c", starting at 0, 5 and 8.
Words split(std::string_view line) {
  Words out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    // Trailing blanks bring i to the end of the line; without this stop an empty word would be
    // added.
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    out.w.push_back(line.substr(start, i - start));
    out.at.push_back(start);
  }
  return out;
}

// std::from_chars takes no leading plus sign, so one is dropped first. Requiring `end` at the end
// of the word refuses "12x", and `v` is written only on success.
bool to_int(std::string_view s, int& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long x = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return false;
  // Parsing in the wider type lets 3000000000 be read and then refused here rather than cut down
  // to an int.
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
  v = static_cast<int>(x);
  return true;
}

bool to_real(std::string_view s, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // std::from_chars also accepts "inf" and "nan", which is why the finite test is needed. By then
  // `v` may already be overwritten, so a caller must not use it after a false result.
  return ec == std::errc{} && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

// "2:15" gives model 2, index 15. With a second colon, as in "2:15:3", the rest "15:3" is no whole
// number and the word is refused.
bool to_element(std::string_view s, ElementPointer& e) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  int m = 0, i = 0;
  if (!to_int(s.substr(0, colon), m) || !to_int(s.substr(colon + 1), i)) return false;
  if (m < 0 || i < 0) return false;
  e = {m, i};
  return true;
}

// Reads one line into `step`; an empty result means success.
class LineReader {
 public:
  LineReader(std::string_view line, const Words& words) : line_(line), words_(words) {}

  // Needs at least one word; read_script skips lines without any. After an error `step` may be
  // partly filled, and the caller drops it.
  std::string read(Step& step) {
    const std::string_view verb = words_.w[0];
    if (verb == "pick" || verb == "hover") return pick(step, verb == "pick" ? StepKind::pick : StepKind::hover);
    if (verb == "indicate" || verb == "move") {
      step.kind = verb == "indicate" ? StepKind::indicate : StepKind::move;
      if (words_.w.size() != 3) return std::string(verb) + " needs X Y";
      if (!to_real(words_.w[1], step.x) || !to_real(words_.w[2], step.y)) return "bad position";
      return {};
    }
    if (verb == "key") {
      step.kind = StepKind::key;
      // Taken from the line and not from the words, so blanks inside the text survive. A bare
      // "key" is accepted with an empty text.
      step.text = rest(1);
      return {};
    }
    if (verb == "cancel" || verb == "confirm" || verb == "end") {
      if (words_.w.size() != 1) return std::string(verb) + " takes no values";
      // "cancel" has the same kind as "key"; only the `cancelled` flag tells them apart.
      step.kind = verb == "confirm" ? StepKind::confirm : verb == "end" ? StepKind::end : StepKind::key;
      step.cancelled = verb == "cancel";
      return {};
    }
    if (verb == "menu") {
      step.kind = StepKind::menu;
      if (words_.w.size() != 3 || !to_int(words_.w[1], step.a) || !to_int(words_.w[2], step.b)) {
        return "menu needs COLUMN ITEM";
      }
      return {};
    }
    if (verb == "popup") return popup(step);
    return "unknown action '" + std::string(verb.substr(0, 40)) + "'";
  }

 private:
  // The text from word k to the end of the line, trailing blanks removed.
  std::string rest(std::size_t k) const {
    // Guards the index into `at` when nothing follows the verb or the word "text".
    if (k >= words_.w.size()) return {};
    std::string_view t = line_.substr(words_.at[k]);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return std::string(t);
  }

  // The words after the element may come in any order, and a repeated one replaces the earlier
  // value.
  std::string pick(Step& step, StepKind kind) {
    step.kind = kind;
    if (words_.w.size() < 2 || !to_element(words_.w[1], step.element)) return "pick and hover need M:I";
    std::size_t k = 2;
    const auto& w = words_.w;
    while (k < w.size()) {
      const std::string_view word = w[k];
      // True when n values follow word k. In "pick 1:5 at 3", k is 2 of 4 words, so need(2)
      // compares 4 < 4 and the line is refused.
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
        if (word != "fourth" && v < 0) return std::string(word) + " must not be negative";
        k += 2;
      } else if (word == "second" || word == "part") {
        ElementPointer e{};
        if (!need(1) || !to_element(w[k + 1], e)) return std::string(word) + " needs M:I";
        (word == "second" ? step.second : step.part) = e;
        k += 2;
      } else {
        return "unknown word '" + std::string(word.substr(0, 40)) + "'";
      }
    }
    return {};
  }

  // "entry" has to come before "text", which takes the rest of the line: "text a entry 5" gives
  // the text "a entry 5".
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
      } else if (w[k] == "text") {
        step.text = rest(k + 1);
        return {};
      } else {
        return "unknown word '" + std::string(w[k].substr(0, 40)) + "'";
      }
    }
    return {};
  }

  std::string_view line_;
  const Words& words_;
};

}  // namespace

// Line numbers start at 1 and count blank and comment lines too, so they match an editor's. A last
// line without a newline is still read.
ScriptRead read_script(std::string_view text) {
  ScriptRead out;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++number;
    const auto fail = [&](std::string why) {
      out.error_line = number;
      out.error = std::move(why);
      // A faulty script yields no steps at all, so the part before the fault cannot be played by
      // mistake.
      out.script.clear();
      return out;
    };
    if (line.size() > kMaxScriptLine) return fail("line longer than " + std::to_string(kMaxScriptLine) + " bytes");
    if (line.find('\0') != std::string_view::npos) return fail("zero byte in the line");
    const Words words = split(line);
    // Only a '#' at the start of the first word makes a comment; "key #1" keeps its text. Skipped
    // lines do not count towards the step limit below.
    if (words.w.empty() || words.w[0].front() == '#') continue;
    if (out.script.size() >= kMaxScriptSteps) return fail("more than " + std::to_string(kMaxScriptSteps) + " steps");
    Step step;
    step.line = number;
    std::string why = LineReader(line, words).read(step);
    if (!why.empty()) return fail(std::move(why));
    out.script.push_back(std::move(step));
  }
  return out;
}

ScriptRead read_script_file(const std::string& path) {
  // Binary mode hands over the bytes unchanged, leaving line ends and zero bytes to read_script's
  // own checks.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScriptRead out;
    out.error = "cannot read " + path;
    return out;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return read_script(buf.str());
}

}  // namespace qz::test
