// Rubber band of a dragged box: previews the window the box would give and
// the box itself as two temporary outlines, which the dialogue service
// shows and removes.
//
// Workload: one call per cursor move during the wait of the box command or
// the overview window; two stores per call.
#include <cmath>

#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzwn.h"

namespace {
constexpr int kMoved = 2;
constexpr int kTwoOutlines = 2;
constexpr int kStoreFailed = 10000;
}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_rbdspwin(int event, void* first_corner, ElementPointer* outlines) {
  if (event != kMoved || first_corner == nullptr || outlines == nullptr) return 0;
  const auto* p1_words = static_cast<const double*>(first_corner);
  const qz::wn::Point p1{p1_words[0], p1_words[1]};
  double cursor[2] = {0.0, 0.0};
  DLM_attn_ind(cursor);
  const qz::wn::Point p{cursor[0], cursor[1]};
  const DwmModelInfo r = qz::wn::read_record();
  const double scale = qz::wn::scale_of(r);
  const auto size = qz::wn::window_size();
  const double w = size[0], h = size[1];
  if (!(w > 0.0) || !(h > 0.0)) return 0;

  const qz::wn::Point m{(p1.x + p.x) / 2.0, (p1.y + p.y) / 2.0};
  const double dx = p.x - p1.x, dy = p.y - p1.y;
  const double rotation = qz::wn::rotation_of(r);
  const double c = std::cos(-rotation), s = std::sin(-rotation);
  const double u = c * dx + s * dy;
  const double v = std::fabs(s * dx - c * dy);

  // The factor of the previewed window, within the scale limits.
  double f = (w * v <= h * std::fabs(u)) ? std::fabs(u) / w : v / h;
  if (scale * f > qz::wn::kMaxScale) f = qz::wn::kMaxScale / scale;
  if (scale * f < qz::wn::kMinScale) f = qz::wn::kMinScale / scale;

  const qz::wn::Outline window = qz::wn::frame(m, w * f, h * f, c, s);
  const qz::wn::Point along{u * c, u * s};
  const qz::wn::Outline box{p1, qz::wn::Point{p1.x + along.x, p1.y + along.y}, p,
                            qz::wn::Point{p.x - along.x, p.y - along.y}, p1};

  const bool first = qz::wn::store_outline(window, qz::wn::kFrameStyle, outlines[0]);
  const bool second = qz::wn::store_outline(box, qz::wn::kBoxStyle, outlines[1]);
  if (first && second) return kTwoOutlines;
  // The dialogue service removes nothing after 10000: erase whichever
  // outline was stored.
  if (first) qz::wn::erase_outline(outlines[0]);
  if (second) qz::wn::erase_outline(outlines[1]);
  outlines[0] = {0, 0};
  outlines[1] = {0, 0};
  return kStoreFailed;
}
