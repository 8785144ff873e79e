// Stand-in for the host's symbol library: the point where a leader line
// from a given point meets a point symbol.
//
// What the callers rely on: the element transform rebuilds each line member
// of a point-leader note (leader note subtype 3) after a move as the line
// from its start P to C_fksy2_ptxdlt(P, Q), Q being the five reals of the
// note's point element (x, y, cosine, sine, symbol value).
//
// The rule of this stand-in: the leader runs to the symbol's position, so R
// is (Q.x, Q.y) whatever P, the symbol's direction and its value are. That
// is exact for a point symbol drawn as a dot and keeps a leader attached to
// its point after any move, turn, scale or mirror. A symbol drawn with an
// extent would stop the line at its outline; the host's library decides
// that, the transform only writes back the line it is given.
#pragma once

#include <string>
#include <vector>

extern "C" {
// r := the point on the point symbol q (five reals) that the leader line
// from p (two reals) runs to. Result 0 done; 1 refused (a null argument,
// or a coordinate of p or q that is not finite), r untouched.
int C_fksy2_ptxdlt(const double* p, const double* q, double* r);
}

namespace qz::symbol {
// One line per call, "C_fksy2_ptxdlt px py qx qy" (values as %g), for tests.
std::vector<std::string>& calls();
}  // namespace qz::symbol

// ---- symbol set-up of a called drawing ----
extern "C" {
// Sets up the automatic symbols of the active model after a drawing call.
// Recorded as "C_fksy1_autintsy"; result 0 unless a test sets another
// (qz::outside::set_answer).
int C_fksy1_autintsy(void);
}
