// Steps shared by the detail-page services: the detail check and the
// activation of an existing page.
//
// Workload: one call per page operation the user asks for.
#pragma once

#include "qztypes.h"

namespace qz::mwhut {

// Results of the page services.
inline constexpr int kActivated = 1;
inline constexpr int kMade = 2;
inline constexpr int kWindowChanged = 3;
inline constexpr int kNoDetail = 4;

// Error-report kinds of C_errut_mwherrut.
inline constexpr int kReportActivate = 0;
inline constexpr int kReportChangeWindow = 1;
inline constexpr int kReportMakePage = 7;

// True when the record's detail (word 74) exists in the model.
bool detail_exists(const DwmModelInfo& record);
// Activates the detail's page, with the function-key flag 2 around it when
// flag is 1. kActivated, or the window manager's code (reported).
int activate_page(int flag, const DwmModelInfo& record);

}  // namespace qz::mwhut
