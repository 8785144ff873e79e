// Element, set and model-header queries of the model-interface stand-in.
#include "qzvmi1.h"

#include <array>
#include <cstring>

#include "qzincl.h"
#include "vmi1_core.h"

namespace qz::vmi1::core {
// Both are called from qz::vmi1::reset at the end of the file, together with the state kept here.
void reset_core();
void reset_walk();
}

namespace {

using qz::vmi1::core::Model;
namespace core = qz::vmi1::core;

// Indexed by the model number itself, hence the extra slot; slot 0 stays 0 because both accessors
// refuse a model below 1.
std::array<int, qz::kMaxModel + 1> g_current_part{};
bool g_tables_of_any_type = false;  // C_meqry_getmdlh checks no type (tests)

// Header word h + w of the element's model when the element's twelve words
// lie in its header array (live or not).
bool header_word(const ElementPointer* e, int w, std::int32_t& out) {
  // Cleared first, so that every refusal below leaves 0 for callers that ignore the result, as
  // field does.
  out = 0;
  Model md;
  if (!core::open_model(e->model, md) || e->index < 1) return false;
  // Added in 64 bits: an index near the top of the int range would otherwise overflow before the
  // bound test. Header words count from 1, so a position equal to the capacity is still inside.
  const std::int64_t i = std::int64_t{e->index} + w;
  if (i > static_cast<std::int64_t>(md.slot->header_capacity)) return false;
  out = md.header(i);
  return true;
}

// Header word h + w of the element for the field query `call`; 0 (the
// null recorded) for a null element.
int field(const char* call, const ElementPointer* e, int w) {
  std::int32_t v = 0;
  if (core::given(call, {{e, "element"}})) header_word(e, w, v);
  return v;
}

// The status bits sit in header word 4. The test is done unsigned so that a mask for the top bit
// works like the others.
int status_bit(const char* call, const ElementPointer* e, std::uint32_t mask) {
  return (static_cast<std::uint32_t>(field(call, e, 4)) & mask) != 0 ? 1 : 0;
}

// The halves come back sign-extended: 0xFFFF0005 gives high -1 and low 5. Callers that want a
// single byte mask the result again with 0xFF.
int high(std::int32_t w) { return static_cast<std::int16_t>((static_cast<std::uint32_t>(w) >> 16) & 0xFFFF); }
int low(std::int32_t w) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(w) & 0xFFFF); }

// Payload length of the record at header word w of a live element, or -1.
int record_payload(const ElementPointer* e, int w, Model& md, std::int32_t& d) {
  // A record's first word is its full length, counting that word and the owner word, so a length
  // of 12 means 10 payload words. The result -1 (no live element or no valid record) stays
  // distinct from 0 (an empty payload). On -1, d can still hold the rejected index, so test the
  // result before using d.
  d = 0;
  if (!core::live_element(e, md)) return -1;
  d = md.header(std::int64_t{e->index} + w);
  if (!core::record_ok(md, d)) return -1;
  return md.data(d) - 2;
}

// Walks the items packed one after another in the payload. An item's first word has its code in
// the high half and its length in the low half, counting that word itself: 0x13ED0003 is item 5101
// of 3 words, and the next one starts 3 words on.
bool has_item(const Model& md, std::int32_t d, int code) {
  if (!core::record_ok(md, d)) return false;
  const std::int32_t payload = md.data(d) - 2;
  for (std::int32_t p = 0; p < payload;) {
    const std::int32_t item = md.data(std::int64_t{d} + 2 + p);
    const int len = low(item);
    if (high(item) == code) return true;
    // A length below 1 would keep the walk on the same word for ever, so it ends here. The code is
    // compared first, so such an item can still be found.
    if (len < 1) return false;
    p += len;
  }
  return false;
}

// Unpacks header words 0, 1, 2 and 4 into the value array, using the same bits as the single
// getters below. With word 0 equal to 0x00030102 the type is 3, the subtype 1 and value 4 is 2.
// There is no check here: the caller must have found h live.
void fill_values(const Model& md, std::int32_t h, std::int32_t* v) {
  const std::int32_t w0 = md.header(h), w1 = md.header(h + 1), w2 = md.header(h + 2);
  v[0] = high(w0);
  v[1] = (w0 >> 8) & 0xFF;
  v[2] = (static_cast<std::uint32_t>(md.header(h + 4)) & core::kShown) != 0 ? 1 : 0;
  v[3] = low(w2);
  v[4] = w0 & 0xFF;
  v[5] = high(w2);
  v[6] = (high(w1) >> 8) & 0xFF;
  v[7] = high(w1) & 0xFF;
  v[8] = v[9] = v[10] = 0;
}

}  // namespace

extern "C" {

// These getters go through field, which asks only that the word lie in the header array, not that
// the element be live. A result of 0 can therefore mean a stored 0, a null element or an index out
// of range.
int C_mgqry_getgt(const ElementPointer* e) { return high(field("C_mgqry_getgt", e, 0)); }
int C_mgqry_getsgt(const ElementPointer* e) { return (field("C_mgqry_getsgt", e, 0) >> 8) & 0xFF; }
int C_mgqry_getvwptr(const ElementPointer* e) { return field("C_mgqry_getvwptr", e, 5); }
int C_mgqry_getd2ptr(const ElementPointer* e) { return field("C_mgqry_getd2ptr", e, 6); }
int C_mgqry_getdtptr(const ElementPointer* e) { return field("C_mgqry_getdtptr", e, 7); }
int C_mgqry_getstptr(const ElementPointer* e) { return field("C_mgqry_getstptr", e, 8); }
int C_mgqry_getatptr(const ElementPointer* e) { return field("C_mgqry_getatptr", e, 9); }
int C_mgqry_getwork(const ElementPointer* e) { return field("C_mgqry_getwork", e, 3); }
int C_mgqry_gethls(const ElementPointer* e) { return low(field("C_mgqry_gethls", e, 2)); }
int C_mgqry_gethcolr(const ElementPointer* e) { return high(field("C_mgqry_gethcolr", e, 2)); }
int C_mgqry_gethlw(const ElementPointer* e) { return field("C_mgqry_gethlw", e, 0) & 0xFF; }
// The two end values share the high half of word 1: 0x0A0B0000 gives 10 here and 11 from the next
// getter.
int C_mgqry_gethend1(const ElementPointer* e) { return (high(field("C_mgqry_gethend1", e, 1)) >> 8) & 0xFF; }
int C_mgqry_gethend2(const ElementPointer* e) { return high(field("C_mgqry_gethend2", e, 1)) & 0xFF; }

int C_mgqry_getshob(const ElementPointer* e) { return status_bit("C_mgqry_getshob", e, core::kShown); }
int C_mgqry_gethidb(const ElementPointer* e) { return status_bit("C_mgqry_gethidb", e, core::kHidden); }
int C_mgqry_getersb(const ElementPointer* e) { return status_bit("C_mgqry_getersb", e, core::kErase); }
int C_mgqry_getbrtb(const ElementPointer* e) { return status_bit("C_mgqry_getbrtb", e, core::kBright); }
int C_mgqry_getpshob(const ElementPointer* e) { return status_bit("C_mgqry_getpshob", e, core::kPartShown); }
int C_mgqry_getpdb(const ElementPointer* e) { return status_bit("C_mgqry_getpdb", e, core::kPartDelete); }
int C_mgqry_getgrpb(int group, const ElementPointer* e) {
  // The null test comes before the range test, so a null element is recorded even when the group
  // is bad. Groups 1 to 4 map to the masks 0x20000, 0x40000, 0x80000 and 0x100000.
  if (!core::given("C_mgqry_getgrpb", {{e, "element"}}) || group < 1 || group > 4) return 0;
  return status_bit("C_mgqry_getgrpb", e, 0x10000u << group);
}

// Looks for an item 5101 in the record at header word 6; the hidden bit of the status word, which
// C_mgqry_gethidb reads, plays no part.
int C_mgqry_gthiden(const ElementPointer* e) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_gthiden", {{e, "element"}})) return 0;
  if (record_payload(e, 6, md, d) < 0) return 0;
  return has_item(md, d, 5101) ? 1 : 0;
}

void C_mgqry_ptrchk(const ElementPointer* e, int* status) {
  Model md;
  if (!core::given("C_mgqry_ptrchk", {{e, "element"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;  // the refusal: no live element named
    return;
  }
  *status = core::live_element(e, md) ? 0 : 1;
}

int C_mgqry_ptrck2(const ElementPointer* e, int* index, int* length) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_ptrck2", {{e, "element"}, {index, "index"}, {length, "length"}})) return 1;
  // Both outputs are written on failure too, as 0, so a rejected record index does not reach the
  // caller.
  const int n = record_payload(e, 6, md, d);
  *index = n >= 0 ? d : 0;
  *length = n >= 0 ? n : 0;
  return n >= 0 ? 0 : 1;
}

// Measures the record at header word 7, the one the retrieve calls read; C_mgqry_getdlen does the
// same for word 6. A missing record and an empty one both give 0.
int C_mgqry_getdleng(const ElementPointer* e) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_getdleng", {{e, "element"}})) return 0;
  const int n = record_payload(e, 7, md, d);
  return n > 0 ? n : 0;
}

int C_mgqry_getdlen(const ElementPointer* e) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_getdlen", {{e, "element"}})) return 0;
  const int n = record_payload(e, 6, md, d);
  return n > 0 ? n : 0;
}

// Here i counts payload words from 0, with -1 the owner word and -2 the length word. For a payload
// of 20 words, i = -2 with n = 22 reads the whole record.
int C_mgqry_retrve_l(const ElementPointer* e, int n, int i, int32_t* out) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_retrve_l", {{e, "element"}, {out, "out"}})) return 1;
  const int payload = record_payload(e, 7, md, d);
  if (payload < 0 || n < 0 || i < -2) return 1;
  if (std::int64_t{i} + n > payload) return 1;
  // The run lies inside the record, which record_payload found inside the
  // block; a run starting in the record's length or owner word (i < 0) does too.
  if (n > 0) std::memcpy(out, md.slot->data_block + (std::int64_t{d} + 1 + i), static_cast<std::size_t>(n) * sizeof(std::int32_t));
  return 0;
}

int C_mgqry_retrve(const ElementPointer* e, int n, int i, double* out) {
  Model md;
  std::int32_t d = 0;
  if (!core::given("C_mgqry_retrve", {{e, "element"}, {out, "out"}})) return 1;
  const int payload = record_payload(e, 7, md, d);
  if (payload < 0 || n < 0 || i < 0) return 1;
  // Here n and i count doubles of two words each: n = 2 from i = 3 needs 10 payload words. Unlike
  // the word call, no negative start is accepted.
  if (2 * (std::int64_t{i} + n) > payload) return 1;
  for (int k = 0; k < n; ++k) {
    const std::int32_t w[2] = {md.data(std::int64_t{d} + 2 + 2 * (i + k)),
                               md.data(std::int64_t{d} + 3 + 2 * (i + k))};
    // The two words are copied as bytes because a pair in the word array need not be aligned for a
    // double.
    std::memcpy(&out[k], w, sizeof(double));
  }
  return 0;
}

int C_mgqry_gethdr(const ElementPointer* e, int* type, int* subtype, int* shown, int* n) {
  Model md;
  std::int32_t v[QZ_HEADER_VALUES] = {};
  if (!core::given("C_mgqry_gethdr",
                   {{e, "element"}, {type, "type"}, {subtype, "subtype"}, {shown, "shown"}, {n, "n"}})) {
    return 1;
  }
  // An element that is not live gives zeros in all four outputs and result 1; only a null argument
  // leaves them untouched.
  const bool ok = core::live_element(e, md);
  if (ok) fill_values(md, e->index, v);
  *type = v[0];
  *subtype = v[1];
  *shown = v[2];
  *n = ok ? C_mgqry_getdleng(e) : 0;
  return ok ? 0 : 1;
}

}  // extern "C"

namespace {
// C_mgqry_retrvh under the name of the call made (`call`).
int retrieve_header(const char* call, const ElementPointer* e, int32_t* values, int* length) {
  Model md;
  if (!core::given(call, {{e, "element"}, {values, "values"}, {length, "length"}})) return 1;
  const bool ok = core::live_element(e, md);
  // Clears the whole array before filling it, so the caller must provide QZ_HEADER_VALUES words
  // even for an element that turns out not to be live.
  std::memset(values, 0, QZ_HEADER_VALUES * sizeof(int32_t));
  if (ok) fill_values(md, e->index, values);
  *length = ok ? C_mgqry_getdleng(e) : 0;
  return ok ? 0 : 1;
}
}  // namespace

extern "C" {

int C_mgqry_retrvh(const ElementPointer* e, int32_t* values, int* length) {
  return retrieve_header("C_mgqry_retrvh", e, values, length);
}

int C_mgqry_rtrvhd(const ElementPointer* e, int32_t* values, int* length) {
  return retrieve_header("C_mgqry_rtrvhd", e, values, length);
}

// The result is 0 even when the pointer is null, so it says nothing about whether the class was
// written.
int C_mgqry_gttrvsno(int type, int* traversal_class) {
  if (core::given("C_mgqry_gttrvsno", {{traversal_class, "traversal_class"}})) {
    *traversal_class = core::class_of_type(type);
  }
  return 0;
}

int C_mgqry_getmcurp(int model) {
  if (model < 1 || model > qz::kMaxModel) return 0;
  return g_current_part[model];
}

// The header index comes first and the model second; set_current_part takes them the other way
// round. A model out of range is ignored.
void C_mgoper_setmcurp(int h, int model) {
  if (model >= 1 && model <= qz::kMaxModel) g_current_part[model] = h;
}

}  // extern "C"

namespace {
// C_mgqry_mfulck under the name of the call made (`call`).
void full_check(const char* call, int elements, int words, int* full) {
  if (!core::given(call, {{full, "full"}})) return;
  Model md;
  // Starts as full, so a caller without a current model is told there is no room.
  int result = core::kStoreFull;
  if (core::current_model(md)) {
    // A negative count left means no limit applies. Negative demands are raised to 0 and so ask
    // for nothing. With 1 slot left, a demand for 2 elements answers full however many data words
    // remain.
    const std::int64_t s = core::slots_left(md, std::max(0, elements)), d = core::data_left(md);
    const bool slots_ok = s < 0 || s >= std::max(0, elements);
    const bool data_ok = d < 0 || d >= std::max(0, words);
    result = (slots_ok && data_ok) ? 0 : core::kStoreFull;
  }
  *full = result;
}
}  // namespace

extern "C" {

void C_mgqry_mfulck(int elements, int words, int* full) { full_check("C_mgqry_mfulck", elements, words, full); }

// With 0 elements asked for, the slot test passes whatever is left, so the data words alone
// decide.
void C_mgqry_mfulck2(int /*mode*/, int words, int* full) { full_check("C_mgqry_mfulck2", 0, words, full); }

int C_mgqry_expchk(int kind, int n, const ElementPointer* e) {
  Model md;
  if (!core::given("C_mgqry_expchk", {{e, "element"}})) return 1;
  if (kind < 1 || kind > 4 || n < 1 || !core::live_element(e, md)) return 1;
  if (core::fault_pending()) return core::kStoreFull;
  static constexpr int kWord[] = {0, 6, 7, 8, 9};
  const std::int32_t d = md.header(std::int64_t{e->index} + kWord[kind]);
  // The room must hold the whole grown record, not just the n added words: a record of length 12
  // grown by 5 needs 17. Without a valid record, 2 stands for the length and owner words of a new
  // one, so n = 5 needs 7.
  const std::int64_t need = (core::record_ok(md, d) ? md.data(d) : 2) + std::int64_t{n};
  const std::int64_t left = core::data_left(md);
  return (left < 0 || left >= need) ? 0 : core::kStoreFull;
}

int C_meqry_qryset(const ElementPointer* e, int* type, int* count, int* parents, int* attributes) {
  Model md;
  int t = 0, c = 0, p = 0, a = 0;
  if (!core::given("C_meqry_qryset",
                   {{e, "element"}, {type, "type"}, {count, "count"}, {parents, "parents"}, {attributes, "attributes"}})) {
    return 1;
  }
  const bool ok = core::live_element(e, md);
  if (ok) {
    const int et = core::type_of(md, e->index);
    // Type and count are filled only for set types. Another live element reports 0 for both, yet
    // still gets its parent and attribute counts and result 0.
    if (core::is_set_type(et)) {
      t = et;
      c = static_cast<int>(core::list_entries(md, md.header(std::int64_t{e->index} + 7)).size());
    }
    p = static_cast<int>(core::list_entries(md, md.header(std::int64_t{e->index} + 8)).size());
    a = static_cast<int>(core::list_entries(md, md.header(std::int64_t{e->index} + 9)).size());
  }
  *type = t;
  *count = c;
  *parents = p;
  *attributes = a;
  return ok ? 0 : 1;
}

int C_meqry_getmem(const ElementPointer* set, int n, int i, ElementPointer* out) {
  Model md;
  if (!core::given("C_meqry_getmem", {{set, "set"}, {out, "out"}})) return 1;
  if (n < 0 || i < 0 || !core::live_element(set, md) ||
      !core::is_set_type(core::type_of(md, set->index))) {
    return 1;
  }
  const auto members = core::list_entries(md, md.header(std::int64_t{set->index} + 7));
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(k);
    // Positions past the end of the list are filled with index 0 and are no error: with 3 members,
    // i = 2 and n = 3 give the last member and two empty pointers.
    out[k] = {set->model, at < members.size() ? members[at] : 0};
  }
  return 0;
}

int C_meqry_qrymem(const ElementPointer* e) {
  Model md;
  if (!core::given("C_meqry_qrymem", {{e, "element"}}) || !core::live_element(e, md)) return 0;
  return static_cast<int>(core::list_entries(md, md.header(std::int64_t{e->index} + 8)).size());
}

int C_mgqry_getpar(const ElementPointer* e, int n, int i, ElementPointer* out) {
  Model md;
  if (!core::given("C_mgqry_getpar", {{e, "element"}, {out, "out"}})) return 1;
  if (n < 0 || i < 0 || !core::live_element(e, md)) return 1;
  const auto sets = core::list_entries(md, md.header(std::int64_t{e->index} + 8));
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(k);
    out[k] = {e->model, at < sets.size() ? sets[at] : 0};
  }
  return 0;
}

void C_meqry_cmpchk(const ElementPointer* e, ElementPointer* owner, int* status) {
  Model md;
  int s = 0;
  if (!core::given("C_meqry_cmpchk", {{e, "element"}, {owner, "owner"}, {status, "status"}})) return;
  // The element stands as its own owner, with status 0, unless a composite is found among its
  // sets.
  ElementPointer o = *e;
  if (core::live_element(e, md)) {
    for (std::int32_t p : core::list_entries(md, md.header(std::int64_t{e->index} + 8))) {
      // Liveness is tested before the type is read, since a list entry may name an element that is
      // gone. The first live composite in list order wins.
      if (core::live(md, p) && core::is_composite_type(core::type_of(md, p))) {
        o = {e->model, p};
        s = 1;
        break;
      }
    }
  }
  *owner = o;
  *status = s;
}

int C_meqry_getsdt(const ElementPointer* set, int n, int i, double* out) {
  Model md;
  if (!core::given("C_meqry_getsdt", {{set, "set"}, {out, "out"}}) || !core::live_element(set, md)) return 1;
  const auto members = core::list_entries(md, md.header(std::int64_t{set->index} + 7));
  // The values come from the set's first member, which must be a live element of type 3009;
  // members further down the list are not searched.
  if (members.empty() || !core::live(md, members[0]) || core::type_of(md, members[0]) != 3009) return 1;
  const ElementPointer s{set->model, members[0]};
  return C_mgqry_retrve(&s, n, i, out);
}

// Each supported type has a fixed payload word in the data record of the model's first header
// element, and that word holds the header index of the table. Except for a null pointer, a refusal
// leaves the current model with index 0 in the output.
int C_meqry_getmdlh(int type, ElementPointer* element) {
  int word = -1;
  switch (type) {
    case 3110: word = 25; break;
    case 3100: word = 26; break;
    case 3120: word = 27; break;
    case 3200: word = 28; break;
    case 2004: word = 29; break;
    case 3017: word = 30; break;
    case 3300: word = 31; break;
    case 3400: word = 34; break;
    case 3140: word = 35; break;
    case 3002: word = 22; break;  // the view pair (name) list
    case 3003: word = 23; break;
    case 3004: word = 24; break;
    case 3131: word = 33; break;
    default: break;
  }
  Model md;
  const int m = MD.current();
  if (!core::given("C_meqry_getmdlh", {{element, "element"}})) return 1;
  *element = {m, 0};
  if (word < 0 || !core::current_model(md) || !core::live(md, 1)) return 1;
  const std::int32_t d = md.header(1 + 7);
  // The word counts from 0, so the payload must be longer than it: type 3110 at word 25 needs at
  // least 26 payload words and is read at d + 27.
  if (!core::record_ok(md, d) || md.data(d) - 2 <= word) return 1;
  const std::int32_t h = md.data(std::int64_t{d} + 2 + word);
  // The test switch lifts only the type comparison; the index must still name a live element.
  if (!core::live(md, h) || (core::type_of(md, h) != type && !g_tables_of_any_type)) return 1;
  *element = {m, h};
  return 0;
}

}  // extern "C"

namespace qz::vmi1 {
void set_current_part(int model, int h) { C_mgoper_setmcurp(h, model); }
void lookup_tables_of_any_type(bool on) { g_tables_of_any_type = on; }
// Restores the state kept in this file as well as that of the core, walk, table, overlay and
// extent parts, so that nothing set through them carries over.
void reset() {
  g_current_part.fill(0);
  g_tables_of_any_type = false;
  core::reset_core();
  core::reset_walk();
  reset_tables();
  reset_overlay();
  reset_extent();
}
}  // namespace qz::vmi1
