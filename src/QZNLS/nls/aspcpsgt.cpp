// A text subtype moved to another code form (Shift-JIS, common code, other
// native code), keeping its class.
#include "qznls.h"

namespace {

// Column of the subtype in the form table: 0 to 8 for 10, 11, 12, 13, 14,
// 15, 20, 22, 24; -1 for any other.
int column(int subtype) {
  switch (subtype) {
    case 10: return 0;
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 20: return 6;
    case 22: return 7;
    case 24: return 8;
    default: return -1;
  }
}

// Row of the form: 0 Shift-JIS form, 1 common-code form, 2 other native.
int row(int form) {
  switch (form) {
    case 10: case 11: case 20: return 0;
    case 12: case 13: case 22: return 1;
    case 14: case 15: case 24: return 2;
    default: return -1;
  }
}

constexpr int kForms[3][9] = {
    {10, 11, 10, 11, 10, 11, 20, 20, 20},
    {14, 15, 12, 13, 14, 15, 24, 22, 24},
    {14, 15, 14, 15, 14, 15, 24, 24, 24},
};

}  // namespace

QZ_EXTERN_C QZ_API int NLS_code_aspcpsgt(int subtype, int form) {
  const int c = column(subtype);
  const int r = row(form);
  if (c < 0 || r < 0) return subtype;
  return kForms[r][c];
}
