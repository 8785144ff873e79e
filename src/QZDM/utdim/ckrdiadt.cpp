// Check and rewrite of the special data of radius and diameter dimensions
// (subtypes 25 and 26): five doubles, the measured value, the second
// special value, the centre of the measured circle and its radius. Older
// drawings keep five single-precision words there, which are converted.
//
// Workload: one call per radius or diameter dimension at load and before
// an edit; a member walk and a few data writes.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kDone = 0;
constexpr int kNoRoom = 100;
constexpr int kNoSpecialData = 600;
constexpr int kOldRecordWords = 5;

bool my_acts_on(const ElementPointer& set) {
  const int type = C_mgqry_getgt(&set), subtype = C_mgqry_getsgt(&set);
  if (!qz::dm::is_dimension_type(type) || (subtype != 25 && subtype != 26)) return false;
  if (type != 3015) return true;
  const int code = C_utdim_gt5dimgt(&set);
  const int kind = C_utdim_gtdimtyp();
  return (code != 0 || kind == 5 || kind == 6) && (code == 0 || code == 3021 || code == 3020);
}

ElementPointer my_special_element(const ElementPointer& set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(&set, &type, &count, &parents, &attributes) != 0 || count <= 0) return {set.model, 0};
  std::vector<ElementPointer> members(static_cast<std::size_t>(count));
  if (C_meqry_getmem(&set, count, 0, members.data()) != 0) return {set.model, 0};
  for (const ElementPointer& m : members) {
    if (C_mgqry_getgt(&m) == 3009) return m;
  }
  return {set.model, 0};
}

// Makes the set's own view or detail active.
void my_activate_holder(const ElementPointer& set) {
  const ElementPointer holder{set.model, C_mgqry_getvwptr(&set)};
  if (holder.index == 0) return;
  if (C_mgqry_getgt(&holder) == 3005) {
    C_mgoper_activvp(&holder);
  } else {
    C_mgoper_activdp(1, &holder);
  }
}

float my_single(std::int32_t w) {
  float f = 0.0f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

int my_rewrite(const ElementPointer& set, const ElementPointer& special) {
  const int words = C_mgqry_getdleng(&special);
  const bool old_record = words == kOldRecordWords;
  double value = 0.0, second = 0.0;
  if (old_record) {
    std::array<std::int32_t, kOldRecordWords> w{};
    C_mgqry_retrve_l(&special, kOldRecordWords, 0, w.data());
    value = my_single(w[1]);
    second = my_single(w[0]);
  } else {
    C_fkdm1_dminfo(4, &set, &value);
    C_fkdm1_dminfo(3, &set, &second);
  }
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  int axis_number = 0;
  C_meqry_getax(&axis_number, axis);
  double r = std::fabs(value);
  if (C_mgqry_getsgt(&set) == 26) r /= 2.0;
  r *= axis[4];
  C_fkdm2_dmprim(&set);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  double l[5] = {};
  C_mgqry_retrve(&line, 5, 0, l);
  const double nx = l[0], ny = l[1], c = l[2], t1 = l[3];
  const std::array<double, 5> record{value, second, c * nx + (t1 - r) * ny, c * ny - (t1 - r) * nx, r};
  // The new record goes in front of the old one, which is deleted only once
  // the new one is stored: a model without room keeps its old data.
  int status = 0;
  if (old_record) {
    std::array<std::int32_t, 10> w{};
    std::memcpy(w.data(), record.data(), sizeof w);
    C_mgrpl_insdat(&special, static_cast<int>(w.size()), 0, w.data(), &status);
    if (status != 0) return kNoRoom;
    C_mgers_deldat(&special, kOldRecordWords, static_cast<int>(w.size()));
    return kDone;
  }
  const int old_doubles = words / 2;
  C_merpl_putsdt(&set, 5, 0, record.data(), &status);
  if (status != 0) return kNoRoom;
  if (old_doubles > 0) C_meers_delsdt(&set, old_doubles, 5);
  return kDone;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_utdim_ckrdiadt(const ElementPointer* set) {
  if (set == nullptr || !my_acts_on(*set)) return kDone;
  const ElementPointer special = my_special_element(*set);
  if (special.index == 0) return kNoSpecialData;
  int model = 0, flag = 0;
  ElementPointer view{}, detail{};
  C_meqry_getvdp(&model, &view, &flag, &detail);
  my_activate_holder(*set);
  const int result = my_rewrite(*set, special);
  C_meoper_setvdp(&view, flag, &detail);
  return result;
}
