// Whether the dimension line of a dimension runs through the box around
// its text: the edits that place line-end marks and the range
// re-computation after a transform ask it. A text on the line's carrier
// beyond its ends (reached by a bridge) does not count as crossed.
//
// Workload: one member load and four box sides per call.
#include <array>
#include <cmath>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut3_math.h"
#include "qzvmi1.h"

namespace {

constexpr int kCrosses = 0;
constexpr int kClear = 1;
constexpr int kNoSecondPiece = 2;
constexpr int kCurveLine = 3;
constexpr int kOtherLine = 300;
constexpr int kNoMembers = 600;

// The range of the dimension line, written over piece[4] where it reaches
// beyond slot 0. A second part that meets slot 0 at an end (within the
// length resolution) is a bridge to a text beyond that end, or the line
// uncut: slot 0's own range stands. A second part apart from slot 0 is
// what the clearance leaves of a line cut at the box, or of the stubs at
// its ends: the line runs on to the second part's second end (for an arc
// the angle of that end about slot 0's centre, taken after its start).
void line_range(const ElementPointer& line, const ElementPointer& second, bool arc, qz::dm::PieceRecord& piece) {
  double a1[2] = {0.0, 0.0}, a2[2] = {0.0, 0.0}, b1[2] = {0.0, 0.0}, b2[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, a1, a2);
  C_fkdm1_dmendp(&second, b1, b2);
  for (const double* a : {a1, a2}) {
    for (const double* b : {b1, b2}) {
      if (C_fkdm1_dmclsp(a, b) == 0) return;
    }
  }
  if (!arc) {
    piece[4] = qz::dm::line_param(piece.data(), {b2[0], b2[1]});
    return;
  }
  double turn = std::fmod(C_func1_atanx(b2[1] - piece[1], b2[0] - piece[0]) - piece[3], qz::dm::kTwoPi);
  if (turn <= 0.0) turn += qz::dm::kTwoPi;
  piece[4] = piece[3] + turn;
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
  line_range(line, slot(kSlotExtension), type == 3, piece);
  std::array<Point, 2> x{};
  if (box_crossings(box, widened.data(), type == 3, x) < 2) return kClear;
  const int code = type == 2 ? C_fkdm2_answitl(piece.data(), x[0].data(), x[1].data(), subtype)
                             : C_fkdm2_answitc(piece.data(), x[0].data(), x[1].data(), subtype);
  return code == 2 ? kClear : kCrosses;
}
