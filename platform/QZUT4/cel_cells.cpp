// Detail and attribute cells of the geometry library: per model, the detail
// entries in detail-table order, the attribute-value entries with their
// lookup index, and the parts index.
//
// Workload: a few dozen details and attribute values per drawing; every
// call is a vector lookup, the parts index one walk of the header array.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut4.h"

namespace {

struct AttributeValue {
  std::array<std::int32_t, 4> record{};
  std::array<std::int32_t, 4> info{};
};

struct Cells {
  std::vector<CelDetailInfo> details;        // slot e at details[e - 1]
  std::vector<AttributeValue> values;        // entry k at values[k - 1]
  std::map<std::int32_t, int> value_index;   // attribute element -> entry
  std::vector<std::int32_t> parts;           // part instances in header order
};

std::map<int, Cells>& all() {
  static std::map<int, Cells> cells;
  return cells;
}
std::set<std::string>& failing() {
  static std::set<std::string> names;
  return names;
}

bool fails(const char* name) { return failing().erase(name) > 0; }

Cells* current() {
  const int m = MD.current();
  if (MD.slot(m) == nullptr) return nullptr;
  return &all()[m];
}

// Slot of the detail entry a mode and key name, 0 when none.
int find_detail(const Cells& c, int mode, int key) {
  if (mode == 0) return (key >= 1 && key <= static_cast<int>(c.details.size())) ? key : 0;
  if (mode != 1 || key == 0) return 0;
  for (std::size_t e = 0; e < c.details.size(); ++e) {
    if (c.details[e].w[0] == key) return static_cast<int>(e) + 1;
  }
  return 0;
}

}  // namespace

extern "C" {

int C_cel_gtdtcnt(void) {
  const Cells* c = current();
  return c ? static_cast<int>(c->details.size()) : 0;
}

int C_cel_gtdtinf(int mode, int key, void* buffer, int* slot) {
  if (fails("C_cel_gtdtinf")) return 1;
  const Cells* c = current();
  if (c == nullptr || buffer == nullptr) return 1;
  const int e = find_detail(*c, mode, key);
  if (e == 0) return 1;
  std::memcpy(buffer, &c->details[static_cast<std::size_t>(e) - 1], sizeof(CelDetailInfo));
  if (slot != nullptr) *slot = e;
  return 0;
}

int C_cel_addtinf(int mode, int key, const void* buffer, int* slot) {
  if (fails("C_cel_addtinf")) return 1;
  Cells* c = current();
  if (c == nullptr || buffer == nullptr) return 1;
  CelDetailInfo info;
  std::memcpy(&info, buffer, sizeof info);
  int e = 0;
  if (mode == 0) {
    if (key < 1 || key > static_cast<int>(c->details.size()) + 1) return 1;
    e = key;
  } else if (mode == 1) {
    e = find_detail(*c, 1, key);
    if (e == 0) e = static_cast<int>(c->details.size()) + 1;
  } else {
    return 1;
  }
  if (e == static_cast<int>(c->details.size()) + 1) {
    c->details.push_back(info);
  } else {
    c->details[static_cast<std::size_t>(e) - 1] = info;
  }
  if (slot != nullptr) *slot = e;
  return 0;
}

int C_cel_frdtinf(int mode, int key, int* value) {
  if (fails("C_cel_frdtinf")) return 1;
  Cells* c = current();
  if (c == nullptr) return 1;
  const int e = find_detail(*c, mode, key);
  if (e == 0) return 1;
  c->details.erase(c->details.begin() + (e - 1));
  if (value != nullptr) *value = e;
  return 0;
}

int C_cel_gtavcnt(void) {
  const Cells* c = current();
  return c ? static_cast<int>(c->values.size()) : 0;
}

int C_cel_gtavinf(int mode, int k, int32_t* record, int32_t* info) {
  if (fails("C_cel_gtavinf")) return 1;
  const Cells* c = current();
  if (c == nullptr || mode != 0 || k < 1 || k > static_cast<int>(c->values.size())) return 1;
  const AttributeValue& v = c->values[static_cast<std::size_t>(k) - 1];
  if (record != nullptr) std::copy(v.record.begin(), v.record.end(), record);
  if (info != nullptr) std::copy(v.info.begin(), v.info.end(), info);
  return 0;
}

int C_cel_adavinf(int mode, int k, const int32_t* record, const int32_t* info) {
  if (fails("C_cel_adavinf")) return 1;
  Cells* c = current();
  if (c == nullptr || mode != 0 || record == nullptr || k < 1 || k > static_cast<int>(c->values.size()) + 1) return 1;
  AttributeValue v;
  std::copy(record, record + 4, v.record.begin());
  if (info != nullptr) std::copy(info, info + 4, v.info.begin());
  if (k == static_cast<int>(c->values.size()) + 1) {
    c->values.push_back(v);
  } else {
    c->values[static_cast<std::size_t>(k) - 1] = v;
  }
  c->value_index[v.record[0]] = k;
  return 0;
}

int C_cel_fravdt(int model) {
  if (fails("C_cel_fravdt")) return 1;
  if (MD.slot(model) == nullptr) return 1;
  all()[model].value_index.clear();
  return 0;
}

int C_cel_mkpaidx(int model) {
  if (fails("C_cel_mkpaidx")) return 1;
  const qz::ModelSlot* s = MD.slot(model);
  if (s == nullptr) return 1;
  const qz::WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return 1;
  const std::int64_t end = words->word(4);
  Cells& c = all()[model];
  c.parts.clear();
  for (std::int64_t h = 1; h + 11 <= std::int64_t{s->header_capacity} && h < end; h += 12) {
    const std::int32_t w0 = s->header_block[h - 1];
    const int type = static_cast<std::int16_t>((static_cast<std::uint32_t>(w0) >> 16) & 0xFFFF);
    if (type == 3410 && s->header_block[h + 6] != 0) c.parts.push_back(static_cast<std::int32_t>(h));
  }
  return 0;
}

}  // extern "C"

namespace qz::cel {
std::vector<std::pair<int32_t, int>> av_index(int model) {
  auto it = all().find(model);
  if (it == all().end()) return {};
  return {it->second.value_index.begin(), it->second.value_index.end()};
}
std::vector<int32_t> parts_index(int model) {
  auto it = all().find(model);
  return it == all().end() ? std::vector<int32_t>{} : it->second.parts;
}
void fail_next(const std::string& name) { failing().insert(name); }
void reset() {
  all().clear();
  failing().clear();
}
}  // namespace qz::cel
