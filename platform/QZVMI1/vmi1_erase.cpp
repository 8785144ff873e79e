// Model-interface calls that element erase and set dissolution ask: offset
// groups of curves, line widths through the width table, and the set
// checks. All are queries of the element storage; none changes it.
#include <cstring>

#include "qzincl.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {

constexpr int kCurve = 15;
constexpr int kDerivedOffset = 2;
constexpr int kWidthTable = 3120;
constexpr int kUserWidth = 100;
constexpr int kWidthItem = 5002;

// Payload length of the live element's data record, or -1.
std::int64_t data_payload_length(const core::Model& md, std::int32_t h, std::int32_t& d) {
  d = md.header(std::int64_t{h} + 7);
  // The record's first word counts the whole record including its own two leading words, so a
  // length of 20 means 18 payload words, which start at d + 2.
  return core::record_ok(md, d) ? md.data(d) - 2 : -1;
}

// The last two payload words of a base curve.
bool offset_group(const ElementPointer* e, int& count, int& set) {
  count = set = 0;
  core::Model md;
  if (!core::live_element(e, md) || core::type_of(md, e->index) != kCurve) return false;
  const int sub = core::subtype_of(md, e->index);
  // Curves of these two subtypes are not read as base curves; the caller gets false with count and
  // set both 0.
  if (sub == 2 || sub == 3) return false;
  std::int32_t d = 0;
  const std::int64_t n = data_payload_length(md, e->index, d);
  if (n < 2) return false;
  // With 18 payload words the count is at d + 18 and the set at d + 19, the same two words that
  // keep_offset_group rewrites when a derived curve is taken back.
  count = md.data(d + 2 + n - 2);
  set = md.data(d + 2 + n - 1);
  return true;
}

}  // namespace

extern "C" {

// Status is 2 for a dead element, 1 for a derived offset curve and 0 for any other live element.
void C_meoper_dcptbl(const ElementPointer* e, int* status) {
  core::Model md;
  if (!core::given("C_meoper_dcptbl", {{e, "element"}, {status, "status"}})) {
    if (status != nullptr) *status = 2;  // as for a dead element
    return;
  }
  if (!core::live_element(e, md)) {
    *status = 2;
    return;
  }
  const bool derived = core::type_of(md, e->index) == kCurve && core::subtype_of(md, e->index) == kDerivedOffset;
  *status = derived ? 1 : 0;
}

int C_meqry_ospnum(const ElementPointer* e, int* count) {
  int n = 0, g = 0;
  if (!core::given("C_meqry_ospnum", {{e, "element"}, {count, "count"}})) return 1;
  // The count is written even when the result is 1, and is then 0.
  const bool ok = offset_group(e, n, g);
  *count = n;
  return ok ? 0 : 1;
}

int C_meqry_getoffsp(const ElementPointer* e, int* count, int* set) {
  int n = 0, g = 0;
  if (!core::given("C_meqry_getoffsp", {{e, "element"}, {count, "count"}, {set, "set"}})) return 1;
  const bool ok = offset_group(e, n, g);
  *count = n;
  *set = g;
  return ok ? 0 : 1;
}

int C_mgqry_getwdth(const ElementPointer* e, int* code, int* entry, int* attribute, double* width) {
  if (!core::given("C_mgqry_getwdth",
                   {{e, "element"}, {code, "code"}, {entry, "entry"}, {attribute, "attribute"}, {width, "width"}})) {
    return 1;
  }
  *code = 0;
  *entry = 0;
  *attribute = 0;
  *width = 0.0;
  core::Model md;
  if (!core::live_element(e, md)) return 1;
  const int c = md.header(e->index) & 0xFF;
  // Any other code is complete in itself: it is returned with entry, attribute and width left at
  // 0. Code 100 needs the item that names a table entry.
  if (c != kUserWidth) {
    *code = c;
    return 0;
  }
  // Find item 5002 in the additional-data record.
  const std::int32_t r = md.header(std::int64_t{e->index} + 6);
  if (!core::record_ok(md, r)) return 1;
  const std::int64_t payload = md.data(r) - 2;
  std::int64_t p = 0;
  // Each item starts with a word holding its type in the high half and its length, that word
  // included, in the low half. An item of length 2 thus has one data word, and adding the length
  // to p reaches the next item.
  for (; p < payload; ) {
    const std::int32_t w = md.data(r + 2 + p);
    const int len = static_cast<std::int16_t>(w & 0xFFFF);
    if (static_cast<std::int16_t>((static_cast<std::uint32_t>(w) >> 16) & 0xFFFF) == kWidthItem && len >= 2) break;
    // A length below 1 would keep p in place or move it backwards, so the walk would not end.
    if (len < 1) return 1;
    p += len;
  }
  if (p >= payload) return 1;
  // The item's data word packs the table entry in its low half and the attribute in its high half,
  // both signed 16-bit.
  const std::int32_t data = md.data(r + 3 + p);
  const int k = static_cast<std::int16_t>(data & 0xFFFF);
  *code = c;
  *entry = k;
  *attribute = static_cast<int>(static_cast<std::int16_t>((static_cast<std::uint32_t>(data) >> 16) & 0xFFFF));
  // The width from the table of the element's model.
  const std::int32_t t = md.data(md.header(8) + 2 + 27);  // model-header record word 27
  std::int32_t td = 0;
  const std::int64_t tn = core::live(md, t) && core::type_of(md, t) == kWidthTable ? data_payload_length(md, t, td) : -1;
  // Entries count from 1 and take three words each. Entry 2 covers payload words 3 to 5, needs a
  // table of at least 6 words, and has its width in words 4 and 5. Without a table, or with an
  // entry outside it, the width stays 0.0 and the call still returns 0.
  if (k >= 1 && 3 * std::int64_t{k} <= tn) {
    const std::int32_t lo = md.data(td + 2 + 3 * (k - 1) + 1), hi = md.data(td + 2 + 3 * (k - 1) + 2);
    std::int32_t both[2] = {lo, hi};
    double v = 0.0;
    std::memcpy(&v, both, sizeof v);
    *width = v;
  }
  return 0;
}

// Gives the number of entries in the set's member list; an element that is dead or not a set gives
// 0 with status 1.
void C_meqry_setchk(int /*mode*/, const ElementPointer* set, int* x, int* status) {
  core::Model md;
  if (!core::given("C_meqry_setchk", {{set, "set"}, {x, "x"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;
    return;
  }
  if (!core::live_element(set, md) || !core::is_set_type(core::type_of(md, set->index))) {
    *x = 0;
    *status = 1;
    return;
  }
  *x = static_cast<int>(core::list_entries(md, md.header(std::int64_t{set->index} + 7)).size());
  *status = 0;
}

// Answers 1 when the member also belongs to a set other than the given one, 0 when it does not,
// and -1 when either element is dead.
void C_meqry_seters(const ElementPointer* member, const ElementPointer* set, int* x) {
  core::Model md, ms;
  if (!core::given("C_meqry_seters", {{member, "member"}, {set, "set"}, {x, "x"}})) return;
  if (!core::live_element(member, md) || !core::live_element(set, ms)) {
    *x = -1;
    return;
  }
  int others = 0;
  for (std::int32_t s : core::list_entries(md, md.header(std::int64_t{member->index} + 8))) {
    if (s != set->index) ++others;
  }
  *x = others > 0 ? 1 : 0;
}

}  // extern "C"
