// Stand-in for the number and character text routines of the host's utility
// library QZUT3 (C_func1_dchar, C_func1_dcharx, C_func1_firchr,
// C_func1_zlen, C_func1_i2chr): a double in a fixed-width field, the first
// and last character of a field, and the digits of an integer.
//
// Fields are zero-terminated: a conversion writes its characters and a zero
// byte after them, and the two position queries read up to that zero. The
// dimension value texts are built from these fields, so the number texts
// must be byte-exact: the point is ".", digits are ASCII, there is no
// thousands separator, and a value is rounded to its decimals half away
// from zero (2.5 with 0 decimals gives 3., 0.125 with 2 gives 0.13), the way
// a drawing shows a measured value.
//
// Workload: a few conversions per dimension text; each is linear in the
// field width.
#pragma once

extern "C" {
// Writes x right-aligned into a field of `width` characters, blank-filled on
// the left, and a zero byte after them (field must hold width + 1 bytes):
//   decimals >= 1: that many decimal places (above 40 taken as 40);
//   decimals 0: the rounded whole number followed by the point (30 becomes
//     "30.");
//   decimals -1 (or below): the whole part without a point, truncated toward
//     zero (12.6 becomes "12").
// A negative number carries "-" in front; a number that rounds to zero is
// written without a sign. A text that does not fit the width, and a value
// that is not finite, fill the field with "*". width <= 0 or a null field
// writes only the zero byte (nothing for a null field).
void C_func1_dchar(double x, int width, int decimals, char* field);
// The same contract for numbers of 1,000,000 or more and of 0.0001 or less
// (negative ones included): the fixed form as C_func1_dchar when it fits,
// otherwise the exponent form ("1.23E+45") with as many mantissa decimals as
// fit (at most `decimals`, the mantissa rounded); "*" when even one digit
// and its exponent do not fit, or the value is not finite.
void C_func1_dcharx(double x, int width, int decimals, char* field);
// 1-based position of the first non-blank byte of the zero-terminated field;
// 0 for an empty or all-blank field or a null pointer.
int C_func1_firchr(const char* field);
// 1-based position of the last character of the zero-terminated field (its
// length); 0 for an empty field or a null pointer.
int C_func1_zlen(const char* field);
// Writes the decimal digits of n ("-" in front of a negative n) from
// position 1 and a zero byte after them (field must hold 12 bytes); a null
// field writes nothing. Result: 0 always. The host's routine gives no
// result, so the stand-in offers nothing a caller could take for the count
// of what was written.
int C_func1_i2chr(int n, char* field);
}
