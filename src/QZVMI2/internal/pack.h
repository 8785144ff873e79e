// Internals of the data compaction (C_mgrpl_pack) shared by its sources:
// the detail renumbering after a detail-table entry went, and the message
// that tells the user the current detail's new number.
#pragma once

extern "C" {
// Renumbers after the removal of the detail at position n of the detail
// table: the current detail (DTCOM word 3) and the detail pages of the
// saved screens of the work-station element that are not below n go down
// by one. Answers 1 when n > 0, else 0.
int C_mgrpl_pack_detail_number(int n);
// When flag is not 0, shows message 138 with the current detail number;
// then refreshes the window title of the active model.
void C_mgrpl_pack_detail_disp(int flag);
}
