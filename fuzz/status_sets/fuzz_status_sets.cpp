// Fuzz target of the overlay status sets stored in an overlay drawing: the
// input becomes item 5003 of the additional data of the drawing's
// member-list element (any words), a set is read, unpacked into a table of
// exactly 200 rows, applied to an open overlay of three loaded members, and
// another set written over the damaged item and read back. Nothing may
// crash or write outside the record or the table; a set read has 1 to 200
// rows; a set written reads back as written; the overlay keeps exactly one
// active member.
//
// Input: byte 0 the set number read (0 to 21, taken modulo 22), byte 1 the
// set number written (likewise), then the words of the item (a rest of
// fewer than four bytes is dropped; at most 32,766 words).
//
// Workload: inputs of up to a few thousand words; four models per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace {

constexpr int kMembers = 3;

int open_drawing() {
  const int m = C_mltmi_miopen(12, 16);
  if (m <= 0 || C_mltmi_micrnt(m) != 0) std::abort();
  qz::host::ElementBuilder build(m);
  build.model_header();
  if (qz::vmi1::set_view_id(build.view(), "PV") != 0) std::abort();
  return m;
}

// An overlay drawing with members 1 to 3 loaded and shown, member 1 active.
int open_overlay() {
  const int overlay = open_drawing();
  FKOVY2.word(qz::ovy2::kOverlayModel) = overlay;
  for (int n = 1; n <= kMembers; ++n) {
    const int model = open_drawing();
    OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(n));
    e.status = n == 1 ? 1 : 0;
    e.priority = static_cast<std::int16_t>(n);
    e.colour = static_cast<std::int16_t>(n);
    e.show = 1;
    e.plot = 1;
    std::memset(e.name, ' ', sizeof e.name);
    e.name[0] = static_cast<char>('A' + n);
    FKOVY2.word(qz::ovy2::member_model(n)) = model;
    FKOVY2.word(qz::ovy2::load_state(n)) = 1;
    C_mltmi_miattr(model, 2, overlay);
  }
  FKOVY2.word(qz::ovy2::kMemberCount) = kMembers;
  FKOVY2.word(qz::ovy2::kCurrentMember) = 1;
  FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
  C_ovut2_setcur();
  if (C_ovut2_ovlyput(kMembers, &OVLY.member(1)) != 0) std::abort();
  C_mltmi_miactv(overlay);
  C_mltmi_micrnt(overlay);
  return overlay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  qz::test::reset_process_state();
  C_ovut2_ckovcolr_reset();
  C_ovut2_ovinitia();
  const int overlay = open_overlay();
  const int read_set = data[0] % 22;
  const int write_set = data[1] % 22;
  std::vector<std::int32_t> words(std::min<std::size_t>((size - 2) / 4, 32766));
  if (!words.empty()) std::memcpy(words.data(), data + 2, words.size() * 4);
  ElementPointer list{};
  if (C_meqry_getmdlh(3200, &list) != 0) std::abort();
  if (C_mgrpl_repadta(&list, 1, 5003, static_cast<int>(words.size()), words.data()) != 0) return 0;

  // The record and the table on the heap at their exact sizes, so that a
  // write past either is seen.
  auto record = std::make_unique<OvStatusSet>();
  const int read = C_ovut2_retsbov(read_set, record.get());
  if (read != 0 && read != 1 && read != 2) std::abort();
  if (read == 0 && (record->count < 1 || record->count > 200)) std::abort();
  auto table = std::make_unique<OvStatusTableEntry[]>(200);
  if (C_ovut2_sbovlydt(2, table.get(), record.get()) != 0) std::abort();
  int failed = -1;
  C_ovut1_chgstat(table.get(), record->count, &failed);
  if (failed < 0 || failed > 200) std::abort();
  int actives = 0;
  for (int n = 1; n <= 200; ++n) actives += OVLY.member(static_cast<std::size_t>(n)).status == 1 ? 1 : 0;
  if (actives != 1) std::abort();

  // A set written over the damaged item reads back word for word.
  C_mltmi_miactv(overlay);
  C_mltmi_micrnt(overlay);
  OvStatusSet written{};
  written.count = 2;
  written.rows[0] = {1, 4, 19, 0};
  written.rows[1] = {3, 5, 7, 0};
  if (C_ovut2_rplsbov(write_set, &written) == 0) {
    if (C_ovut2_retsbov(write_set, record.get()) != 0) std::abort();
    if (std::memcmp(record.get(), &written, sizeof written) != 0) std::abort();
  }
  return 0;
}
