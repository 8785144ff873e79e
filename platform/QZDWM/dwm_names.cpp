// Drawing-window manager stand-in: the drawing-name record of each model
// (see qzdwm.h), kept in a map and compared byte for byte.
//
// Workload: a handful of models per test; a check walks every record.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "qzdwm.h"
#include "dwm_internal.h"
#include "qzssr.h"

// Keeps one 280-byte drawing-name record per model in a single map and tells whether another model
// carries the same one. Records are stored and compared whole, so padding counts as much as text.
// The exported query, check and set calls log themselves before they use the map; the builder and
// the namespace functions do not log.
static_assert(sizeof(DwmDrawName) == 280 && sizeof(DwmDrawName) == 70 * sizeof(DwmModelInfo::w[0]),
              "a drawing-name record fills words 0-69 of the model-information record");

namespace {

std::map<int, DwmDrawName>& names() {
  static std::map<int, DwmDrawName> n;
  return n;
}

// Blank-fills field[0 .. width) and copies the text's first characters.
void put(char* field, std::size_t width, const char* text) {
  std::memset(field, ' ', width);
  // strnlen stops at the width, so longer text is cut and no terminator is stored: in a field of
  // 4, "AB" becomes "AB" plus two blanks and "ABCDE" becomes "ABCD".
  if (text != nullptr) std::memcpy(field, text, strnlen(text, width));
}

}  // namespace

extern "C" int DWM_mwh_QueryDrawName(int model, DwmDrawName* record) {
  qz::display::record("DWM_mwh_QueryDrawName", {model}, nullptr);
  if (record == nullptr) return 1;
  auto it = names().find(model);
  if (it == names().end()) {
    std::memset(record->b, 0, sizeof record->b);
    return 1;
  }
  *record = it->second;
  return 0;
}

extern "C" const DwmDrawName* DWM_mwh_MakeDrawName(DwmDrawName* work, int volume, const char* group,
                                                   const char* user, const char* name) {
  if (work == nullptr) return nullptr;
  work->b[0] = static_cast<char>(volume);
  put(work->b + 1, 4, group);
  put(work->b + 5, 255, user);
  // The four writes cover 1 + 4 + 255 + 20 = 280 bytes, so an uninitialised work record ends up
  // fully defined.
  put(work->b + 260, 20, name);
  return work;
}

extern "C" int DWM_mwh_CheckDrawName(DwmModelInfo record) {
  const int model = record.w[70];
  qz::display::record("DWM_mwh_CheckDrawName", {model}, nullptr);
  DwmDrawName wanted;
  std::memcpy(wanted.b, record.w, sizeof wanted.b);
  for (const auto& [m, r] : names()) {
    // The model's own record is skipped, so a drawing never clashes with itself.
    if (m != model && std::memcmp(r.b, wanted.b, sizeof r.b) == 0) return 1;
  }
  return 0;
}

extern "C" int DWM_mwh_SetDrawName(int model, const DwmDrawName* record) {
  qz::display::record("DWM_mwh_SetDrawName", {model}, nullptr);
  if (record == nullptr) return 1;
  names()[model] = *record;
  return 0;
}

namespace qz::dwm {

void set_draw_name(int model, int volume, const char* group, const char* user, const char* name) {
  DwmDrawName r;
  DWM_mwh_MakeDrawName(&r, volume, group, user, name);
  names()[model] = r;
}

std::string draw_name(int model) {
  auto it = names().find(model);
  // Trailing blanks stay: a 5-character name comes back followed by 15 blanks.
  return it == names().end() ? std::string() : std::string(it->second.b + 260, 20);
}

void reset_draw_names() { names().clear(); }

}  // namespace qz::dwm

namespace qz::dwm::detail {
void put_draw_name(int model, const DwmDrawName& record) { names()[model] = record; }
void forget_draw_name(int model) { names().erase(model); }
}  // namespace qz::dwm::detail
