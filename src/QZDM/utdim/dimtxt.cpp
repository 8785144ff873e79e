// One piece of a dimension text: a framed value, the two limits of the
// limits form, the tolerance text pair, or a framed angle.
//
// Workload: up to four calls per composed dimension text.
#include <algorithm>
#include <array>

#include "QZDM/internal/text_out.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace {

namespace dta = qz::dm::dta;

constexpr char kMarker = static_cast<char>(255);

// Display form 2: the limits (value plus each deviation), joined by "$" and
// the indent of the lower line, unframed.
void my_limits(qz::dm::TextOut& out, int mode, double value, int decimals) {
  const bool secondary = mode == 2;
  const double upper = DMDTA.real(secondary ? dta::kSecondaryUpperDevByte : dta::kPrimaryUpperDevByte);
  const double lower = DMDTA.real(secondary ? dta::kSecondaryLowerDevByte : dta::kPrimaryLowerDevByte);
  std::array<char, qz::dm::kValueTextRoom> number{};
  int n = 0;
  C_utdim_digmod(mode, value, upper, decimals, number.data(), &n);
  out.put(number.data(), n);
  out.put('$');
  out.blanks(std::clamp(static_cast<int>(DMTXT.word(qz::dm::txt::kIndentWord)), 0, qz::dm::kValueTextRoom));
  C_utdim_digmod(mode, value, lower, decimals, number.data(), &n);
  out.put(number.data(), n);
}

// The tolerance text pair of the primary (mode -1) or secondary line.
void my_tolerances(qz::dm::TextOut& out, int mode) {
  const bool primary = mode == -1;
  const auto upper = DMDTA.bytes(primary ? dta::kPrimaryUpperTolByte : dta::kSecondaryUpperTolByte, dta::kUserTextBytes);
  const auto lower = DMDTA.bytes(primary ? dta::kPrimaryLowerTolByte : dta::kSecondaryLowerTolByte, dta::kUserTextBytes);
  const char* a_text = reinterpret_cast<const char*>(upper.data());
  const char* b_text = reinterpret_cast<const char*>(lower.data());
  const int a = C_utdim_lstdmc(a_text);
  const int b = C_utdim_lstdmc(b_text);
  if (a == 0 && b == 0) return;
  const int height = C_utdim_gttoleht(1);
  if (height == 2) {
    out.put('[');
  } else {
    out.put('\x15');
    out.put(height == 3 ? '\x01' : '\x10');
  }
  if (a > 0) {
    out.put(a_text, a);
    out.put('$');
  }
  out.put(b_text, b);
  out.put(height == 2 ? '[' : '\x16');
}

// The number between two value markers; the closing marker always finds
// room.
void my_framed(qz::dm::TextOut& out, const char* number, int n) {
  out.put(kMarker);
  out.put(number, std::min(n, qz::dm::kValueTextRoom - 2));
  out.put(kMarker);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_dimtxt(int mode, double value, int decimals, char* text, int* length) {
  if (text == nullptr || length == nullptr) return;
  qz::dm::TextOut out(text, qz::dm::kValueTextRoom);
  std::array<char, qz::dm::kValueTextRoom> number{};
  int n = 0;
  if (mode == 3) {
    C_utdim_angtxt(value, decimals, number.data(), &n);
    my_framed(out, number.data(), n);
    *length = out.length();
    return;
  }
  const int form = DMDTA.word(mode == 2 || mode == -2 ? dta::kSecondaryForm : dta::kPrimaryForm);
  if (form == 2 && C_utdim_gtboxtxt() == 0) {
    if (mode == 1 || mode == 2) my_limits(out, mode, value, decimals);
  } else if (mode < 1) {
    if (form != 0) my_tolerances(out, mode);
  } else if (mode == 1 || mode == 2) {
    C_utdim_digmod(mode, value, 0.0, decimals, number.data(), &n);
    my_framed(out, number.data(), n);
  }
  *length = out.length();
}
