// A test's own library for the host program's end-to-end tests that
// brings in (DT_NEEDED) the copy of the toy entries that defines a function
// of the platform stand-ins a second time: a scenario that loads it must
// be refused as one that names that copy is.
//
// Workload: one call.
#include <cstdint>

extern "C" int qzhost_toy_service(int mode, std::int32_t* cell);

// Doubles `mode` through the library it brings in. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_needs_service(int mode) {
  std::int32_t cell = 0;
  return qzhost_toy_service(mode, &cell);
}
