// Decimal places of one dimension's value: shows the current setting, takes
// a keyed value or the confirm of the shown one, and has the value texts
// composed again with it. The value keyed last is kept for the rest of the
// run, one for angle dimensions and one for all others.
//
// Workload: one wait per prompt; a text change per keyed or confirmed value.
#include <cstdint>
#include <optional>

#include "QZDM/internal/event_codes.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace {

namespace dta = qz::dm::dta;
namespace txt = qz::dm::txt;

constexpr int kAngle = 7;  // subtype of angle dimensions
constexpr int kModelFull = 100;
constexpr int kTooLong = 500;
constexpr int kWholeLimit = 512;

// The values keyed last. A value is kept apart from its presence, so that
// every accepted value (-10000 among them) is remembered as keyed.
std::optional<int> g_angle_places;
std::optional<int> g_length_places;

bool my_accepted(bool angle, int v) {
  if (angle) return v >= -3 && v <= 3;
  return (v >= -10000 && v <= 8) || (v >= 102 && v <= 10100);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmdcpl(const ElementPointer* dimension, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dimension == nullptr) return;
  int type = 0, subtype = 0, shown = 0, n = 0;
  C_mgqry_gethdr(dimension, &type, &subtype, &shown, &n);
  const bool angle = subtype == kAngle;
  std::optional<int>& remembered = angle ? g_angle_places : g_length_places;
  std::int32_t value = DMDTA.word(angle ? dta::kAngleDecimals : dta::kLengthDecimals);
  if (remembered) value = *remembered;
  const int dual = DMDTA.word(dta::kSecondaryDecimals);

  bool show = true;
  for (;;) {
    if (show) DLM_msg_pcmsgi(80, 1, &value);
    show = true;
    C_fkdm1_dmatn(13, &ev);
    if (ev == qz::dm::kKeyIn) {
      std::int32_t keyed[2] = {0, 0};
      int count = 0;
      DLM_attn_keyint(2, &count, keyed);
      if (count < 1 || !my_accepted(angle, keyed[0])) {
        DLM_msg_pcmsg(79);
        continue;
      }
      value = keyed[0];
      remembered = value;
    } else if (ev != qz::dm::kConfirm) {
      return;
    }
    int status = 0;
    C_fkdm1_chgtxt(3, dimension, value, dual, &status);
    if (status == kModelFull || status == 0) continue;
    if (status == kTooLong || DMTXT.word(txt::kWholeLenWord) > kWholeLimit) {
      DLM_msg_pcmsg(96);
      show = false;
      continue;
    }
    DLM_msg_pcmsg(99);
  }
}
