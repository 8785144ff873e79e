// The number text of an angle in degrees: decimal degrees, or degrees,
// minutes and seconds, with their marks.
//
// Workload: once per angle dimension text.
#include <array>
#include <cmath>

#include "QZDM/internal/text_out.h"
#include "qzdm.h"
#include "qzut3_math.h"
#include "qzut3_numtext.h"

namespace {


constexpr int kAngleField = 20;
constexpr int kSecondsField = 5;
// Whole degrees beyond this are not split into minutes and seconds (they
// would not fit the integer parts).
constexpr double kMaxSplitDegrees = 2.0e9;

// Copies a converted field from its first non-blank byte.
void my_put_field(qz::dm::TextOut& out, const char* field) {
  const int first = C_func1_firchr(field);
  if (first > 0) out.put(field + first - 1, C_func1_zlen(field) - first + 1);
}

// Appends the digits of v. The digit routine's result is no count of
// what it wrote: the count comes from the value.
void my_put_int(qz::dm::TextOut& out, int v) {
  std::array<char, 12> digits{};
  C_utdim_dmi2c(v, digits.data());
  out.put(digits.data(), qz::dm::decimal_length(v));
}

void my_decimal_degrees(qz::dm::TextOut& out, double angle, int decimals) {
  std::array<char, kAngleField + 1> field{};
  C_func1_dchar(angle, kAngleField, decimals, field.data());
  my_put_field(out, field.data());
  // Whole degrees end in the point of the conversion: the mark takes its
  // place.
  if (decimals == 0 && out.last() == '.') out.drop_last();
  out.put('!');
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_angtxt(double angle, int decimals, char* text, int* length) {
  if (text == nullptr || length == nullptr) return;
  qz::dm::TextOut out(text, qz::dm::kValueTextRoom);
  if (decimals >= -1 || !std::isfinite(angle) || std::fabs(angle) >= kMaxSplitDegrees) {
    my_decimal_degrees(out, angle, decimals >= 1 ? decimals : 0);
    *length = out.length();
    return;
  }
  // Degrees, minutes and seconds; codes below -4 are written as -4.
  const int form = decimals < -4 ? -4 : decimals;
  double magnitude = std::fabs(angle);
  double seconds = 0.0;
  int dms[3] = {0, 0, 0};
  C_func1_angcvt(5, &seconds, &magnitude, dms);
  if (dms[2] >= 60) {
    dms[2] -= 60;
    ++dms[1];
  }
  if (form == -2 && dms[2] >= 30) ++dms[1];
  if (dms[1] >= 60) {
    dms[1] -= 60;
    ++dms[0];
  }
  if (angle < 0.0) out.put('-');
  my_put_int(out, dms[0]);
  out.put('!');
  my_put_int(out, dms[1]);
  out.put('\'');
  if (form == -3) {
    my_put_int(out, dms[2]);
    out.put('"');
  } else if (form == -4) {
    std::array<char, kSecondsField + 1> field{};
    C_func1_dchar(seconds, kSecondsField, 1, field.data());
    my_put_field(out, field.data());
    out.put('"');
  }
  *length = out.length();
}
