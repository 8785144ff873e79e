// Reader of the host program's scenario files (format in scenario.h) and
// the table of settings blocks by name. A line walk with one open block at a
// time (an inline model or script), whose lines are collected and read by
// the model or script reader with the scenario's line numbers.
//
// Workload: scenarios of a few dozen lines.
#include "scenario.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "qzdwm.h"
#include "qzssr.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzincl_dim.h"
#include "qzincl_nls.h"
#include "qzincl_text.h"
#include "text_lines.h"

namespace qz::host {
namespace {

// A block that lies in memory as it is: copied in and out in place.
SettingsBlock in_place(const char* name, unsigned char* bytes, std::size_t size) {
  // The closures keep only the address, so the block must outlive the table. Neither copy checks
  // its range: Reader::field refuses a common or show line whose bytes would pass the block's
  // size, and a new caller has to do the same.
  return {name, size,
          [=](std::size_t at, std::span<unsigned char> out) {
            std::memcpy(out.data(), bytes + at, out.size());
            return true;
          },
          [=](std::size_t at, std::span<const unsigned char> in) {
            std::memcpy(bytes + at, in.data(), in.size());
            return true;
          }};
}

// The corner entry's save area, as its library named it when it was loaded.
SettingsBlock corner_save_area() {
  constexpr std::size_t size = qz::corner::cn::kSettingsBytes;
  // The area is looked up at each copy instead of once, because the table is built on first use
  // and then kept, while the area exists only once its library has registered it. An area of
  // another size counts as absent, so the copies return false instead of running past its end.
  const auto area = [] {
    const std::span<unsigned char> a = qz::private_area("CNSAVE");
    return a.size() == size ? a : std::span<unsigned char>{};
  };
  return {"CNSAVE", size,
          [=](std::size_t at, std::span<unsigned char> out) {
            const auto a = area();
            if (a.empty()) return false;
            std::memcpy(out.data(), a.data() + at, out.size());
            return true;
          },
          [=](std::size_t at, std::span<const unsigned char> in) {
            const auto a = area();
            if (a.empty()) return false;
            std::memcpy(a.data() + at, in.data(), in.size());
            return true;
          }};
}

// The window manager's model-information record of the current window,
// which the manager keeps by value.
SettingsBlock window_record() {
  return {"DWMINFO", sizeof(DwmModelInfo::w),
          [](std::size_t at, std::span<unsigned char> out) {
            // The record comes back by value, so the bytes are taken from a local copy that lives
            // only for this call.
            const DwmModelInfo r = qz::dwm::model_info();
            std::memcpy(out.data(), reinterpret_cast<const unsigned char*>(r.w) + at, out.size());
            return true;
          },
          [](std::size_t at, std::span<const unsigned char> in) {
            // Read, change, write back: the whole record is fetched first so that the bytes
            // outside the written field keep their present values when the record is set again.
            DwmModelInfo r = qz::dwm::model_info();
            std::memcpy(reinterpret_cast<unsigned char*>(r.w) + at, in.data(), in.size());
            qz::dwm::set_model_info(r);
            return true;
          }};
}

// Each expansion ends in its own comma, so the block lists can stand side by side in the
// initializer below without separators. The block's w must be a true array, since sizeof gives the
// block's size in bytes.
#define QZ_HOST_BLOCK(name, words) in_place(#name, reinterpret_cast<unsigned char*>(name.w), sizeof(name.w)),

// Gathers the blocks a scenario can name. The addresses and sizes are fixed here, but no block's
// content is read until a copy is asked for.
std::vector<SettingsBlock> all_blocks() {
  return {QZ_COMMON_BLOCKS(QZ_HOST_BLOCK) QZ_TEXT_BLOCKS(QZ_HOST_BLOCK) QZ_NLS_BLOCKS(QZ_HOST_BLOCK)
              QZ_DIM_BLOCKS(QZ_HOST_BLOCK) QZ_CORNER_BLOCKS(QZ_HOST_BLOCK)
                  in_place("OVLY", reinterpret_cast<unsigned char*>(&OVLY), sizeof OVLY),
          corner_save_area(), window_record()};
}
#undef QZ_HOST_BLOCK

// The ranges are spelled out so that the answer does not depend on the locale. It serves function
// names as well as the NAME of an @NAME argument; "_a1" passes, "1a" and an empty word do not.
bool is_identifier(std::string_view s) {
  if (s.empty() || s.size() > 255) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return !(s[0] >= '0' && s[0] <= '9');
}

// Goes through int, so an offset or count never exceeds the largest int, and a negative number is
// refused before the cast could turn it into a huge one. On failure v keeps its old value.
bool to_size(std::string_view s, std::size_t& v) {
  int i = 0;
  if (!to_int(s, i) || i < 0) return false;
  v = static_cast<std::size_t>(i);
  return true;
}

// Fills the Scenario it is given, one line at a time: line() returns an empty string to go on or
// the reason of a fault, and finish() makes the checks that need the whole text. After a fault the
// Scenario may be half filled, which is why read_scenario drops it.
class Reader {
 public:
  explicit Reader(Scenario& out) : out_(out) {}

  std::string line(int number, std::string_view text) {
    const Words w = split(text);
    // An open block is looked at before anything else, so comments, blank lines and words that
    // look like directives belong to the block while it is open.
    if (block_ != Block::none) {
      // Only the block's own end word, alone on its line, closes it. An endrun inside a model
      // block, or an endmodel followed by a second word, is kept as block text.
      const bool closes = w.size() == 1 && w.w[0] == (block_ == Block::model ? "endmodel" : "endrun");
      if (!closes) {
        // Blank lines are kept too: the nth line of the collected text must stay the nth line
        // after the opening one, or the line numbers of the block's faults would shift.
        block_text_.append(text).append("\n");
        return {};
      }
      return close_block();
    }
    if (w.w.empty() || w.w[0].front() == '#') return {};
    // Set after the test for blank and comment lines, so finish() can point at the last line that
    // held a directive.
    last_line_ = number;
    const std::string_view d = w.w[0];
    if (d == "codepage") return codepage(w);
    if (d == "drives") return drives(number, text, w);
    if (d == "units") return units(number, w);
    if (d == "common" || d == "show") return field(number, text, w, d == "show");
    if (d == "menu") return menu(number, w);
    if (d == "display") return display(number, w);
    if (d == "load") {
      if (w.size() < 2) return "load needs PATH";
      // The path is the rest of the line, so it may contain blanks. Whether the library exists is
      // not checked here.
      out_.libraries.emplace_back(number, w.rest(text, 1));
      return {};
    }
    if (d == "place") return place(number, w);
    if (d == "file") return file(number, w);
    if (d == "status") return status(number, w);
    if (d == "model") return model(number, text, w);
    if (d == "run" || d == "call") return run(number, w, d == "call");
    // The end word of an open block was taken above, so one that arrives here has nothing to
    // close, for example an endrun after a run line that named its script with a path.
    if (d == "endmodel" || d == "endrun") return quote(d) + " without a block to end";
    return "unknown directive " + quote(d) +
           "; expected codepage, drives, units, common, show, menu, display, place, file, status, load, model, run "
           "or call";
  }

  // After the last line: an open block is a fault of the line that opened
  // it; a menu line needs a run after it; a scenario needs a run.
  int finish(std::string& why) const {
    if (block_ != Block::none) {
      why = block_ == Block::model ? "model block without its endmodel line" : "run without its endrun line";
      return block_line_;
    }
    // before_run holds how many runs came before the setting. With two runs in all, a menu line
    // between them has 1 and is served by the second run, while one after both has 2, which is not
    // below 2, and is refused.
    for (const Setting& s : out_.settings) {
      if (s.kind == Setting::Kind::menu && s.before_run >= out_.runs.size()) {
        why = "menu MENU COLUMN ITEM selects for the next run or call, and none follows";
        return s.line;
      }
    }
    // Checked only at the end, so that the place line may stand before or after the file lines
    // that need it.
    for (const Setting& s : out_.settings) {
      if (s.kind == Setting::Kind::file && !out_.place) {
        why = "file needs a place line: the drawing is filed at the user's place";
        return s.line;
      }
    }
    if (out_.place) {
      for (const auto& [line, entry] : out_.drives) {
        // The first character can be read without a test because drives() stores only entries of
        // three characters or more. The check waits until here since the place line may follow the
        // drives line.
        if (entry[0] == 'S' || entry[0] == 's') {
          why = "drive S is the place's scratch volume; a drives line may not name it";
          return line;
        }
      }
    }
    if (out_.runs.empty()) {
      why = "no run or call: a scenario without one checks nothing";
      return std::max(last_line_, 1);
    }
    return 0;
  }

 private:
  enum class Block { none, model, run };

  std::string codepage(const Words& w) {
    // The ANSI page keeps 1252 when the line names only the OEM page.
    int oem = 0, ansi = 1252;
    if (w.size() < 2 || w.size() > 3 || !to_int(w.w[1], oem) || (w.size() == 3 && !to_int(w.w[2], ansi))) {
      return "codepage needs OEM [ANSI]";
    }
    if (oem < 1 || oem > 65535 || ansi < 1 || ansi > 65535) return "a code page lies in 1 to 65535";
    // The stored OEM page doubles as the mark that a codepage line was seen.
    if (out_.oem_code_page) return "codepage given twice";
    out_.oem_code_page = static_cast<std::uint32_t>(oem);
    out_.ansi_code_page = static_cast<std::uint32_t>(ansi);
    return {};
  }

  std::string drives(int number, std::string_view text, const Words& w) {
    if (w.size() < 2) return "drives needs ENTRY[;ENTRY...]";
    const std::string all = w.rest(text, 1);
    std::size_t pos = 0;
    // The end position itself is let in, because a trailing semicolon leaves pos equal to the
    // length. For "C=/a; D=/b;" the passes give "C=/a", then "D=/b" with its blank trimmed, then
    // an empty entry, which is skipped.
    while (pos <= all.size()) {
      const std::size_t semi = all.find(';', pos);
      std::string entry = all.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
      while (!entry.empty() && is_blank(entry.back())) entry.pop_back();
      while (!entry.empty() && is_blank(entry.front())) entry.erase(0, 1);
      if (!entry.empty()) {
        // Three characters are the least that hold a letter, the equals sign and something after
        // it. The directory and the attributes are stored as written.
        if (entry.size() < 3 || entry[1] != '=') return "drive entry " + quote(entry) + "; expected L=/host/dir[,attribute...]";
        out_.drives.emplace_back(number, entry);
      }
      if (semi == std::string::npos) break;
      pos = semi + 1;
    }
    return {};
  }

  // The one way into the settings list: it enforces the limit and stamps the setting with the
  // number of runs read so far, which fixes its place between the runs. An empty result means it
  // was added.
  std::string add(Setting s) {
    if (out_.settings.size() >= kMaxSettings) return "more than " + std::to_string(kMaxSettings) + " settings lines";
    s.before_run = out_.runs.size();
    out_.settings.push_back(std::move(s));
    return {};
  }

  std::string units(int number, const Words& w) {
    double v = 0.0;
    if (w.size() != 2 || !to_real(w.w[1], v)) return "units needs VALUE";
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative ones.
    if (!(v > 0.0)) return "the units value must be above 0";
    // One units line becomes two field settings: the value at byte 0 of UNITS and the value
    // divided by 25400 at byte 8. For "units 25.4" these are 25.4 and 0.001. Both count towards
    // the limit on settings.
    for (const auto& [byte, value] : {std::pair<std::size_t, double>{0, v}, {8, v / 25400.0}}) {
      Setting s;
      s.line = number;
      s.field.block = "UNITS";
      s.field.kind = CommonField::Kind::real;
      s.field.offset = byte;
      s.field.real = value;
      if (std::string why = add(std::move(s)); !why.empty()) return why;
    }
    return {};
  }

  // common BLOCK KIND N VALUE, show BLOCK KIND N [COUNT] and show windows.
  std::string field(int number, std::string_view text, const Words& w, bool show) {
    Setting s;
    s.line = number;
    s.kind = show ? Setting::Kind::show : Setting::Kind::field;
    // Tested before the word count below, which would refuse this two-word form.
    if (show && w.size() == 2 && w.w[1] == "windows") {
      s.kind = Setting::Kind::windows;
      return add(std::move(s));
    }
    const char* form = show ? "show needs BLOCK word|byte|real|text N [COUNT], or windows"
                            : "common needs BLOCK word|byte|real|text OFFSET VALUE";
    if (w.size() < 4) return form;
    CommonField& f = s.field;
    f.block = std::string(w.w[1]);
    // Points into the table that settings_blocks() keeps for the whole process, so it stays valid.
    const SettingsBlock* block = find_settings_block(f.block);
    if (block == nullptr) return "no settings block named " + quote(w.w[1]);
    const std::string_view kind = w.w[2];
    // The offset counts words for kind word and bytes for the other kinds, real included; the
    // range check at the end converts it.
    if (!to_size(w.w[3], f.offset)) return "bad offset " + quote(w.w[3]) + "; expected a whole number from 0";
    std::size_t item = 0;  // bytes of one item
    if (kind == "word") {
      f.kind = CommonField::Kind::word;
      item = 4;
    } else if (kind == "byte") {
      f.kind = CommonField::Kind::byte;
      item = 1;
    } else if (kind == "real") {
      f.kind = CommonField::Kind::real;
      item = 8;
    } else if (kind == "text") {
      f.kind = CommonField::Kind::text;
      item = 1;
    } else {
      return "bad field kind " + quote(kind) + "; expected word, byte, real or text";
    }
    if (show) {
      if (w.size() > 5) return form;
      // For text, 0 records that no count was given. It cannot be confused with a written count,
      // since those start at 1.
      f.count = f.kind == CommonField::Kind::text ? 0 : 1;
      if (w.size() == 5 && (!to_size(w.w[4], f.count) || f.count < 1)) return "the count must be a whole number from 1";
      if (f.kind == CommonField::Kind::text && f.count > kMaxShownBytes) {
        return "a show line writes at most " + std::to_string(kMaxShownBytes) + " bytes";
      }
      if (f.kind != CommonField::Kind::text && f.count > kMaxShownBytes / item) {
        return "a show line writes at most " + std::to_string(kMaxShownBytes / item) + " values";
      }
    } else if (f.kind == CommonField::Kind::text) {
      // The text is the rest of the line from the fifth word, so blanks inside it are kept, and
      // its length in bytes becomes the count that the range check uses.
      f.text = w.rest(text, 4);
      f.count = f.text.size();
    } else {
      if (w.size() != 5) return form;
      if (f.kind == CommonField::Kind::real) {
        if (!to_real(w.w[4], f.real)) return std::string(form) + " (a number)";
      } else {
        int v = 0;
        if (!to_int(w.w[4], v)) return std::string(form) + " (a whole number)";
        if (f.kind == CommonField::Kind::byte && (v < 0 || v > 255)) return "a byte value lies in 0 to 255";
        f.value = v;
      }
    }
    // Brings the offset and length to bytes. In a block of 16 bytes, "show B word 3" gives at 12
    // and 4 bytes, which just fits; word 4 gives at 16 with no byte left and is refused.
    const std::size_t at = f.kind == CommonField::Kind::word ? f.offset * 4 : f.offset;
    const std::size_t bytes = f.kind == CommonField::Kind::text ? f.count : f.count * item;
    // The order matters: at is known not to exceed the size before it is subtracted, so the
    // unsigned difference cannot wrap round to a huge value that would let the field through.
    if (f.offset > block->size || at > block->size || bytes > block->size - at) {
      return "the field lies outside block " + f.block + " (" + std::to_string(block->size) + " bytes)";
    }
    return add(std::move(s));
  }

  std::string menu(int number, const Words& w) {
    Setting s;
    s.line = number;
    s.kind = Setting::Kind::menu;
    if (w.size() != 4 || !to_int(w.w[1], s.menu) || !to_int(w.w[2], s.column) || !to_int(w.w[3], s.item)) {
      return "menu needs MENU COLUMN ITEM";
    }
    if (s.menu < 1 || s.column < 1 || s.item < 0) return "menus and columns are numbered from 1, items from 0";
    return add(std::move(s));
  }

  std::string display(int number, const Words& w) {
    Setting s;
    s.line = number;
    s.kind = Setting::Kind::display;
    static const char* form = "display needs window X0 Y0 X1 Y1, or window all";
    // The window stays unset here, and apply_display takes an unset window as the request to clear
    // the rectangle.
    if (w.size() == 3 && w.w[1] == "window" && w.w[2] == "all") return add(std::move(s));
    std::array<double, 4> r{};
    if (w.size() != 6 || w.w[1] != "window") return form;
    for (std::size_t k = 0; k < 4; ++k) {
      if (!to_real(w.w[k + 2], r[k])) return std::string(form) + " (numbers)";
    }
    // The negated comparisons also refuse equal corners and values that are not numbers: "window 0
    // 0 10 0" fails because Y0 is not below Y1.
    if (!(r[0] < r[2]) || !(r[1] < r[3])) return "the window's lower left corner lies below and left of its upper right one";
    s.window = r;
    return add(std::move(s));
  }

  // A group or user name of a place: 1 to `most` letters or digits.
  static bool place_name(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
  }

  // A drawing name: 1 to 20 letters, digits, '_' or '-'.
  static bool drawing_name(std::string_view s) {
    if (s.empty() || s.size() > 20) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
  }

  std::string place(int number, const Words& w) {
    // The line number kept with the place lets the message name the first one.
    if (out_.place) return "place given twice (first on line " + std::to_string(out_.place->line) + ")";
    if (w.size() != 3) return "place needs GROUP USER";
    if (!place_name(w.w[1], 4)) return "bad group " + quote(w.w[1]) + "; expected 1 to 4 letters or digits";
    if (!place_name(w.w[2], 6)) return "bad user " + quote(w.w[2]) + "; expected 1 to 6 letters or digits";
    out_.place = DrawingPlace{number, std::string(w.w[1]), std::string(w.w[2])};
    return {};
  }

  // A member word NAME[:FLAGS].
  static std::string member_word(std::string_view word, OverlayMember& m) {
    // Without a colon the position is npos, and substr then takes the whole word as the name.
    const std::size_t colon = word.find(':');
    const std::string_view name = word.substr(0, colon);
    if (!drawing_name(name)) {
      return "bad member " + quote(word) + "; expected NAME[:FLAGS], NAME 1 to 20 letters, digits, '_' or '-'";
    }
    m.name = std::string(name);
    if (colon == std::string_view::npos) return {};
    const std::string_view flags = word.substr(colon + 1);
    if (flags.empty()) return "member " + quote(word) + " has no flags after its colon";
    for (char c : flags) {
      bool* flag = c == 'a' ? &m.active : c == 'h' ? &m.shown : c == 'n' ? &m.plotted : nullptr;
      if (flag == nullptr) return "bad flag in " + quote(word) + "; expected a (active), h (hidden) or n (not plotted)";
      // A flag was given before when its field no longer has its starting value: false for active,
      // true for shown and plotted. In "A1:ah" each flag changes its field once; in "A1:hh" the
      // second h finds shown already false and is refused.
      if (*flag != (c != 'a')) return "flag " + std::string(1, c) + " given twice in " + quote(word);
      *flag = c == 'a';
    }
    return {};
  }

  std::string file(int number, const Words& w) {
    static const char* form = "file needs NAME [overlay MEMBER...], or model NAME";
    Setting s;
    s.line = number;
    s.kind = Setting::Kind::file;
    FiledDrawing& d = s.drawing;
    // The model form is exactly three words with "model" second. So "file model" files a drawing
    // of that name, "file model overlay A:a" an overlay of that name, and "file model overlay"
    // takes the model form with the name "overlay".
    d.model = w.size() == 3 && w.w[1] == "model";
    if (w.size() < 2 || (!d.model && w.size() > 2 && (w.w[2] != "overlay" || w.size() < 4))) return form;
    const std::string_view name = w.w[d.model ? 2 : 1];
    if (!drawing_name(name)) return "bad drawing name " + quote(name) + "; expected 1 to 20 letters, digits, '_' or '-'";
    d.name = std::string(name);
    // Names are compared exactly, upper and lower case apart, over the file lines read so far.
    for (const Setting& o : out_.settings) {
      if (o.kind == Setting::Kind::file && o.drawing.name == d.name) {
        return "drawing " + d.name + " is filed already on line " + std::to_string(o.line);
      }
    }
    d.overlay = !d.model && w.size() > 2;
    int actives = 0;
    // Members start at the fourth word, so the loop does nothing for the two shorter forms.
    for (std::size_t k = 3; k < w.size(); ++k) {
      if (d.members.size() >= kMaxOverlayMembers) return "an overlay holds at most " + std::to_string(kMaxOverlayMembers) + " members";
      OverlayMember m;
      if (std::string why = member_word(w.w[k], m); !why.empty()) return why;
      for (const OverlayMember& o : d.members) {
        if (o.name == m.name) return "member " + m.name + " is listed twice";
      }
      if (m.name == d.name) return "the overlay " + d.name + " cannot be a member of itself";
      actives += m.active ? 1 : 0;
      d.members.push_back(std::move(m));
    }
    // Checked after the loop because the active member may stand anywhere in the list.
    if (d.overlay && actives != 1) return "exactly one member is active (a member word NAME:a)";
    if (std::string why = add(std::move(s)); !why.empty()) return why;
    // Noted only once the setting is stored, since status() compares it with the line of the last
    // setting.
    last_file_ = number;
    return {};
  }

  std::string status(int number, const Words& w) {
    // A status line attaches to the last setting, which must be the one made by the last file line
    // and an overlay. Any setting added in between takes its place at the end and is refused here;
    // status lines add no setting, so several can follow one another.
    if (last_file_ == 0 || out_.settings.empty() || out_.settings.back().line != last_file_ ||
        !out_.settings.back().drawing.overlay) {
      return "status belongs right after a file NAME overlay line (or another status line)";
    }
    // This reference into the vector stays good for the whole method, which adds to the drawing's
    // sets but never to the settings.
    FiledDrawing& d = out_.settings.back().drawing;
    StatusSetLine set;
    set.line = number;
    if (w.size() < 3 || !to_int(w.w[1], set.number)) return "status needs N MEMBER...";
    if (set.number < 1 || set.number > kMaxStatusSets) {
      return "a status set is numbered 1 to " + std::to_string(kMaxStatusSets);
    }
    for (const StatusSetLine& o : d.sets) {
      if (o.number == set.number) return "status set " + std::to_string(set.number) + " is given twice";
    }
    int actives = 0;
    for (std::size_t k = 2; k < w.size(); ++k) {
      OverlayMember m;
      if (std::string why = member_word(w.w[k], m); !why.empty()) return why;
      // A row may name only a member of the overlay, but members may be left out. The flags read
      // here belong to the row and leave the overlay's own member flags as they were.
      const bool member = std::any_of(d.members.begin(), d.members.end(), [&](const auto& o) { return o.name == m.name; });
      if (!member) return m.name + " is no member of the overlay " + d.name;
      for (const OverlayMember& o : set.rows) {
        if (o.name == m.name) return "member " + m.name + " is in the set twice";
      }
      actives += m.active ? 1 : 0;
      set.rows.push_back(std::move(m));
    }
    // Unlike the overlay's own list, a set may have no active member at all.
    if (actives > 1) return "at most one member of a status set is active";
    d.sets.push_back(std::move(set));
    return {};
  }

  std::string model(int number, std::string_view text, const Words& w) {
    if (out_.model_line != 0) return "model given twice (first on line " + std::to_string(out_.model_line) + ")";
    // Set for both forms, so that a second model line is refused whether the first one named a
    // path or opened a block.
    out_.model_line = number;
    if (w.size() >= 2) {
      out_.model_path = w.rest(text, 1);
      return {};
    }
    open_block(Block::model, number);
    return {};
  }

  // One argument word (and the value after "real" or "&real"); `k`
  // advances past what it took.
  static std::string argument(const Words& w, std::size_t& k, CallArgument& a) {
    static const char* form = "; expected V, &V, real V, &real V, @NAME or @M:I";
    const std::string_view word = w.w[k];
    if (word == "real" || word == "&real") {
      a.kind = word == "real" ? CallArgument::Kind::real : CallArgument::Kind::real_cell;
      // The number is a word of its own, so these two kinds take two words, and k moves past both
      // only when the number could be read.
      if (k + 1 >= w.size() || !to_real(w.w[k + 1], a.real)) return std::string(word) + " needs a number";
      k += 2;
      return {};
    }
    if (!word.empty() && word.front() == '@') {
      a.kind = CallArgument::Kind::element;
      const std::string_view v = word.substr(1);
      // The element form is tried first. Only a word that is not one is taken as a name, and then
      // it must be an identifier, which a word with a colon never is.
      if (!to_element(v, a.element)) {
        if (!is_identifier(v)) return "bad argument " + quote(word) + form;
        a.name = std::string(v);
      }
      ++k;
      return {};
    }
    // What is left is a whole number, alone or behind an ampersand: "7" and "&7" both store 7, and
    // the second also sets the kind to cell.
    std::string_view v = word;
    if (!v.empty() && v.front() == '&') {
      a.kind = CallArgument::Kind::cell;
      v.remove_prefix(1);
    }
    int x = 0;
    if (!to_int(v, x)) return "bad argument " + quote(word) + form;
    a.value = x;
    ++k;
    return {};
  }

  std::string run(int number, const Words& w, bool service) {
    const char* form = service ? "call NAME [ARG...] [expect R] [script PATH]" : "run ENTRY [expect R] [script PATH]";
    if (out_.runs.size() >= kMaxRuns) return "more than " + std::to_string(kMaxRuns) + " runs";
    if (w.size() < 2) return std::string(form);
    if (!is_identifier(w.w[1])) return "bad function name " + quote(w.w[1]) + "; expected " + form;
    ScenarioRun r;
    r.line = number;
    r.service = service;
    r.name = std::string(w.w[1]);
    std::size_t k = 2;
    while (k < w.size()) {
      const std::string_view word = w.w[k];
      if (word == "script") {
        // The path is a single word that must end the line, so unlike the path of a load or model
        // line it cannot contain blanks.
        if (k + 2 != w.size()) return "script needs one PATH at the end of the line";
        r.script_path = std::string(w.w[k + 1]);
        k += 2;
      } else if (word == "expect") {
        // For a call, expect may stand before, between or after the arguments, because the words
        // script and expect are tested before a word is read as an argument.
        int expect = 0;
        if (r.expect) return "expect given twice";
        if (k + 1 >= w.size() || !to_int(w.w[k + 1], expect)) return "expect needs a whole number";
        r.expect = expect;
        k += 2;
      } else if (service) {
        CallArgument a;
        if (std::string why = argument(w, k, a); !why.empty()) return why;
        if (r.args.size() >= kMaxCallArguments) return "more than " + std::to_string(kMaxCallArguments) + " arguments";
        r.args.push_back(std::move(a));
      } else {
        return "unknown word " + quote(word) + "; expected " + form;
      }
    }
    // The run is stored before its block is opened, since close_block() puts the script into the
    // last run.
    out_.runs.push_back(std::move(r));
    // Only a run without a path opens a block. A call without one has no script, and the line
    // after it is read as a directive again.
    if (!service && out_.runs.back().script_path.empty()) open_block(Block::run, number);
    return {};
  }

  void open_block(Block b, int number) {
    block_ = b;
    block_line_ = number;
    block_text_.clear();
  }

  std::string close_block() {
    const int first = block_line_ + 1;
    const Block b = block_;
    block_ = Block::none;
    if (b == Block::model) {
      out_.model = read_model_text(block_text_, first);
      if (!out_.model.ok()) {
        // The current line is the one that closed the block, while the fault lies inside it;
        // read_scenario uses this line instead.
        fault_line_ = out_.model.error_line;
        return "model: " + out_.model.error;
      }
      return {};
    }
    ScriptRead s = read_script(block_text_, first);
    if (!s.ok()) {
      fault_line_ = s.error_line;
      return "script: " + s.error;
    }
    // Still the run that opened the block, because no directive is read while a block is open.
    out_.runs.back().script = std::move(s.script);
    out_.runs.back().selections = std::move(s.selections);
    return {};
  }

 public:
  // The line a fault of a closed block belongs to (0: the current line).
  int fault_line_ = 0;

 private:
  // Not owned: the Scenario must outlive the reader.
  Scenario& out_;
  Block block_ = Block::none;
  int block_line_ = 0;
  int last_line_ = 0;  // last line that held a directive
  int last_file_ = 0;  // line of the last file line, 0 none
  std::string block_text_;
};

}  // namespace

const std::vector<SettingsBlock>& settings_blocks() {
  // Built on the first call and never changed afterwards, so pointers to its entries stay valid
  // until the process's static objects are destroyed.
  static const std::vector<SettingsBlock> blocks = all_blocks();
  return blocks;
}

// An exact match, upper and lower case apart; null when no block has the name, which the caller
// has to test.
const SettingsBlock* find_settings_block(std::string_view name) {
  for (const SettingsBlock& b : settings_blocks()) {
    if (name == b.name) return &b;
  }
  return nullptr;
}

void apply_display(const Setting& s) {
  if (!s.window) {
    qz::display::set_window_rectangle(std::nullopt);
    return;
  }
  // The four numbers are X0 Y0 X1 Y1, and display() has already made sure that the first corner
  // lies below and left of the second.
  const auto& r = *s.window;
  qz::display::set_window_rectangle(qz::display::Rectangle{r[0], r[1], r[2], r[3]});
}

Scenario read_scenario(std::string_view text) {
  Scenario out;
  Reader reader(out);
  std::string why;
  int bad = walk_lines(text, [&](int number, std::string_view line) { return reader.line(number, line); }, why);
  // A fault inside a block shows up only at its closing line, so the line noted by close_block()
  // replaces the one the walk gives.
  if (bad != 0 && reader.fault_line_ != 0) bad = reader.fault_line_;
  // The checks over the whole text run only when each line was accepted, so the first faulty line
  // is the one reported.
  if (bad == 0) bad = reader.finish(why);
  if (bad != 0) {
    // A failed read returns a fresh Scenario with just the line and the reason, so that a caller
    // cannot run the part that was read before the fault.
    Scenario failed;
    failed.error_line = bad;
    failed.error = std::move(why);
    return failed;
  }
  return out;
}

}  // namespace qz::host
