// Steps the four dimension builders share between the frame's set-up and its
// store step: member slots made or rewritten through the makers, witness
// lines with their one retry and their alignment with picked lines, plain
// line members (additional lines and shoulders), the text member, and the
// small line-record geometry the builders compute with.
//
// Workload: a handful of calls per dimension built or previewed.
#pragma once

#include <array>
#include <cstddef>

#include "qztypes.h"

extern "C" {
// Compares two doubles with the length resolution r: 1 when a > b + r, 2
// when a < b - r, 0 otherwise (see addwit.cpp).
int C_ckvalue(double a, double b);
}

namespace qz::dm {

using Point = std::array<double, 2>;
using LineRec = std::array<double, 5>;  // unit normal, distance, start and end parameter

// The parameter of a point on a line with unit normal (nx, ny): ny·x − nx·y.
inline double parameter(const double* line, const double* p) { return line[1] * p[0] - line[0] * p[1]; }
// The point of parameter t of a line record.
inline Point point_at(const double* line, double t) {
  return {line[2] * line[0] + t * line[1], line[2] * line[1] - t * line[0]};
}
// The foot of p on the line (normal n, distance c).
Point foot_on(const double* line, const double* p);
// The record turned round: (n, c, t1, t2) becomes (-n, -c, -t1, -t2), the
// same points with the parameters in the other order.
void negate(LineRec& rec);
// The five doubles of a slot's element; false when they cannot be read.
bool read_slot(std::size_t k, double* out, int n = 5);

// Witness-line alignment for the lines of one dimension: the reference the
// normal dimension command set (ext_line, ext_line2, ext_line_data_exist)
// is handed to the witness-line maker for the line it belongs to and
// withheld from the other; destruction puts the command's values back.
class WitnessAlignment {
 public:
  WitnessAlignment();
  ~WitnessAlignment();
  WitnessAlignment(const WitnessAlignment&) = delete;
  WitnessAlignment& operator=(const WitnessAlignment&) = delete;
  // Sets up the maker's reference for witness line 1 or 2.
  void for_line(int which);
  // No alignment (a retried line).
  void off();

 private:
  int saved_switch_;
  std::array<double, 3> saved_first_;
  std::array<double, 3> saved_second_;
};

// The member of slot k made by the witness-line maker (C_fkdm2_makwit) as
// `kind` of the subtype from `data` (a line record or points, as the kind
// takes them); the slot's element is handed in, so that a rebuild rewrites
// it in place. The slot names the result when the maker succeeds and is
// left as it was when it refuses. maker_mode is the makers' mode (1 in a
// creation). Status of the maker.
int slot_member(int maker_mode, int kind, int subtype, const double* data, std::size_t k);

// A witness line of `kind` from `point` towards `foot` into slot k. A
// creation whose line cannot be built (not a refused store) is retried once with the foot moved from the point by one
// millimetre along `away` (a unit vector), or by 0.0001 times the sum of
// the point's absolute coordinates when that sum exceeds 1.0e7, the
// alignment off. maker_mode is the makers' mode (1 in a creation).
// Status of the maker.
int witness(int maker_mode, int kind, const double* point, const double* foot, const double* away, std::size_t k,
            WitnessAlignment* alignment, int which);

// A plain line member (type 2, kind 12) with the record into slot k: stored
// new when `store_new`, else rewritten in place. Status of the store.
int plain_line(bool store_new, const double* rec, std::size_t k);

// The text member of a dimension of set type `type` (mode 1 new, 9 moved
// and re-parameterised; other modes make nothing) from (point, value,
// direction vector). Status of the maker.
int text_member(int mode, int type, int subtype, const double* point, double value, const double* vector);

// Half the displayed width of the text in slot 4 (0.0 when there is none).
double text_half_width();

// Grows the end parameter of the line in slot k by `length`.
void lengthen_end(std::size_t k, double length);

}  // namespace qz::dm
