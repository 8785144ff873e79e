// Retained selection descriptors: one per selection kind for the whole run,
// so that a drawing selection window opens with the wildcard name, sort
// order and date filter the user chose last time for that kind. The native
// and the operating-system-directory view keep their own saved wildcard
// name and flag bit. Changes of the run-wide sort and date settings are
// written into every record at once.
//
// Descriptor (200 bytes, exchanged with the directory library by address):
// word 0 flags (bit 0: a wildcard name was stored by the program), word 1
// sort key, words 2 and 3 sort field start and end, word 6 1 in a new
// descriptor, word 7 date mode, bytes 32 to 183 the wildcard name, words 46
// and 48 the date values.
//
// Workload: a few selection kinds; a lookup per selection window.
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "qzdrm1.h"
#include "qzidm.h"
#include "sysrt_files.h"

namespace {

constexpr std::size_t kFlags = 0, kSortKey = 4, kSortStart = 8, kSortEnd = 12, kNewMark = 24, kDateMode = 28;
constexpr std::size_t kWildcardName = 32, kWildcardNameBytes = 152, kDate1 = 184, kDate2 = 192;
constexpr std::size_t kNativeSaved = 48, kDirectorySaved = 44;  // saved name slots, zero included
static_assert(kWildcardName + kWildcardNameBytes == kDate1 && kDate2 + 4 <= QZ_WILD_SETTINGS_BYTES);

using Descriptor = std::array<unsigned char, QZ_WILD_SETTINGS_BYTES>;

int32_t descriptor_word(const Descriptor& d, std::size_t at) {
  int32_t v;
  std::memcpy(&v, d.data() + at, 4);
  return v;
}
void set_descriptor_word(Descriptor& d, std::size_t at, int32_t v) { std::memcpy(d.data() + at, &v, 4); }

// A saved wildcard name and its flag bit of one view.
template <std::size_t N>
struct Saved {
  int32_t flag = 0;
  std::array<char, N> name{'*'};
  // Keeps the descriptor's name, at most N - 1 characters.
  void keep(const Descriptor& d) {
    name.fill('\0');
    const auto* text = reinterpret_cast<const char*>(d.data() + kWildcardName);
    std::size_t n = 0;
    while (n < N - 1 && n < kWildcardNameBytes && text[n] != '\0') ++n;
    std::memcpy(name.data(), text, n);
  }
  // Gives it back into a descriptor's name field.
  void give(Descriptor& d) const {
    std::memset(d.data() + kWildcardName, 0, kWildcardNameBytes);
    std::memcpy(d.data() + kWildcardName, name.data(), N);
  }
};

// One selection kind (MainData record).
struct WildcardRecord {
  int32_t kind = 0;   // selection kind
  int32_t view = 0;   // last stored view: 0 native, 1 operating-system directory
  Descriptor descriptor{};
  Saved<kNativeSaved> native;
  Saved<kDirectorySaved> directory;
};

std::vector<WildcardRecord> g_records;  // in creation order
int g_sort = 0, g_start = 1, g_end = 20, g_date = 1;

int32_t sort_key() {
  constexpr int32_t keys[7] = {0, 11, 12, 21, 22, 31, 32};
  return (g_sort >= 0 && g_sort <= 6) ? keys[g_sort] : 0;
}

void apply_sort(Descriptor& d) {
  set_descriptor_word(d, kSortKey, sort_key());
  set_descriptor_word(d, kSortStart, g_start);
  set_descriptor_word(d, kSortEnd, g_end);
}

void apply_date(Descriptor& d) { set_descriptor_word(d, kDateMode, g_date == 2 ? 2 : 1); }

Descriptor fresh_descriptor() {
  Descriptor d{};
  d[kWildcardName] = '*';
  set_descriptor_word(d, kNewMark, 1);
  apply_sort(d);
  int t[6] = {};
  SYS_env_date(1, t);
  set_descriptor_word(d, kDate1, t[0] * 1000 + t[2]);
  set_descriptor_word(d, kDate2, t[0] * 1000 + t[2]);
  apply_date(d);
  return d;
}

WildcardRecord* find_record(int kind) {
  for (WildcardRecord& r : g_records)
    if (r.kind == kind) return &r;
  return nullptr;
}

// Adds a record; null when memory runs out.
WildcardRecord* add_record(int kind, int view) {
  try {
    WildcardRecord r;
    r.kind = kind;
    r.view = view;
    r.descriptor = fresh_descriptor();
    g_records.push_back(r);
    return &g_records.back();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int retrieve_descriptor(int kind, void* out, bool os) {
  if (out == nullptr) return 1;
  WildcardRecord* r = find_record(kind);
  if (r == nullptr) {
    r = add_record(kind, os ? 1 : 0);
    if (r == nullptr) return 1;
    std::memcpy(out, r->descriptor.data(), QZ_WILD_SETTINGS_BYTES);
    return 0;
  }
  Descriptor d = r->descriptor;
  set_descriptor_word(d, kFlags, descriptor_word(d, kFlags) | (os ? r->directory.flag : r->native.flag));
  if (os) {
    r->directory.give(d);
  } else {
    r->native.give(d);
  }
  std::memcpy(out, d.data(), d.size());
  return 0;
}

int replace_descriptor(int kind, const void* in, bool os) {
  WildcardRecord* r = find_record(kind);
  if (r == nullptr || in == nullptr) return 1;
  Descriptor d;
  std::memcpy(d.data(), in, d.size());
  r->view = os ? 1 : 0;
  const int32_t bit = descriptor_word(d, kFlags) & 1;
  if (os) {
    r->directory.flag = bit;
    r->directory.keep(d);
  } else {
    r->native.flag = bit;
    r->native.keep(d);
  }
  set_descriptor_word(d, kFlags, descriptor_word(d, kFlags) & ~1);
  r->descriptor = d;
  return 0;
}

int store_name(int kind, const char* name, bool os) {
  Descriptor d;
  if (retrieve_descriptor(kind, d.data(), os) != 0) return 1;
  if (IDM_idm_idmmodel_putModelnameS(d.data(), name) != 1) return 1;
  set_descriptor_word(d, kFlags, descriptor_word(d, kFlags) | 1);
  return replace_descriptor(kind, d.data(), os);
}

int g_drwwld_mode = 0;

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_wildinit(void) { return add_record(0, 0) != nullptr ? 0 : 1; }
QZ_EXTERN_C QZ_API int C_flut_wildrtrv(int kind, void* descriptor) {
  return retrieve_descriptor(kind, descriptor, false);
}
QZ_EXTERN_C QZ_API int C_flut_wildrtrv_os(int kind, void* descriptor) {
  return retrieve_descriptor(kind, descriptor, true);
}
QZ_EXTERN_C QZ_API int C_flut_wildrplc(int kind, const void* descriptor) {
  return replace_descriptor(kind, descriptor, false);
}
QZ_EXTERN_C QZ_API int C_flut_wildrplc_os(int kind, const void* descriptor) {
  return replace_descriptor(kind, descriptor, true);
}

QZ_EXTERN_C QZ_API int C_flut_wildterm(void) {
  g_records.clear();
  g_records.shrink_to_fit();
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_wildsort(int mode, int start, int end) {
  g_sort = (mode >= 1 && mode <= 6) ? mode : 1;
  if (start < 1 || start > 20 || end < 1 || end > 20 || end < start) return 1;
  g_start = start;
  g_end = end;
  for (WildcardRecord& r : g_records) apply_sort(r.descriptor);
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_wilddate(int mode) {
  if (mode != 1 && mode != 2) return 1;
  g_date = mode;
  for (WildcardRecord& r : g_records) apply_date(r.descriptor);
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_drwwld(int kind, const char* name) { return store_name(kind, name, false); }
QZ_EXTERN_C QZ_API int C_flut_drwwld_os(int kind, const char* name) { return store_name(kind, name, true); }

QZ_EXTERN_C QZ_API int C_flut_drwwldst(int mode) {
  g_drwwld_mode = mode;
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_drwwldgt(void) { return g_drwwld_mode; }
