// Protected-element stand-in: the copy tables and selection masks held for
// the protected-element elements, and their release.
#include <cstdint>
#include <map>
#include <utility>

#include "qzpd1.h"
#include "qzvmi1.h"

namespace {

// Tracks, per model and header index, whether a copy table and a selection mask are held, and logs
// each release tried on a non-null element. Holding sets both at once; the two C calls share one
// routine that frees one of them and drops the entry when both are gone. The flags decide what is
// held, not the vector sizes, so a table of zero pointers still has to be released.
struct Buffers {
  std::vector<ElementPointer> table;  // copy table of protected elements
  std::vector<std::uint8_t> mask;     // selection mask
  bool has_table = false;
  bool has_mask = false;
};

std::map<std::pair<int, int>, Buffers> g_buffers;
std::vector<std::string> g_log;

std::pair<int, int> key(const ElementPointer& e) { return {e.model, e.index}; }

int release(const char* what, const ElementPointer* element, bool table) {
  if (element == nullptr) return 1;
  int result = 1;
  auto it = g_buffers.find(key(*element));
  if (it != g_buffers.end()) {
    Buffers& b = it->second;
    bool& has = table ? b.has_table : b.has_mask;
    if (has) {
      if (table) {
        // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<ElementPointer>().swap(b.table);
      } else {
        std::vector<std::uint8_t>().swap(b.mask);
      }
      has = false;
      result = 0;
    }
    // Comes last because b and has refer into the entry and dangle once it is erased.
    if (!b.has_table && !b.has_mask) g_buffers.erase(it);
  }
  // Asked at release time, so the log shows whether the release came before the element's erase.
  int status = 1;
  C_mgqry_ptrchk(element, &status);
  g_log.push_back(std::string(what) + " " + std::to_string(element->model) + ":" + std::to_string(element->index) +
                  (status == 0 ? " live " : " dead ") + std::to_string(result));
  return result;
}

}  // namespace

extern "C" int C_pdu_cptfree(const ElementPointer* element) { return release("cptfree", element, true); }

extern "C" int C_pdu_mfree(const ElementPointer* element) { return release("mfree", element, false); }

namespace qz::pdu {
void hold_buffers(const ElementPointer& element, int pointers, int mask_bytes) {
  Buffers& b = g_buffers[key(element)];
  b.table.assign(static_cast<std::size_t>(pointers > 0 ? pointers : 0), element);
  b.mask.assign(static_cast<std::size_t>(mask_bytes > 0 ? mask_bytes : 0), 0xFF);
  b.has_table = true;
  b.has_mask = true;
}

Held held(const ElementPointer& element) {
  auto it = g_buffers.find(key(element));
  if (it == g_buffers.end()) return {};
  return {it->second.has_table, it->second.has_mask};
}

std::vector<std::string> buffer_log() { return g_log; }

void reset_buffers() {
  g_buffers.clear();
  g_log.clear();
}
}  // namespace qz::pdu
