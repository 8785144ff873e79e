// Named-set lookup of the model-interface stand-in. The user names a named
// set (type 3012) by its set number, the number that the set repair after a
// group copy gives each named set in its line-style halfword (halfword
// 2h + 3); the lookup walks the header array of the current model among the
// elements the traversal selection admits, as the host's lookup walks the
// selected classes.
//
// Workload: one linear scan of the header array per call.
#include "qzvmi1.h"

#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {
constexpr int kNamedSet = 3012;

// Line-style halfword 2h + 3: the low half of header word h + 2.
int line_style(const core::Model& md, std::int32_t h) {
  return static_cast<std::int16_t>(md.header(std::int64_t{h} + 2) & 0xFFFF);
}
}  // namespace

extern "C" {

int C_meqry_namset(int name, ElementPointer* set) {
  core::Model md;
  if (!core::given("C_meqry_namset", {{set, "set"}})) return 1;
  *set = {MD.current(), 0};
  if (!core::current_model(md)) return 1;
  const bool erase_counts = core::selection().flag != 0;
  for (std::int32_t h = 1; h < md.header_end(); h += core::kHeaderWords) {
    if (!core::live(md, h) || core::type_of(md, h) != kNamedSet) continue;
    if (!core::selected(core::effective_class(md, h, erase_counts))) continue;
    if (line_style(md, h) != name) continue;
    set->index = h;
    return 0;
  }
  return 1;
}

}  // extern "C"
