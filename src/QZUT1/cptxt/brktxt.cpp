// Breaks a text element or leader note up into its geometry, its text
// parameters and its text (trimmed of trailing blanks).
#include <cstring>

#include "cptxt_internal.h"
#include "qzut1.h"
#include "qzvmi1.h"

using namespace qz::cptxt;

QZ_EXTERN_C QZ_API void C_cptxt_brktxt(int mode, const ElementPointer* element, int* kind, double* geometry,
                                       TextParameters* parameters, int* length, char* text, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (mode < 0 || mode > 3) {
    st = 1;
    return;
  }
  int k[2] = {0, 0};
  int count = 0;
  ElementPointer members[2] = {};
  ElementPointer t{};
  int split = 1;
  if (element != nullptr) C_cptxt_spttxt(element, k, &count, members, &t, &split);
  if (split != 0) {
    st = 3;
    return;
  }
  if (kind != nullptr) {
    kind[0] = k[0];
    kind[1] = k[1];
  }
  const bool is_text = k[0] == kText;
  const bool has_text = t.index != 0;
  const bool wants_geometry = mode == 0 || mode == 1;
  bool wants_record = mode != 1 || is_text || k[1] == 4 || (k[1] == 1 && has_text);
  if (wants_record && !has_text) {
    st = 4;
    return;
  }
  TextRecord r;
  if (wants_record && !read_text(t, r)) {
    st = 3;
    return;
  }

  if (wants_geometry) {
    double g[6] = {0, 0, 0, 0, 0, 0};
    double a[2], b[2];
    if (is_text) {
      g[0] = r.position[0];
      g[1] = r.position[1];
    } else if (count == 0) {
      st = 3;  // a note whose geometry lies in a leader member it lacks
      return;
    } else if (k[1] == 1) {
      if (!line_ends(members[0], a, b)) {
        st = 3;
        return;
      }
      g[0] = a[0], g[1] = a[1], g[2] = b[0], g[3] = b[1];
      g[4] = has_text ? r.position[0] : b[0];
      g[5] = has_text ? r.position[1] : b[1];
    } else if (k[1] == 2 || k[1] == 3) {
      if (C_mgqry_retrve(&members[0], k[1] == 2 ? 3 : 2, 0, g) != 0) {
        st = 3;
        return;
      }
    } else if (k[1] == 4) {
      if (!line_ends(members[0], a, b)) {
        st = 3;
        return;
      }
      if (count >= 2) {
        double c[2], d[2];
        if (!line_ends(members[1], c, d)) {
          st = 3;
          return;
        }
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
    if (geometry != nullptr) std::memcpy(geometry, g, sizeof g);
  }
  if ((mode == 0 || mode == 2) && parameters != nullptr) *parameters = r.parameters;
  if (mode == 0 || mode == 3) {
    const int L = trimmed_length(r);
    if (length != nullptr) *length = L;
    if (text != nullptr && L > 0) std::memcpy(text, r.bytes.data(), static_cast<std::size_t>(L));
  }
  st = 0;
}
