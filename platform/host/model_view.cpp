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
#include <vector>

#include "model_elements.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"

namespace qz::host {
namespace {

constexpr std::size_t kMaxShownWords = 32;  // raw words shown of an unknown record

std::string name(int model, std::int32_t h) { return element_name({model, h}); }

std::string names(int model, const std::vector<std::int32_t>& hs) {
  std::string s;
  for (std::int32_t h : hs) s += " " + name(model, h);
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

void dump_element(int model, const ModelElement& el, std::ostream& o) {
  o << name(model, el.e.index) << " type " << el.type << " subtype " << el.subtype << " view "
    << (el.view ? name(model, el.view) : std::string("0")) << " status";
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
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<std::uint32_t>(el.status));
  o << " (word " << hex << ")\n";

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
        o << "  text at " << plain(t->x) << " " << plain(t->y) << " height " << plain(t->height) << " angle "
          << plain(t->angle_degrees) << " \"" << text_of(el) << "\"\n";
      } else {
        raw_words();
      }
      break;
    case 3009:
      o << "  values";
      for (std::size_t i = 0; i < el.reals(); ++i) o << " " << plain(el.real(i));
      o << "\n";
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
  if (el.set) o << "  members" << (el.members.empty() ? std::string(" none") : names(model, el.members)) << "\n";
  if (!el.sets.empty()) o << "  in sets" << names(model, el.sets) << "\n";
  if (!el.attributes.empty()) o << "  attributes" << names(model, el.attributes) << "\n";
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

void write_dump(int model, std::ostream& o) {
  WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) {
    o << "model " << model << " is not open\n";
    return;
  }
  const std::vector<ModelElement> all = read_elements(model);
  o << "model " << model << ": " << all.size() << " elements, header end " << words->word(4) << ", data end "
    << words->word(2) << "\n";
  for (const ModelElement& el : all) dump_element(model, el, o);
}

}  // namespace qz::host
