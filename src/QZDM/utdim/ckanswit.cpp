// Whether the dimension line of a dimension runs through the box around
// its text: the edits that place line-end marks and the range
// re-computation after a transform ask it.
//
// Workload: one member load and four box sides per call.
#include <array>
#include <cstring>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzvmi1.h"

namespace {

constexpr int kCrosses = 0;
constexpr int kClear = 1;
constexpr int kNoSecondPiece = 2;
constexpr int kCurveLine = 3;
constexpr int kOtherLine = 300;
constexpr int kNoMembers = 600;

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
  PieceRecord piece{};
  if (C_mgqry_retrve(&line, 5, 0, piece.data()) != 0) return kOtherLine;
  const int type = C_mgqry_getgt(&line);
  if (type == 2) {
    piece[3] -= kLineReach;
    piece[4] += kLineReach;
  } else if (type == 3) {
    piece[3] = 0.0;
    piece[4] = kTwoPi;
  } else {
    return kOtherLine;
  }
  std::array<Point, 2> x{};
  if (box_crossings(box, piece.data(), type == 3, x) < 2) return kClear;
  const int code = type == 2 ? C_fkdm2_answitl(piece.data(), x[0].data(), x[1].data(), subtype)
                             : C_fkdm2_answitc(piece.data(), x[0].data(), x[1].data(), subtype);
  return code == 2 ? kClear : kCrosses;
}
