// Witness-line maker: the line from a defining point past the foot on the
// dimension line by the overshoot, aligned exactly with a picked line when
// the normal dimension command handed one over.
//
// Workload: two calls per straight dimension built.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kDegenerate = 5e-6;

// A rebuild keeps the existing line, one resolution long.
void shorten(const ElementPointer* slot) {
  double range[2] = {};
  if (C_mgqry_retrve(slot, 2, 3, range) != 0) return;
  range[1] = range[0] + qz::dm::setting::resolution();
  C_mgrpl_replce(slot, 2, 3, range);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makxtn(int mode, int kind, const double* points, ElementPointer* slot, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  const double v[2] = {points[2] - points[0], points[3] - points[1]};
  double dir[2] = {}, length = 0.0;
  C_geom_v2norm(v, dir, &length);
  if (length < kDegenerate) {
    if (mode == 1) {
      st = 1;
    } else {
      shorten(slot);
      st = 0;
    }
    return;
  }
  const double over = qz::dm::setting::overshoot();
  const double end[2] = {points[2] + dir[0] * over, points[3] + dir[1] * over};
  std::array<double, 5> line{};
  st = 0;
  C_geom_ptlpt(points, end, line.data(), &st);
  if (st != 0) {
    if (mode != 1) {
      shorten(slot);
      st = 0;
    }
    return;
  }
  if (qz::dm::ext_line_data_exist != 0) {
    std::array<double, 3>& ref = qz::dm::ext_line;
    // The reference faces the new normal's way: opposite normals (a
    // negative dot product) turn it round. A sign test per component would
    // turn a reference with a zero component on a rounding error.
    if (ref[0] * line[0] + ref[1] * line[1] < 0.0) {
      for (double& r : ref) r = -r;
    }
    if (std::fabs(ref[0] * line[1] - ref[1] * line[0]) < UNITS.real(24)) {
      line[0] = ref[0];
      line[1] = ref[1];
      line[2] = ref[2];
    }
  }
  if (mode == 1) {
    const std::int32_t header[QZ_HEADER_VALUES] = {2, kind, 1, 1, 0, 0, DMDTA.word(qz::dm::dta::kWitnessEndMark), 0};
    C_mgcrt_stoelm(header, 5, line.data(), qz::vmi::Word{}, slot, &st);
    if (st != 0) slot->index = 0;
  } else {
    C_mgrpl_replce(slot, 5, 0, line.data());
  }
}
