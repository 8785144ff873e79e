// The small list step of the offset commands that copies a list of element
// pointers: n pointers copied in order (models and header indices alike),
// the rest of the destination left as it was, and nothing done for a count
// of 0 or below.
#include <gtest/gtest.h>

#include <array>

#include "QZFK3/internal/fkof1.h"

namespace {

bool same(const ElementPointer& a, const ElementPointer& b) { return a.model == b.model && a.index == b.index; }

TEST(OffsetLists, CopiesTheFirstNPointers) {
  std::array<ElementPointer, 100> source{};
  for (int k = 0; k < 100; ++k) source[static_cast<std::size_t>(k)] = {1 + k % 3, 12 * k + 1};
  const ElementPointer untouched{-7, -9};
  struct Case {
    int n;
    int copied;  // pointers of the destination that must equal the source's
  } cases[] = {{1, 1}, {5, 5}, {100, 100}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    std::array<ElementPointer, 100> destination;
    destination.fill(untouched);
    C_fkof1_stoptr(destination.data(), source.data(), c.n);
    for (int k = 0; k < 100; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (k < c.copied) {
        EXPECT_TRUE(same(destination[i], source[i])) << "n " << c.n << ", pointer " << k;
      } else {
        EXPECT_TRUE(same(destination[i], untouched)) << "n " << c.n << ", pointer " << k << " is beyond the count";
      }
    }
  }
}

}  // namespace
