// Stand-in for the math functions of the host's utility library QZUT3:
// the angle of a vector, the sign transfer, integer powers and the angle
// conversions (C_func1_atanx, sign, npow, C_func1_angcvt, C_func1_guatan).
// Angles are radians unless a name says degrees; the angular epsilon is the
// one of qz_tolerance.h.
//
// What the callers rely on:
// - C_func1_atanx(dy, dx): the angle of the vector (dx, dy), as atan2; the
//   angle of an axis record is atanx(sine, cosine); the window code compares
//   it with atan2(-d0, d1) of a line record.
// - sign(a, b): |a| with the sign of b.
// - npow(x, n): x to the integer power n (squares of distances, 10^-d).
// - C_func1_angcvt(5, &seconds, &degrees, dms): an angle in degrees split
//   into whole degrees, minutes and seconds (three ints) and the seconds as
//   a double; C_func1_angcvt(1, &radians, &degrees, other): radians to
//   degrees.
// - C_func1_guatan(point, arc, &angle): the angle of the point seen from the
//   arc's centre, comparable with the record's start and end angles.
#pragma once

extern "C" {
// The angle of (dx, dy) in (-pi, pi]; 0 for the zero vector or a value that
// is not finite.
double C_func1_atanx(double dy, double dx);
// |a| when b >= 0 (also for b = -0.0), else -|a|.
double sign(double a, double b);
// x to the power n by repeated squaring; a negative n gives 1 / x^|n|;
// npow(x, 0) is 1 for every x.
double npow(double x, int n);
// Mode 1: *b := *a (radians) in degrees. Mode 5: the angle *b in degrees is
// split: dms[0] whole degrees (negative for a negative angle), dms[1] whole
// minutes and dms[2] whole seconds (both of the absolute value), *a the
// seconds with their fraction. A part within the angular epsilon below a
// whole number counts as that whole number (0.7 degrees is 0, 42, 0).
// Other modes, and null pointers, change nothing. Result 0 done, 1 refused.
int C_func1_angcvt(int mode, double* a, double* b, int* dms);
// *angle := the angle of point from the centre of the circle record
// (x, y, r, s, e), brought into [s, s + 2 pi).
void C_func1_guatan(const double* point, const double* arc, double* angle);
}
