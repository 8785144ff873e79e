// Internal helpers of the overlay library (see ovl_tables.h).
#include "QZOVL/internal/ovl_tables.h"

#include <array>
#include <cstring>

#include "qzvmi2.h"

namespace qz::ovl {

int last_used() {
  const std::int32_t w = FKOVY2.word(ovy2::kLastUsed);
  return w < 0 ? 0 : (w > kMembers ? kMembers : w);
}

int member_of_model(std::int32_t model) {
  // Unloaded slots hold 0, so without this test a search for 0 would return the first unloaded
  // member.
  if (model <= 0) return 0;
  for (int n = 1; n <= kMembers; ++n) {
    if (model_of(n) == model) return n;
  }
  return 0;
}

int slot_of_model(std::int32_t model) {
  if (model <= 0) return -1;
  const int last = last_used();
  // Starts at 0 to include the overlay drawing, which is why a miss is -1 here; slots above the
  // last used are not searched, unlike in member_of_model.
  for (int n = 0; n <= last; ++n) {
    if (model_of(n) == model) return n;
  }
  return -1;
}

int put_member_list(int count, const OvMemberEntry* entries) {
  constexpr std::size_t kEntryWords = sizeof(OvMemberEntry) / 4;
  // A null `entries` is accepted only with count 0, which stores an empty list.
  if (count < 0 || count > kMembers || (count > 0 && entries == nullptr)) return 1;
  std::array<std::int32_t, kMembers * kEntryWords> words{};
  if (count > 0) std::memcpy(words.data(), entries, static_cast<std::size_t>(count) * sizeof(OvMemberEntry));
  return C_merpl_putovly(count, words.data());
}

StartColourMode& start_colour_mode() {
  static StartColourMode state;
  return state;
}

}  // namespace qz::ovl
