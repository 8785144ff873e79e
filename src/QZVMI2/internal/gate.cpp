// Edit gate and single-field header writes of the model writers.
#include "QZVMI2/internal/gate.h"

#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "sysrt.h"

namespace qz::vmi2 {

// The null and index tests come before the switch, so they bind Gate::None too, and the writers
// may dereference e once this returns true.
bool pass_gate(Gate gate, const ElementPointer* e) {
  if (e == nullptr || e->index < 1) return false;
  switch (gate) {
    case Gate::Full:
      if (C_parts_modelm(e) == 0) return false;
      C_mltmi_micrnt(e->model);
      return true;
    case Gate::Current:
      C_mltmi_micrnt(e->model);
      return true;
    case Gate::Active:
      // Compared before the switch, so a refused element leaves the current model unchanged.
      if (e->model != MD.active()) return false;
      C_mltmi_micrnt(e->model);
      return true;
    case Gate::None:
      return true;
  }
  return false;
}

// Members are initialised in declaration order: previous_ must be read before ok_ is, because
// initialising ok_ switches the model.
ElementModel::ElementModel(const ElementPointer* e)
    : previous_(MD.current()), ok_(e != nullptr && C_mltmi_micrnt(e->model) == 0) {}

ElementModel::~ElementModel() {
  // Switches back only if the scope's own switch succeeded and another model is current now, so a
  // scope on the already current model costs no second switch.
  if (ok_ && MD.current() != previous_) C_mltmi_micrnt(previous_);
}

std::int32_t read_header_word(const ElementPointer* e, int w) {
  return store::header_word(std::int64_t{e->index} + w);
}

void write_header_word(const ElementPointer* e, int w, std::int32_t value) {
  store::put_header_word(std::int64_t{e->index} + w, value);
}

std::int16_t read_header_half(const ElementPointer* e, int k) {
  // Two halfwords make a word, hence the doubled index: element 13 with k = 3 reads halfword 29.
  return store::header_half(2 * std::int64_t{e->index} + k);
}

void write_header_half(const ElementPointer* e, int k, std::int16_t value) {
  store::put_header_half(2 * std::int64_t{e->index} + k, value);
}

void write_gated_word(Gate gate, const ElementPointer* e, int w, std::int32_t value) {
  if (!pass_gate(gate, e)) return;
  write_header_word(e, w, value);
}

void set_header_bit(Gate gate, const ElementPointer* e, int w, int bit, int flag) {
  if (!pass_gate(gate, e)) return;
  // The bit setter works on a local copy, so the stored word changes only through
  // write_header_word and its grow step.
  std::int32_t copy = read_header_word(e, w);
  SYS_mem_zsetb(&copy, bit, flag, 2);
  write_header_word(e, w, copy);
}

void set_status_bit(Gate gate, const ElementPointer* e, int bit, int flag) {
  set_header_bit(gate, e, store::kHwStatus, bit, flag);
}

void set_group_bit(Gate gate, const ElementPointer* e, int group, int flag) {
  // Tested ahead of the gate, so a bad group does not switch models either.
  if (group < 1 || group > 4) return;
  set_status_bit(gate, e, store::group_bit(group), flag);
}

void write_header_byte(const ElementPointer* e, int k, bool high, int value) {
  if (!pass_gate(Gate::Full, e)) return;
  // Unsigned halfwords keep sign bits out of the merge: old 0x1234 with value 0xAB becomes 0xAB34
  // for the high byte and 0x12AB for the low one.
  const auto old = static_cast<std::uint16_t>(read_header_half(e, k));
  const auto byte = static_cast<std::uint16_t>(value & 0xFF);
  const auto merged = high ? static_cast<std::uint16_t>((old & 0x00FFu) | (byte << 8))
                           : static_cast<std::uint16_t>((old & 0xFF00u) | byte);
  write_header_half(e, k, static_cast<std::int16_t>(merged));
}

std::optional<std::int64_t> writable_data(const ElementModel& scope, const ElementPointer* e) {
  if (!scope.ok() || C_parts_modelm(e) == 0) return std::nullopt;
  int status = 0;
  C_mgqry_ptrchk(e, &status);
  // The data index is fetched only after the pointer check has passed.
  if (status != 0) return std::nullopt;
  return C_mgqry_getdtptr(e);
}

}  // namespace qz::vmi2
