// Stand-in for the host's parts library QZPARTS1.
#pragma once

#include "parts1_nesting.h"  // nesting lists, step outwards, shared references
