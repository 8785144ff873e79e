// Outside calls of the selection lists: model-interface queries, the
// protection check, highlight and the menu-bar group indicator.
#pragma once

#include "qztypes.h"
#include "qzut3.h"
#include "qzut3_mnbar.h"

#include "qzpd1.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"


