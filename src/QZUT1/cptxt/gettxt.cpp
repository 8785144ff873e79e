// Reads a text element record: position, parameters and the stored text.
#include <cstring>

#include "cptxt_internal.h"
#include "qzut1.h"

using namespace qz::cptxt;

// Reads the whole record once through read_text and passes its parts to whichever output pointers
// are not null. If that read fails, status is 1 and the other outputs keep their old values.
QZ_EXTERN_C QZ_API void C_cptxt_gettxt(double* position, TextParameters* parameters, int* length, char* text,
                                       const ElementPointer* text_element, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  TextRecord r;
  if (text_element == nullptr || !read_text(*text_element, r)) {
    st = 1;
    return;
  }
  if (position != nullptr) {
    position[0] = r.position[0];
    position[1] = r.position[1];
  }
  if (parameters != nullptr) *parameters = r.parameters;
  if (length != nullptr) *length = r.length;
  if (text != nullptr) {
    // An empty text still writes two blanks, though length reports 0.
    if (r.length == 0) {
      text[0] = ' ';
      text[1] = ' ';
    } else {
      std::memcpy(text, r.bytes.data(), static_cast<std::size_t>(r.length));
    }
  }
  st = 0;
}
