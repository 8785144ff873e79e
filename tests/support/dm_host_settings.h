// Test support for dimensioning: what the host fills before it calls the
// dimensioning library, with documented values, so that a test starts from
// the settings of a millimetre drawing.
//
//   QZPF2   word 14 = 2 (text parameter 12 = 20), words 15-17 = 11, 12, 13
//           (taken over into DMDTA words 3-5), doubles at bytes 32, 40 and
//           48 = 2.5, 2.0, 0.5 (text sizes), 192 = 1.0 (gap factor of an
//           extension member)
//   QZPF3   word 1 = 0 (show and no-show act on every view), bytes 92-267
//           the 16 prefix texts of 11 bytes: text k (0-based) is "P<k>"
//   UNITS   byte 0 = 25.4 (model units per inch: millimetres), byte 8 =
//           0.001 (length resolution, the units value / 25400), byte 24 =
//           1.0e-6 (second tolerance)
//   JVSSR   word 4 = 0 (half the displayed text box plus the extra widths)
//   QZPRF   int16 at byte 64 = 2 (decimals of lengths), at 66 = 1 (of angles)
//   DMCM2   word 8 = 0 (the first entry sets DMDTA word 120)
//   DMDTA   the fields initialisation leaves alone: word 2 = 4 (witness-line
//           end mark), 6 = 2 (decimals of lengths), 7 = 1 (of angles), 10 =
//           1 (secondary decimals), 11 = 0, 17 = 0, doubles at bytes 88 =
//           3.0 (minimum space), 112 = 2.0 (symmetric reach), 152 = 1.0
//           (witness overshoot), 160 = 3.5 (text height); word 112 = 1
//           (arrow), 113 = 0
//
// Workload: once per test.
#pragma once

#include <cstdio>
#include <cstring>

#include "qzincl.h"
#include "qzincl_dim.h"

namespace qz::test {

inline constexpr double kDimUnitsValue = 25.4;

inline void fill_dim_host_settings() {
  namespace dta = qz::dm::dta;
  QZPF2.word(14) = 2;
  QZPF2.word(15) = 11;
  QZPF2.word(16) = 12;
  QZPF2.word(17) = 13;
  QZPF2.set_real(32, 2.5);
  QZPF2.set_real(40, 2.0);
  QZPF2.set_real(48, 0.5);
  QZPF2.set_real(192, 1.0);

  QZPF3.word(1) = 0;
  for (std::size_t k = 0; k < dta::kPrefixTexts; ++k) {
    char text[dta::kPrefixTextBytes] = {};
    std::snprintf(text, sizeof text, "P%zu", k);
    std::memcpy(QZPF3.bytes(92 + k * dta::kPrefixTextBytes, sizeof text).data(), text, sizeof text);
  }

  UNITS.set_real(0, kDimUnitsValue);
  UNITS.set_real(8, kDimUnitsValue / 25400.0);
  UNITS.set_real(24, 1.0e-6);
  JVSSR.word(qz::dm::jvssr::kTextBoxFormula) = 0;
  QZPRF.set_half(qz::dm::qzprf::kLengthDecimalsByte, 2);
  QZPRF.set_half(qz::dm::qzprf::kAngleDecimalsByte, 1);
  DMCM2.word(qz::dm::cm2::kHostEntryFlag) = 0;

  DMDTA.word(dta::kWitnessEndMark) = 4;
  DMDTA.word(dta::kLengthDecimals) = 2;
  DMDTA.word(dta::kAngleDecimals) = 1;
  DMDTA.word(dta::kSecondaryDecimals) = 1;
  DMDTA.word(dta::kSecondaryLayout) = 0;
  DMDTA.word(dta::kSecondaryForm) = 0;
  DMDTA.set_real(dta::kMinimumSpaceByte, 3.0);
  DMDTA.set_real(dta::kSymmetricReachByte, 2.0);
  DMDTA.set_real(dta::kOvershootByte, 1.0);
  DMDTA.set_real(dta::kTextHeightByte, 3.5);
  DMDTA.word(dta::kDimLineEndMark) = 1;
  DMDTA.word(dta::kAngleCurveSwitch) = 0;
}

}  // namespace qz::test
