// Definitions of the process-wide values of the dimensioning library (see
// dm_state.h), with their load-time values.
#include "QZDM/internal/dm_state.h"

namespace qz::dm {
DimensionDefinition global_u1_y{};
int global_ioptrb = 0;
ElementPointer DM_prptr{0, 0};
std::array<double, 3> ext_line{};
std::array<double, 3> ext_line2{};
int ext_line_data_exist = 0;
int savldr = 0;
int global_ldr_hzflg = 0;
int save_on_flag = 0;
std::array<double, 2> save_xyold{};
std::array<double, 2> DM_pnt{};
ElementPointer DM_witptr{0, 0};
int edit_change_mode = 0;
int edit_ioptrb = 0;
ElementPointer edit_iptrdmx{0, 0};
std::array<double, 2> edit_u1{};
std::array<double, 2> edit_tcloc{};
int first_entry = 1;
int units_seen = 0;
double units_last_seen = 0.0;
}  // namespace qz::dm
