// Every address argument of the model interface refuses a null pointer with
// a record. One table holds a runner for each call of qzvmi1.h that takes an
// argument by address; the test reads the header's declarations and checks
// that the table covers exactly those calls and, in each, exactly the
// pointer, array and function pointer parameters they declare, by the
// header's names. A C_ name of the header that the reader could not parse
// fails the test, so that no call escapes the table unseen; every bad row
// is reported, not only the first. Each row gives one argument as a null
// pointer (every other one a valid address) and expects the refusal
// recorded under the call and that argument, the call's refusal value, and
// nothing written: no output word, no model word, no selection, view state,
// work list or display log entry.
// The same call with every address given records nothing. The C++ helpers
// of namespace qz::vmi1 (the tests' set-up, which no library calls) are
// no part of the interface read here.
//
// Workload: one small built model (a view, lines, a curve, a multi-line, a
// set, an attribute, a detail); about 260 rows of one call each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qzssr.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

// ---- the header's declarations ----

// One call of the model interface: its name and its address parameters
// (pointer, array or function pointer), in declaration order.
struct Declared {
  std::string call;
  std::vector<std::string> addresses;
  bool operator==(const Declared&) const = default;
};
void PrintTo(const Declared& d, std::ostream* os) { *os << d.call << testing::PrintToString(d.addresses); }

// What the reader made of a header text: the calls it parsed, and every
// C_ name of the text (comments left out) that is not one of them, in the
// order of first appearance. A name left unread is a declaration the reader
// could not parse, or one outside the extern "C" blocks; either way the
// table below cannot claim to cover the header.
struct Reading {
  std::vector<Declared> calls;
  std::vector<std::string> unread;
};

// The text with its comments replaced by blanks.
std::string without_comments(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex(R"(//[^\n]*)"), " "),
                            std::regex(R"(/\*[\s\S]*?\*/)"), " ");
}

// The position just after the bracket that closes the one at `open`
// (text[open] is one of "({["), or npos when it is never closed.
std::size_t after_closing(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::string::npos;
}

// Splits `text` at each `separator` outside brackets.
std::vector<std::string> split_outside_brackets(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  for (const char c : text) {
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == separator && depth == 0) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The last word of `text`, empty when it has none.
std::string last_word(const std::string& text) {
  static const std::regex word(R"(\w+)");
  std::string last;
  for (auto w = std::sregex_iterator(text.begin(), text.end(), word); w != std::sregex_iterator(); ++w) {
    last = (*w)[0].str();
  }
  return last;
}

// The call one statement of an extern "C" block declares: `C_name(params)`
// with nothing after the parameter list. Parameters with an address are the
// pointers and arrays, by the last word before any bracket, and the
// function pointers (`int (*hook)(int)`), by the name in their first
// parentheses. False when the statement is no such declaration.
bool parse_declaration(const std::string& statement, Declared& out) {
  static const std::regex name(R"(\b(C_\w+)\s*\()");
  std::smatch m;
  if (!std::regex_search(statement, m, name)) return false;
  const std::string before = m.prefix().str();
  if (before.find_first_of("{}()") != std::string::npos) return false;
  const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0)) - 1;
  const std::size_t end = after_closing(statement, open);
  if (end == std::string::npos || !trimmed(statement.substr(end)).empty()) return false;
  out = {m[1].str(), {}};
  for (const std::string& raw : split_outside_brackets(statement.substr(open + 1, end - open - 2), ',')) {
    const std::string p = trimmed(raw);
    if (p.empty() || p == "void") continue;
    const std::size_t paren = p.find('(');
    if (paren != std::string::npos) {
      const std::size_t close = after_closing(p, paren);
      if (close == std::string::npos) return false;
      out.addresses.push_back(last_word(p.substr(paren, close - paren)));
    } else if (p.find_first_of("*[") != std::string::npos) {
      out.addresses.push_back(last_word(p.substr(0, p.find('['))));
    }
  }
  return true;
}

// Reads the calls declared in the extern "C" blocks of a header text. Each
// block runs to the brace that closes it, so a structure inside the block
// neither ends it nor hides the declarations after it.
Reading read_header(const std::string& header) {
  const std::string text = without_comments(header);
  Reading reading;
  std::set<std::string> read;
  static const std::regex block(R"(extern\s+"C"\s*\{)");
  for (auto b = std::sregex_iterator(text.begin(), text.end(), block); b != std::sregex_iterator(); ++b) {
    const std::size_t open = static_cast<std::size_t>(b->position(0) + b->length(0)) - 1;
    const std::size_t end = after_closing(text, open);
    const std::string body = text.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 2);
    for (const std::string& statement : split_outside_brackets(body, ';')) {
      Declared d;
      if (!parse_declaration(statement, d)) continue;
      read.insert(d.call);
      reading.calls.push_back(std::move(d));
    }
  }
  static const std::regex any_name(R"(\bC_\w+)");
  for (auto n = std::sregex_iterator(text.begin(), text.end(), any_name); n != std::sregex_iterator(); ++n) {
    const std::string found = (*n)[0].str();
    if (read.count(found) == 0 &&
        std::find(reading.unread.begin(), reading.unread.end(), found) == reading.unread.end()) {
      reading.unread.push_back(found);
    }
  }
  return reading;
}

Reading header_reading() {
  std::ifstream in(QZ_VMI1_HEADER);
  std::stringstream s;
  s << in.rdbuf();
  return read_header(s.str());
}

// ---- one call with one argument given as null ----

// Nothing to compare: the call has no result or status to give here.
constexpr int kNone = -9001;
// What the status cell holds until the call writes it.
constexpr int kUnwritten = -7777;

// The arguments of one call. Each address argument is asked for by the
// header's name; the one named at construction comes back as a null
// pointer. Outputs and the inputs a call could write are cut from a watched
// arena that the test compares afterwards; the status has a cell of its own.
class Arguments {
 public:
  explicit Arguments(std::string null_argument) : null_(std::move(null_argument)) {
    arena_.fill(kFill);
    expected_.fill(kFill);
  }

  // An input the call only reads: `p`, or null when it is the null argument.
  template <class T>
  T* in(const char* name, T* p) {
    return named(name) ? nullptr : p;
  }
  // An output of n values, its bytes a fill the call must leave alone on a
  // refusal.
  template <class T>
  T* out(const char* name, std::size_t n = 1) {
    T* p = carve<T>(n);
    return named(name) ? nullptr : p;
  }
  // An input the call may also write (a point it moves, a current element),
  // holding `values`.
  template <class T>
  T* inout(const char* name, std::initializer_list<T> values) {
    T* p = carve<T>(values.size());
    const std::size_t at = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(p) - arena_.data());
    std::memcpy(p, values.begin(), values.size() * sizeof(T));
    std::memcpy(expected_.data() + at, values.begin(), values.size() * sizeof(T));
    return named(name) ? nullptr : p;
  }
  // The status argument.
  int* status() { return named("status") ? nullptr : &status_; }
  // What the call wrote into its status, kNone when the status is the null
  // argument.
  int status_value() const { return null_ == "status" ? kNone : status_; }

  // The address arguments asked for, in the order they were asked for.
  const std::vector<std::string>& names() const { return names_; }
  // True when no output or written input was touched.
  bool outputs_untouched() const { return arena_ == expected_; }

 private:
  static constexpr unsigned char kFill = 0xA5;

  bool named(const char* name) {
    names_.emplace_back(name);
    return null_ == name;
  }
  template <class T>
  T* carve(std::size_t n) {
    used_ = (used_ + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    const std::size_t bytes = n * sizeof(T);
    if (used_ + bytes > arena_.size()) throw std::length_error("the arena of a row is too small");
    T* p = reinterpret_cast<T*>(arena_.data() + used_);
    used_ += bytes;
    return p;
  }

  std::string null_;
  std::vector<std::string> names_;
  alignas(std::max_align_t) std::array<unsigned char, 4096> arena_{};
  std::array<unsigned char, 4096> expected_{};
  std::size_t used_ = 0;
  int status_ = kUnwritten;
};

// One call of the table: its name, what it answers when it refuses (its
// result, or for a void call its status; kUnwritten when it writes no
// status; kNone when it has neither), and a run that makes the call with
// the arguments asked for from `a` and answers the result or
// a.status_value() (kNone when there is nothing to answer).
struct Row {
  std::string call;
  int refusal;
  std::function<int(Arguments& a)> run;
};

// Everything outside the call's outputs that a call could write.
struct State {
  std::vector<std::int32_t> model;  // the header and data arrays and the MODEL words
  std::vector<int> selection;       // classes, flag, flag2
  std::array<double, 4> view_state{};
  std::vector<int> work_list;
  int current = 0, active = 0;
  std::vector<std::string> display;
  std::vector<int> store_modes;
  bool operator==(const State&) const = default;
};

class AddressTable : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    line = build->line(0, 0, 10, 0);
    other = build->line(0, 5, 10, 5);
    // A one-segment curve (type 15): its range, then the segment's points and tangents.
    const double reals[] = {1, 0, 1, 1, 0, 0, 10, 10, 0, 0, 0, 0, 10, -10, 10, 0, 0, 0, 0};
    const std::int32_t head[QZ_HEADER_VALUES] = {15, 0, 1};
    int work = 0, status = -1;
    C_mgcrt_stoelm(head, static_cast<int>(std::size(reals)), reals, &work, &curve, &status);
    ASSERT_EQ(status, 0);
    const std::array<std::array<double, 2>, 3> points = {{{0, 0}, {10, 0}, {10, 10}}};
    ml = build->multiline(points);
    set = build->set(3012, 0, {line, ml});
    attribute = build->attribute(line);
    detail = build->detail();
    ASSERT_EQ(build->faults(), 0);
  }

  State state() const {
    State s;
    s.model = build->raw().snapshot();
    const qz::vmi1::Selection sel = qz::vmi1::selection();
    s.selection.assign(std::begin(sel.classes), std::end(sel.classes));
    s.selection.push_back(sel.flag);
    s.selection.push_back(sel.flag2);
    const qz::vmi1::ViewState& v = qz::vmi1::view_state();
    s.view_state = {v.origin_x, v.origin_y, v.angle, v.scale};
    s.work_list = qz::vmi1::work_list(model);
    s.current = MD.current();
    s.active = MD.active();
    s.display = qz::display::log();
    s.store_modes = qz::vmi1::store_modes();
    return s;
  }

  // The rows: one per call of the header that takes an address.
  std::vector<Row> rows() {
    std::vector<Row> r;
    using Field = int (*)(const ElementPointer*);
    const std::pair<const char*, Field> fields[] = {
        {"C_mgqry_getgt", C_mgqry_getgt},       {"C_mgqry_getsgt", C_mgqry_getsgt},
        {"C_mgqry_getvwptr", C_mgqry_getvwptr}, {"C_mgqry_getd2ptr", C_mgqry_getd2ptr},
        {"C_mgqry_getdtptr", C_mgqry_getdtptr}, {"C_mgqry_getstptr", C_mgqry_getstptr},
        {"C_mgqry_getatptr", C_mgqry_getatptr}, {"C_mgqry_getwork", C_mgqry_getwork},
        {"C_mgqry_gethls", C_mgqry_gethls},     {"C_mgqry_gethcolr", C_mgqry_gethcolr},
        {"C_mgqry_gethlw", C_mgqry_gethlw},     {"C_mgqry_gethend1", C_mgqry_gethend1},
        {"C_mgqry_gethend2", C_mgqry_gethend2}, {"C_mgqry_getshob", C_mgqry_getshob},
        {"C_mgqry_gethidb", C_mgqry_gethidb},   {"C_mgqry_getersb", C_mgqry_getersb},
        {"C_mgqry_getbrtb", C_mgqry_getbrtb},   {"C_mgqry_getpshob", C_mgqry_getpshob},
        {"C_mgqry_getpdb", C_mgqry_getpdb},     {"C_mgqry_gthiden", C_mgqry_gthiden},
        {"C_mgqry_getdleng", C_mgqry_getdleng}, {"C_mgqry_getdlen", C_mgqry_getdlen},
        {"C_meqry_qrymem", C_meqry_qrymem},     {"C_meqry_gtsymidx", C_meqry_gtsymidx},
        {"C_meqry_attcnt", C_meqry_attcnt},
    };
    for (const auto& [name, fn] : fields) {
      r.push_back({name, 0, [this, fn = fn](Arguments& a) { return fn(a.in("element", &line)); }});
    }
    r.push_back({"C_meqry_getpaptr", 0, [this](Arguments& a) { return C_meqry_getpaptr(a.in("instance", &line)); }});
    r.push_back({"C_mgqry_getgrpb", 0, [this](Arguments& a) { return C_mgqry_getgrpb(1, a.in("element", &line)); }});
    r.push_back({"C_mgqry_ptrchk", 1, [this](Arguments& a) {
                   C_mgqry_ptrchk(a.in("element", &line), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_mgqry_ptrck2", 1, [this](Arguments& a) {
                   return C_mgqry_ptrck2(a.in("element", &line), a.out<int>("index"), a.out<int>("length"));
                 }});
    r.push_back({"C_mgqry_retrve", 1, [this](Arguments& a) {
                   return C_mgqry_retrve(a.in("element", &line), 5, 0, a.out<double>("out", 5));
                 }});
    r.push_back({"C_mgqry_retrve_l", 1, [this](Arguments& a) {
                   return C_mgqry_retrve_l(a.in("element", &line), 2, 0, a.out<std::int32_t>("out", 2));
                 }});
    r.push_back({"C_mgqry_gethdr", 1, [this](Arguments& a) {
                   return C_mgqry_gethdr(a.in("element", &line), a.out<int>("type"), a.out<int>("subtype"),
                                         a.out<int>("shown"), a.out<int>("n"));
                 }});
    using Header = int (*)(const ElementPointer*, int32_t*, int*);
    for (const auto& [name, fn] : {std::pair<const char*, Header>{"C_mgqry_retrvh", C_mgqry_retrvh},
                                   std::pair<const char*, Header>{"C_mgqry_rtrvhd", C_mgqry_rtrvhd}}) {
      r.push_back({name, 1, [this, fn = fn](Arguments& a) {
                     return fn(a.in("element", &line), a.out<std::int32_t>("values", QZ_HEADER_VALUES),
                               a.out<int>("length"));
                   }});
    }
    r.push_back({"C_mgqry_gttrvsno", 0,
                 [](Arguments& a) { return C_mgqry_gttrvsno(2, a.out<int>("traversal_class")); }});
    r.push_back({"C_mgqry_mfulck", kNone, [](Arguments& a) {
                   C_mgqry_mfulck(1, 1, a.out<int>("full"));
                   return kNone;
                 }});
    r.push_back({"C_mgqry_mfulck2", kNone, [](Arguments& a) {
                   C_mgqry_mfulck2(1, 1, a.out<int>("full"));
                   return kNone;
                 }});
    r.push_back({"C_mgqry_expchk", 1, [this](Arguments& a) { return C_mgqry_expchk(1, 1, a.in("element", &line)); }});

    // creation
    static const std::int32_t values[QZ_HEADER_VALUES] = {2, 0, 1};
    static const double reals[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
    static std::int32_t words[10];
    std::memcpy(words, reals, sizeof reals);
    using StoreReals = void (*)(const int32_t*, int, const double*, int*, ElementPointer*, int*);
    using StoreWords = void (*)(const int32_t*, int, const int32_t*, int*, ElementPointer*, int*);
    for (const auto& [name, fn] : {std::pair<const char*, StoreReals>{"C_mgcrt_stoelm", C_mgcrt_stoelm},
                                   std::pair<const char*, StoreReals>{"C_mgcrt_stoelt", C_mgcrt_stoelt}}) {
      r.push_back({name, 1, [fn = fn](Arguments& a) {
                     fn(a.in("values", values), 5, a.in("data", reals), a.out<int>("options"),
                        a.out<ElementPointer>("out"), a.status());
                     return a.status_value();
                   }});
    }
    for (const auto& [name, fn] : {std::pair<const char*, StoreWords>{"C_mgcrt_stoelm_l", C_mgcrt_stoelm_l},
                                   std::pair<const char*, StoreWords>{"C_mgcrt_stoelt_l", C_mgcrt_stoelt_l}}) {
      r.push_back({name, 1, [fn = fn](Arguments& a) {
                     fn(a.in("values", values), 10, a.in("data", words), a.out<int>("options"),
                        a.out<ElementPointer>("out"), a.status());
                     return a.status_value();
                   }});
    }
    r.push_back({"C_mgcrt_stodata", 1, [](Arguments& a) {
                   return C_mgcrt_stodata(a.in("values", values), 4, a.out<ElementPointer>("out"));
                 }});
    using Copy = void (*)(const ElementPointer*, int32_t*, ElementPointer*, int*);
    for (const auto& [name, fn, work] : {std::tuple<const char*, Copy, const char*>{"C_mgcrt_cpyelt", C_mgcrt_cpyelt, "values"},
                                         std::tuple<const char*, Copy, const char*>{"C_mgcrt_cpyelti", C_mgcrt_cpyelti, "values"},
                                         std::tuple<const char*, Copy, const char*>{"C_mecrt_cpyels", C_mecrt_cpyels, "work"},
                                         std::tuple<const char*, Copy, const char*>{"C_mecrt_cpyelsi", C_mecrt_cpyelsi, "work"}}) {
      r.push_back({name, 1, [this, fn = fn, work = work](Arguments& a) {
                     fn(a.in("source", &line), a.out<std::int32_t>(work, QZ_HEADER_VALUES),
                        a.out<ElementPointer>("copy"), a.status());
                     return a.status_value();
                   }});
    }
    r.push_back({"C_mecrt_makset", 1, [this](Arguments& a) {
                   const ElementPointer members[2] = {other, {model, 0}};
                   C_mecrt_makset(3012, 0, 1, a.in("members", members), a.out<ElementPointer>("out"), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_mgcrt_expdata", 1, [this](Arguments& a) {
                   return C_mgcrt_expdata(1, a.in("element", &line), 2, 0, a.out<int>("index"));
                 }});

    // sets, members, attributes
    r.push_back({"C_meqry_qryset", 1, [this](Arguments& a) {
                   return C_meqry_qryset(a.in("element", &set), a.out<int>("type"), a.out<int>("count"),
                                         a.out<int>("parents"), a.out<int>("attributes"));
                 }});
    r.push_back({"C_meqry_getmem", 1, [this](Arguments& a) {
                   return C_meqry_getmem(a.in("set", &set), 3, 0, a.out<ElementPointer>("out", 3));
                 }});
    r.push_back({"C_mgqry_getpar", 1, [this](Arguments& a) {
                   return C_mgqry_getpar(a.in("element", &line), 2, 0, a.out<ElementPointer>("out", 2));
                 }});
    r.push_back({"C_meqry_cmpchk", kUnwritten, [this](Arguments& a) {
                   C_meqry_cmpchk(a.in("element", &line), a.out<ElementPointer>("owner"), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_getsdt", 1, [this](Arguments& a) {
                   return C_meqry_getsdt(a.in("set", &set), 1, 0, a.out<double>("out"));
                 }});
    r.push_back({"C_meqry_getatt", 1, [this](Arguments& a) {
                   return C_meqry_getatt(a.in("element", &line), 2, 0, a.out<ElementPointer>("out", 2));
                 }});
    r.push_back({"C_meqry_atelst", 1, [this](Arguments& a) {
                   return C_meqry_atelst(a.in("attribute", &attribute), 2, 0, a.out<ElementPointer>("out", 2));
                 }});
    r.push_back({"C_meqry_ckcmpsiz", 1, [this](Arguments& a) {
                   return C_meqry_ckcmpsiz(a.in("set", &set), a.out<int>("elements"), a.out<int>("words"));
                 }});

    // model-header elements, views, details, parts
    r.push_back({"C_meqry_getmdlh", 1,
                 [](Arguments& a) { return C_meqry_getmdlh(3120, a.out<ElementPointer>("element")); }});
    r.push_back({"C_meqry_getvdt", kNone, [](Arguments& a) {
                   C_meqry_getvdt(a.out<int>("flag"), a.out<ElementPointer>("holder"));
                   return kNone;
                 }});
    r.push_back({"C_meqry_getvdp", kNone, [](Arguments& a) {
                   C_meqry_getvdp(a.out<int>("model"), a.out<ElementPointer>("view"), a.out<int>("flag"),
                                  a.out<ElementPointer>("detail"));
                   return kNone;
                 }});
    r.push_back({"C_meoper_setvdp", kNone, [this](Arguments& a) {
                   C_meoper_setvdp(a.in("view", &view), 1, a.in("detail", &detail));
                   return kNone;
                 }});
    using Activate = int (*)(const ElementPointer*);
    for (const auto& [name, fn] : {std::pair<const char*, Activate>{"C_mgoper_activv", C_mgoper_activv},
                                   std::pair<const char*, Activate>{"C_mgoper_activvp", C_mgoper_activvp}}) {
      r.push_back({name, 1, [this, fn = fn](Arguments& a) { return fn(a.in("view", &view)); }});
    }
    using ActivateDetail = int (*)(int, const ElementPointer*);
    for (const auto& [name, fn] : {std::pair<const char*, ActivateDetail>{"C_mgoper_activd", C_mgoper_activd},
                                   std::pair<const char*, ActivateDetail>{"C_mgoper_activdp", C_mgoper_activdp}}) {
      r.push_back({name, 1, [this, fn = fn](Arguments& a) { return fn(1, a.in("detail", &detail)); }});
    }
    using Step = void (*)(const ElementPointer*, ElementPointer*);
    const std::pair<const char*, Step> steps[] = {
        {"C_meqry_nextv", C_meqry_nextv},   {"C_meqry_nextd", C_meqry_nextd},     {"C_meqry_nextp", C_meqry_nextp},
        {"C_mgqry_nexte", C_mgqry_nexte},   {"C_mgqry_nexte3", C_mgqry_nexte3},   {"C_mgqry_bnexte3", C_mgqry_bnexte3},
        {"C_mgqry_lst2nx", C_mgqry_lst2nx},
    };
    for (const auto& [name, fn] : steps) {
      r.push_back({name, kNone, [fn = fn](Arguments& a) {
                     static const ElementPointer start{0, 0};
                     fn(a.in("current", &start), a.out<ElementPointer>("next"));
                     return kNone;
                   }});
    }

    // traversal
    r.push_back({"C_mgoper_settrv", kNone, [](Arguments& a) {
                   static const std::int32_t list[2] = {2, 0};
                   C_mgoper_settrv(a.in("list", list), 0, 0);
                   return kNone;
                 }});
    r.push_back({"C_meqry_stnexte", 1, [this](Arguments& a) { return C_meqry_stnexte(a.in("holder", &view)); }});
    r.push_back({"C_mgqry_nextall", kUnwritten, [](Arguments& a) {
                   static const ElementPointer start{0, 0};
                   C_mgqry_nextall(2, a.in("current", &start), a.out<ElementPointer>("next"),
                                   a.out<ElementPointer>("owner"), a.status());
                   return a.status_value();
                 }});

    // end points and multi-line segments
    r.push_back({"C_meqry_mlmkln", 2, [this](Arguments& a) {
                   C_meqry_mlmkln(1, a.in("element", &ml), a.inout<double>("point", {5.0, 0.0}), a.out<int>("number"),
                                  a.out<double>("line", 5), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_mlsend", 1, [this](Arguments& a) {
                   C_meqry_mlsend(a.in("element", &ml), 1, a.out<double>("start", 2), a.out<double>("end", 2),
                                  a.out<double>("direction", 2), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_mgqry_endpts", 1, [this](Arguments& a) {
                   C_mgqry_endpts(a.in("element", &line), a.out<double>("start", 2), a.out<double>("end", 2),
                                  a.out<double>("sdir", 2), a.out<double>("edir", 2), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_mgqry_ends", 1, [this](Arguments& a) {
                   C_mgqry_ends(a.in("element", &line), a.out<double>("start", 2), a.out<double>("end", 2), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_splchk", 1, [this](Arguments& a) {
                   return C_meqry_splchk(a.in("curve", &curve), 0, a.out<ElementPointer>("owner"));
                 }});

    // view state, copies, transform bracket, work station, details, grid
    r.push_back({"C_meoper_ptrax", kNone, [](Arguments& a) {
                   C_meoper_ptrax(1, a.out<qz::vmi1::ViewState>("buffer"));
                   return kNone;
                 }});
    r.push_back({"C_mgqry_retrvp", 1, [this](Arguments& a) {
                   return C_mgqry_retrvp(a.in("element", &line), 2, 0, a.out<std::int32_t>("out", 2));
                 }});
    r.push_back({"C_mgcrt_cpyablk", 1, [this](Arguments& a) {
                   C_mgcrt_cpyablk(a.in("source", &line), a.in("copy", &other), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_mecrt_cpyatr", 1, [this](Arguments& a) {
                   C_mecrt_cpyatr(a.in("source", &line), a.in("copy", &other), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meoper_trssho", kNone, [this](Arguments& a) {
                   C_meoper_trssho(1, 0, a.in("element", &line));
                   return kNone;
                 }});
    r.push_back({"C_mecrt_getwst", 1, [](Arguments& a) {
                   C_mecrt_getwst(a.out<ElementPointer>("element"), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_dcheck", 1, [](Arguments& a) {
                   static const int number = 1;
                   C_meqry_dcheck(a.in("number", &number), a.out<ElementPointer>("detail"), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_grdptr", 1, [](Arguments& a) { return C_meqry_grdptr(2, a.out<ElementPointer>("grid")); }});
    r.push_back({"C_meqry_getax", kNone, [](Arguments& a) {
                   C_meqry_getax(a.out<int>("axis_number"), a.out<double>("axis", 5));
                   return kNone;
                 }});

    // erase: offset groups, line widths, set checks
    r.push_back({"C_meoper_dcptbl", 2, [this](Arguments& a) {
                   C_meoper_dcptbl(a.in("element", &curve), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_ospnum", 1,
                 [this](Arguments& a) { return C_meqry_ospnum(a.in("element", &curve), a.out<int>("count")); }});
    r.push_back({"C_meqry_getoffsp", 1, [this](Arguments& a) {
                   return C_meqry_getoffsp(a.in("element", &curve), a.out<int>("count"), a.out<int>("set"));
                 }});
    r.push_back({"C_mgqry_getwdth", 1, [this](Arguments& a) {
                   return C_mgqry_getwdth(a.in("element", &line), a.out<int>("code"), a.out<int>("entry"),
                                          a.out<int>("attribute"), a.out<double>("width"));
                 }});
    r.push_back({"C_meqry_setchk", 1, [this](Arguments& a) {
                   C_meqry_setchk(1, a.in("set", &set), a.out<int>("x"), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_seters", kNone, [this](Arguments& a) {
                   C_meqry_seters(a.in("member", &line), a.in("set", &set), a.out<int>("x"));
                   return kNone;
                 }});

    // tables, text parameters, additional data, named sets
    r.push_back({"C_meqry_qrywtbl", 1, [](Arguments& a) {
                   return C_meqry_qrywtbl(a.out<ElementPointer>("table"), a.out<int>("length"));
                 }});
    r.push_back({"C_meqry_gptptr", 1, [](Arguments& a) {
                   C_meqry_gptptr(1, a.out<ElementPointer>("element"), a.status());
                   return a.status_value();
                 }});
    using Pack = void (*)(int, std::int32_t*, std::int32_t*);
    for (const auto& [name, fn] : {std::pair<const char*, Pack>{"C_meqry_txtp2", C_meqry_txtp2},
                                   std::pair<const char*, Pack>{"C_meqry_txtp6", C_meqry_txtp6}}) {
      r.push_back({name, kNone, [fn = fn](Arguments& a) {
                     fn(1, a.out<std::int32_t>("params", 9), a.inout<std::int32_t>("word", {0x12345678}));
                     return kNone;
                   }});
    }
    r.push_back({"C_mgqry_retadta", 1, [this](Arguments& a) {
                   return C_mgqry_retadta(a.in("element", &line), 1, 1, qz::vmi1::kEnclosedItem, -1,
                                          a.out<std::int32_t>("out"));
                 }});
    r.push_back({"C_meqry_namset", 1, [](Arguments& a) { return C_meqry_namset(0, a.out<ElementPointer>("set")); }});
    r.push_back({"C_meqry_getdim", kNone, [](Arguments& a) {
                   C_meqry_getdim(a.out<int>("type"));
                   return kNone;
                 }});

    // overlay list, view identifiers, axis selection
    r.push_back({"C_meqry_getovly", 1, [](Arguments& a) {
                   return C_meqry_getovly(2, a.out<int>("count"), a.out<OvMemberEntry>("entries", 2));
                 }});
    r.push_back({"C_meqry_vuid", 1, [this](Arguments& a) {
                   C_meqry_vuid(2, a.out<char>("id", 2), a.inout<ElementPointer>("view", {view}), a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_caxsel", kNone, [](Arguments& a) {
                   C_meqry_caxsel(a.out<qz::vmi1::ViewState>("axis"), a.out<ElementPointer>("element"),
                                  a.out<int>("flag"));
                   return kNone;
                 }});

    // extents
    r.push_back({"C_mgqry_alelmnmx", 1, [](Arguments& a) {
                   C_mgqry_alelmnmx(a.out<double>("xmin"), a.out<double>("xmax"), a.out<double>("ymin"),
                                    a.out<double>("ymax"), a.status());
                   return a.status_value();
                 }});
    using Extent = void (*)(const ElementPointer*, double*, double*, double*, double*, int*);
    for (const auto& [name, fn] : {std::pair<const char*, Extent>{"C_mgqry_windnst", C_mgqry_windnst},
                                   std::pair<const char*, Extent>{"C_mgqry_elemnmx", C_mgqry_elemnmx}}) {
      r.push_back({name, 1, [this, fn = fn](Arguments& a) {
                     fn(a.in("element", &line), a.out<double>("xmin"), a.out<double>("xmax"), a.out<double>("ymin"),
                        a.out<double>("ymax"), a.status());
                     return a.status_value();
                   }});
    }
    r.push_back({"C_mgqry_cmpmnmx", 1, [this](Arguments& a) {
                   C_mgqry_cmpmnmx(a.in("element", &set), a.out<double>("xmin"), a.out<double>("xmax"),
                                   a.out<double>("ymin"), a.out<double>("ymax"), a.out<std::int32_t>("work"),
                                   a.status());
                   return a.status_value();
                 }});
    r.push_back({"C_meqry_chkvu_mlt", kUnwritten, [this](Arguments& a) {
                   C_meqry_chkvu_mlt(a.in("view", &view), a.status());
                   return a.status_value();
                 }});

    // model text, free slots, model check, axis element, units, view number
    r.push_back({"C_meqry_retmdtxt", 1, [](Arguments& a) { return C_meqry_retmdtxt(a.out<char>("text", 100)); }});
    r.push_back({"C_mgqry_chkrest", 1,
                 [](Arguments& a) { return C_mgqry_chkrest(a.out<int>("slots"), a.out<int>("words")); }});
    r.push_back({"C_mgqry_mdlchk", kNone, [](Arguments& a) {
                   C_mgqry_mdlchk(a.out<int>("status"));
                   return kNone;
                 }});
    r.push_back({"C_meqry_getaxs", 1, [this](Arguments& a) {
                   return C_meqry_getaxs(a.in("view", &view), a.out<ElementPointer>("axis"));
                 }});
    r.push_back({"C_meqry_getupi", 1, [](Arguments& a) { return C_meqry_getupi(a.out<double>("units")); }});
    r.push_back({"C_meqry_getview", 1, [](Arguments& a) { return C_meqry_getview(a.out<int>("view")); }});
    return r;
  }

  ElementPointer line{}, other{}, curve{}, ml{}, set{}, attribute{}, detail{};
};

TEST(AddressTableHeader, TheDeclarationsAreRead) {
  // A reader that finds nothing would make the table test below vacuous.
  const std::vector<Declared> calls = header_reading().calls;
  ASSERT_GT(calls.size(), 100u);
  const auto endpts = std::find_if(calls.begin(), calls.end(), [](const Declared& d) { return d.call == "C_mgqry_endpts"; });
  ASSERT_NE(endpts, calls.end());
  EXPECT_EQ(endpts->addresses, (std::vector<std::string>{"element", "start", "end", "sdir", "edir", "status"}));
  const auto none = std::find_if(calls.begin(), calls.end(), [](const Declared& d) { return d.call == "C_mgoper_sttrvs"; });
  ASSERT_NE(none, calls.end());
  EXPECT_TRUE(none->addresses.empty());
}

// The reader on small header texts: the declaration forms it must parse
// (callback parameters, arrays, a structure inside the block, a
// declaration over several lines), and the C_ names it must give back as
// unread because it cannot take them for calls (outside a block, behind a
// macro, a function returning a function pointer).
TEST(AddressTableHeader, TheReaderParsesEachFormOrNamesWhatItLeftUnread) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<Declared> calls;
    std::vector<std::string> unread;
  };
  const Case cases[] = {
      {"plain, with and without addresses",
       "extern \"C\" {\nint C_a_one(const ElementPointer* element, int n);\nvoid C_a_two(int n);\n"
       "int C_a_three(void);\n}\n",
       {{"C_a_one", {"element"}}, {"C_a_two", {}}, {"C_a_three", {}}},
       {}},
      {"callback parameters",
       "extern \"C\" {\nvoid C_b_hook(int (*hook)(int), int* status);\n"
       "int C_b_two(int mode, void (*done)(const char* name, int code));\n}\n",
       {{"C_b_hook", {"hook", "status"}}, {"C_b_two", {"done"}}},
       {}},
      {"arrays and a declaration over several lines",
       "extern \"C\" {\nvoid C_c_point(double point[2],\n               const char name[21],\n"
       "               int n);\n}\n",
       {{"C_c_point", {"point", "name"}}},
       {}},
      {"a structure inside the block",
       "extern \"C\" {\nstruct Pair { int a; int* b; };\nvoid C_d_pair(const Pair* pair);\n"
       "int C_d_after(int* out);\n}\n",
       {{"C_d_pair", {"pair"}}, {"C_d_after", {"out"}}},
       {}},
      {"comments name calls that are not declared",
       "// C_e_gone(int* x) was here\nextern \"C\" {\n/* see C_e_other */ int C_e_kept(int* x);\n}\n",
       {{"C_e_kept", {"x"}}},
       {}},
      {"a declaration outside the blocks",
       "extern \"C\" {\nint C_f_in(int* x);\n}\nint C_f_out(int* x);\n",
       {{"C_f_in", {"x"}}},
       {"C_f_out"}},
      {"a macro and a function returning a function pointer",
       "extern \"C\" {\nQZ_DECLARE(C_g_macro, int*);\nint (*C_g_returns(int n))(int);\nint C_g_last(int* x);\n}\n",
       {{"C_g_last", {"x"}}},
       {"C_g_macro", "C_g_returns"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reading reading = read_header(c.text);
    EXPECT_EQ(reading.calls, c.calls);
    EXPECT_EQ(reading.unread, c.unread);
  }
}

// Every row is checked and every problem reported: a row for a call the
// header does not declare, a second row for a call, arguments other than
// the declared ones, or an argument whose null is not refused as it must be
// all go on to the next row and the next argument.
TEST_F(AddressTable, EveryAddressArgumentOfTheHeaderRefusesANullWithARecordAndWritesNothing) {
  const Reading reading = header_reading();
  EXPECT_EQ(reading.unread, std::vector<std::string>{})
      << "the header names calls the reader did not parse, so the table cannot be checked against them";
  std::map<std::string, std::vector<std::string>> expected;
  for (const Declared& d : reading.calls) {
    if (!d.addresses.empty()) expected[d.call] = d.addresses;
  }
  std::set<std::string> covered;
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.call);
    if (!covered.insert(row.call).second) {
      ADD_FAILURE() << "a second row for the call";
      continue;
    }
    const auto declared = expected.find(row.call);
    if (declared == expected.end()) {
      ADD_FAILURE() << "the header declares no such call with an address argument";
      continue;
    }
    // The arguments the row gives are the ones the header declares (in the
    // order the arguments happen to be evaluated: compared sorted).
    Arguments all("");
    row.run(all);
    std::vector<std::string> given = all.names(), wanted = declared->second;
    std::sort(given.begin(), given.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(given, wanted);
    EXPECT_TRUE(qz::vmi1::take_null_refusals().empty()) << "every address given: no refusal";
    for (const std::string& argument : declared->second) {
      SCOPED_TRACE(argument);
      const State before = state();
      Arguments a(argument);
      const int answer = row.run(a);
      const std::vector<qz::vmi1::NullRefusal> refused = qz::vmi1::take_null_refusals();
      EXPECT_EQ(refused.size(), 1u);
      if (!refused.empty()) {
        EXPECT_EQ(refused[0].call, row.call);
        EXPECT_EQ(refused[0].argument, argument);
      }
      if (answer != kNone) {
        EXPECT_EQ(answer, row.refusal) << "the refusal's status or result";
      }
      EXPECT_TRUE(a.outputs_untouched()) << "no output written";
      EXPECT_EQ(state(), before) << "no model word or state written";
    }
  }
  for (const auto& [call, addresses] : expected) EXPECT_TRUE(covered.count(call)) << call << " has no row";
}

}  // namespace
}  // namespace qz::test
