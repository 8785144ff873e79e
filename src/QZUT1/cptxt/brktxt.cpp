// Breaks a text element or leader note up into its geometry, its text
// parameters and its text (trimmed of trailing blanks).
//
// Geometry goes out only as far as the kind defines it (2 doubles for a
// text and a subtype-3 note, 3 for subtype 2, 6 for subtypes 1 and 4), so
// that a caller reading a position into its own record keeps what follows.
//
// Workload: a few calls per text shown or edited.
#include <algorithm>
#include <cstring>

#include "cptxt_internal.h"
#include "qzut1.h"
#include "qzvmi1.h"

using namespace qz::cptxt;

namespace {

int break_up(int mode, const ElementPointer* element, int* kind, double* geometry, TextParameters* parameters,
             int* length, char* text) {
  if (mode < 0 || mode > 3) return 1;
  int k[2] = {0, 0};
  int count = 0;
  ElementPointer members[2] = {};
  ElementPointer t{};
  int split = 1;
  if (element != nullptr) C_cptxt_spttxt(element, k, &count, members, &t, &split);
  if (split != 0) return 3;
  if (kind != nullptr) {
    kind[0] = k[0];
    kind[1] = k[1];
  }
  const bool is_text = k[0] == kText;
  const bool has_text = t.index != 0;
  const bool wants_geometry = mode == 0 || mode == 1;
  bool wants_record = mode != 1 || is_text || k[1] == 4 || (k[1] == 1 && has_text);
  if (wants_record && !has_text) return 4;
  TextRecord r;
  if (wants_record && !read_text(t, r)) return 3;

  if (wants_geometry) {
    double g[6] = {0, 0, 0, 0, 0, 0};
    int n = 6;  // doubles the kind defines
    double a[2], b[2];
    if (is_text) {
      g[0] = r.position[0];
      g[1] = r.position[1];
      n = 2;
    } else if (count == 0) {
      return 3;  // a note whose geometry lies in a leader member it lacks
    } else if (k[1] == 1) {
      if (!line_ends(members[0], a, b)) return 3;
      g[0] = a[0], g[1] = a[1], g[2] = b[0], g[3] = b[1];
      g[4] = has_text ? r.position[0] : b[0];
      g[5] = has_text ? r.position[1] : b[1];
    } else if (k[1] == 2 || k[1] == 3) {
      n = k[1] == 2 ? 3 : 2;
      if (C_mgqry_retrve(&members[0], n, 0, g) != 0) return 3;
    } else if (k[1] == 4) {
      if (!line_ends(members[0], a, b)) return 3;
      if (count >= 2) {
        double c[2], d[2];
        if (!line_ends(members[1], c, d)) return 3;
        g[0] = a[0], g[1] = a[1], g[2] = d[0], g[3] = d[1];
        g[4] = (b[0] + c[0]) / 2.0;
        g[5] = (b[1] + c[1]) / 2.0;
      } else {
        const int at = C_mgqry_getsgt(&members[0]) == 9 ? 0 : 2;
        g[at] = a[0];
        g[at + 1] = a[1];
        g[4] = r.position[0];
        g[5] = r.position[1];
      }
    }
    if (geometry != nullptr) std::copy_n(g, n, geometry);
  }
  if ((mode == 0 || mode == 2) && parameters != nullptr) *parameters = r.parameters;
  if (mode == 0 || mode == 3) {
    const int L = trimmed_length(r);
    if (length != nullptr) *length = L;
    if (text != nullptr && L > 0) std::memcpy(text, r.bytes.data(), static_cast<std::size_t>(L));
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_cptxt_brktxt(int mode, const ElementPointer* element, int* kind, double* geometry,
                                      TextParameters* parameters, int* length, char* text, int* status) {
  const int st = break_up(mode, element, kind, geometry, parameters, length, text);
  if (status != nullptr) *status = st;
  return st;
}
