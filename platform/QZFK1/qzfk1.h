// Stand-in for the host's element traversal class library.
#pragma once

extern "C" {
// Traversal class of an element type, the same classes the model interface
// walks by (see qzvmi1.h): 1 points, 2 lines, 3 circles and arcs, 4 curves,
// 5 dimensions and leader notes, 6 texts and other types, 7 sets, sub-data
// and attributes.
int C_fksp1_itrvs(int type);
}
