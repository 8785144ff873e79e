// Attribute-value cells and parts index of the geometry library stand-in
// (the detail records are in cel_details.cpp), and the fault injection of
// every cell function.
//
// Workload: a few dozen attribute values per drawing; every call is a
// vector lookup, the parts index one walk of the header array.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut4.h"

namespace {

// Keeps attribute values and a list of part headers for each model number. The value calls work on
// the current model through current(), whereas clearing the index and building the parts list take
// a model number. The functions that return a status first ask take_fault, so a name armed by
// fail_next makes the next call of that function fail before it changes any cells. Everything
// lasts until reset_values empties it.
struct AttributeValue {
  std::array<std::int32_t, 4> record{};
  std::array<std::int32_t, 4> info{};
};

struct Cells {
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

// Null when the current model has no slot; otherwise operator[] creates an empty Cells on first
// use.
Cells* current() {
  const int m = MD.current();
  if (MD.slot(m) == nullptr) return nullptr;
  return &all()[m];
}

}  // namespace

extern "C" {

int C_cel_gtavcnt(void) {
  const Cells* c = current();
  return c ? static_cast<int>(c->values.size()) : 0;
}

int C_cel_gtavinf(int mode, int k, int32_t* record, int32_t* info) {
  if (qz::cel::take_fault("C_cel_gtavinf")) return 1;
  const Cells* c = current();
  if (c == nullptr || mode != 0 || k < 1 || k > static_cast<int>(c->values.size())) return 1;
  const AttributeValue& v = c->values[static_cast<std::size_t>(k) - 1];
  if (record != nullptr) std::copy(v.record.begin(), v.record.end(), record);
  if (info != nullptr) std::copy(v.info.begin(), v.info.end(), info);
  return 0;
}

int C_cel_adavinf(int mode, int k, const int32_t* record, const int32_t* info) {
  if (qz::cel::take_fault("C_cel_adavinf")) return 1;
  Cells* c = current();
  // k may be one past the end, which appends: with 3 entries, 4 adds one and 5 is refused, so
  // entry numbers have no gaps.
  if (c == nullptr || mode != 0 || record == nullptr || k < 1 || k > static_cast<int>(c->values.size()) + 1) return 1;
  // Starts zeroed, so a null info stores four zero words, also when an entry is replaced.
  AttributeValue v;
  std::copy(record, record + 4, v.record.begin());
  if (info != nullptr) std::copy(info, info + 4, v.info.begin());
  if (k == static_cast<int>(c->values.size()) + 1) {
    c->values.push_back(v);
  } else {
    c->values[static_cast<std::size_t>(k) - 1] = v;
  }
  // If two entries share word 0, the index names the one written last.
  c->value_index[v.record[0]] = k;
  return 0;
}

int C_cel_fravdt(int model) {
  if (qz::cel::take_fault("C_cel_fravdt")) return 1;
  if (MD.slot(model) == nullptr) return 1;
  // Only the lookup is emptied; the values and their entry numbers stay.
  all()[model].value_index.clear();
  return 0;
}

int C_cel_mkpaidx(int model) {
  if (qz::cel::take_fault("C_cel_mkpaidx")) return 1;
  const qz::ModelSlot* s = MD.slot(model);
  if (s == nullptr) return 1;
  const qz::WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return 1;
  const std::int64_t end = words->word(4);
  Cells& c = all()[model];
  c.parts.clear();
  // Headers take 12 words and start at 1, 13, 25 and so on; h + 11 keeps a header's last word
  // inside the block, and end itself is excluded.
  for (std::int64_t h = 1; h + 11 <= std::int64_t{s->header_capacity} && h < end; h += 12) {
    const std::int32_t w0 = s->header_block[h - 1];
    // The type is the upper half of word 0, read as signed: 0x0D520007 gives 0x0D52, which is
    // 3410.
    const int type = static_cast<std::int16_t>((static_cast<std::uint32_t>(w0) >> 16) & 0xFFFF);
    // As h is 1-based, h + 6 reads the header's eighth word; a zero there keeps the header out of
    // the list.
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
// erase tests and disarms in one step, and arming a name twice still fails only one call.
bool take_fault(const char* name) { return failing().erase(name) > 0; }
void reset_values() {
  all().clear();
  failing().clear();
}
}  // namespace qz::cel
