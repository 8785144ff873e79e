// Name of a named set (3012): 20 characters kept in the payload of a
// type-3009 element of subtype 1 that is member 1 of the set. An existing
// name element is overwritten; a set without one gets a new name element at
// the head of its member list. Workload: one call per name given.
#include <cstdint>
#include <cstring>

#include "QZVMI2/internal/lead_member.h"
#include "QZVMI2/internal/lists.h"
#include "common/model_word.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kNameWords = 5;  // 20 characters
constexpr int kStoreModeBracket = 15;

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_putnam(const ElementPointer* set, const char* name, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || name == nullptr) return;
  int set_type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &set_type, &count, &parents, &attributes) != 0 || set_type != qz::vmi2::kNamedSet) return;
  std::int32_t words[kNameWords];
  std::memcpy(words, name, sizeof words);

  std::int32_t values[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_rtrvhd(set, values, &length);
  values[0] = qz::vmi2::kSubData;
  values[1] = 1;

  ElementPointer member{};
  switch (qz::vmi2::lead_member(*set, count, member)) {
    case qz::vmi2::Lead::Damaged:
      st = 1;
      return;
    case qz::vmi2::Lead::SubData:
      // A name element too short for the name is not written over.
      if (C_mgqry_getdleng(&member) < kNameWords) {
        st = 1;
        return;
      }
      C_mgrpl_replce_l(&member, kNameWords, 0, words);
      st = 0;
      return;
    case qz::vmi2::Lead::None:
      break;
  }

  const std::int32_t zero[kNameWords] = {};
  ElementPointer element{};
  C_mgoper_modset(1, kStoreModeBracket);
  C_mgcrt_stoelm_l(values, kNameWords, zero, qz::vmi::Word{}, &element, &st);
  C_mgoper_modset(2, kStoreModeBracket);
  if (st != 0) return;
  C_mgrpl_replce_l(&element, kNameWords, 0, words);
  ElementPointer members[2] = {element, {set->model, 0}};
  C_merpl_addmem(set, 1, 0, members, &st);
}
