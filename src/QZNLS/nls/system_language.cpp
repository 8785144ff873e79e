// The one call of the system services layer's language query.
#include "QZNLS/nls/nls_internal.h"
#include "QZNLS/nls/sys_services.h"

namespace qz::nls {

int system_language_value() {
  int value = 0;
  SYS_code_xlang(&value);
  return value;
}

}  // namespace qz::nls
