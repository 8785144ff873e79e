// Test support for national language support: an installation of a given
// language in a fresh process.
//
// The library keeps the installation's language in process-wide caches that
// are filled on first use and never reset, so each language needs a process
// of its own. in_installation runs a test body in a freshly started copy of
// the test program (a death test in the "threadsafe" style re-executes the
// program), with the OEM code page set first; failures inside the body are
// collected and written to the child's error output, which the parent shows.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "winkrnl.h"

namespace qz::test {

// OEM code pages of the installations.
inline constexpr std::uint32_t kJapaneseCp = 932;
inline constexpr std::uint32_t kChineseCp = 950;
inline constexpr std::uint32_t kKoreanCp = 949;
inline constexpr std::uint32_t kWesternCp = 1252;

// Sets the OEM code page that the system services layer reports.
inline void set_oem_code_page(std::uint32_t code_page) { qzk::set_code_pages(code_page, 1252); }

// Runs body() in a fresh process on an installation with OEM code page cp.
template <class Body>
void in_installation(std::uint32_t cp, Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::testing::TestPartResultArray results;
        {
          ::testing::ScopedFakeTestPartResultReporter intercept(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
          set_oem_code_page(cp);
          body();
        }
        int failed = 0;
        for (int i = 0; i < results.size(); ++i) {
          const ::testing::TestPartResult& r = results.GetTestPartResult(i);
          if (!r.failed()) continue;
          ++failed;
          std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
        }
        std::exit(failed == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << "on the installation with OEM code page " << cp;
}

}  // namespace qz::test
