// User-exit definitions: the definition store (eleven items: the item list
// path, the output mode and path, and the commands of the eight exits), the
// item selection store (37 flags of the drawing information file) and the
// readers of the definition file and of the information item list.
//
// Both stores are process-wide and live for the rest of the process; a
// defined item keeps its first value, so reading the definition file again
// only adds items still undefined.
//
// Workload: the definition file read once at login, the item list before
// each file-after exit; files of a few dozen lines.
#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "QZDRM1/internal/uexit_lines.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"

namespace {

constexpr int kItems = 11;  // definition items 1 .. 11
constexpr int kModeItem = 2;

// Keys of the definition items, item 1 first.
constexpr std::array<std::string_view, kItems> kKeys = {
    "DATA=",           "MODE=",           "OUTPUT=",          "START_BEFORE_SHELL=",
    "START_CHECK_SHELL=", "START_AFTER_SHELL=", "CALL_BEFORE_SHELL=", "CALL_CHECK_SHELL=",
    "CALL_AFTER_SHELL=", "FILE_CHECK_SHELL=", "FILE_AFTER_SHELL="};

// The definition store: per item its value once defined (item 2 keeps its
// number in `mode`, the others their text).
struct Definitions {
  std::array<std::optional<std::string>, kItems> text;  // items 1, 3 .. 11
  bool mode_flag = false;                               // item 2 defined
  int mode = qz::drm::kNumbered;                        // item 2 value
};

Definitions& definitions() {
  static Definitions d;  // lives until the process ends
  return d;
}

// Item numbers of the selection store: 1..15, 21..35, 41..47 hold flags;
// 16, 36 and 48 name the groups that end each range.
struct Group {
  int first, last, number;
};
constexpr std::array<Group, 3> kGroups = {{{1, 15, 16}, {21, 35, 36}, {41, 47, 48}}};

// Flag index of an item with a flag of its own, or -1.
int flag_index(int item) {
  int base = 0;
  for (const Group& g : kGroups) {
    if (item >= g.first && item <= g.last) return base + item - g.first;
    base += g.last - g.first + 1;
  }
  return -1;
}

std::array<int, 37>& selections() {
  static std::array<int, 37> s{};
  return s;
}

// Keys of the item list with the item or group each selects, in the order
// they are compared. Item 28 is selected by "MEN_SIZE".
struct ItemKey {
  std::string_view key;
  int item;
};
constexpr std::array<ItemKey, 47> kItemKeys = {{
    {"DWG_VOL", 1},        {"DWG_GROUP", 2},      {"DWG_USER", 3},       {"DWG_ID", 4},
    {"DWG_HOSTNAME", 5},   {"DWG_TRUEPATH", 6},   {"DWG_USERID", 7},     {"DWG_MODELTEXT", 8},
    {"DWG_CRDATE", 9},     {"DWG_UPDATE", 10},    {"DWG_PLOT", 11},      {"DWG_RASTER", 12},
    {"DWG_OVERLAY", 13},   {"DWG_ATTRIBUTE", 14}, {"DWG_SIZE", 15},      {"DWG_INFO", 16},
    {"MEM_NO", 21},        {"MEM_ID", 22},        {"MEM_TRUEPATH", 23},  {"MEM_MODELTEXT", 24},
    {"MEM_CRDATE", 25},    {"MEM_UPDATE", 26},    {"MEM_ATTRIBUTE", 27}, {"MEN_SIZE", 28},
    {"MEM_STATUS", 29},    {"MEM_PRIORITY", 30},  {"MEM_SHO", 31},       {"MEM_PLOT", 32},
    {"MEM_RASTER", 33},    {"MEM_COLOR", 34},     {"MEM_COLORMODE", 35}, {"MEM_INFO", 36},
    {"PARTS_NAME", 41},    {"PARTS_KIND", 42},    {"PARTS_CHILD", 43},   {"PARTS_LEVEL", 44},
    {"PARTS_GRPUSR", 45},  {"PARTS_DESCRIPTION", 46}, {"PARTS_LIB", 47}, {"PARTS_INFO", 48},
}};

// Closes a reader's file: 3 when the close failed, else 0.
int close_result(SysFile* f) { return SYS_file_close(f) != 0 ? 3 : 0; }

}  // namespace

QZ_EXTERN_C QZ_API int C_uexit_common(int op, int item, int* number, char** text) {
  if (item < 1 || item > kItems) return 6;
  Definitions& d = definitions();
  if (op == 1) {
    if (item == kModeItem) {
      if (!d.mode_flag && number != nullptr) {
        d.mode = *number;
        d.mode_flag = true;
      }
      return 0;
    }
    auto& slot = d.text[item - 1];
    if (slot || text == nullptr || *text == nullptr) return 0;
    try {
      slot.emplace(*text);
    } catch (const std::bad_alloc&) {
      return 5;
    }
    return 0;
  }
  if (op == 2) {
    if (item == kModeItem) {
      if (number != nullptr) *number = d.mode_flag ? d.mode : qz::drm::kNumbered;
      return d.mode_flag ? 1 : 0;
    }
    auto& slot = d.text[item - 1];
    if (!slot) return 0;
    if (text != nullptr) *text = slot->data();
    return 1;
  }
  return 6;
}

QZ_EXTERN_C QZ_API int C_uexit_common2(int op, int item) {
  auto& s = selections();
  switch (op) {
    case 1:
      for (const Group& g : kGroups)
        if (item == g.number) {
          for (int i = g.first; i <= g.last; ++i) s[flag_index(i)] = 1;
          return 0;
        }
      if (flag_index(item) < 0) return 6;
      s[flag_index(item)] = 1;
      return 0;
    case 2: return flag_index(item) < 0 ? 6 : s[flag_index(item)];
    case 3: s.fill(0); return 0;
    default: return 6;
  }
}

QZ_EXTERN_C QZ_API int C_uexit_uexitfl(void) {
  const std::string path = qz::qzfile::user_exit_path();
  if (path.empty()) return 1;
  SysFile* f = SYS_file_open(path.c_str(), "r", 3);
  if (f == nullptr) return 2;
  qz::drm::for_each_clean_line(f, [](const std::string& line) {
    for (int item = 1; item <= kItems; ++item) {
      const std::string_view key = kKeys[item - 1];
      if (!qz::drm::starts_with_key(line, key)) continue;
      std::string value = line.substr(key.size());
      if (item == kModeItem) {
        int mode = qz::drm::starts_with_key(value, "APPEND") ? qz::drm::kAppend : qz::drm::kNumbered;
        C_uexit_common(1, item, &mode, nullptr);
      } else {
        char* v = value.data();
        C_uexit_common(1, item, nullptr, &v);
      }
      return;
    }
  });
  return close_result(f);
}

QZ_EXTERN_C QZ_API int C_uexit_outinffl(void) {
  char* path = nullptr;
  if (C_uexit_common(2, 1, nullptr, &path) != 1) return 7;
  SysFile* f = SYS_file_open(path, "r", 3);
  if (f == nullptr) return 2;
  C_uexit_common2(3, 0);
  qz::drm::for_each_clean_line(f, [](const std::string& line) {
    for (const ItemKey& k : kItemKeys)
      if (line.size() == k.key.size() && qz::drm::starts_with_key(line, k.key)) {
        C_uexit_common2(1, k.item);
        return;
      }
  });
  return close_result(f);
}

namespace qz::drm {
// Puts both stores back to their state at load (for the test seam of
// uexit_seam.h only).
void reset_uexit_definitions() {
  definitions() = Definitions{};
  selections().fill(0);
}
}  // namespace qz::drm
