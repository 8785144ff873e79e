// Native to counterpart: the saved native drawing file is converted by the
// front end into an exchange file and sent to the counterpart host.
//
// Workload: one conversion per counterpart drawing filing.
#include <array>
#include <string>

#include "QZDRM1/internal/conversion.h"
#include "qzdftr.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drmdf_dfqzjv(int volume, const char* group, const char* user, const char* name,
                                      const char* file) {
  using qz::drmdf::WorkName;
  if (const int c = qz::drmdf::check_place(volume, group, user, name); c != 0) return c;
  std::array<char, QZ_DRM_TEXT_OUT> host{}, path{};
  C_drm_dcgethv(0, volume, host.data(), path.data());

  qz::drmdf::ConversionFiles files;
  WorkName result{}, message{}, message2{};
  if (C_drmdf_dfgfnm(1, files.batch.data()) != 0) return 511;
  if (qz::drmdf::C_drmdf_dfputb(files.batch.data(), 1, volume, group, user) != 0) return 511;
  if (C_drmdf_dfgfnm(2, files.exchange.data()) != 0) return 512;
  if (C_drmdf_dfgfnm(5, result.data()) != 0) return 511;
  if (qz::drmdf::C_drmdf_dfputb2(files.batch.data(), 1, files.exchange.data(), name) != 0) return 511;
  if (C_drmdf_dfgfnm(6, message.data()) != 0 || C_drmdf_dfgfnm(7, message2.data()) != 0) return 511;

  const std::string command =
      qz::drmdf::command_text(files.batch.data(), file != nullptr ? file : "", message.data(), message2.data());
  C_drmdf_dfserrc(0);
  int32_t status = 0;
  const int e = DFIF_dfif_execute(0, command.c_str(), qz::drmdf::saved_host(), qz::drmdf::saved_port(), &status);
  if (e != 0) return qz::drmdf::front_end_code(e, 591);
  const int s = C_dwg_qzjv(host.data(), files.exchange.data(), result.data(), 0);
  if (s != 0) {
    C_drmdf_dfserrc(s);
    return 591;
  }
  return 0;
}
