// Counterpart to native: the stored counterpart drawing is fetched into an
// exchange file and converted by the front end into a native work drawing
// of the older format, which the caller loads and deletes.
//
// Workload: one conversion per counterpart drawing call.
#include <cstring>
#include <string>

#include "QZDRM1/internal/conversion.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdftr.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "sysrt_files.h"

namespace {

// Pads with zeros and cuts text that is too long. Text as long as the field leaves no terminator:
// a four-character group fills all of request.group.
void put_text(char* field, std::size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

// The work name is set in prepare, ahead of the checks, the fetch and the front end. A later
// failure therefore returns with the name filled in, and C_drmdf_dfjvqz uses it to delete the
// file.
int convert(int volume, const char* group, const char* user, const char* name, qz::drmdf::WorkName& work) {
  qz::drmdf::Conversion c;
  if (const int r = qz::drmdf::prepare(2, volume, group, user, name, c, &work); r != 0) return r;
  // C_drm_volchk_jv returns 1 on this same condition, which the list refreshes also report as 500.
  if (IDM_idm_vvtbl_vvtype(volume, 5) == 0) return 500;

  const std::string command =
      qz::drmdf::command_text(c.files.batch.data(), work.data(), c.message.data(), c.message2.data());
  int32_t flags = 0;
  char stored_password[9] = {};
  const int k = C_drm_drmchk(20, volume, group, user, name, &flags, stored_password);
  std::memset(stored_password, 0, sizeof stored_password);
  if (k != 0) return k;
  QznetFetchRequest request{};
  // Bit 8 of the flags from C_drm_drmchk picks the third word: flags 0x100 give 2, flags 0x0FF
  // give 3.
  const int16_t head[3] = {30, 10, static_cast<int16_t>(((flags >> 8) & 1) != 0 ? 2 : 3)};
  std::memcpy(request.head, head, sizeof head);
  put_text(request.group, 4, group != nullptr ? group : "");
  put_text(request.user, 6, user != nullptr ? user : "");
  put_text(request.login, 8, qz::drm::up_to_blank(IDM_idm_vvtbl_vvname(volume, 3), 8));
  put_text(request.password, 8, qz::drm::up_to_blank(IDM_idm_vvtbl_vvname(volume, 4), 8));
  put_text(request.group2, 4, group != nullptr ? group : "");
  put_text(request.user2, 6, user != nullptr ? user : "");
  put_text(request.name, 20, name != nullptr ? name : "");
  const int f = C_dwg_irqz(c.host.data(), request, c.files.exchange.data(), c.result.data(), 0);
  std::memset(&request, 0, sizeof request);
  if (f != 0) {
    // The caller sees 590 for every failed fetch, so the fetch's own code is kept for
    // C_drmdf_dfgerrc.
    C_drmdf_dfserrc(f);
    return 590;
  }
  C_drmdf_dfserrc(0);
  int32_t status = 0;
  const int e = DFIF_dfif_execute(0, command.c_str(), qz::drmdf::saved_host(), qz::drmdf::saved_port(), &status);
  return e == 0 ? 0 : qz::drmdf::front_end_code(e, 590);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drmdf_dfjvqz(int volume, const char* group, const char* user, const char* name, char* work) {
  qz::drmdf::WorkName made{};
  const int r = convert(volume, group, user, name, made);
  // A failed conversion leaves no work drawing behind.
  if (r != 0 && r != 530 && made[0] != '\0') SYS_file_delete(made.data(), 2);
  if (work != nullptr) {
    // Code 530 is not zero, yet the file was kept and its name is handed out, so the caller owns
    // the work drawing then too. Any other failure gives an empty name.
    if (r == 0 || r == 530) std::memcpy(work, made.data(), std::strlen(made.data()) + 1);
    else work[0] = '\0';
  }
  return r;
}
