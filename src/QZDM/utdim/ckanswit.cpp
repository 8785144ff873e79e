// Whether the dimension line of a dimension runs through the box around
// its text: the edits that place line-end marks and the range
// re-computation after a transform ask it. A text on the line's carrier
// beyond its ends (reached by a bridge) does not count as crossed.
//
// Workload: one member load and four box sides per call.
#include <algorithm>
#include <array>
#include <cmath>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "qz_tolerance.h"
#include "qzdm.h"
#include "qzvmi1.h"

namespace {

constexpr int kCrosses = 0;
constexpr int kClear = 1;
constexpr int kNoSecondPiece = 2;
constexpr int kCurveLine = 3;
constexpr int kOtherLine = 300;
constexpr int kNoMembers = 600;

bool coincide(const double* a, const double* b) { return C_fkdm1_dmclsp(a, b) == 0; }

// Whether the second piece lies wholly beyond one end of the line's range
// as the set records it (special doubles 2-3, the range the text clearance
// starts from before it cuts the line). Everything the clearance leaves of
// the line itself lies within that range; only a bridge to a text beyond
// an end lies outside it. Touching the range's end within the length
// resolution counts as outside. Without a readable range nothing lies
// beyond it.
bool beyond_recorded_range(const ElementPointer& set, const qz::dm::PieceRecord& piece,
                           const qz::dm::MemberRecord& second, const double (&b)[2][2], bool arc) {
  using qz::dm::kTwoPi;
  double sd[2] = {};
  if (C_meqry_getsdt(&set, 2, 2, sd) != 0) return false;
  const double res = qz::geom::resolution();
  if (!arc) {
    const double p = qz::dm::line_param(piece.data(), qz::dm::Point{b[0][0], b[0][1]});
    const double q = qz::dm::line_param(piece.data(), qz::dm::Point{b[1][0], b[1][1]});
    const double lo = std::min(sd[0], sd[1]), hi = std::max(sd[0], sd[1]);
    return std::min(p, q) >= hi - res || std::max(p, q) <= lo + res;
  }
  // On an arc the range runs counter-clockwise from sd[0] to sd[1]; the
  // piece's start is measured from sd[0] round the circle.
  const double tol = piece[2] > 0.0 ? res / piece[2] : res;
  const double span = sd[1] - sd[0], len = second[4] - second[3];
  if (!(span >= 0.0 && span < kTwoPi - tol) || !(len >= 0.0)) return false;
  double g = std::fmod(second[3] - sd[0], kTwoPi);
  if (!std::isfinite(g)) return false;
  if (g < 0.0) g += kTwoPi;
  if (g > kTwoPi - tol) g -= kTwoPi;  // a start on the range's start
  return g >= span - tol && g + len <= kTwoPi + tol;
}

// The range of the dimension line against which the box crossings x are
// sorted, written over the range of slot 0's record in `piece`. The second
// piece (slot 1) is left out when it is a bridge: it meets slot 0 at one
// end, reaches the box (one of the crossings) at its other end, and lies
// wholly beyond the line's recorded range, carrying the line on to a text
// beyond that end. Any other second piece is part of the line (what the
// clearance leaves of a line cut at the box or split where its additional
// line starts, the stubs at the ends of one too short for its text, or the
// line uncut), and the range runs over both pieces: on a line from the
// least to the greatest parameter of their ends, on an arc from the
// smaller start to the greater end, the second piece's angles taken next
// to the end of slot 0.
void line_range(const ElementPointer& set, const ElementPointer& line, const ElementPointer& second, bool arc,
                const std::array<qz::dm::Point, 2>& x, qz::dm::PieceRecord& piece) {
  using qz::dm::Point;
  double a[2][2] = {}, b[2][2] = {};
  C_fkdm1_dmendp(&line, a[0], a[1]);
  C_fkdm1_dmendp(&second, b[0], b[1]);
  qz::dm::MemberRecord r{};
  if (C_mgqry_retrve(&second, 5, 0, r.data()) != 0) return;
  bool reaches_box = false;
  for (int k = 0; k < 2; ++k) {
    const double* far_end = b[1 - k];
    const bool meets = coincide(b[k], a[0]) || coincide(b[k], a[1]);
    if (meets && (coincide(far_end, x[0].data()) || coincide(far_end, x[1].data()))) reaches_box = true;
  }
  if (reaches_box && beyond_recorded_range(set, piece, r, b, arc)) return;
  if (!arc) {
    const double p = qz::dm::line_param(piece.data(), Point{b[0][0], b[0][1]});
    const double q = qz::dm::line_param(piece.data(), Point{b[1][0], b[1][1]});
    const double least = std::min({piece[3], piece[4], p, q}), most = std::max({piece[3], piece[4], p, q});
    piece[3] = least;
    piece[4] = most;
    return;
  }
  const double start = piece[4] + std::remainder(r[3] - piece[4], qz::dm::kTwoPi);
  const double end = start + (r[4] - r[3]);
  piece[3] = std::min(piece[3], start);
  piece[4] = std::max(piece[4], end);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_utdim_ckanswit(const ElementPointer* set) {
  using namespace qz::dm;
  if (set == nullptr) return kNoMembers;
  C_fkdm2_dmprim(set);
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine);
  if (!live(text) || !live(line)) return kNoMembers;
  if (!live(slot(kSlotExtension))) return kNoSecondPiece;
  const int subtype = C_mgqry_getsgt(set);
  if (subtype == 12) return kCurveLine;
  TextBox box;
  if (!text_box(text, box)) return kNoMembers;
  // The crossings with the box are sought on a widened copy of the line
  // (an arc as its full circle); the overlap test then sorts them against
  // the line's own range, so that a text on the carrier beyond the line's
  // ends does not count as crossed.
  PieceRecord piece{};
  if (C_mgqry_retrve(&line, 5, 0, piece.data()) != 0) return kOtherLine;
  const int type = C_mgqry_getgt(&line);
  if (type != 2 && type != 3) return kOtherLine;
  PieceRecord widened = piece;
  if (type == 2) {
    widened[3] -= kLineReach;
    widened[4] += kLineReach;
  } else {
    widened[3] = 0.0;
    widened[4] = kTwoPi;
  }
  std::array<Point, 2> x{};
  if (box_crossings(box, widened.data(), type == 3, x) < 2) return kClear;
  line_range(*set, line, slot(kSlotExtension), type == 3, x, piece);
  const int code = type == 2 ? C_fkdm2_answitl(piece.data(), x[0].data(), x[1].data(), subtype)
                             : C_fkdm2_answitc(piece.data(), x[0].data(), x[1].data(), subtype);
  return code == 2 ? kClear : kCrosses;
}
