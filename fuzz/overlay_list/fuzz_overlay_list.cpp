// Fuzz target of the overlay services that read the member list stored in
// an overlay drawing: the input becomes the data of the drawing's type-3200
// element (any length, any bytes), which is then read, normalised, read
// again and searched. None may crash or touch memory outside the tables;
// a normalised list must hold at most 200 entries, no purge mark and no
// free slot at its end.
//
// Input: byte 0 the member number asked for (0 to 255), then the words of
// the stored list (a rest of fewer than four bytes is dropped).
//
// Workload: inputs of up to a few thousand words; one model per input.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qzovl.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  qz::test::reset_process_state();
  C_ovut2_ckovcolr_reset();
  C_ovut2_ovinitia();
  const int model = C_mltmi_miopen(12, 16);
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::host::ElementBuilder build(model);
  build.model_header();
  const int member = data[0];
  std::vector<std::int32_t> words((size - 1) / 4);
  if (!words.empty()) std::memcpy(words.data(), data + 1, words.size() * 4);
  // The model layer stores whole entries; a record cut inside an entry is
  // written directly, as a damaged file leaves it.
  build.table(3200, 28, words);
  FKOVY2.word(7) = model;

  std::array<OvMemberEntry, 200> entries{};
  int count = -1;
  if (C_ovut2_ovlyget(&count, entries.data()) == 0 && (count < 0 || count > 200)) std::abort();
  int shown = -1;
  C_ovut2_ovchksho(member, &shown);
  if (shown != 0 && shown != 1) std::abort();
  int status = -1;
  C_ovut2_ovchng(&status);
  if (status == 0) {
    if (C_ovut2_ovlyget(&count, entries.data()) != 0 || count < 0 || count > 200) std::abort();
    for (int k = 0; k < count; ++k) {
      if (entries[static_cast<std::size_t>(k)].status == 3) std::abort();
    }
    if (count > 0 && entries[static_cast<std::size_t>(count - 1)].status == 9) std::abort();
  }
  // The table read from the list, as the overlay call does, then searched.
  if (C_ovut2_ovlyget(&count, &OVLY.member(1)) == 0) {
    FKOVY2.word(4) = count;
    C_ovut2_setcur();
    char name[21];
    C_ovut2_gtovpnfn(model, name);
    C_ovut2_ovchkdrw(0x1F, member);
    std::array<int, 200> models{};
    C_ovut2_ovflmno(&count, models.data());
  }
  return 0;
}
