// Traversal class of an element type, read from the model interface's table.
#include "qzfk1.h"

#include "qzvmi1.h"

extern "C" int C_fksp1_itrvs(int type) {
  int cls = 0;
  C_mgqry_gttrvsno(type, &cls);
  return cls;
}
