// The number text of a length: the unit conversion, decimal places,
// fractions on one line or stacked, feet and inches, the stored text of the
// dimension, and the unit marks.
//
// Workload: once or twice per dimension value text; the stored-text form
// also splits the dimension's text (at most 512 bytes) and saves and
// restores DMTXT (1,492 bytes).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/text_out.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut3_numtext.h"

namespace {

namespace txt = qz::dm::txt;

constexpr int kNumberField = 23;   // the conversion field of a number
constexpr int kStoredBytes = 35;   // what the stored-text form takes of a value
constexpr int kMaxDenominator = 10000;
constexpr double kFeetPerInch = 0.0833333;  // the seven-digit factor; the carry rule corrects it
constexpr char kFoot = '\'';
constexpr char kInch = '"';

// How the decimals code reads.
struct Decimals {
  bool stacked = false;
  bool fraction = false;
  int places = 0;       // decimal places (not a fraction)
  int denominator = 1;  // of a fraction
};

Decimals my_decode(int code) {
  Decimals r;
  r.stacked = code > 100;
  const long long d = r.stacked ? 100LL - code : code;
  if (d >= 0) {
    r.places = static_cast<int>(d);
  } else {
    r.fraction = true;
    r.denominator = static_cast<int>(std::min<long long>(-d, kMaxDenominator));
  }
  return r;
}

// Appends x converted in a field of `width` with `decimals` (-1: an
// integer), from its first non-blank byte. Numbers of 1,000,000 or more and
// of 0.0001 or less take the alternative conversion. Returns what was
// appended.
int my_put_number(qz::dm::TextOut& out, double x, int width, int decimals) {
  if (width <= 0) return 0;
  std::array<char, kNumberField + 1> field{};
  if (x >= 1.0e6 || x <= 0.0001) {
    C_func1_dcharx(x, width, decimals, field.data());
  } else {
    C_func1_dchar(x, width, decimals, field.data());
  }
  const int first = C_func1_firchr(field.data());
  if (first == 0) return 0;
  const int n = C_func1_zlen(field.data()) - first + 1;
  out.put(field.data() + first - 1, n);
  return n;
}

// Appends the digits of v. The digit routine's result is no count of
// what it wrote: the count comes from the value.
void my_put_int(qz::dm::TextOut& out, int v) {
  std::array<char, 12> digits{};
  C_utdim_dmi2c(v, digits.data());
  out.put(digits.data(), qz::dm::decimal_length(v));
}

// The value text stored in the dimension's text member, without markers.
int my_stored_text(int mode, char* text) {
  std::memset(text, ' ', kStoredBytes);
  std::array<unsigned char, decltype(DMTXT)::kBytes> saved{};
  std::memcpy(saved.data(), DMTXT.bytes(0, saved.size()).data(), saved.size());
  const ElementPointer member = qz::dm::slot(qz::dm::kSlotText);
  int n = 0;
  if (member.index != 0 && qz::dm::live(member)) {
    // A split that cannot read the text leaves the pieces alone: start them
    // empty so that nothing of an earlier text is taken.
    DMTXT.word(txt::kPrimaryLenWord) = 0;
    DMTXT.word(txt::kSecondaryLenWord) = 0;
    C_fkdm1_dmbrkt(1, &member);
    const bool secondary = mode == 2;
    n = std::clamp(static_cast<int>(DMTXT.word(secondary ? txt::kSecondaryLenWord : txt::kPrimaryLenWord)), 0,
                   kStoredBytes);
    if (n > 0) {
      std::memcpy(text, DMTXT.bytes(secondary ? txt::kSecondaryByte : txt::kPrimaryByte, static_cast<std::size_t>(n)).data(),
                  static_cast<std::size_t>(n));
    }
    C_tool1_delff(2, C_mgqry_getsgt(&member), &n, text);
    n = std::clamp(n, 0, kStoredBytes);
    std::memset(text + n, ' ', static_cast<std::size_t>(kStoredBytes - n));  // what the markers left
  }
  std::memcpy(DMTXT.bytes(0, saved.size()).data(), saved.data(), saved.size());
  return n;
}

// The factor that turns inches into the unit's number; 0 for a unit mode
// without one.
double my_factor(int unit) {
  switch (unit) {
    case 1: return 25.4;
    case 2: return 2.54;
    case 3: return 0.0254;
    case 4:
    case 5: return kFeetPerInch;
    case 6:
    case 7:
    case 8: return 1.0;
    default: return 0.0;
  }
}

// Writes a non-negative x with the decimals code in a field of `width`:
// decimal places, or the whole part and the reduced fraction.
void my_put_magnitude(qz::dm::TextOut& out, double x, int width, const Decimals& c) {
  if (!c.fraction) {
    const int before = out.length();
    my_put_number(out, x, width, c.places);
    if (c.places == 0 && out.length() > before && out.last() == '.') out.drop_last();
    return;
  }
  if (!std::isfinite(x)) {
    my_put_number(out, x, width, -1);
    return;
  }
  double whole = std::trunc(x);
  int denominator = c.denominator;
  int numerator = static_cast<int>(denominator * (x - whole) + 0.5);
  if (numerator != 0) {
    const int g = std::gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    if (denominator == 1) {  // the fraction rounded up to a whole
      whole += 1.0;
      numerator = 0;
    }
  }
  if (whole > 0.0) my_put_number(out, whole + 0.5, width, -1);
  if (numerator > 0) {
    if (c.stacked) {
      out.put("\x15\x11");
    } else {
      out.put(' ');
    }
    my_put_int(out, numerator);
    out.put(c.stacked ? std::string_view("$\x14\x06") : std::string_view("/"));
    my_put_int(out, denominator);
    if (c.stacked) out.put("\x14\x07\x16");
  }
}

// Feet, "'" and the inches of a non-negative x inches; an inch part that
// would show as 12 carries into the feet.
void my_put_feet_and_inches(qz::dm::TextOut& out, double x, const Decimals& c) {
  double feet = std::trunc(x * kFeetPerInch);
  double inches = x - 12.0 * feet;
  const double t = 2.0 * (12.0 - inches);
  const bool carry = c.fraction ? t * c.denominator <= 1.0 : npow(10.0, -c.places) > t;
  if (carry) {
    feet += 1.0;
    inches = std::max(0.0, inches - 12.0);
  }
  int width = kNumberField - out.length();
  if (feet != 0.0) {
    my_put_number(out, feet + 0.5, kNumberField, -1);
    out.put(kFoot);
    width = kNumberField - out.length();
  }
  my_put_magnitude(out, inches, width, c);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_digmod(int mode, double value, double addend, int decimals, char* text, int* length) {
  namespace dta = qz::dm::dta;
  if (text == nullptr || length == nullptr) return;
  const int unit = DMDTA.word(mode == 2 ? dta::kSecondaryUnit : dta::kPrimaryUnit);
  if (unit == 0) {
    *length = my_stored_text(mode, text);
    return;
  }
  qz::dm::TextOut out(text, qz::dm::kValueTextRoom);
  const double factor = my_factor(unit);
  if (factor == 0.0) {  // unit mode 9, or none of the table: no value text
    *length = 0;
    return;
  }
  const Decimals c = my_decode(decimals);
  const double v = value / UNITS.real(0);
  double x = factor * v + addend;
  if (x < 0.0) x -= addend;  // a negative sum drops the addend again

  if (unit == 6 || c.fraction) {
    // The forms built of parts are written for the magnitude, with the sign
    // in front: -2.5 in halves is "-2 1/2". This is by design; a negative
    // length is never shown as "0" because its whole part is negative.
    const bool negative = x < 0.0;
    if (negative) out.put('-');
    const double magnitude = std::fabs(x);
    if (unit == 6) {
      my_put_feet_and_inches(out, magnitude, c);
    } else {
      my_put_magnitude(out, magnitude, kNumberField - out.length(), c);
    }
    if (negative && out.length() == 1) out.clear();  // only the sign: the value shows as nothing
  } else {
    my_put_magnitude(out, x, kNumberField, c);
  }
  if (out.length() == 0) out.put('0');
  if (unit == 5) out.put(kFoot);
  if (unit == 6 || unit == 8) out.put(kInch);
  *length = out.length();
}
