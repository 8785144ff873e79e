// Native to counterpart: the saved native drawing file is converted by the
// front end into an exchange file and sent to the counterpart host.
//
// Workload: one conversion per counterpart drawing filing.
#include <string>

#include "QZDRM1/internal/conversion.h"
#include "qzdftr.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drmdf_dfqzjv(int volume, const char* group, const char* user, const char* name,
                                      const char* file) {
  qz::drmdf::Conversion c;
  if (const int r = qz::drmdf::prepare(1, volume, group, user, name, c, nullptr); r != 0) return r;

  const std::string command =
      qz::drmdf::command_text(c.files.batch.data(), file != nullptr ? file : "", c.message.data(),
                             c.message2.data());
  C_drmdf_dfserrc(0);
  int32_t status = 0;
  const int e = DFIF_dfif_execute(0, command.c_str(), qz::drmdf::saved_host(), qz::drmdf::saved_port(), &status);
  if (e != 0) return qz::drmdf::front_end_code(e, 591);
  const int s = C_dwg_qzjv(c.host.data(), c.files.exchange.data(), c.result.data(), 0);
  if (s != 0) {
    C_drmdf_dfserrc(s);
    return 591;
  }
  return 0;
}
