// Dump of a drawing model (see model_view.h), from its elements as
// model_elements.h reads them.
//
// Workload: one dump per host run.
#include "model_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "model_build.h"
#include "model_elements.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"

namespace qz::host {
namespace {

// Only the raw-word lines in dump_element are cut at this limit. They still give the full word
// count and end in " ..." when cut, while the records option prints every word.
constexpr std::size_t kMaxShownWords = 32;  // raw words shown of an unknown record

std::string index_name(int model, std::int32_t h) { return element_name({model, h}); }

// The status bits by name, as the model layer's writers set them, lowest
// first.
constexpr struct {
  // One bit per entry: dump_element compares this for equality with a single walking bit, so a
  // mask of two bits would match nothing.
  std::uint32_t bit;
  const char* name;
} kStatusBits[] = {{0x1, "shown"},           {0x2, "hidden"},          {0x4, "erased"},
                   {0x8, "display"},         {0x800, "bright"},        {0x2000, "delete"},
                   {0x4000, "no-box"},       {0x8000, "partly-shown"}, {0x10000, "part-delete"},
                   {0x20000, "group-1"},     {0x40000, "group-2"},     {0x80000, "group-3"},
                   {0x100000, "group-4"},    {0x200000, "hidden-data"}, {0x400000, "work-mark"},
                   {0x800000, "in-reference"}, {0x1000000, "symbol"}};

// One additional-data item a line: the user style data (5001), the user
// width's table entry and attribute (5002), the sets of a sub-overlay list
// (5003: a word with the number of set slots, then per slot a head word
// with its row count and the rows: member, priority and flags a byte
// each), any other item as its words.
void write_item(const AdditionalItem& item, std::ostream& o) {
  const auto& d = item.data;
  o << "  additional " << item.code;
  // Each known code also needs enough words for its form. A shorter item falls through to the
  // plain word list at the end, so d is not read past its end.
  if (item.code == 5001 && d.size() >= 2) {
    o << " user style data " << d[0] << " " << d[1] << "\n";
    return;
  }
  if (item.code == 5002 && !d.empty()) {
    // Taken as unsigned before the split, so the shift brings in zeros; only the upper half is
    // then read as signed. The word 0xFFFF0003 gives entry 3, attribute -1.
    const auto w = static_cast<std::uint32_t>(d[0]);
    o << " width entry " << (w & 0xFFFF) << " attribute " << static_cast<std::int16_t>(w >> 16) << "\n";
    return;
  }
  if (item.code == 5003 && !d.empty()) {
    const std::size_t slots = static_cast<std::uint32_t>(d[0]) & 0xFFFF;
    // p is the read position over the whole item, shared by both loops: it steps over a head word,
    // then over that set's rows, and so stands on the next head.
    std::size_t p = 1;
    // The text is gathered here and not written at once, because a list that turns out too short
    // must leave no half-written line before the plain word list.
    std::string sets;
    bool whole = true;
    // Example: the words 2, 1, 0x00010203, 0 give two sets. Set 1 has one row, read from the low
    // byte up as member 3 priority 2 flags 1; set 2 has a row count of 0 and shows as empty.
    for (std::size_t s = 1; s <= slots && whole; ++s) {
      if (p >= d.size()) {
        whole = false;
        break;
      }
      const std::size_t rows = static_cast<std::uint32_t>(d[p++]) & 0xFFFF;
      sets += (s > 1 ? "; set " : " set ") + std::to_string(s);
      if (rows == 0) sets += " empty";
      for (std::size_t r = 0; r < rows; ++r, ++p) {
        if (p >= d.size()) {
          // The break leaves only the row loop; the cleared flag is what stops the loop over the
          // sets.
          whole = false;
          break;
        }
        const auto w = static_cast<std::uint32_t>(d[p]);
        sets += (r > 0 ? ", member " : " member ") + std::to_string(w & 0xFF) + " priority " +
                std::to_string((w >> 8) & 0xFF) + " flags " + std::to_string((w >> 16) & 0xFF);
      }
    }
    // Words left over after the last set do not count against the list and are not shown. A count
    // of 0 slots is a whole list too and prints "none".
    if (whole) {
      o << " sub-overlay list of " << slots << " sets:" << (slots == 0 ? " none" : sets) << "\n";
      return;
    }
  }
  o << " " << d.size() << " words:";
  for (std::int32_t w : d) o << " " << w;
  o << "\n";
}

// Each name brings its own leading space, so callers append the result straight to a label, and an
// empty list adds nothing.
std::string index_names(int model, const std::vector<std::int32_t>& hs) {
  std::string s;
  for (std::int32_t h : hs) s += " " + index_name(model, h);
  return s;
}

// The bytes of a text record, trailing zero bytes dropped, printable ASCII
// kept, '"' and '\\' escaped and every other byte as \xNN.
std::string text_of(const ModelElement& el) {
  std::string out;
  // Read as unsigned so that bytes from 0x80 up compare as 128 to 255 and print as two hexadecimal
  // digits. As a negative char, such a byte would be widened and print as FFFFFF80.
  for (unsigned char c : text_bytes(el)) {
    if (c == '"' || c == '\\') out += std::string("\\") + static_cast<char>(c);
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// The range leaves out 3017, the work-station type, which has its own lines in dump_element. A
// type accepted here gets the recorded code and special data lines after the switch.
bool is_dimension_set(int t) { return t == 3015 || t == 3016 || (t >= 3019 && t <= 3021); }

// Words as whole numbers and as the doubles they make, for --records.
void raw_record(const char* what, const std::vector<std::int32_t>& words, std::ostream& o) {
  o << "  " << what << " " << words.size() << " words:";
  for (std::int32_t w : words) o << " " << w;
  o << "\n  " << what << " reals:";
  // Two words make one double. With an odd count the last word appears in the word line only: 5
  // words give 2 reals. Testing i + 1 also keeps an empty record out of the loop.
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    double v;
    // Copied by bytes because the words are aligned for 32-bit integers, not for a double; reading
    // through a cast pointer would be undefined.
    std::memcpy(&v, &words[i], 8);
    o << " " << plain(v);
  }
  o << "\n";
}

// The saved windows and screens of a work-station record's payload (reals
// as the window functions keep them), one a line.
void write_slots(const ModelElement& el, std::ostream& o) {
  // Both callers first check that the record holds at least kWindowsOnlyWords words, so the
  // windows are read here without a further length test. Only the screens are optional.
  for (int n = 1; n <= kSavedWindows; ++n) {
    // Slots are numbered from 1 in the dump but laid out from real 0, hence n - 1. Within a window
    // the order is centre x, centre y, rotation, scale.
    const std::size_t r = static_cast<std::size_t>(kWindowReals * (n - 1));
    o << "  window " << n;
    // Written as a negated comparison so that a scale that is not a number counts as undefined, as
    // do zero and negative ones.
    if (!(el.real(r + 3) > 0.0)) {
      o << " undefined\n";
      continue;
    }
    // Rotations are kept in radians and shown in degrees: a stored pi / 2 prints as 90.
    o << " centre " << plain(el.real(r)) << " " << plain(el.real(r + 1)) << " rotation "
      << plain(el.real(r + 2) * 180.0 / kPi) << " scale " << plain(el.real(r + 3)) << "\n";
  }
  if (el.words.size() < static_cast<std::size_t>(kWithScreensWords)) {
    o << "  screens none\n";
    return;
  }
  for (int n = 1; n <= kSavedScreens; ++n) {
    const std::size_t r = static_cast<std::size_t>(kScreenFirstReal + kScreenReals * (n - 1));
    // Layout code 0: no screen was saved in the slot.
    if (el.real(r) == 0.0) {
      o << "  screen " << n << " undefined\n";
      continue;
    }
    o << "  screen " << n << " layout " << plain(el.real(r)) << " split " << plain(el.real(r + 1)) << " "
      << plain(el.real(r + 2)) << "\n";
    // The viewports follow the layout code and the two split values, five reals each: page, centre
    // x, centre y, rotation, scale. The second one therefore starts at r + 8.
    for (int i = 0; i < kScreenViewports; ++i) {
      const std::size_t v = r + 3 + static_cast<std::size_t>(5 * i);
      o << "  screen " << n << " viewport " << i + 1 << " page " << plain(el.real(v)) << " centre "
        << plain(el.real(v + 1)) << " " << plain(el.real(v + 2)) << " rotation " << plain(el.real(v + 3) * 180.0 / kPi)
        << " scale " << plain(el.real(v + 4)) << "\n";
    }
  }
}

// Each element passes the same stages: header, lines by type, dimension data, set links,
// additional data and, on request, the raw records. by_index serves only to find a dimension set's
// first member.
void dump_element(int model, const ModelElement& el, const std::map<std::int32_t, const ModelElement*>& by_index,
                  const DumpOptions& options, std::ostream& o) {
  o << index_name(model, el.e.index) << " type " << el.type << " subtype " << el.subtype << " view "
    << (el.view ? index_name(model, el.view) : std::string("0")) << " status";
  // From the lowest bit up; a bit no writer gives a meaning by its value.
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
    // The walk covers all 32 bits: shifting 0x80000000 left as an unsigned value gives 0, which
    // ends the loop. A status of 0x41 prints "shown 0x40", since 0x40 has no entry in the table.
    if ((static_cast<std::uint32_t>(el.status) & bit) == 0) continue;
    const char* name = nullptr;
    for (const auto& b : kStatusBits) name = b.bit == bit ? b.name : name;
    char value[16];
    std::snprintf(value, sizeof value, "0x%X", bit);
    o << " " << (name != nullptr ? name : value);
  }
  if (el.status == 0) o << " none";
  char status_hex[16];
  std::snprintf(status_hex, sizeof status_hex, "%08X", static_cast<std::uint32_t>(el.status));
  o << " (word " << status_hex << ")\n";
  o << "  header style " << el.style << " width " << el.width << " colour " << el.colour << " ends " << el.mark1
    << " " << el.mark2 << "\n";

  const auto raw_words = [&]() {
    o << "  data " << el.words.size() << " words:";
    for (std::size_t i = 0; i < el.words.size() && i < kMaxShownWords; ++i) o << " " << el.words[i];
    o << (el.words.size() > kMaxShownWords ? " ...\n" : "\n");
  };
  // Types with a known layout test the length, or use a reader that may give no result, before
  // showing values. Most fall back to raw_words, so a short record still shows what it holds.
  switch (el.type) {
    case 1:
      if (el.reals() >= 2) o << "  point " << plain(el.real(0)) << " " << plain(el.real(1)) << "\n";
      else raw_words();
      break;
    case 2:
      if (const auto s = line_ends(el)) {
        o << "  line from " << plain(s->x1) << " " << plain(s->y1) << " to " << plain(s->x2) << " " << plain(s->y2)
          << "\n";
        o << "  line normal " << plain(el.real(0)) << " " << plain(el.real(1)) << " distance " << plain(el.real(2))
          << " parameters " << plain(el.real(3)) << " " << plain(el.real(4)) << "\n";
      } else {
        raw_words();
      }
      break;
    case 3:
      // The length test comes before full_circle, so a record without all five reals (centre,
      // radius, start and end angle) is not judged as a circle or an arc.
      if (el.reals() < 5) {
        raw_words();
      } else if (full_circle(el)) {
        o << "  circle centre " << plain(el.real(0)) << " " << plain(el.real(1)) << " radius " << plain(el.real(2))
          << "\n";
      } else {
        o << "  arc centre " << plain(el.real(0)) << " " << plain(el.real(1)) << " radius " << plain(el.real(2))
          << " from " << plain(el.real(3) * 180.0 / kPi) << " to " << plain(el.real(4) * 180.0 / kPi)
          << " degrees\n";
      }
      break;
    case 15: {
      const auto pts = curve_points(el);
      if (el.subtype == 3 && pts.size() >= 2) {
        o << "  closed curve of " << pts.size() << " points:";
        for (const auto& [x, y] : pts) o << " " << plain(x) << " " << plain(y);
        o << "\n";
      } else {
        raw_words();
      }
      break;
    }
    case 1000:
      if (const auto t = text_place(el)) {
        o << "  text at " << plain(t->x) << " " << plain(t->y) << "\n";
        o << "  text height " << plain(t->height) << " angle " << plain(t->angle_degrees) << " justification "
          << t->justification << "\n";
        o << "  text size width " << plain(t->width) << " spacing " << plain(t->spacing) << "\n";
        // Looked up apart from the place: when the settings cannot be had, only the parameters
        // line is missing and the text's other lines still appear.
        if (const auto p = text_settings(el)) {
          o << "  text parameters reals " << plain(p->reals[3]) << " " << plain(p->reals[4]) << " integers";
          // Starts at 1, so integer 0 is left out of the line.
          for (std::size_t i = 1; i < p->ints.size(); ++i) o << " " << p->ints[i];
          if (el.subtype == kVerticalText) o << " padding " << p->padding;
          o << "\n";
        }
        o << "  text bytes \"" << text_of(el) << "\"\n";
      } else {
        raw_words();
      }
      break;
    case kMultiLineType: {
      const auto pts = multiline_points(el);
      if (pts.empty()) {
        raw_words();
        break;
      }
      o << "  multi-line of " << pts.size() << " points:";
      for (const auto& [x, y] : pts) o << " " << plain(x) << " " << plain(y);
      o << "\n";
      break;
    }
    case qz::vmi1::kGridType:
      if (const auto g = grid_record(el)) {
        o << "  grid origin " << plain(g->origin_x) << " " << plain(g->origin_y) << " snap " << g->snap
          << " x pitches";
        for (double v : g->x) o << " " << plain(v);
        o << " y pitches";
        for (double v : g->y) o << " " << plain(v);
        o << "\n";
      } else {
        raw_words();
      }
      break;
    case kWidthTableType: {
      const auto entries = width_entries(el);
      o << "  width table of " << entries.size() << " entries\n";
      for (std::size_t k = 0; k < entries.size(); ++k) {
        o << "  width entry " << k + 1;
        // A width of exactly 0 marks a free entry, and its use count is not shown. Free entries
        // keep their line so that the numbering of the others matches their place in the table.
        if (entries[k].width == 0.0) o << " free\n";
        else o << " uses " << entries[k].uses << " width " << plain(entries[k].width) << "\n";
      }
      break;
    }
    case 3009:
      o << "  values";
      for (std::size_t i = 0; i < el.reals(); ++i) o << " " << plain(el.real(i));
      o << "\n";
      break;
    case kWorkStationType:
      if (el.words.size() >= static_cast<std::size_t>(kWindowsOnlyWords)) write_slots(el, o);
      else raw_words();
      break;
    case 3000:
    case 3005:
    case 3007:
      o << "  data " << el.words.size() << " words\n";
      break;
    // A set of a type not handled above prints no data line here; its members are listed further
    // down. Dimension sets take this path too.
    default:
      if (!el.set) raw_words();
      break;
  }
  if (is_dimension_set(el.type)) {
    o << "  recorded code " << el.code_halfword << "\n";
    // The special data: the payload of the set's first member when it is a
    // sub-data element (type 3009).
    const ModelElement* sub = nullptr;
    if (!el.members.empty()) {
      // Looked up with find because the member may not be among the elements read; the set then
      // shows no special data. Only the first member is considered, and a first member of another
      // type counts as none.
      const auto it = by_index.find(el.members[0]);
      if (it != by_index.end() && it->second->type == 3009) sub = it->second;
    }
    o << "  special data";
    if (sub == nullptr) o << " none";
    for (std::size_t i = 0; sub != nullptr && i < sub->reals(); ++i) o << " " << plain(sub->real(i));
    o << "\n";
  }
  // A set without members says so, while the two lines below are left out when their lists are
  // empty.
  if (el.set) o << "  members" << (el.members.empty() ? std::string(" none") : index_names(model, el.members)) << "\n";
  if (!el.sets.empty()) o << "  in sets" << index_names(model, el.sets) << "\n";
  if (!el.attributes.empty()) o << "  attributes" << index_names(model, el.attributes) << "\n";
  bool damaged = false;
  // The call that starts the loop also sets damaged, so the flag is tested only afterwards; the
  // items that were returned are printed before the damage is reported.
  for (const AdditionalItem& item : additional_items(el, damaged)) write_item(item, o);
  if (damaged) o << "  additional data damaged\n";
  if (options.records) {
    o << "  header work " << el.work << " up " << (el.up ? index_name(model, el.up) : std::string("0")) << " down "
      << (el.down ? index_name(model, el.down) : std::string("0")) << "\n";
    raw_record("data record", el.words, o);
    if (!el.additional.empty()) raw_record("additional data", el.additional, o);
  }
}

}  // namespace

std::string plain(double v) {
  // Spelled out here because the C library's text for these values varies, for example "-nan". The
  // sign of a NaN is dropped.
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[32];
  // Ten digits hide rounding noise: 0.1 + 0.2 prints as 0.3. The longest result, such as
  // -1.234567891e-308, is 17 characters and fits the buffer.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  std::string s = buf;
  // Only a true negative zero prints as "-0"; a tiny value such as -1e-12 keeps its sign and
  // digits.
  if (s == "-0") s = "0";
  return s;
}

void write_dump(int model, std::ostream& o, const DumpOptions& options) {
  WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) {
    o << "model " << model << " is not open\n";
    return;
  }
  const std::vector<ModelElement> all = read_elements(model);
  o << "model " << model << ": " << all.size() << " elements, header end " << words->word(4) << ", data end "
    << words->word(2) << "\n";
  // The map holds pointers into all, which must stay unchanged while it is in use. It is filled
  // completely before the first element is dumped, because a set may name a member that comes
  // later in the order.
  std::map<std::int32_t, const ModelElement*> by_index;
  for (const ModelElement& el : all) by_index[el.e.index] = &el;
  for (const ModelElement& el : all) dump_element(model, el, by_index, options, o);
}

void write_windows(int model, std::ostream& o) {
  const std::vector<ModelElement> all = read_elements(model);
  // The work-station element is the one the model-header record names in
  // its payload word 30 (as the model interface looks it up).
  const RawModel raw{model};
  // The test for an open model comes first, so the record is read only when the model has words
  // and element 1 is live; otherwise the index is 0.
  const std::int32_t ws = qz::mlt::model_words(model) != nullptr && raw.live(1) ? raw.d(raw.h(1 + 7) + 2 + 30) : 0;
  for (const ModelElement& el : all) {
    // The type and length are checked as well as the index, since write_slots relies on the
    // windows being there. A named element that fails either test ends in the same line as no
    // element at all.
    if (el.e.index == ws && el.type == kWorkStationType && el.words.size() >= static_cast<std::size_t>(kWindowsOnlyWords)) {
      o << "  work-station element " << index_name(model, ws) << "\n";
      write_slots(el, o);
      return;
    }
  }
  o << "  no work-station element\n";
}

}  // namespace qz::host
