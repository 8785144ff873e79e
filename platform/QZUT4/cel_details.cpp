// Detail cells of the geometry library stand-in: one detail-information
// record per detail, kept per model; and the store of model-header elements.
// Word 0 of a record is the detail's header index, the key of mode 1: a
// write in mode 1 sets it, a write in mode 0 takes it from the buffer (so
// the header compaction, which rewrites word 0, moves the key along).
// Workload: a few dozen details per model; lookups are linear.
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "qzincl.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

struct Record {
  int header;                 // header index of the detail (word 0 of info)
  std::array<char, 24> info;  // detail information, name at bytes 12 to 19
};

int word0(const char* buffer) {
  std::int32_t w;
  std::memcpy(&w, buffer, 4);
  return w;
}

std::map<int, std::vector<Record>> g_cells;  // per model number

}  // namespace

namespace qz::cel {
int count(int model) {
  auto it = g_cells.find(model);
  return it == g_cells.end() ? 0 : static_cast<int>(it->second.size());
}
void reset() {
  g_cells.clear();
  reset_values();
}
}  // namespace qz::cel

extern "C" {

int C_cel_gtdtcnt(void) { return qz::cel::count(MD.current()); }

int C_cel_frdtinf(int mode, int key, int* value) {
  if (qz::cel::take_fault("C_cel_frdtinf")) return 1;
  auto& cells = g_cells[MD.current()];
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const bool hit = (mode == 0 && static_cast<int>(k) + 1 == key) || (mode == 1 && cells[k].header == key);
    if (!hit) continue;
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(k));
    if (value != nullptr) *value = static_cast<int>(k) + 1;
    return 0;
  }
  return 1;
}

int C_cel_gtdtinf(int mode, int key, char* buffer, int* slot) {
  if (qz::cel::take_fault("C_cel_gtdtinf")) return 1;
  auto& cells = g_cells[MD.current()];
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const bool hit = (mode == 0 && static_cast<int>(k) + 1 == key) || (mode == 1 && cells[k].header == key);
    if (!hit) continue;
    if (buffer != nullptr) std::memcpy(buffer, cells[k].info.data(), 24);
    if (slot != nullptr) *slot = static_cast<int>(k) + 1;
    return 0;
  }
  return 1;
}

int C_cel_addtinf(int mode, int key, const char* buffer, int* slot) {
  if (qz::cel::take_fault("C_cel_addtinf")) return 1;
  if (buffer == nullptr) return 1;
  auto& cells = g_cells[MD.current()];
  Record r{};
  std::memcpy(r.info.data(), buffer, 24);
  if (mode == 0) {
    if (key < 1 || key > static_cast<int>(cells.size())) return 1;
    r.header = word0(buffer);
    cells[static_cast<std::size_t>(key) - 1] = r;
    if (slot != nullptr) *slot = key;
    return 0;
  }
  if (mode != 1 || key < 1) return 1;
  r.header = key;
  std::memcpy(r.info.data(), &key, 4);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].header == key) {
      cells[k] = r;
      if (slot != nullptr) *slot = static_cast<int>(k) + 1;
      return 0;
    }
  }
  cells.push_back(r);
  if (slot != nullptr) *slot = static_cast<int>(cells.size());
  return 0;
}

int C_arfl_ptstelm(int type, const int32_t* words, int n, ElementPointer* out) {
  if (n < 0 || (n > 0 && words == nullptr)) return 1;
  const std::int32_t values[QZ_HEADER_VALUES] = {type};
  int status = 1;
  ElementPointer e{MD.current(), 0};
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm_l(values, n, words, &work, &e, &status);
  if (out != nullptr) *out = e;
  return status;
}

}  // extern "C"

// The number of detail pages a drawing can have: one per detail record of
// the current model.
extern "C" void C_cel_gtdtcnt2(int* count) {
  if (count != nullptr) *count = qz::cel::count(MD.current());
}
