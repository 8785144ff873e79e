/*
 * Checks that a program using the library links and runs one call.
 */
#include <gtest/gtest.h>
#include "qznls.h"
TEST(NlsSmoke, Links) { EXPECT_EQ(NLS_code_aspckssr(), 0); }
