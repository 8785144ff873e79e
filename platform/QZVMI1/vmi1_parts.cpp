// Part instances: the owning part of an instance, kept in payload word 30
// (payload word 27 names the instance's protected-element record).
#include "qzvmi1.h"
#include "vmi1_core.h"

extern "C" int C_meqry_getpaptr(const ElementPointer* instance) {
  if (!qz::vmi1::core::given("C_meqry_getpaptr", {{instance, "instance"}}) || C_mgqry_getgt(instance) != 3410) return 0;
  std::int32_t owner = 0;
  if (C_mgqry_retrve_l(instance, 1, 30, &owner) != 0) return 0;
  return owner;
}
