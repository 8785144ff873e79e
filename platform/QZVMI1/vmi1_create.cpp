// Element creation, copy, set making, data expansion and the work list of
// the model-interface stand-in.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {

namespace core = qz::vmi1::core;
using core::Model;

constexpr int kMaxPayload = 1 << 24;
// A set's member list is one record: count and members fill its payload.
constexpr int kMaxMembers = kMaxPayload - 1;

// Writes a refused call's status when the caller gave one.
void refusal_status(int* status, int v) {
  if (status != nullptr) *status = v;
}

// Stores the element (values and out are addresses, checked by the
// caller). Result: StoreStatus, 1 for type 0 or no current model.
int store(const int32_t* values, std::span<const std::int32_t> payload, bool temporary,
          ElementPointer* out) {
  Model md;
  *out = {MD.current(), 0};
  if (values[0] == 0 || !core::current_model(md)) return 1;
  std::int32_t h = 0;
  const int s = core::store_element(md, values, payload, temporary, h);
  if (s == 0) *out = {md.number, h};
  if (s == 0) qz::vmi1::log_store({md.number, h});
  return s;
}

std::vector<std::int32_t> words_of(const double* data, int n) {
  std::vector<std::int32_t> w(static_cast<std::size_t>(n) * 2);
  if (n > 0) std::memcpy(w.data(), data, static_cast<std::size_t>(n) * sizeof(double));
  return w;
}

// C_mgcrt_stoelm and C_mgcrt_stoelt under the name of the call made.
void store_reals(const char* call, const int32_t* values, int n, const double* data, int* options,
                 ElementPointer* out, int* status, bool temporary) {
  if (!core::given(call, {{values, "values"}, {data, "data"}, {options, "options"}, {out, "out"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  if (n < 0 || n > kMaxPayload / 2) {
    *status = 1;
    return;
  }
  *status = store(values, words_of(data, n), temporary, out);
}

// C_mgcrt_stoelm_l and C_mgcrt_stoelt_l under the name of the call made.
void store_words(const char* call, const int32_t* values, int n, const int32_t* data, int* options,
                 ElementPointer* out, int* status, bool temporary) {
  if (!core::given(call, {{values, "values"}, {data, "data"}, {options, "options"}, {out, "out"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  if (n < 0 || n > kMaxPayload) {
    *status = 1;
    return;
  }
  *status = store(values, std::span<const std::int32_t>(data, static_cast<std::size_t>(n)), temporary, out);
}

}  // namespace

namespace {

// A derived offset curve (type 15, subtype 2) names its base curve in
// payload word 10; the base's last two payload words hold the number of
// its derived curves and its offset group (a set of type 3011 that lists
// them without back links). Before such a curve is taken back it leaves the
// group, the count is written back, and when the group is gone (taken back
// already, as one made in the same work is, or left empty and taken out
// here) the base's two words are cleared.
constexpr int kCurveType = 15;
constexpr int kDerivedCurve = 2;
constexpr int kBaseWord = 10;

void keep_offset_group(int model, std::int32_t h) {
  core::Model md;
  if (!core::open_model(model, md) || !core::live(md, h)) return;
  if (core::type_of(md, h) != kCurveType || core::subtype_of(md, h) != kDerivedCurve) return;
  const std::int32_t own = md.header(h + 7);
  if (!core::record_ok(md, own) || md.data(own) < 2 + kBaseWord + 1) return;
  const std::int32_t base = md.data(std::int64_t{own} + 2 + kBaseWord);
  if (!core::live(md, base) || core::type_of(md, base) != kCurveType) return;
  const std::int32_t d = md.header(base + 7);
  if (!core::record_ok(md, d) || md.data(d) < 4) return;
  const std::int64_t tail = std::int64_t{d} + 2 + (md.data(d) - 4);
  const std::int32_t group = md.data(tail + 1);
  std::int32_t count = 0;
  if (group != 0 && core::live(md, group)) {
    const std::int32_t members = md.header(group + 7);
    core::list_remove(md, members, h);
    count = static_cast<std::int32_t>(core::list_entries(md, members).size());
    if (count == 0) qz::vmi1::take_out({model, group});
  }
  md.set_data(tail, count);
  md.set_data(tail + 1, count != 0 ? group : 0);
}

}  // namespace

extern "C" {

void C_mgcrt_stoelm(const int32_t* values, int n, const double* data, int* options,
                    ElementPointer* out, int* status) {
  store_reals("C_mgcrt_stoelm", values, n, data, options, out, status, false);
}
void C_mgcrt_stoelm_l(const int32_t* values, int n, const int32_t* data, int* options,
                      ElementPointer* out, int* status) {
  store_words("C_mgcrt_stoelm_l", values, n, data, options, out, status, false);
}
void C_mgcrt_stoelt(const int32_t* values, int n, const double* data, int* options,
                    ElementPointer* out, int* status) {
  store_reals("C_mgcrt_stoelt", values, n, data, options, out, status, true);
}
void C_mgcrt_stoelt_l(const int32_t* values, int n, const int32_t* data, int* options,
                      ElementPointer* out, int* status) {
  store_words("C_mgcrt_stoelt_l", values, n, data, options, out, status, true);
}

int C_mgcrt_stodata(const int32_t* values, int length, ElementPointer* out) {
  if (!core::given("C_mgcrt_stodata", {{values, "values"}, {out, "out"}})) return 1;
  if (length < 2 || length - 2 > kMaxPayload) return 1;
  const std::vector<std::int32_t> zeros(static_cast<std::size_t>(length - 2), 0);
  return store(values, zeros, false, out);
}

}  // extern "C"

namespace {
// C_mgcrt_cpyelt under the name of the call made (`call`).
void copy_element(const char* call, const ElementPointer* source_in, int32_t* values, ElementPointer* copy,
                  int* status) {
  if (!core::given(call, {{source_in, "source"}, {values, "values"}, {copy, "copy"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  // The copy pointer may be the source pointer itself.
  const ElementPointer source_copy = *source_in;
  const ElementPointer* source = &source_copy;
  Model src;
  *copy = {MD.current(), 0};
  if (!core::live_element(source, src)) {
    *status = 1;
    return;
  }
  std::int32_t v[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_retrvh(source, v, &length);
  std::vector<std::int32_t> payload(static_cast<std::size_t>(length));
  const std::int32_t d = src.header(std::int64_t{source->index} + 7);
  for (int k = 0; k < length; ++k) payload[static_cast<std::size_t>(k)] = src.data(std::int64_t{d} + 2 + k);
  const int s = store(v, payload, false, copy);
  if (s == 0) std::memcpy(values, v, sizeof v);
  *status = s;
}
}  // namespace

extern "C" {

void C_mgcrt_cpyelt(const ElementPointer* source, int32_t* values, ElementPointer* copy, int* status) {
  copy_element("C_mgcrt_cpyelt", source, values, copy, status);
}

void C_mgcrt_cpyelti(const ElementPointer* source, int32_t* values, ElementPointer* copy,
                     int* status) {
  copy_element("C_mgcrt_cpyelti", source, values, copy, status);
}

void C_mecrt_makset(int type, int subtype, int shown, const ElementPointer* members,
                    ElementPointer* out, int* status) {
  Model md;
  if (!core::given("C_mecrt_makset", {{members, "members"}, {out, "out"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  *out = {MD.current(), 0};
  if (!core::is_set_type(type) || !core::current_model(md)) {
    *status = 1;
    return;
  }
  std::vector<std::int32_t> list;
  for (int k = 0; members[k].index != 0; ++k) {
    if (k >= kMaxMembers || members[k].model != md.number || !core::live(md, members[k].index)) {
      *status = 1;
      return;
    }
    list.push_back(members[k].index);
  }
  // Room for the set record and every back link, checked before any write.
  // The set's record is stored first, so a member's full set list never
  // ends the data array when its back link is added: it moves, with room
  // to spare for the sets that follow.
  const std::int64_t record = static_cast<std::int64_t>(list.size()) + 3;
  std::vector<core::ListAppend> links;
  links.reserve(list.size());
  for (std::int32_t m : list) links.push_back({m, 3});
  const std::int64_t need = record + core::append_words(md, links, record);
  const std::int64_t left = core::data_left(md);
  if (left >= 0 && left < need) {
    *status = core::kStoreFull;
    return;
  }
  std::vector<std::int32_t> payload{static_cast<std::int32_t>(list.size())};
  payload.insert(payload.end(), list.begin(), list.end());
  const std::int32_t values[QZ_HEADER_VALUES] = {type, subtype, shown, 0, 0, 0, 0, 0, 0, 0, 0};
  std::int32_t h = 0;
  int s = core::store_element(md, values, payload, false, h);
  if (s == 0) {
    for (std::int32_t m : list) {
      if (!core::list_append(md, m, 3, h)) {
        s = core::kStoreFull;
        break;
      }
    }
  }
  if (s == 0) *out = {md.number, h};
  *status = s;
}

int C_mgcrt_expdata(int kind, const ElementPointer* element, int n, int at, int* index) {
  Model md;
  if (!core::given("C_mgcrt_expdata", {{element, "element"}, {index, "index"}})) return 1;
  if (kind < 1 || kind > 4 || n < 1 || n > kMaxPayload || at < 0 || !core::live_element(element, md)) {
    return 1;
  }
  if (core::fault_hits()) return core::kStoreFull;
  static constexpr int kWord[] = {0, 6, 7, 8, 9};
  const std::int32_t d = md.header(std::int64_t{element->index} + kWord[kind]);
  const std::int64_t need = (core::record_ok(md, d) ? md.data(d) : 2) + std::int64_t{n};
  const std::int64_t left = core::data_left(md);
  if (left >= 0 && left < need) return core::kStoreFull;
  const std::int32_t e = core::expand_record(md, element->index, kind, n, at);
  if (e == 0) return core::kStoreFull;
  *index = e;
  return 0;
}

void C_mgqry_update(int keep) {
  auto lists = core::work_list().take_all();
  if (keep != 0) return;
  // Each model's elements go in reverse order of storing; take_out touches
  // only its own model, so the order between models does not matter.
  for (const auto& [model, entries] : lists) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      keep_offset_group(model, *it);
      qz::vmi1::take_out({model, *it});
    }
  }
  core::work_list().clear();
}

void C_mgqry_lst2nx(const ElementPointer* current_in, ElementPointer* next) {
  if (!core::given("C_mgqry_lst2nx", {{current_in, "current"}, {next, "next"}})) return;
  const ElementPointer current = *current_in;  // next may be current itself
  const int m = current.model != 0 ? current.model : MD.current();
  *next = {m, core::work_list().next(m, current.index)};
}

}  // extern "C"
