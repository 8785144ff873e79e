// SVG picture of a drawing model (see model_view.h), from its elements as
// model_elements.h reads them.
//
// Workload: one picture per host run; linear in the number of elements
// (set membership is looked up per element).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "model_elements.h"
#include "model_view.h"
#include "run_checks.h"

namespace qz::host {
namespace {

std::string name(int model, std::int32_t h) { return element_name({model, h}); }

// The bytes of a text record, printable ASCII kept, the XML specials escaped
// and every other byte as \xNN.
std::string text_of(const ModelElement& el) {
  std::string out;
  for (unsigned char c : text_bytes(el)) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

bool angle_in(double a, double a0, double s) {
  double d = std::fmod(a - a0, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= s;
}

void extend(Box& box, const ModelElement& el) {
  switch (el.type) {
    case 1:
      box.add(el.real(0), el.real(1));
      break;
    case 2:
      if (const auto s = line_ends(el)) {
        box.add(s->x1, s->y1);
        box.add(s->x2, s->y2);
      }
      break;
    case 3: {
      if (el.reals() < 5) break;
      const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
      const double s = full_circle(el) ? kTwoPi : arc_sweep(a0, el.real(4));
      box.add(cx + r * std::cos(a0), cy + r * std::sin(a0));
      box.add(cx + r * std::cos(a0 + s), cy + r * std::sin(a0 + s));
      for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2;
        if (angle_in(a, a0, s)) box.add(cx + r * std::cos(a), cy + r * std::sin(a));
      }
      break;
    }
    case 15:
      for (const auto& [x, y] : curve_points(el)) box.add(x, y);
      break;
    case 1000:
      if (const auto t = text_place(el)) {
        box.add(t->x, t->y);
        box.add(t->x + t->height, t->y + t->height);
      }
      break;
    default:
      break;
  }
}

class Picture {
 public:
  Picture(const Box& box, std::ostream& o) : o_(o) {
    Box b = box;
    if (b.empty()) b = {0, 0, 1, 1};
    double w = b.x1 - b.x0, h = b.y1 - b.y0;
    const double span = std::max(w, h);
    scale_ = (span > 0 && std::isfinite(span)) ? kFit / span : 1.0;
    if (!(scale_ > 0) || !std::isfinite(scale_)) scale_ = 1.0;
    x0_ = b.x0;
    y1_ = b.y1;
    width_ = std::max(1.0, std::ceil(w * scale_)) + 2 * kMargin;
    height_ = std::max(1.0, std::ceil(h * scale_)) + 2 * kMargin;
    if (!std::isfinite(width_) || width_ > 2 * kFit) width_ = kFit + 2 * kMargin;
    if (!std::isfinite(height_) || height_ > 2 * kFit) height_ = kFit + 2 * kMargin;
  }

  double width() const { return width_; }
  double height() const { return height_; }
  // Picture coordinates of a model position; false when they are not finite.
  bool at(double x, double y, double& px, double& py) const {
    px = (x - x0_) * scale_ + kMargin;
    py = (y1_ - y) * scale_ + kMargin;
    return std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e9 && std::fabs(py) < 1e9;
  }
  double length(double v) const { return v * scale_; }

  void draw(int model, const ModelElement& el) {
    const std::string id = " id=\"e" + std::to_string(model) + "_" + std::to_string(el.e.index) + "\"";
    double x, y, x2, y2;
    switch (el.type) {
      case 1:
        if (at(el.real(0), el.real(1), x, y)) {
          o_ << "<path" << id << " d=\"M " << plain(x - 3) << " " << plain(y) << " h 6 M " << plain(x) << " "
             << plain(y - 3) << " v 6\"/>\n";
        }
        break;
      case 2:
        if (const auto s = line_ends(el); s && at(s->x1, s->y1, x, y) && at(s->x2, s->y2, x2, y2)) {
          o_ << "<line" << id << " x1=\"" << plain(x) << "\" y1=\"" << plain(y) << "\" x2=\"" << plain(x2)
             << "\" y2=\"" << plain(y2) << "\"/>\n";
        }
        break;
      case 3: {
        if (el.reals() < 5) break;
        const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
        const double pr = length(r);
        if (!(pr > 0) || !std::isfinite(pr) || !at(cx, cy, x, y)) break;
        if (full_circle(el)) {
          o_ << "<circle" << id << " cx=\"" << plain(x) << "\" cy=\"" << plain(y) << "\" r=\"" << plain(pr)
             << "\"/>\n";
          break;
        }
        const double s = arc_sweep(a0, el.real(4));
        if (!at(cx + r * std::cos(a0), cy + r * std::sin(a0), x, y) ||
            !at(cx + r * std::cos(a0 + s), cy + r * std::sin(a0 + s), x2, y2)) {
          break;
        }
        // Counter-clockwise in the model is clockwise on the picture, whose y runs down.
        o_ << "<path" << id << " d=\"M " << plain(x) << " " << plain(y) << " A " << plain(pr) << " " << plain(pr)
           << " 0 " << (s > kPi ? 1 : 0) << " 0 " << plain(x2) << " " << plain(y2) << "\"/>\n";
        break;
      }
      case 15: {
        std::string points;
        for (const auto& [px, py] : curve_points(el)) {
          if (!at(px, py, x, y)) return;
          points += (points.empty() ? "" : " ") + plain(x) + "," + plain(y);
        }
        if (!points.empty()) o_ << "<polygon" << id << " points=\"" << points << "\"/>\n";
        else o_ << "<!-- curve " << name(model, el.e.index) << " of subtype " << el.subtype << " not drawn -->\n";
        break;
      }
      case 1000:
        if (const auto t = text_place(el); t && at(t->x, t->y, x, y)) {
          double size = length(t->height);
          if (!(size > 0) || !std::isfinite(size) || size > 1e6) size = kDefaultText;
          const double angle = std::isfinite(t->angle_degrees) ? t->angle_degrees : 0.0;
          o_ << "<text" << id << " x=\"" << plain(x) << "\" y=\"" << plain(y) << "\" font-size=\"" << plain(size)
             << "\" fill=\"black\" stroke=\"none\"";
          if (angle != 0.0) o_ << " transform=\"rotate(" << plain(-angle) << " " << plain(x) << " " << plain(y) << ")\"";
          o_ << ">" << text_of(el) << "</text>\n";
        }
        break;
      default:
        break;
    }
  }

 private:
  static constexpr double kFit = 760.0, kMargin = 20.0, kDefaultText = 12.0;
  std::ostream& o_;
  double scale_ = 1.0, x0_ = 0.0, y1_ = 0.0, width_ = 0.0, height_ = 0.0;
};

bool drawable(int type) { return type == 1 || type == 2 || type == 3 || type == 15 || type == 1000; }

}  // namespace

void write_svg(int model, std::ostream& o) {
  const std::vector<ModelElement> all = read_elements(model);
  std::map<std::int32_t, std::size_t> at;  // header index -> position in all
  for (std::size_t i = 0; i < all.size(); ++i) at[all[i].e.index] = i;
  // Which composite draws each member: the first visible composite in
  // header order; members of a composite that is left out are left out.
  std::map<std::int32_t, std::int32_t> owner;
  for (const ModelElement& el : all) {
    if (!is_composite(el.type)) continue;
    for (std::int32_t m : el.members) {
      if (owner.count(m) == 0) owner[m] = el.visible() ? el.e.index : 0;
    }
  }
  Box box;
  for (const ModelElement& el : all) {
    const auto it = owner.find(el.e.index);
    if (drawable(el.type) && el.visible() && (it == owner.end() || it->second != 0)) extend(box, el);
  }
  Picture pic(box, o);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << plain(pic.width()) << "\" height=\""
    << plain(pic.height()) << "\" viewBox=\"0 0 " << plain(pic.width()) << " " << plain(pic.height()) << "\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
    << "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" font-family=\"monospace\">\n";
  for (const ModelElement& el : all) {
    if (owner.count(el.e.index) != 0) continue;  // drawn with its dimension
    if (is_composite(el.type)) {
      if (!el.visible()) continue;
      o << "<g id=\"set" << model << "_" << el.e.index << "\" class=\"type" << el.type << "\">\n";
      for (std::int32_t m : el.members) {
        const auto it = at.find(m);
        if (it == at.end() || owner[m] != el.e.index) continue;
        const ModelElement& member = all[it->second];
        if (drawable(member.type) && member.visible()) pic.draw(model, member);
      }
      o << "</g>\n";
    } else if (drawable(el.type) && el.visible()) {
      pic.draw(model, el);
    }
  }
  o << "</g>\n</svg>\n";
}

}  // namespace qz::host
