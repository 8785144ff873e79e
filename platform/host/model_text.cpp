// Reader and builder of the text form of drawing models (format in
// model_text.h). Each line is split into words; numbers must be whole words,
// reals finite and within the description's bound; names must be defined
// before they are used; the first fault ends the reading. Building goes
// through the element-building steps.
//
// Workload: descriptions of up to a few hundred lines.
#include "model_text.h"

#include <array>
#include <cmath>

#include "model_elements.h"
#include "qzvmi1.h"
#include "text_lines.h"

namespace qz::host {
namespace {

using ModelStepKind = ModelStep::Kind;

// Accepts 1 to 64 ASCII letters, digits or '_' that do not begin with a digit: "wall_2" passes,
// "2wall" and the empty word fail. The explicit ranges keep the answer independent of the locale,
// and the empty test must come first because s[0] is read next.
bool is_name(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s) {
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Verbs are matched whole and case-sensitively against this table. A new kind needs an entry here
// as well as a case in body() and in build_model(), or its lines are refused as unknown.
const struct {
  const char* verb;
  ModelStepKind kind;
} kVerbs[] = {{"header", ModelStepKind::header},           {"view", ModelStepKind::view},
              {"detail", ModelStepKind::detail},           {"point", ModelStepKind::point},
              {"line", ModelStepKind::line},               {"circle", ModelStepKind::circle},
              {"arc", ModelStepKind::arc},                 {"text", ModelStepKind::text},
              {"set", ModelStepKind::set},                 {"dimension", ModelStepKind::dimension},
              {"attribute", ModelStepKind::attribute},     {"values", ModelStepKind::values},
              {"workstation", ModelStepKind::workstation}, {"window", ModelStepKind::window},
              {"screen", ModelStepKind::screen},           {"multiline", ModelStepKind::multiline}};

// The words of a values line and the header value each sets.
const struct {
  // "ends" is absent because it takes two numbers and sets two fields; values() handles it
  // separately.
  const char* word;
  HeaderField field;
} kHeaderWords[] = {{"style", HeaderField::style}, {"width", HeaderField::width}, {"colour", HeaderField::colour}};

// Kinds that name no element of their own (they change one made before).
bool names_nothing(ModelStepKind k) {
  // Such a line may not be given a name, so a name maps to the step that made its element and
  // never to a later change of it.
  return k == ModelStepKind::values || k == ModelStepKind::window || k == ModelStepKind::screen;
}

// Checks a description line by line and appends one ModelStep to out_ for each accepted line. Its
// string-returning methods share one convention: empty means success, anything else is the fault
// message, handed up unchanged to line(). Names are resolved to step indices here, so building
// needs no lookup by name.
class ModelTextReader {
 public:
  // Keeps a reference to `out`, which must outlive the reader and start with no steps, since the
  // indices in names_ count from its first step.
  ModelTextReader(ModelRead& out, Quoting quoting) : out_(out), q_{quoting} {}

  // Handles one line: split it, take off an optional "NAME =", find the verb, let body() check the
  // values, then record the step. Nothing is added to names_ or out_.steps unless every check
  // passed.
  std::string line(int number, std::string_view text) {
    Words words = split(text);
    if (words.w.empty() || words.w[0].front() == '#') return {};
    // Tested after blank and comment lines have returned, so these do not count towards the limit.
    if (out_.steps.size() >= kMaxModelSteps) return "more than " + std::to_string(kMaxModelSteps) + " elements";
    ModelStep step;
    // The number is already shifted by the caller's first line, so a refusal while building is
    // reported in the same numbering as a reading fault.
    step.line = number;
    std::size_t k = 0;
    // '=' counts only as a word of its own in second place. For "a = point 1 2" k becomes 2, the
    // place of the verb; without a name it stays 0.
    if (words.size() >= 2 && words.w[1] == "=") {
      if (!is_name(words.w[0])) return "bad name" + q_.faulty(words.w[0]);
      if (names_.count(std::string(words.w[0])) != 0) return "name" + q_.parsed(words.w[0]) + " given twice";
      step.name = std::string(words.w[0]);
      k = 2;
    }
    // Can fire only after "NAME =" with nothing behind it, as an empty line has returned above.
    if (k >= words.size()) return "an element kind must follow '='";
    const std::string_view verb = words.w[k];
    bool known = false;
    for (const auto& v : kVerbs) {
      if (verb == v.verb) {
        step.kind = v.kind;
        known = true;
      }
    }
    if (!known) return "unknown element kind" + q_.faulty(verb);
    if (!step.name.empty() && names_nothing(step.kind)) return std::string(verb) + " lines name no element";
    std::string why = body(step, text, words, k + 1);
    if (!why.empty()) return why;
    // The name is entered after body() has succeeded, so a line cannot refer to itself. The index
    // is the size before the push: a third step gets 2. This must precede the push, which moves
    // the step and its name away.
    if (!step.name.empty()) names_[step.name] = out_.steps.size();
    out_.steps.push_back(std::move(step));
    return {};
  }

 private:
  // One real of the description (`what` it is in messages): finite and
  // within the bound.
  std::string real(std::string_view word, double& v, const char* form, const char* what = "number") const {
    if (!to_real(word, v)) return std::string("bad ") + what + q_.faulty(word) + "; expected " + form;
    if (std::fabs(v) > kMaxModelValue) return std::string(what) + q_.parsed(word) + " lies beyond +-1e9";
    return {};
  }

  // Reals from word k on, exactly `n` of them.
  std::string reals(ModelStep& step, const Words& w, std::size_t k, std::size_t n, const char* form) const {
    // The exact count is checked before any word is read, which keeps w[k + i] in range and
    // refuses surplus words as well as missing ones.
    if (w.size() != k + n) return std::string(form);
    for (std::size_t i = 0; i < n; ++i) {
      double v = 0.0;
      std::string why = real(w.w[k + i], v, form);
      if (!why.empty()) return why;
      step.reals.push_back(v);
    }
    return {};
  }

  // Turns a name into the index of its step. Since names are entered line by line, a forward
  // reference fails here just like an unknown name.
  std::string ref(std::string_view word, std::size_t& index) const {
    const auto it = names_.find(std::string(word));
    if (it == names_.end()) {
      return "no element named" + (is_name(word) ? q_.parsed(word) : q_.faulty(word)) + " before this line";
    }
    index = it->second;
    return {};
  }

  // Checks the words after the verb and fills the step; k is the index of the first of them, so
  // w[k - 1] is the verb itself. The raw line is passed along for text() alone.
  std::string body(ModelStep& step, std::string_view line, const Words& w, std::size_t k) {
    switch (step.kind) {
      case ModelStepKind::header:
      case ModelStepKind::view:
      case ModelStepKind::workstation:
        return w.size() == k ? std::string() : std::string(w.w[k - 1]) + " takes no values";
      case ModelStepKind::detail:
        if (w.size() == k) return {};
        if (w.size() == k + 1 && w.w[k] == "active") {
          step.active = true;
          return {};
        }
        return "detail takes only the word active";
      case ModelStepKind::point:
        return reals(step, w, k, 2, "point needs X Y");
      case ModelStepKind::line: {
        std::string why = reals(step, w, k, 4, "line needs X1 Y1 X2 Y2");
        // The fault test comes first because after a failed read step.reals may hold fewer than
        // four numbers. The comparison is exact, so points that differ by the smallest amount are
        // accepted.
        if (why.empty() && step.reals[0] == step.reals[2] && step.reals[1] == step.reals[3]) {
          why = "a line needs two distinct points";
        }
        return why;
      }
      case ModelStepKind::circle:
      case ModelStepKind::arc: {
        const bool arc = step.kind == ModelStepKind::arc;
        std::string why = reals(step, w, k, arc ? 5 : 3, arc ? "arc needs CX CY R A0 A1" : "circle needs CX CY R");
        // Written as "not above 0" rather than "at most 0", so that a NaN would be refused too.
        if (why.empty() && !(step.reals[2] > 0.0)) why = "the radius must be above 0";
        return why;
      }
      case ModelStepKind::text:
        return text(step, line, w, k);
      case ModelStepKind::multiline:
        return multiline(step, w, k);
      case ModelStepKind::set: {
        int type = 0, subtype = 0;
        // The length is tested before the words are converted. A set with no members passes:
        // members() then gets k equal to the word count and adds nothing.
        if (w.size() < k + 2 || !to_int(w.w[k], type) || !to_int(w.w[k + 1], subtype)) {
          return "set needs TYPE SUBTYPE MEMBER...";
        }
        if (subtype < 0 || subtype > 255) return "the subtype must lie in 0 to 255";
        step.ints = {type, subtype};
        return members(step, w, k + 2);
      }
      case ModelStepKind::dimension: {
        // Words are values until the first "members". "dimension 12.5 members a b" gives reals
        // {12.5} and refs to a and b; "dimension members a" has no values and is accepted.
        std::size_t i = k;
        for (; i < w.size() && w.w[i] != "members"; ++i) {
          double v = 0.0;
          std::string why = real(w.w[i], v, "dimension VALUE... members MEMBER...", "value");
          if (!why.empty()) return why;
          // Tested before the push, so exactly kMaxValues values still fit.
          if (step.reals.size() >= kMaxValues) return "more than " + std::to_string(kMaxValues) + " values";
          step.reals.push_back(v);
        }
        // Also guarantees that i + 1 is at most the word count, which the unsigned subtraction in
        // members() relies on.
        if (i >= w.size()) return "dimension needs the word members before its members";
        return members(step, w, i + 1);
      }
      case ModelStepKind::attribute: {
        if (w.size() < k + 1) return "attribute needs OWNER [WORD...]";
        step.refs.resize(1);
        std::string why = ref(w.w[k], step.refs[0]);
        if (!why.empty()) return why;
        // The index is valid for out_.steps because a name is entered together with the step it
        // stands for.
        if (out_.steps[step.refs[0]].kind == ModelStepKind::attribute) return "an attribute cannot own an attribute";
        if (w.size() - k - 1 > kMaxValues) return "more than " + std::to_string(kMaxValues) + " words";
        for (std::size_t i = k + 1; i < w.size(); ++i) {
          int v = 0;
          if (!to_int(w.w[i], v)) return "bad word" + q_.faulty(w.w[i]) + "; expected a whole number";
          step.ints.push_back(v);
        }
        // An attribute given without words gets a single 0, so the builder never receives an empty
        // list.
        if (step.ints.empty()) step.ints.push_back(0);
        return {};
      }
      case ModelStepKind::values:
        return values(step, w, k);
      case ModelStepKind::window: {
        static const char* form = "window needs N CX CY ROTATION SCALE";
        int n = 0;
        if (w.size() != k + 5 || !to_int(w.w[k], n)) return form;
        if (n < 1 || n > kSavedWindows) return "a saved window is numbered 1 to " + std::to_string(kSavedWindows);
        step.ints = {n};
        // The reals are stored as centre X, centre Y, rotation in degrees and scale, the order in
        // which build_model() reads them.
        return reals(step, w, k + 1, 4, form);
      }
      case ModelStepKind::screen:
        return screen(step, w, k);
    }
    return "unknown element kind";
  }

  // Flattens the settings into pairs in step.ints. "values a width 3 ends 1 2" gives (width, 3),
  // (start_mark, 1), (end_mark, 2). A word given twice leaves two pairs, applied in order when
  // building.
  std::string values(ModelStep& step, const Words& w, std::size_t k) {
    static const char* form = "values needs ELEMENT [style S] [width W] [colour C] [ends START END]";
    // The shortest valid line has an element, one word and one number.
    if (w.size() < k + 3) return form;
    step.refs.resize(1);
    std::string why = ref(w.w[k], step.refs[0]);
    if (!why.empty()) return why;
    for (std::size_t i = k + 1; i < w.size();) {
      const std::string_view word = w.w[i];
      // Checks one number and appends its pair; `byte` selects the range 0 to 255 instead of the
      // signed 16-bit range.
      const auto take = [&](HeaderField f, std::string_view v, bool byte) -> std::string {
        int x = 0;
        if (!to_int(v, x)) return "bad value" + q_.faulty(v) + " of " + std::string(word) + "; expected a whole number";
        if (byte ? (x < 0 || x > 255) : (x < -32768 || x > 32767)) {
          return std::string(word) + (byte ? " lies in 0 to 255" : " lies in -32768 to 32767");
        }
        step.ints.push_back(static_cast<int>(f));
        step.ints.push_back(x);
        return {};
      };
      if (word == "ends") {
        // Both numbers must be present before either is read: the last index used is i + 2.
        if (i + 2 >= w.size()) return "ends needs START END";
        if (std::string e = take(HeaderField::start_mark, w.w[i + 1], true); !e.empty()) return e;
        if (std::string e = take(HeaderField::end_mark, w.w[i + 2], true); !e.empty()) return e;
        i += 3;
        continue;
      }
      bool known = false;
      for (const auto& h : kHeaderWords) {
        if (word != h.word) continue;
        known = true;
        if (i + 1 >= w.size()) return std::string(word) + " needs a whole number";
        if (std::string e = take(h.field, w.w[i + 1], h.field == HeaderField::width); !e.empty()) return e;
      }
      if (!known) return "unknown header value" + q_.faulty(word) + "; expected style, width, colour or ends";
      i += 2;
    }
    return {};
  }

  std::string screen(ModelStep& step, const Words& w, std::size_t k) {
    static const char* form = "screen needs N LAYOUT A B [PAGE CX CY ROTATION SCALE]...";
    int n = 0, layout = 0;
    if (w.size() < k + 4 || !to_int(w.w[k], n) || !to_int(w.w[k + 1], layout)) return form;
    if (n < 1 || n > kSavedScreens) return "a saved screen is numbered 1 to " + std::to_string(kSavedScreens);
    // Cannot wrap, since at least k + 4 words are present. What remains must be whole groups of
    // five: with two viewports rest is 10, and 10 / 5 = 2.
    const std::size_t rest = w.size() - k - 4;
    if (rest % 5 != 0 || rest / 5 > static_cast<std::size_t>(kScreenViewports)) {
      return "a screen has at most " + std::to_string(kScreenViewports) + " viewports of PAGE CX CY ROTATION SCALE";
    }
    step.ints = {n, layout};
    // Reads the two fractions and all viewport numbers in one run, so two viewports leave 12
    // reals, the first viewport starting at index 2.
    return reals(step, w, k + 2, w.size() - k - 2, form);
  }

  // Appends the members to step.refs, which is empty on entry for both callers. k must not exceed
  // the word count, or the subtraction wraps.
  std::string members(ModelStep& step, const Words& w, std::size_t k) {
    if (w.size() - k > kMaxMembers) return "more than " + std::to_string(kMaxMembers) + " members";
    for (std::size_t i = k; i < w.size(); ++i) {
      std::size_t index = 0;
      std::string why = ref(w.w[i], index);
      if (!why.empty()) return why;
      // A linear search for each member makes the work quadratic: a full set of 10000 members
      // costs about 50 million comparisons.
      for (std::size_t r : step.refs) {
        if (r == index) return "member" + q_.parsed(w.w[i]) + " named twice";
      }
      step.refs.push_back(index);
    }
    return {};
  }

  // Reads the position, then option pairs in any order, then takes the rest as the text. A
  // repeated option overwrites the earlier value, and options left out stay 0.
  std::string text(ModelStep& step, std::string_view line, const Words& w, std::size_t k) const {
    static const char* form =
        "text needs X Y [height H] [angle A] [justification J] [subtype S] [width W] [spacing P] TEXT";
    double x = 0.0, y = 0.0;
    // height, angle, width, spacing; justification and subtype.
    double reals[4] = {0.0, 0.0, 0.0, 0.0};
    int ints[2] = {0, 0};
    static const char* const kRealWords[4] = {"height", "angle", "width", "spacing"};
    static const char* const kIntWords[2] = {"justification", "subtype"};
    if (w.size() < k + 2) return form;
    if (std::string why = real(w.w[k], x, form); !why.empty()) return why;
    if (std::string why = real(w.w[k + 1], y, form); !why.empty()) return why;
    std::size_t i = k + 2;
    // An option needs a word after it, so a lone last word is text: "text 0 0 height" writes
    // "height". A text that itself begins with an option word is read as an option, so "text 0 0
    // height tall" is refused.
    for (bool more = true; more && i + 1 < w.size();) {
      more = false;
      for (std::size_t r = 0; r < 4 && !more; ++r) {
        if (w.w[i] != kRealWords[r]) continue;
        double& v = reals[r];
        if (!to_real(w.w[i + 1], v) || std::fabs(v) > kMaxModelValue) return std::string(w.w[i]) + " needs a number";
        more = true;
      }
      for (std::size_t n = 0; n < 2 && !more; ++n) {
        if (w.w[i] != kIntWords[n]) continue;
        if (!to_int(w.w[i + 1], ints[n])) return std::string(w.w[i]) + " needs a whole number";
        more = true;
      }
      // A word that matched no option leaves `more` false and i in place, which ends the loop with
      // i at the first word of the text.
      if (more) i += 2;
    }
    if (reals[0] < 0.0) return "the height must not be negative";
    if (std::fabs(reals[1]) > 360.0) return "the angle must lie in -360 to 360 degrees";
    // The spacing may be negative (characters set closer than their
    // width), as the functions themselves write it; a width may not.
    if (reals[2] < 0.0) return "the character width must not be negative";
    // Integer 5 has four bits in the packed parameter word.
    if (ints[0] < 0 || ints[0] > 15) return "the justification must lie in 0 to 15";
    if (ints[1] < 0 || ints[1] > 255) return "the subtype must lie in 0 to 255";
    // Taken from the raw line by word index, not joined again from the split words.
    step.text = w.rest(line, i);
    if (step.text.size() > kTextMaxBytes) return "a text holds at most " + std::to_string(kTextMaxBytes) + " bytes";
    // build_model() reads these by position: 0 and 1 the point, 2 height, 3 angle, 4 width, 5
    // spacing.
    step.reals = {x, y, reals[0], reals[1], reals[2], reals[3]};
    step.ints = {ints[0], ints[1]};
    return {};
  }

  std::string multiline(ModelStep& step, const Words& w, std::size_t k) const {
    static const char* form = "multiline needs X1 Y1 X2 Y2 [X Y]...";
    const std::size_t n = w.size() - k;
    // n counts numbers, not points: at least two points, and no X without its Y.
    if (n < 4 || n % 2 != 0) return form;
    if (n / 2 > kMaxMultiLinePoints) return "a multi-line has at most " + std::to_string(kMaxMultiLinePoints) + " points";
    std::string why = reals(step, w, k, n, form);
    if (!why.empty()) return why;
    // Compares each point with the one before it: for three points p is 2, then 4. Points further
    // apart may coincide, so a closed outline that returns to its start is accepted.
    for (std::size_t p = 2; p + 1 < n; p += 2) {
      if (step.reals[p] == step.reals[p - 2] && step.reals[p + 1] == step.reals[p - 1]) {
        return "two following points of a multi-line are equal";
      }
    }
    return {};
  }

  ModelRead& out_;
  Quoter q_;
  // Name to index in out_.steps. An index, unlike a pointer, stays valid when the vector grows.
  std::map<std::string, std::size_t> names_;
};

}  // namespace

// Feeds the lines to one reader, so names carry over from line to line. The result holds either
// every step or an error and no steps.
ModelRead read_model_text(std::string_view text, int first_line, Quoting quoting) {
  ModelRead out;
  ModelTextReader reader(out, quoting);
  std::string why;
  const int bad = walk_lines(
      text, [&](int number, std::string_view line) { return reader.line(number + first_line - 1, line); }, why);
  if (bad != 0) {
    // Shifts the line number as the callback does: with first_line 10, a fault in the third line
    // is reported as 12.
    out.error_line = bad + first_line - 1;
    out.error = std::move(why);
    // Drops the steps accepted before the fault, so that half a description cannot be built by
    // mistake.
    out.steps.clear();
  }
  return out;
}

// Carries out the steps in order. Reals, ints and refs are indexed without checks here, relying on
// the counts read_model_text() enforced; steps from another source must keep to the same layout. A
// failed read has no steps and so builds nothing.
ModelBuilt build_model(const ModelRead& read, int model) {
  ModelBuilt out;
  std::string refusal;
  // Keeps the first message and ignores later ones, so the error names the original cause.
  ElementBuilder b(model, [&](const std::string& what) {
    if (refusal.empty()) refusal = what;
  });
  constexpr double kRadians = kPi / 180.0;
  for (const ModelStep& s : read.steps) {
    // Step indices can be used directly on out.elements because each finished step appends exactly
    // one entry, even one that merely changes an element.
    std::vector<ElementPointer> refs;
    for (std::size_t r : s.refs) refs.push_back(out.elements[r]);
    const auto& v = s.reals;
    // Starts with index 0, which the check after the switch takes as "nothing stored". The window
    // and screen cases rely on this when they leave e untouched.
    ElementPointer e{};
    switch (s.kind) {
      case ModelStepKind::header: e = b.model_header(); break;
      case ModelStepKind::view: e = b.view(); break;
      case ModelStepKind::detail: e = b.detail(s.active); break;
      case ModelStepKind::point: e = b.point(v[0], v[1]); break;
      case ModelStepKind::line: e = b.line(v[0], v[1], v[2], v[3]); break;
      case ModelStepKind::circle: e = b.circle(v[0], v[1], v[2]); break;
      // Descriptions give angles in degrees and the builder takes radians: 90 becomes about
      // 1.5708.
      case ModelStepKind::arc: e = b.arc(v[0], v[1], v[2], v[3] * kRadians, v[4] * kRadians); break;
      case ModelStepKind::text:
        // The text angle goes over in whole tenths of a degree, rounded to the nearest: 12.34
        // degrees becomes 123.
        e = b.text(v[0], v[1], s.text,
                   TextStyle{.height = v[2],
                             .width = v[4],
                             .spacing = v[5],
                             .angle_tenths = static_cast<int>(std::lround(v[3] * 10.0)),
                             .justification = s.ints[0],
                             .subtype = s.ints[1]});
        break;
      case ModelStepKind::multiline: {
        std::vector<std::array<double, 2>> points;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({v[i], v[i + 1]});
        e = b.multiline(points);
        break;
      }
      case ModelStepKind::set: e = b.set(s.ints[0], s.ints[1], refs); break;
      case ModelStepKind::dimension: e = b.dimension(v, refs); break;
      case ModelStepKind::attribute: e = b.attribute(refs[0], s.ints); break;
      case ModelStepKind::values:
        // The entry for this step is the element being changed, which also gives the check below a
        // non-zero index.
        e = refs[0];
        for (std::size_t i = 0; i + 1 < s.ints.size(); i += 2) {
          b.set_header_value(e, static_cast<HeaderField>(s.ints[i]), s.ints[i + 1]);
        }
        break;
      case ModelStepKind::workstation: e = b.workstation(); break;
      case ModelStepKind::window:
        if (b.saved_window(s.ints[0], v[0], v[1], v[2] * kRadians, v[3])) e = b.workstation();
        break;
      case ModelStepKind::screen: {
        std::vector<Viewport> ports;
        // Skips the two split fractions, then takes groups of five: 12 reals give viewports at i =
        // 2 and i = 7. With no groups the list stays empty.
        for (std::size_t i = 2; i + 4 < v.size(); i += 5) {
          ports.push_back({v[i], v[i + 1], v[i + 2], v[i + 3] * kRadians, v[i + 4]});
        }
        if (b.saved_screen(s.ints[0], s.ints[1], v[0], v[1], ports)) e = b.workstation();
        break;
      }
    }
    // Either sign is enough to stop: a reported refusal, or an element index still 0 without any
    // message, for which a general one is supplied.
    if (!refusal.empty() || e.index == 0) {
      out.error_line = s.line;
      out.error = refusal.empty() ? "the model interface stored nothing" : refusal;
      return out;
    }
    out.elements.push_back(e);
    if (!s.name.empty()) out.names[s.name] = e;
  }
  // The drawing as loaded is the user's, not work in progress: keep its
  // elements, so that a command taking back its own work list leaves them.
  C_mgqry_update(1);
  return out;
}

}  // namespace qz::host
