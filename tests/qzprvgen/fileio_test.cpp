// Tests of the handle position wrappers of the generator's file layer: the
// position after writes, reads and seeks from each origin as the tell
// wrapper reports it, a tell that leaves the position where it was, and
// the failure answer for a handle that is not open.
#include <fcntl.h>
#include <unistd.h>

#include "prvtest.h"

namespace {

using HandlePosition = Drive;

TEST_F(HandlePosition, TellFollowsWritesReadsAndSeeks)
{
    int h = -1;
    ASSERT_EQ(C_prv_open(C_prv_path("POS.XXX").c_str(), kOpCreate | kOpRdWr | kOpBinary, 0, kPmRead | kPmWrite, &h), 0);
    long pos = -1;
    ASSERT_EQ(C_prv_tell(h, &pos), 0);
    EXPECT_EQ(pos, 0) << "a new file";
    int count = 0;
    ASSERT_EQ(C_prv_write(h, 10, "0123456789", &count), 0);
    ASSERT_EQ(C_prv_tell(h, &pos), 0);
    EXPECT_EQ(pos, 10) << "after ten bytes written";
    ASSERT_EQ(C_prv_tell(h, &pos), 0);
    EXPECT_EQ(pos, 10) << "a tell does not move the position";

    struct Case {
        long offset;
        int origin;
        long expected;
    } cases[] = {{3, 0, 3}, {2, 1, 5}, {-4, 2, 6}, {0, 2, 10}, {0, 0, 0}};
    for (const Case& c : cases) {
        long seek = -1;
        ASSERT_EQ(C_prv_seek(h, c.offset, c.origin, &seek), 0) << c.offset << " from " << c.origin;
        ASSERT_EQ(C_prv_tell(h, &pos), 0);
        EXPECT_EQ(pos, c.expected) << c.offset << " from " << c.origin;
        EXPECT_EQ(pos, seek);
    }
    char buffer[4] = {};
    ASSERT_EQ(C_prv_read(h, 4, buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    ASSERT_EQ(C_prv_tell(h, &pos), 0);
    EXPECT_EQ(pos, 4) << "after four bytes read";
    // The line writer adds its line end to the position.
    ASSERT_EQ(C_prv_seek(h, 0, 2, &pos), 0);
    ASSERT_EQ(C_prv_lwrite(h, 2, "AB", &count), 0);
    ASSERT_EQ(C_prv_tell(h, &pos), 0);
    EXPECT_EQ(pos, 14);
    EXPECT_EQ(C_prv_close(h), 0);
}

TEST_F(HandlePosition, TellOfAHandleThatIsNotOpenFails)
{
    int h = -1;
    ASSERT_EQ(C_prv_open(C_prv_path("GONE.XXX").c_str(), kOpCreate | kOpWrite, 0, kPmRead | kPmWrite, &h), 0);
    ASSERT_EQ(C_prv_close(h), 0);
    for (int handle : {h, -1}) {
        long pos = 4711;
        EXPECT_EQ(C_prv_tell(handle, &pos), 1) << "handle " << handle;
        EXPECT_EQ(pos, 4711) << "the position is left as it was";
    }
}

}  // namespace
