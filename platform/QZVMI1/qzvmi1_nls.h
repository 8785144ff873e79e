// Element queries of the model-interface stand-in that the text conversion
// uses: liveness of an element, its subtype, the high byte of its line-end
// halfword and the payload length of its data record.
//
// Like the queries of qzvmi1.h they read the element's own model through its
// MD slot, so they work on any open model without making it current.
//
// Workload: one call per element of a model walk.
#pragma once

#include "qztypes.h"

extern "C" {
// Status 0 when the element names a live element of an open model: its
// header index is 12k + 1, its twelve header words lie inside the model's
// header array and its type is not 0; status 1 otherwise. No result.
void C_mgqry_ptrchk(const ElementPointer* element, int* status);
// Subtype (high byte of header halfword 2h - 1, 0 to 255); 0 when the
// element is not in its model.
int C_mgqry_getsgt(const ElementPointer* element);
// Line-end mark of the start (high byte of header halfword 2h + 2, 0 to
// 255), where a text element keeps its conversion language; 0 when the
// element is not in its model.
int C_mgqry_gethend1(const ElementPointer* element);
// Payload length in words of the element's data record (record length - 2);
// 0 when the element has no data record or the record's length word lies
// outside the data array.
int C_mgqry_getdleng(const ElementPointer* element);
}
