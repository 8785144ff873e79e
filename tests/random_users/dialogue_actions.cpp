// Dialogue sessions of random users (see dialogue_actions.h): the settings
// dialog of the dimensioning with its three sub-windows, and the display
// window and message-box answers of the offsets.
//
// Workload: a few sessions per case, drawn in microseconds.
#include "dialogue_actions.h"

#include <random>
#include <string>
#include <vector>

#include "counterpart_overlays.h"

namespace qz::test::random_users {
namespace {

using Gen = std::mt19937_64;

int draw(Gen& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
bool likely(Gen& g, double p) { return std::bernoulli_distribution(p)(g); }
template <class T>
const T& pick_one(Gen& g, const std::vector<T>& v) {
  return v[static_cast<std::size_t>(draw(g, 0, static_cast<int>(v.size()) - 1))];
}

// What users type: lengths, decimals codes and texts, each with the values
// a field may be given beyond what it takes.
const std::vector<std::string>& length_texts() {
  static const std::vector<std::string> t{"2.5", "3.5", "0", "-3", "1e300", "-1e300", "2e9", "1.7e308", "5e-324",
                                          "inf", "-inf", "nan", "1e999", "", "abc", "3,4", " 10 "};
  return t;
}
const std::vector<std::string>& code_texts() {
  static const std::vector<std::string> t{"2", "0", "-1", "8", "9", "101", "102", "5550", "5560", "10100", "-9999",
                                          "-10000", "2147483648", "-2147483649", "1e300", "nan", "inf", "x", ""};
  return t;
}
const std::vector<std::string>& field_texts() {
  static const std::vector<std::string> t{"+0.1", "-0.05", "H7", "1e300", "nan", "", "R", "ABCDEFGHIJKLMNOPQRST",
                                          std::string(600, 'W'), "%%C", "0"};
  return t;
}

Action press(int window, int object) {
  Action a;
  a.kind = Action::Kind::popup;
  a.a = window;
  a.b = object;
  a.c = 4;
  return a;
}
Action type_into(int window, int object, std::string text) {
  Action a;
  a.kind = Action::Kind::popup;
  a.a = window;
  a.b = object;
  a.c = 10;
  a.text = std::move(text);
  return a;
}
Action picture(int area, int entry) {
  Action a;
  a.kind = Action::Kind::popup;
  a.a = 51;
  a.b = area;
  a.c = 11;
  a.d = entry;
  return a;
}
Action menu_item(int column, int item) {
  Action a;
  a.kind = Action::Kind::menu;
  a.a = column;
  a.b = item;
  return a;
}

// Window 51: pictures of both menus picked (each shows ten; a user picks
// only a picture shown), then OK (5) or cancel (6).
void end_marks(Gen& g, std::vector<Action>& out) {
  out.push_back(press(49, 27));
  for (int n = draw(g, 1, 4), i = 0; i < n; ++i) out.push_back(picture(likely(g, 0.5) ? 2 : 4, draw(g, 1, 10)));
  out.push_back(press(51, likely(g, 0.75) ? 5 : 6));
}

// Window 50, opened once the secondary value is on (button 66, then 29).
void secondary(Gen& g, std::vector<Action>& out) {
  out.push_back(press(49, 66));
  out.push_back(press(49, 29));
  for (int n = draw(g, 1, 5), i = 0; i < n; ++i) {
    switch (draw(g, 0, 3)) {
      case 0: out.push_back(type_into(50, 28, pick_one(g, code_texts()))); break;
      case 1: out.push_back(type_into(50, pick_one(g, std::vector<int>{19, 21, 25}), pick_one(g, field_texts()))); break;
      case 2: out.push_back(press(50, pick_one(g, std::vector<int>{3, 4, 5, 8, 10, 13, 14, 15, 33}))); break;
      default: out.push_back(press(50, 32)); break;
    }
  }
  out.push_back(press(50, likely(g, 0.75) ? 29 : 30));
}

// Window 52: prefix texts typed, fill-all and defaults, OK (31) or cancel (32).
void prefixes(Gen& g, std::vector<Action>& out) {
  out.push_back(press(49, 28));
  for (int n = draw(g, 1, 4), i = 0; i < n; ++i) {
    if (likely(g, 0.8)) out.push_back(type_into(52, draw(g, 15, 29), pick_one(g, field_texts())));
    else out.push_back(press(52, likely(g, 0.5) ? 30 : 33));
  }
  out.push_back(press(52, likely(g, 0.75) ? 31 : 32));
}

// One use of the settings dialog: item 14, fields typed and buttons
// pressed in window 49 and its sub-windows, left by OK (30), cancel (31)
// or now and then a menu item or the end of the function.
std::vector<Action> settings_session(Gen& g) {
  std::vector<Action> out{menu_item(2, 14)};
  for (int n = draw(g, 2, 10), i = 0; i < n; ++i) {
    switch (draw(g, 0, 9)) {
      case 0:
      case 1:
      case 2: out.push_back(type_into(49, likely(g, 0.5) ? 17 : 20, pick_one(g, length_texts()))); break;
      case 3: out.push_back(type_into(49, likely(g, 0.5) ? 23 : 25, pick_one(g, code_texts()))); break;
      case 4: out.push_back(type_into(49, pick_one(g, std::vector<int>{44, 46, 48}), pick_one(g, field_texts()))); break;
      case 5:
        out.push_back(press(49, pick_one(g, std::vector<int>{18, 21, 26, 65, 32, 36, 39, 40, 41, 42, 64, 49, 52, 55,
                                                             57, 58, 60, 61, 63})));
        break;
      case 6: end_marks(g, out); break;
      case 7: secondary(g, out); break;
      case 8: prefixes(g, out); break;
      default: out.push_back(press(49, 66)); break;
    }
  }
  const int leave = draw(g, 0, 19);
  if (leave < 14) out.push_back(press(49, 30));
  else if (leave < 18) out.push_back(press(49, 31));
  else if (leave < 19) out.push_back(menu_item(2, draw(g, 1, 13)));
  else out.push_back(Action{});
  return out;
}

// The offsets: a display window that hides the copies (most of the time
// the whole drawing; else a part of it), and answers of the update
// question after the steps that make copies.
void offset_answers(Gen& g, Case& c) {
  if (likely(g, 0.7)) {
    if (likely(g, 0.7)) {
      c.display_window = {-1000.0, 500.0, 1000.0, 1000.0};
    } else {
      const double x = 5.0 * draw(g, -12, 8), y = 5.0 * draw(g, -12, 8);
      c.display_window = {x, y, x + 5.0 * draw(g, 1, 8), y + 5.0 * draw(g, 1, 8)};
    }
  }
  std::vector<Action> out;
  for (const Action& a : c.script) {
    out.push_back(a);
    const bool makes = a.kind == Action::Kind::key || a.kind == Action::Kind::confirm || a.kind == Action::Kind::pick;
    if (!makes || !likely(g, 0.5)) continue;
    Action answer;
    answer.kind = Action::Kind::answer;
    answer.a = pick_one(g, std::vector<int>{1, 1, 2, 2, 0, 3});
    out.push_back(answer);
  }
  c.script = std::move(out);
}

Action key_in(std::string text) {
  Action a;
  a.kind = Action::Kind::key;
  a.text = std::move(text);
  return a;
}

// The overlay of many members (filed_overlays.h), now and then the one on
// the counterpart volume (counterpart_overlays.h) or a wildcard, called by
// name from the start menu, then its member commands (menu 2 values 1 to
// 11) with member numbers or names keyed, and the status-set command
// (value 6) restoring or storing sets through menu 4.
std::vector<Action> overlay_session(Gen& g) {
  const int which = draw(g, 0, 9);
  std::vector<Action> out{menu_item(1, 2), key_in(which < 5 ? "OVLM" : which < 9 ? kCounterpartOverlay : "OVLM*")};
  for (int n = draw(g, 1, 6), i = 0; i < n; ++i) {
    const int value = draw(g, 1, 11);
    out.push_back(menu_item(1, value));
    if (value == 6) {
      if (likely(g, 0.3)) out.push_back(menu_item(1, 1));  // store mode
      out.push_back(menu_item(1, draw(g, 2, 6)));           // sets 1 to 5: three stored
      if (likely(g, 0.3)) {
        Action confirm;
        confirm.kind = Action::Kind::confirm;
        out.push_back(confirm);
      }
    } else {
      const std::vector<std::string> keys{"1", "2", "3,7", "16", "17", "0", "-1", "1,2,3,4,5,6,7,8", "MM5", "MM30", "9"};
      for (int k = draw(g, 0, 2), j = 0; j < k; ++j) out.push_back(key_in(pick_one(g, keys)));
    }
  }
  return out;
}

}  // namespace

void add_dialogue_sessions(Case& c) {
  Gen g(c.seed ^ 0x5eed'd1a1'09e5'0000ULL);
  switch (c.entry) {
    case Entry::dimensioning:
      for (int n = draw(g, 0, 2), i = 0; i < n; ++i) {
        const std::vector<Action> session = settings_session(g);
        const auto at = c.script.begin() + draw(g, 0, static_cast<int>(c.script.size()));
        c.script.insert(at, session.begin(), session.end());
      }
      break;
    case Entry::offsets:
      offset_answers(g, c);
      break;
    case Entry::overlays:
      // Each call loads every member: one session in half of the cases
      // keeps the campaign's time in bounds.
      if (likely(g, 0.5)) {
        const std::vector<Action> session = overlay_session(g);
        const auto at = c.script.begin() + draw(g, 0, static_cast<int>(c.script.size()));
        c.script.insert(at, session.begin(), session.end());
      }
      break;
    default:
      break;
  }
}

}  // namespace qz::test::random_users
