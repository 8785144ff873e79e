// The open-overlay fixture of the overlay tests under its short name, the
// name their TEST_F suites are written with; declared once here so that
// the test files of this folder share the one declaration. Header only.
#pragma once

#include "support/qz_overlay.h"

using qz::test::OpenOverlay;
