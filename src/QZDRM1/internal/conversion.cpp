// Batch parameter file, work files and shared steps of the counterpart
// conversion (see conversion.h).
//
// Workload: one batch file of 14 short lines per conversion.
#include "QZDRM1/internal/conversion.h"

#include <unistd.h>

#include <cstring>

#include "QZDRM1/internal/life_cycle.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "sysrt_files.h"
#include "winkrnl.h"

namespace qz::drmdf {

namespace {

// Writes the lines to an open descriptor and closes it; the text is wiped
// from memory before returning (line 8 holds the counterpart password).
int write_lines(int fd, std::string& text) {
  // The callers pass the result of qzk::open on unchecked, so a failed open arrives here as a
  // negative descriptor; the text is wiped on this path too.
  if (fd < 0) {
    std::fill(text.begin(), text.end(), '\0');
    return 1;
  }
  std::size_t done = 0;
  bool ok = true;
  // A write may take fewer bytes than asked, so the loop goes on from the count already written. A
  // result of 0 or less ends it as a failure.
  while (ok && done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w <= 0) ok = false;
    else done += static_cast<std::size_t>(w);
  }
  // The close stands left of the && so that the descriptor is closed even after a failed write; a
  // failing close alone also makes the result 1.
  ok = (::close(fd) == 0) && ok;
  std::fill(text.begin(), text.end(), '\0');
  return ok ? 0 : 1;
}

qzk::OpenOptions owner_only() {
  qzk::OpenOptions o;
  o.create_mode = 0600;
  o.no_follow = true;
  return o;
}

}  // namespace

int C_drmdf_dfputb(const char* file, int direction, int volume, const char* group, const char* user) {
  if (file == nullptr || file[0] == '\0') return 1;
  const std::string g = group != nullptr ? group : "", u = user != nullptr ? user : "";
  std::string text;
  text += "DISKOUT=YES\n";
  text += "GROUP=" + g + "\n";
  text += "USER=" + u + "\n";
  text += "JVGROUP=" + g + "\n";
  text += "JVUSER=" + u + "\n";
  const char* drive = IDM_idm_vvtbl_vvname(qz::qzfile::conversion_drive(), 0);
  text += std::string("DOSDRV=") + (drive != nullptr ? drive : "") + "\n";
  text += "PATH=\\QZHOME\n";
  // Only direction 1 puts the login and password line into the file. Both fields start as eight
  // blanks with a zero behind them, so they are terminated before C_drm_dcgethv fills them.
  if (direction == 1) {
    std::array<char, 9> login{}, password{};
    std::memset(login.data(), ' ', 8);
    std::memset(password.data(), ' ', 8);
    C_drm_dcgethv(3, volume, login.data(), password.data());
    std::string secret = qz::drm::up_to_blank(password.data(), 8);
    text += "JVINFO=" + qz::drm::up_to_blank(login.data(), 8) + "," + secret + "\n";
    std::fill(secret.begin(), secret.end(), '\0');
    password.fill(0);
  }
  text += "COMPRESS=OFF\n";
  text += "OVERLAY=NO\n";
  if (direction == 2) text += "QZPREC=D\n";
  // With QZK_O_EXCL a name that already exists fails the open, and write_lines turns that into 1;
  // the parameters never go into a file that was there before.
  const int fd = qzk::open(file, QZK_O_WRONLY | QZK_O_CREAT | QZK_O_EXCL | QZK_O_BINARY, 0600, owner_only());
  return write_lines(fd, text);
}

int C_drmdf_dfputb2(const char* file, int direction, const char* exchange, const char* name) {
  if (file == nullptr || exchange == nullptr) return 1;
  const std::string x = exchange;
  // Only the last component is written: "C:\WORK\X1.DAT" gives "X1.DAT", and a text without a
  // separator is taken whole.
  const std::size_t cut = x.find_last_of("\\/");
  std::string text = std::string("PROC=") + (direction == 1 ? "QZJV" : "JVQZ") + "\n";
  text += "   DOSFIL=" + (cut == std::string::npos ? x : x.substr(cut + 1)) + "\n";
  if (direction == 1) {
    const qz::drm::Name20 n = qz::drm::name20(name);
    // The 20 name characters go out as two parts, characters 1 to 16 and 17 to 20, with a comma
    // between them.
    text += "   PNFN=" + std::string(n.data(), 16) + "," + std::string(n.data() + 16, 4) + "\n";
  }
  // There is no create flag here: C_drmdf_dfputb must have written the file first, otherwise the
  // open fails and the result is 1.
  const int fd = qzk::open(file, QZK_O_WRONLY | QZK_O_APPEND | QZK_O_BINARY, 0600, owner_only());
  return write_lines(fd, text);
}

// A name is set before its file exists, so a delete may find nothing; its result is ignored. The
// result and message files are not deleted here.
ConversionFiles::~ConversionFiles() {
  if (exchange[0] != '\0') SYS_file_delete(exchange.data(), 2);
  if (batch[0] != '\0') SYS_file_delete(batch.data(), 2);
}

std::string command_text(const char* batch, const char* native, const char* message, const char* message2) {
  const char* uid = C_drm_cfguid();
  std::string id;
  // At most six characters of the user id are taken, so "ABCDEFGH" gives "ABCDEF"; a null id
  // leaves the text after "ID=" empty.
  for (std::size_t i = 0; uid != nullptr && i < 6 && uid[i] != '\0'; ++i) id += uid[i];
  return std::string("  DFBAT=") + batch + " EXT=QZ2R " + " TMPDWG=" + native + " DFMSG=" + message +
         " DFMSG2=" + message2 + " ID=" + id;
}

int front_end_code(int result, int other) {
  switch (result) {
    case 1: return 542;
    case 2: return 520;
    case 3: return 521;
    case 4: return 522;
    case 5: return 530;
    case 10: return 540;
    case 20: return 541;
    case 60: return 560;
    // Any value without a case, 0 included, is stored and answered with `other`.
    default: C_drmdf_dfserrc(result); return other;
  }
}

int check_place(int volume, const char* group, const char* user, const char* name) {
  // Group, user and name become parts of single lines in the batch file, where a line break inside
  // one would start another parameter line. They are therefore checked before anything else is
  // done.
  if (qz::drm::has_control(group) || qz::drm::has_control(user) || qz::drm::has_control(name)) return 511;
  const int v = C_drm_volchk(volume);
  if (v == 2) return 60;
  if (v == 1) return 500;
  const int p = C_drm_chkprv1(1, volume, group, user);
  // The privilege check answers -10 with the same code as volume state 1; any other non-zero
  // answer becomes 90.
  if (p == -10) return 500;
  if (p != 0) return 90;
  return 0;
}

int prepare(int direction, int volume, const char* group, const char* user, const char* name, Conversion& c,
            WorkName* work) {
  // The order matters: nothing is named or written before the place is accepted, and the second
  // writer needs both the file made by the first and the exchange name. After a failure halfway,
  // the files named so far are deleted when the caller's `c` goes out of scope.
  if (const int r = check_place(volume, group, user, name); r != 0) return r;
  C_drm_dcgethv(0, volume, c.host.data(), c.path.data());
  if (C_drmdf_dfgfnm(1, c.files.batch.data()) != 0) return 511;
  if (C_drmdf_dfputb(c.files.batch.data(), direction, volume, group, user) != 0) return 511;
  if (C_drmdf_dfgfnm(2, c.files.exchange.data()) != 0) return 512;
  if (C_drmdf_dfgfnm(direction == 2 ? 4 : 5, c.result.data()) != 0) return 511;
  if (C_drmdf_dfputb2(c.files.batch.data(), direction, c.files.exchange.data(), name) != 0) return 511;
  if (work != nullptr && C_drmdf_dfgfnm(3, work->data()) != 0) return 513;
  if (C_drmdf_dfgfnm(6, c.message.data()) != 0 || C_drmdf_dfgfnm(7, c.message2.data()) != 0) return 511;
  return 0;
}

}  // namespace qz::drmdf
