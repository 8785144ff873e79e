// The interval sorter of the text clearance: splits a dimension-line member
// into two pieces around the two places where it meets the text box.
//
// Workload: one call per dimension cleared; constant work.
#include <cstring>

#include "QZDM/internal/clearance.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_fkdm2_answitx(double* piece, double a, double b, int subtype) {
  using namespace qz::dm;
  if (piece == nullptr) return 3;
  const double t1 = piece[3], t2 = piece[4];
  std::memcpy(piece + 5, piece, 5 * sizeof(double));
  const auto s = sorted4(t1, t2, a, b);
  double* first = piece + 3;   // start and end of the first piece
  double* second = piece + 8;  // start and end of the second piece
  int code = overlap_class(t1, t2, a, b);
  switch (code) {
    case 0:
      first[1] = s[1];
      second[0] = s[2];
      break;
    case 1:
      first[1] = t1 + kStub;
      second[0] = second[1] - kStub;
      break;
    case 2:
      if (subtype == 27) {
        if (a > t1) {
          first[1] = s[2];
        } else {
          first[0] = s[1];
          first[1] = t1;
        }
      } else if (a > t1) {
        second[0] = t2;
        second[1] = s[2];
      } else {
        second[0] = s[1];
        second[1] = t1;
      }
      break;
    default:
      if (subtype == 27) {
        if (s[0] == t1) {
          first[0] = t1;
          first[1] = s[1];
        } else {
          first[0] = s[2];
          first[1] = t2;
        }
      } else if (t1 == s[1]) {
        first[1] = t1 + kStub;
        second[0] = s[2];
        code = 5;
      } else if (second[1] == s[2]) {
        if (subtype != 5) {
          first[1] = s[1];
          second[0] = second[1] - kStub;
          code = 5;
        }
      }
      break;
  }
  return code;
}
