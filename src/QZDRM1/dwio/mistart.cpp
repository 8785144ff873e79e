// The empty model of a new drawing: its elements, its drawing records and
// its model type.
//
// Workload: once per drawing start.
#include <array>
#include <cstdio>
#include <cstring>

#include "QZDRM1/internal/new_model.h"
#include "QZDRM1/internal/written_drawings.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "sysrt_files.h"

namespace qz::dwio {

// Opens a model slot for a new drawing and fills its drawing records with blank or default values.
// C_dwio_mistart remembers the models in use, opens the new one through open_model, and passes the
// resulting number to the record calls. The remembered state is restored after a failed open as
// well as at the end of the setup.
InitialSizes initial_sizes(int large) {
  if (large != 0) return {QZ_DWIO_MAX_WORDS, QZ_DWIO_MAX_WORDS};
  return {MIMG1.word(1005), MIMG1.word(1006)};
}

int open_model(const InitialSizes& sizes) {
  const int m = C_mltmi_miopen(sizes.header, sizes.data);
  if (m < 1) return 0;
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  C_mgcrt_initm();
  return m;
}

void activate_pv_view() {
  char id[2] = {'P', 'V'};
  ElementPointer view{MD.current(), 0};
  // Starts nonzero, so the view is activated only when the query itself reports 0.
  int status = 1;
  C_meqry_vuid(1, id, &view, &status);
  if (status == 0) C_mgoper_activvp(&view);
}

}  // namespace qz::dwio

QZ_EXTERN_C QZ_API int C_dwio_mistart(int, int large, const char*, const char*, const char*, const char*,
                                      const char* name, int32_t* model) {
  if (model != nullptr) *model = 0;
  if (MD.open_models() >= 999) return 100;
  const qz::dwio::RememberedModels remembered;
  const int m = qz::dwio::open_model(qz::dwio::initial_sizes(large));
  if (m == 0) {
    remembered.restore();
    return 200;
  }
  if (model != nullptr) *model = m;
  // C_dwio_verify looks up written sizes by model number, so entries kept under this number could
  // be taken for the new drawing's.
  qz::dwio::forget_written(m);

  const auto& words = *qz::mlt::model_words(m);
  // Words become bytes here: words 4 and 2 holding 10 and 20 give 4 * 30 + 424 = 544.
  int32_t total = 4 * (words.word(4) + words.word(2)) + 424, parameters = QZ_DWIO_BLOCK_BYTES, reserved = 0;
  C_mltmi_dwsiz(1, m, &total, &parameters, &reserved);

  char security = '1';
  char password[8];
  std::memset(password, ' ', sizeof password);
  C_mltmi_drmsec(1, m, &security, password);

  std::array<char, 40> name_field{};
  std::memset(name_field.data(), ' ', 20);
  // A short name keeps its blank padding, a null name stays all blank, and bytes 20 to 39 remain
  // zero.
  for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) name_field[i] = name[i];
  char type[4] = {'3', '0', 0, 0};
  char attributes[2] = {' ', ' '};
  char compat[16] = {};
  C_mltmi_drmatr(1, m, name_field.data(), type, attributes, compat);

  char text[100];
  std::memset(text, ' ', sizeof text);
  C_mltmi_drmtxt(1, m, text);

  // The first 8 bytes of the configured user ID as they are (zero bytes
  // while none is configured), as the writer takes them.
  char uid[8] = {};
  if (const char* configured = C_drm_cfguid(); configured != nullptr) std::memcpy(uid, configured, sizeof uid);
  int t[6] = {};
  SYS_env_date(1, t);
  char time_text[8] = {}, date_text[16] = {};
  std::snprintf(time_text, sizeof time_text, "%02d%02d", t[3] % 100, t[4] % 100);
  // Seven digits and a blank: t[0] = 2024 and t[2] = 60 give "2024060 ".
  std::snprintf(date_text, sizeof date_text, "%04d%03d ", t[0] % 10000, t[2] % 1000);
  char log_attributes[3] = {};
  C_mltmi_drmlog(1, m, 0, uid, time_text, date_text, log_attributes);
  C_mltmi_drmlog(1, m, 1, uid, time_text, date_text, log_attributes);

  int32_t ints[2] = {0, 0};
  char flag = 'N';
  double plot[qz::mlt::kPlotReals] = {};
  char plot_text[40] = {};
  std::memset(plot_text, ' ', 20);
  C_mltmi_drmplt(1, m, ints, &flag, plot, plot_text);

  V2V3MD.word(static_cast<std::size_t>(5006 + m)) = C_flut_qrymtype();
  C_cel_frcel(m);
  C_cel_mkcel(m);
  // Has to run before the restore, because it looks the view up in the current model.
  qz::dwio::activate_pv_view();
  remembered.restore();
  return 0;
}
