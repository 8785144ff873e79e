// Tests of the stand-ins the screen restore works with: the window queue of
// a drawing (read, closing the inactive windows, the current window's
// parameters), the window-queue service that opens windows and their pages
// or refuses, the displayed part of a line, and the extent of one element.
#include <gtest/gtest.h>

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzfl1.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

// Entries differ in page and width alone, so a test can use the width as a mark to recognise an
// entry after the queue has changed.
WindowQueueEntry entry(int page, double width) {
  WindowQueueEntry e{};
  e.page = page;
  e.width = width;
  e.height = 1.0;
  return e;
}

// Names a page by model and page number and leaves the other words zero, which is enough for the
// page calls used here.
DwmModelInfo page_record(int model, int page) {
  DwmModelInfo r{};
  r.w[qz::dwm::kModelWord] = model;
  r.w[qz::dwm::kPageWord] = page;
  return r;
}

using WindowQueue = CleanState;

TEST_F(WindowQueue, TheQueueIsReadAndItsInactiveWindowsClosed) {
  // Two entries share page 2, so that closing the inactive windows has to choose between them; the
  // widths 0.5 and 0.1 tell them apart.
  qz::dwm::set_queue(4, {entry(0, 0.5), entry(2, 0.5), entry(2, 0.1)});
  std::array<WindowQueueEntry, qz::dwm::kQueueMax> q{};
  int count = -1;
  ASSERT_EQ(DWM_mwh_GetQueueData(4, &count, q.data()), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(q[1].page, 2);
  // A drawing without a queue is no error: the result is 0 and the count is overwritten, here from
  // 3 to 0.
  EXPECT_EQ(DWM_mwh_GetQueueData(5, &count, q.data()), 0);
  EXPECT_EQ(count, 0) << "another drawing has no windows";
  EXPECT_EQ(DWM_mwh_GetQueueData(4, &count, nullptr), 1);
  EXPECT_EQ(count, 0);

  DWM_mwh_DeleteInactive(page_record(4, 2));
  const std::vector<WindowQueueEntry> kept = qz::dwm::queue(4);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].width, 0.5) << "the first window of the page stays";

  // set_queue cuts a list that is too long to kQueueMax entries, so the three extra ones are
  // dropped.
  std::vector<WindowQueueEntry> many(qz::dwm::kQueueMax + 3, entry(0, 1.0));
  qz::dwm::set_queue(4, many);
  EXPECT_EQ(qz::dwm::queue(4).size(), static_cast<std::size_t>(qz::dwm::kQueueMax));
}

TEST_F(WindowQueue, TheCurrentWindowsParameters) {
  DwmModelInfo r = qz::dwm::model_info();
  qz::dwm::set_real(r, qz::dwm::kCentreXWord, 1.5);
  qz::dwm::set_real(r, qz::dwm::kScaleWord, 4.0);
  qz::dwm::set_model_info(r);
  // The order is centre x, centre y, rotation, scale. Filling with 9 shows that the two values not
  // set above are really written as 0.0.
  double v[4] = {9, 9, 9, 9};
  ASSERT_EQ(DWM_mwh_QueryWindowParms(0, v), 0);
  EXPECT_EQ((std::vector<double>(v, v + 4)), (std::vector<double>{1.5, 0.0, 0.0, 4.0}));
  EXPECT_EQ(DWM_mwh_QueryWindowParms(1, v), 1);
}

TEST_F(WindowQueue, OpeningWindowsMakesTheQueueAndThePagesOrIsRefused) {
  const WindowQueueEntry listed[2] = {entry(0, 0.5), entry(3, 0.5)};
  // Opening also creates the detail pages in the list, so page 3 can be checked and activated
  // below without a MakePage.
  ASSERT_EQ(C_queue_openwdw(7, 2, listed), 0);
  EXPECT_EQ(qz::dwm::queue(7).size(), 2u);
  EXPECT_EQ(DWM_mwh_CheckVudetNo(1, page_record(7, 3)), 1) << "the detail page listed can be made active";
  EXPECT_EQ(DWM_mwh_ActivePage(page_record(7, 3)), 0);

  // The refusal is armed for the next call, which returns the given 9 and must leave the two-entry
  // queue as it was.
  qz::fl1::refuse_next(9);
  const WindowQueueEntry one[1] = {entry(0, 1.0)};
  EXPECT_EQ(C_queue_openwdw(7, 1, one), 9);
  EXPECT_EQ(qz::dwm::queue(7).size(), 2u) << "nothing changed";
  EXPECT_EQ(C_queue_openwdw(7, 1, one), 0) << "the refusal holds for one call";
  EXPECT_EQ(C_queue_openwdw(7, -1, one), 1);
  EXPECT_EQ(C_queue_openwdw(7, 2, nullptr), 1);
  // The count has to be turned down before the entries are read, because the array passed holds a
  // single entry.
  EXPECT_EQ(C_queue_openwdw(7, qz::dwm::kQueueMax + 1, one), 1);
  // One accepted opening, one refusal, one accepted again and three with bad arguments make six:
  // rejected calls are recorded with their result too.
  ASSERT_EQ(qz::fl1::open_calls().size(), 6u);
  EXPECT_EQ(qz::fl1::open_calls()[1].result, 9);
}

class ElementExtent : public BuiltModel {};

TEST_F(ElementExtent, TheDisplayedPartOfALineAndTheExtentOfOneElement) {
  const ElementPointer line = build->line(1.0, 2.0, 11.0, 2.0);
  double d[5] = {};
  ASSERT_EQ(C_mgqry_retrve(&line, 5, 0, d), 0);
  // The type has to match the data: 2 goes with the five reals of a line, and 3 is refused below.
  // The rectangle receives the start point and then the end point.
  int type = 2;
  double rect[4] = {};
  ASSERT_EQ(SSR_ssr_GetDisplayInfo(&type, d, rect), 0);
  EXPECT_NEAR(rect[0], 1.0, 1e-12);
  EXPECT_NEAR(rect[1], 2.0, 1e-12);
  EXPECT_NEAR(rect[2], 11.0, 1e-12);
  // A displayed part set here replaces the ends worked out from the line, so the first x changes
  // from 1 to 3.
  qz::display::set_displayed_part(3, 2, 4, 2);
  ASSERT_EQ(SSR_ssr_GetDisplayInfo(&type, d, rect), 0);
  EXPECT_EQ(rect[0], 3.0);
  type = 3;
  EXPECT_EQ(SSR_ssr_GetDisplayInfo(&type, d, rect), 1);

  const ElementPointer p = build->point(-4.0, 9.0);
  // The line alone would give xmin 1 and ymax 2; the values -4 and 9 expected below can come from
  // the point alone.
  const ElementPointer set = build->set(3011, 0, {line, p});
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int status = 1;
  C_mgqry_elemnmx(&line, &xmin, &xmax, &ymin, &ymax, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(xmax, 11.0, 1e-12);
  C_mgqry_windnst(&set, &xmin, &xmax, &ymin, &ymax, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ((std::vector<double>{xmin, ymax}), (std::vector<double>{-4.0, 9.0})) << "the members count";
  const ElementPointer text = build->text(1.0, 1.0, "A");
  std::int32_t work = 0;
  C_mgqry_cmpmnmx(&text, &xmin, &xmax, &ymin, &ymax, &work, &status);
  EXPECT_EQ(status, 0) << "a text has its position";
  // Index 6001 lies far beyond the few elements built here, so the query has to report status 1.
  const ElementPointer dead{model, 12 * 500 + 1};
  C_mgqry_elemnmx(&dead, &xmin, &xmax, &ymin, &ymax, &status);
  EXPECT_EQ(status, 1);

  // Starting from -1 shows that the default answer 0 is written by the call.
  int check = -1;
  C_meqry_chkvu_mlt(&view, &check);
  EXPECT_EQ(check, 0);
  qz::vmi1::set_overlay_view_check(2);
  C_meqry_chkvu_mlt(&view, &check);
  EXPECT_EQ(check, 2);
}

}  // namespace
}  // namespace qz::test
