// Number and character text routines of the utility library: a double in a
// fixed-width field (fixed and exponent forms), the first and last character
// of a field, the digits of an integer.
//
// Workload: a few conversions per dimension text; each formats once into a
// string of a few dozen bytes (a few hundred for values near the double
// range) and copies it into the field.
#include "qzut3_numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxDecimals = 40;
// Digits printed past the kept decimals before rounding by hand: more than a
// double carries, so that the digit after the last kept one is exact.
constexpr int kGuardDigits = 21;

std::string my_printf(const char* format, int precision, double a) {
  const int n = std::snprintf(nullptr, 0, format, precision, a);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), format, precision, a);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// Adds one unit in the last place of a run of decimal digits (the point
// skipped), carrying to the left; a carry out of the first digit prepends 1.
void my_increment(std::string& s) {
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == '.') continue;
    if (s[i] != '9') {
      ++s[i];
      return;
    }
    s[i] = '0';
  }
  s.insert(s.begin(), '1');
}

// The fixed form of |x| with the decimals rule of C_func1_dchar, and "-" in
// front when x is negative and the text holds a digit other than 0.
std::string my_fixed(double x, int decimals) {
  const double a = std::fabs(x);
  std::string s;
  if (decimals < 0) {
    s = my_printf("%.*f", 0, std::trunc(a));
  } else {
    const int d = std::min(decimals, kMaxDecimals);
    const std::string full = my_printf("%.*f", d + kGuardDigits, a);
    const std::size_t dot = full.find('.');
    if (dot == std::string::npos) return {};
    s = full.substr(0, dot + 1 + static_cast<std::size_t>(d));
    if (full[dot + 1 + static_cast<std::size_t>(d)] >= '5') my_increment(s);
  }
  const bool nonzero = s.find_first_of("123456789") != std::string::npos;
  if (std::signbit(x) && nonzero) s.insert(s.begin(), '-');
  return s;
}

// Writes text right-aligned into the field of `width` characters, or stars
// when it is empty or does not fit, then the zero byte.
void my_place(const std::string& text, int width, char* field) {
  if (field == nullptr) return;
  if (width <= 0) {
    field[0] = '\0';
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (text.empty() || text.size() > w) {
    std::memset(field, '*', w);
  } else {
    std::memset(field, ' ', w - text.size());
    std::memcpy(field + (w - text.size()), text.data(), text.size());
  }
  field[w] = '\0';
}

}  // namespace

extern "C" void C_func1_dchar(double x, int width, int decimals, char* field) {
  my_place(std::isfinite(x) ? my_fixed(x, decimals) : std::string(), width, field);
}

extern "C" void C_func1_dcharx(double x, int width, int decimals, char* field) {
  if (!std::isfinite(x)) {
    my_place({}, width, field);
    return;
  }
  std::string text = my_fixed(x, decimals);
  if (width > 0 && text.size() > static_cast<std::size_t>(width)) {
    text.clear();
    for (int k = std::clamp(decimals, 0, 16); k >= 0; --k) {
      std::string e = my_printf("%.*E", k, x);
      if (e.size() <= static_cast<std::size_t>(width)) {
        text = std::move(e);
        break;
      }
    }
  }
  my_place(text, width, field);
}

extern "C" int C_func1_firchr(const char* field) {
  if (field == nullptr) return 0;
  for (int i = 0; field[i] != '\0'; ++i) {
    if (field[i] != ' ') return i + 1;
  }
  return 0;
}

extern "C" int C_func1_zlen(const char* field) {
  return field == nullptr ? 0 : static_cast<int>(std::strlen(field));
}

extern "C" int C_func1_i2chr(int n, char* field) {
  if (field != nullptr) std::snprintf(field, 12, "%d", n);
  return 0;
}
