// Definitions of the common blocks of the data-library stand-in.
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzincl_dim.h"
#include "qzincl_text.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#define QZ_DEFINE_BLOCK(name, words) qz::WordBlock<words> name{};
QZ_COMMON_BLOCKS(QZ_DEFINE_BLOCK)
#undef QZ_DEFINE_BLOCK

qz::ModelDirectory MD{};
qz::GroupBitPage GPLIST{};
qz::OvMemberTable OVLY{};

namespace {
// The first selection page, GPLIST, always exists: the page count in GPCOM2
// word 0 starts at 1.
const bool first_page_counted = (GPCOM2.w[0] = 1, true);
}  // namespace

static_assert(sizeof(qz::WordBlock<64>) == 256, "word n of a block lies at byte 4n");
static_assert(offsetof(qz::ModelDirectory, w) == 0);
static_assert(sizeof(qz::GroupBitPage::bits) == 4800, "a page holds 1,200 bitmap words");

namespace qz {
namespace {
// The named private areas; a function-local table, since libraries name
// their areas from their own static initialisers.
std::map<std::string, std::span<unsigned char>, std::less<>>& private_areas() {
  static std::map<std::string, std::span<unsigned char>, std::less<>> areas;
  return areas;
}
}  // namespace

void name_private_area(const char* name, std::span<unsigned char> bytes) { private_areas()[name] = bytes; }

std::span<unsigned char> private_area(std::string_view name) {
  const auto& areas = private_areas();
  const auto it = areas.find(name);
  return it == areas.end() ? std::span<unsigned char>{} : it->second;
}

void common_block_fault(const char* what, std::size_t offset, std::size_t size) {
  std::fprintf(stderr, "common block %s %zu outside block of %zu\n", what, offset, size);
  std::abort();
}

void reset_common_blocks() {
#define QZ_CLEAR_BLOCK(name, words) name.clear();
  QZ_COMMON_BLOCKS(QZ_CLEAR_BLOCK)
#undef QZ_CLEAR_BLOCK
  MD = ModelDirectory{};
  // Appended pages are heap blocks of the C library's malloc.
  for (GroupBitPage* p = GPLIST.next; p != nullptr;) {
    GroupBitPage* next = p->next;
    std::free(p);
    p = next;
  }
  GPLIST = GroupBitPage{};
  OVLY.clear();
  GPCOM2.w[0] = 1;
  reset_text_blocks();
  dm::reset_dim_blocks();
  corner::reset_corner_blocks();
}

}  // namespace qz
