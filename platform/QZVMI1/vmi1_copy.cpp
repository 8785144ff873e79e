// Element copies with their additional data and attribute links, the size
// of a set with its members, the halfword reader of composite data and the
// transform state bracket of the model-interface stand-in (the calls the
// element transform makes).
//
// Workload: one call per copied element or set; loops are bounded by a
// record's length or a set's member count.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "qzssr.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {

namespace core = qz::vmi1::core;
using core::Model;

// Writes a refused call's status when the caller gave one.
void refusal_status(int* status, int v) {
  if (status != nullptr) *status = v;
}

// The payload words of the record of `kind` (1 additional data, 4 attribute
// list) of element h; empty when there is none.
std::vector<std::int32_t> payload_of(const Model& md, std::int32_t h, int word) {
  const std::int32_t d = md.header(std::int64_t{h} + word);
  std::vector<std::int32_t> out;
  if (!core::record_ok(md, d)) return out;
  for (std::int32_t k = 2; k < md.data(d); ++k) out.push_back(md.data(std::int64_t{d} + k));
  return out;
}

// Length of the record at header word `word` of h, 0 when none.
std::int64_t record_length(const Model& md, std::int32_t h, int word) {
  const std::int32_t d = md.header(std::int64_t{h} + word);
  return core::record_ok(md, d) ? md.data(d) : 0;
}

// Appends the source's additional-data items to the copy's record (created
// when missing). Status 0, 100 no room (nothing changed).
int append_additional(const ElementPointer& source, const ElementPointer& copy) {
  Model src, dst;
  if (!core::live_element(&source, src) || !core::live_element(&copy, dst)) return 1;
  const std::vector<std::int32_t> items = payload_of(src, source.index, 6);
  if (items.empty()) return 0;
  const std::int64_t have = record_length(dst, copy.index, 6);
  const int at = have > 0 ? static_cast<int>(have - 2) : 0;
  std::int32_t index = 0;
  const int s = C_mgcrt_expdata(1, &copy, static_cast<int>(items.size()), at, &index);
  if (s != 0) return s;
  for (std::size_t k = 0; k < items.size(); ++k) dst.set_data(std::int64_t{index} + 2 + at + static_cast<std::int64_t>(k), items[k]);
  return 0;
}

void copy_with_additional(const char* call, const ElementPointer* source_in, int32_t* work, ElementPointer* copy,
                          int* status) {
  if (!core::given(call, {{source_in, "source"}, {work, "work"}, {copy, "copy"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  const ElementPointer source = *source_in;
  int s = 1;
  ElementPointer made{MD.current(), 0};
  C_mgcrt_cpyelt(&source, work, &made, &s);
  if (s == 0) {
    s = append_additional(source, made);
    // No half copy: a copy that cannot take its additional data goes again.
    if (s != 0) {
      qz::vmi1::take_out(made);
      made.index = 0;
    }
  }
  *copy = made;
  *status = s;
}

}  // namespace

extern "C" {

int C_mgqry_retrvp(const ElementPointer* element, int n, int k, int32_t* out) {
  Model md;
  if (!core::given("C_mgqry_retrvp", {{element, "element"}, {out, "out"}})) return 1;
  if (!core::live_element(element, md) || n < 0 || k < 0) return 1;
  const std::int32_t d = md.header(std::int64_t{element->index} + 7);
  const std::int64_t halves = 2 * (std::int64_t{md.data(d)} - 2);
  if (std::int64_t{k} + n > halves) return 1;
  for (int i = 0; i < n; ++i) {
    const std::int64_t j = std::int64_t{k} + i;
    const auto w = static_cast<std::uint32_t>(md.data(std::int64_t{d} + 2 + j / 2));
    const auto half = static_cast<std::uint16_t>(j % 2 == 0 ? (w & 0xFFFFu) : (w >> 16));
    out[i] = static_cast<std::int16_t>(half);
  }
  return 0;
}

void C_mecrt_cpyels(const ElementPointer* source, int32_t* work, ElementPointer* copy, int* status) {
  copy_with_additional("C_mecrt_cpyels", source, work, copy, status);
}

void C_mecrt_cpyelsi(const ElementPointer* source, int32_t* work, ElementPointer* copy, int* status) {
  copy_with_additional("C_mecrt_cpyelsi", source, work, copy, status);
}

void C_mgcrt_cpyablk(const ElementPointer* source, const ElementPointer* copy, int* status) {
  if (!core::given("C_mgcrt_cpyablk", {{source, "source"}, {copy, "copy"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  *status = append_additional(*source, *copy);
}

void C_mecrt_cpyatr(const ElementPointer* source, const ElementPointer* copy, int* status) {
  Model src, dst;
  if (!core::given("C_mecrt_cpyatr", {{source, "source"}, {copy, "copy"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  if (!core::live_element(source, src) || !core::live_element(copy, dst) || source->model != copy->model ||
      source->index == copy->index) {
    *status = 1;
    return;
  }
  std::vector<std::int32_t> attributes = core::list_entries(src, src.header(std::int64_t{source->index} + 9));
  const std::vector<std::int32_t> already = core::list_entries(dst, dst.header(std::int64_t{copy->index} + 9));
  std::erase_if(attributes, [&](std::int32_t a) {
    return !core::live(src, a) || std::find(already.begin(), already.end(), a) != already.end();
  });
  if (attributes.empty()) {
    *status = 0;
    return;
  }
  // Room for the copy's grown list and each attribute's, checked before any
  // write.
  std::vector<core::ListAppend> links;
  for (std::int32_t a : attributes) {
    links.push_back({copy->index, 4});
    links.push_back({a, 4});
  }
  const std::int64_t need = core::append_words(dst, links);
  const std::int64_t left = core::data_left(dst);
  if (core::fault_hits() || (left >= 0 && left < need)) {
    *status = core::kStoreFull;
    return;
  }
  for (std::int32_t a : attributes) {
    if (!core::list_append(dst, copy->index, 4, a) || !core::list_append(dst, a, 4, copy->index)) {
      *status = core::kStoreFull;
      return;
    }
  }
  *status = 0;
}

int C_meqry_ckcmpsiz(const ElementPointer* set, int* elements, int* words) {
  Model md;
  if (!core::given("C_meqry_ckcmpsiz", {{set, "set"}, {elements, "elements"}, {words, "words"}})) return 1;
  if (!core::live_element(set, md) || !core::is_set_type(core::type_of(md, set->index))) return 1;
  const std::vector<std::int32_t> members = core::list_entries(md, md.header(std::int64_t{set->index} + 7));
  std::int64_t total = 0;
  auto add = [&](std::int32_t h) {
    for (int w : {6, 7, 8, 9}) total += record_length(md, h, w);
  };
  add(set->index);
  for (std::int32_t m : members)
    if (core::live(md, m)) add(m);
  *elements = static_cast<int>(members.size()) + 1;
  *words = static_cast<int>(std::min<std::int64_t>(total, core::kMaxWords));
  return 0;
}

void C_meoper_trssho(int op, int mode, const ElementPointer* element) {
  if (!core::given("C_meoper_trssho", {{element, "element"}})) return;
  qz::display::record("C_meoper_trssho", {op, mode}, element);
}

}  // extern "C"
