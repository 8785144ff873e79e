// Text member of a new dimension: its parameters from the defaults and the
// dimension settings (angle along the dimension line, justification, sizes
// scaled by the text height), its composed and zero-suppressed value text
// stored as a new text; or an existing text moved and re-parameterised.
//
// Workload: one call per dimension built.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_range.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// Room of a text stored in dimension types 1 and 6 (DMDTA word 13 = 1).
constexpr int kSingleByteRoom = 256;
// Text parameter 12 is the QZPF2 word 14 setting times ten, in 32 bits.
constexpr std::int32_t kMostParameter12 = std::numeric_limits<std::int32_t>::max();

// A text size from the host's settings (the text height, or a size of
// QZPF2 times the height's ratio to its default), as the model can hold
// it: held to the model's values, and 0 when it is no number (a setting
// that is no number, or two infinite ones taken from each other).
float model_size(double size) {
  if (std::isnan(size)) return 0.0f;
  return static_cast<float>(std::clamp(size, -qz::model::kModelLimit, qz::model::kModelLimit));
}

// Steps shared by both modes: the parameters into DMSPC words 0-13.
TextParameters parameters_for(int subtype, const double* geometry) {
  TextParameters p{};
  C_cptxt_txtprm(1, &p);
  int angle = 0, just = 0;
  C_fkdm2_txtang(geometry[3], geometry[4], &angle, &just);
  p.ints[0] = angle;
  if (subtype == 9 || subtype == 10) {
    p.ints[5] = just;
    p.ints[6] = 2;
  } else {
    const int type = C_utdim_gtdimtyp();
    p.ints[5] = 2;
    p.ints[6] = (type == 2 || type == 3) ? 0 : 5;
  }
  // The host's setting is held to what fits the parameter ten times over.
  p.ints[7] = std::clamp(static_cast<std::int32_t>(QZPF2.word(14)), -kMostParameter12 / 10, kMostParameter12 / 10) * 10;
  const double height = setting::text_height();
  const double by_default = setting::default_text_height();
  // A default height the host left at 0 gives the ratio 1.
  const double k = by_default != 0.0 ? height / by_default : 1.0;
  DMSPC.set_real(spc::kScratchPairByte, k);
  p.reals[0] = model_size(height);
  const double width = setting::text_size(setting::kCharWidthByte);
  p.reals[1] = model_size(k * width);
  p.reals[2] = model_size(k * (setting::text_size(setting::kCharPitchByte) - width));
  p.reals[3] = model_size(k * setting::text_size(setting::kLinePitchByte));
  set_text_parameters(p);
  return p;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_addtxt(int mode, int first, int subtype, const double* geometry,
                                       ElementPointer* text, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (geometry == nullptr || text == nullptr || (mode != 1 && mode != 9)) return;
  TextParameters p = parameters_for(subtype, geometry);
  if (mode == 1) {
    char* whole = reinterpret_cast<char*>(DMTXT.bytes(txt::kWholeByte, txt::kWholeBytes).data());
    int length = 0;
    C_fkdm1_digits(first, subtype, geometry[2], whole, &length);
    C_utdim_dsply0(DMCM2.word(cm2::kZeroSuppression), &length, whole);
    if (DMDTA.word(dta::kTypeStyle) == 1 && length > kSingleByteRoom - 1) length = kSingleByteRoom;
    DMTXT.word(txt::kWholeLenWord) = length;
    st = 0;
    C_merpl_puttxt(1, geometry, &p, length, whole, text, &st);
    if (st != 0 || text->index == 0) return;
    std::int32_t values[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(text, values, &n);
    values[1] = 3;
    C_mgrpl_replch(text, values);
    return;
  }
  int moved = 0;
  C_cptxt_modtxt(1, text, nullptr, geometry, &p, 0, nullptr, &moved);
  C_cptxt_modtxt(2, text, nullptr, geometry, &p, 0, nullptr, &st);
}
