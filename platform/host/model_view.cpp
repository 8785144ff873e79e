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

constexpr std::size_t kMaxShownWords = 32;  // raw words shown of an unknown record

std::string index_name(int model, std::int32_t h) { return element_name({model, h}); }

std::string index_names(int model, const std::vector<std::int32_t>& hs) {
  std::string s;
  for (std::int32_t h : hs) s += " " + index_name(model, h);
  return s;
}

// The bytes of a text record, trailing zero bytes dropped, printable ASCII
// kept, '"' and '\\' escaped and every other byte as \xNN.
std::string text_of(const ModelElement& el) {
  std::string out;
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

bool is_dimension_set(int t) { return t == 3015 || t == 3016 || (t >= 3019 && t <= 3021); }

// Words as whole numbers and as the doubles they make, for --records.
void raw_record(const char* what, const std::vector<std::int32_t>& words, std::ostream& o) {
  o << "  " << what << " " << words.size() << " words:";
  for (std::int32_t w : words) o << " " << w;
  o << "\n  " << what << " reals:";
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    double v;
    std::memcpy(&v, &words[i], 8);
    o << " " << plain(v);
  }
  o << "\n";
}

// The saved windows and screens of a work-station record's payload (reals
// as the window functions keep them), one a line.
void write_slots(const ModelElement& el, std::ostream& o) {
  for (int n = 1; n <= kSavedWindows; ++n) {
    const std::size_t r = static_cast<std::size_t>(kWindowReals * (n - 1));
    o << "  window " << n;
    if (!(el.real(r + 3) > 0.0)) {
      o << " undefined\n";
      continue;
    }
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
    for (int i = 0; i < kScreenViewports; ++i) {
      const std::size_t v = r + 3 + static_cast<std::size_t>(5 * i);
      o << "  screen " << n << " viewport " << i + 1 << " page " << plain(el.real(v)) << " centre "
        << plain(el.real(v + 1)) << " " << plain(el.real(v + 2)) << " rotation " << plain(el.real(v + 3) * 180.0 / kPi)
        << " scale " << plain(el.real(v + 4)) << "\n";
    }
  }
}

void dump_element(int model, const ModelElement& el, const std::map<std::int32_t, const ModelElement*>& by_index,
                  const DumpOptions& options, std::ostream& o) {
  o << index_name(model, el.e.index) << " type " << el.type << " subtype " << el.subtype << " view "
    << (el.view ? index_name(model, el.view) : std::string("0")) << " status";
  const struct {
    std::uint32_t bit;
    const char* name;
  } bits[] = {{0x1, "shown"}, {0x2, "hidden"}, {0x4, "erased"}, {0x800, "bright"}, {0x8000, "partly-shown"},
              {0x10000, "part-delete"}};
  bool any = false;
  for (const auto& b : bits) {
    if ((static_cast<std::uint32_t>(el.status) & b.bit) != 0) {
      o << " " << b.name;
      any = true;
    }
  }
  if (!any) o << " none";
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
        o << "  text bytes \"" << text_of(el) << "\"\n";
      } else {
        raw_words();
      }
      break;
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
      const auto it = by_index.find(el.members[0]);
      if (it != by_index.end() && it->second->type == 3009) sub = it->second;
    }
    o << "  special data";
    if (sub == nullptr) o << " none";
    for (std::size_t i = 0; sub != nullptr && i < sub->reals(); ++i) o << " " << plain(sub->real(i));
    o << "\n";
  }
  if (el.set) o << "  members" << (el.members.empty() ? std::string(" none") : index_names(model, el.members)) << "\n";
  if (!el.sets.empty()) o << "  in sets" << index_names(model, el.sets) << "\n";
  if (!el.attributes.empty()) o << "  attributes" << index_names(model, el.attributes) << "\n";
  if (options.records) {
    raw_record("data record", el.words, o);
    if (!el.additional.empty()) raw_record("additional data", el.additional, o);
  }
}

}  // namespace

std::string plain(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  if (std::fabs(v) < 5e-11) v = 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  std::string s = buf;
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
  std::map<std::int32_t, const ModelElement*> by_index;
  for (const ModelElement& el : all) by_index[el.e.index] = &el;
  for (const ModelElement& el : all) dump_element(model, el, by_index, options, o);
}

void write_windows(int model, std::ostream& o) {
  const std::vector<ModelElement> all = read_elements(model);
  // The work-station element is the one the model-header record names in
  // its payload word 30 (as the model interface looks it up).
  const RawModel raw{model};
  const std::int32_t ws = qz::mlt::model_words(model) != nullptr && raw.live(1) ? raw.d(raw.h(1 + 7) + 2 + 30) : 0;
  for (const ModelElement& el : all) {
    if (el.e.index == ws && el.type == kWorkStationType && el.words.size() >= static_cast<std::size_t>(kWindowsOnlyWords)) {
      o << "  work-station element " << index_name(model, ws) << "\n";
      write_slots(el, o);
      return;
    }
  }
  o << "  no work-station element\n";
}

}  // namespace qz::host
