// Settings initialisation: the host's full initialisation (modes 1 and 11)
// and the single resets of the settings dialog (modes 2 to 4).
//
// Workload: called by the host once per session and by the dialog per reset.
#include <array>
#include <cstring>

#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut4.h"

namespace dta = qz::dm::dta;

namespace {

constexpr std::size_t kHostFirstWord = 15;      // QZPF2 words 15-17 go to DMDTA words 3-5
constexpr std::size_t kHostPrefixByte = 92;     // QZPF3 bytes 92-267: the prefix texts
constexpr double kLeaderAngle = 60.0;
// Doubles cleared by the full initialisation (bytes of words 20, 24, 26, 30,
// 32, 34); those at words 22 and 28 are left alone.
constexpr std::array<std::size_t, 6> kClearedDoubles = {dta::kSecondLeaderAngleByte, dta::kPrimaryUpperDevByte,
                                                        dta::kPrimaryLowerDevByte,    dta::kSecondaryUpperDevByte,
                                                        dta::kSecondaryLowerDevByte,  dta::kClearedByte};
// Word runs that mode 11 copies to the defaults: {first, last}.
constexpr std::array<std::array<std::size_t, 2>, 5> kMode11Words = {{{0, 1}, {10, 10}, {12, 21}, {24, 27}, {30, 35}}};

// Copies `len` bytes at `byte` of DMDTA to the same place of DMDEF, or back.
void to_defaults(std::size_t byte, std::size_t len) {
  std::memcpy(DMDEF.bytes(byte, len).data(), DMDTA.bytes(byte, len).data(), len);
}
void from_defaults(std::size_t byte, std::size_t len) {
  std::memcpy(DMDTA.bytes(byte, len).data(), DMDEF.bytes(byte, len).data(), len);
}

void full_initialisation(int mode) {
  if (mode == 1) {
    for (std::size_t k = 0; k < dta::kHostValues; ++k) DMDTA.word(dta::kHostValuesFirst + k) = QZPF2.word(kHostFirstWord + k);
  }
  for (std::size_t w : {dta::kPrimaryForm, dta::kValueTextSwitch, dta::kTypeStyle, dta::kSecondaryUnit}) DMDTA.word(w) = 0;
  DMDTA.set_real(dta::kLeaderAngleByte, kLeaderAngle);
  for (std::size_t b : kClearedDoubles) DMDTA.set_real(b, 0.0);
  DMDTA.word(dta::kDatumSwitch) = 1;
  if (DMDTA.word(dta::kFitTolHeight) == 0) DMDTA.word(dta::kFitTolHeight) = 1;
  if (DMDTA.word(dta::kDevTolHeight) == 0) DMDTA.word(dta::kDevTolHeight) = 2;
  C_utdim_stdimtyp(2);
  C_utdim_stboxtxt(0);
  auto prefixes = DMDTA.bytes(dta::kPrefixTextsByte, dta::kPrefixAreaBytes);
  std::memset(prefixes.data(), 0, prefixes.size());
  std::memcpy(prefixes.data(), QZPF3.bytes(kHostPrefixByte, dta::kPrefixAreaBytes).data(), prefixes.size());
  std::array<char, dta::kUserAreaBytes> blanks{};
  C_func2_txtcpy(blanks.data(), static_cast<int>(blanks.size()), " ", 1);
  std::memcpy(DMDTA.bytes(dta::kUserTextsByte, blanks.size()).data(), blanks.data(), blanks.size());

  if (mode == 1) {
    to_defaults(0, dta::kPrefixTextsByte);
  } else {
    for (const auto& run : kMode11Words) to_defaults(4 * run[0], 4 * (run[1] - run[0] + 1));
  }
  to_defaults(dta::kPrefixTextsByte, dta::kSettingsBytes - dta::kPrefixTextsByte);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_dminit(int mode, int n) {
  constexpr int kSettingsWords = static_cast<int>(dta::kSettingsBytes / 4);
  switch (mode) {
    case 1:
    case 11:
      full_initialisation(mode);
      break;
    case 2:
      if (n >= 1 && n <= kSettingsWords) DMDTA.word(static_cast<std::size_t>(n - 1)) = DMDEF.word(static_cast<std::size_t>(n - 1));
      break;
    case 3:
      // The double at byte 8n + 64; n = 1 is the leader angle.
      if (n >= 1 && 8 * n + 64 + 8 <= static_cast<int>(dta::kSettingsBytes)) from_defaults(static_cast<std::size_t>(8 * n + 64), 8);
      break;
    case 4:
      if (n == 1) {
        from_defaults(dta::kPrefixTextsByte, dta::kPrefixAreaBytes);
      } else if (n >= 2 && n <= 1 + static_cast<int>(dta::kUserTexts)) {
        from_defaults(dta::kUserTextsByte + dta::kUserTextBytes * static_cast<std::size_t>(n - 2), dta::kUserTextBytes);
      }
      break;
    default:
      break;
  }
}
