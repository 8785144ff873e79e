// Sub-data of a set: the set's values (a dimension's measured value and its
// further values) kept as doubles in a type-3009 element that is member 1
// of the set. A set that has one gets the values inserted into it; a set
// without one gets a new sub-data element at the head of its member list.
// Workload: one call per dimension stored or edited, a few values each.
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZVMI2/internal/lead_member.h"
#include "QZVMI2/internal/lists.h"
#include "common/model_word.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kStoreModeBracket = 15;
// More values than any set can carry: refused like a failed allocation.
constexpr int kMaxValues = 1 << 24;

bool takes_subtype_2(int set_type) { return set_type >= 3030 && set_type <= 3032; }

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_putsdt(const ElementPointer* set, int n, int index, const double* values,
                                       int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 0;
  if (set == nullptr || C_parts_modelm(set) == 0) return;
  if (n < 0 || n > kMaxValues || (n > 0 && values == nullptr)) {
    st = 1;
    return;
  }
  int set_type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &set_type, &count, &parents, &attributes) != 0) return;
  if (set_type == 0 || set_type == qz::vmi2::kNamedSet) return;

  std::int32_t values_of_set[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_rtrvhd(set, values_of_set, &length);
  values_of_set[0] = qz::vmi2::kSubData;
  values_of_set[1] = takes_subtype_2(set_type) ? 2 : 0;

  // Member 1 of a set that has members: its sub-data element when it is one.
  ElementPointer member{};
  switch (qz::vmi2::lead_member(*set, count, member)) {
    case qz::vmi2::Lead::Damaged:
      st = 1;
      return;
    case qz::vmi2::Lead::SubData: {
      std::vector<std::int32_t> words(2 * static_cast<std::size_t>(n));
      if (n > 0) std::memcpy(words.data(), values, words.size() * sizeof(std::int32_t));
      C_mgrpl_insdat(&member, 2 * n, 2 * index, words.data(), &st);
      return;
    }
    case qz::vmi2::Lead::None:
      break;
  }

  const bool bracket = values_of_set[1] == 2;
  ElementPointer sub{};
  if (bracket) C_mgoper_modset(1, kStoreModeBracket);
  C_mgcrt_stoelm(values_of_set, n, values, qz::vmi::Word{}, &sub, &st);
  if (bracket) C_mgoper_modset(2, kStoreModeBracket);
  if (st != 0) return;
  ElementPointer members[2] = {sub, {set->model, 0}};
  C_merpl_addmem(set, 1, 0, members, &st);
}
