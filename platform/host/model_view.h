// What the host program shows of a drawing model after its runs: a dump of
// every live element in plain numbers and an SVG picture of the model as a
// display would draw it.
//
// Dump: a line per element ("M:I type T subtype S view M:I status NAMES"),
// then its geometry decoded (point, line ends, circle or arc centre, radius
// and angles in degrees, closed point curves, text position, height, angle
// in degrees and its bytes), set members, sub-data values, attribute words
// and the sets and attributes that hold it. Numbers are printed with at most
// ten significant digits, so that a dump reads the same whatever rounding
// the last bits of a computed position carry.
//
// Picture: points (a small cross), lines, circles, arcs, closed point curves
// (type 15, subtype 3) and texts with their height and angle; dimensions and
// leader notes are drawn through their members, each as one group. Hidden
// (status bit 30), erase-marked (bit 29) and not shown (bit 31 clear)
// elements are left out, and so are the members of such a dimension. Other
// curves are left out (their segment records have no reader here); the
// picture says so in a comment. It is scaled to fit 800 pixels, y upwards.
//
// Workload: models of up to some thousands of elements; both walks are
// linear in the header array (set membership is looked up per element).
// Damaged records are read within their length and shown as raw words.
#pragma once

#include <ostream>
#include <string>

namespace qz::host {

// Writes the dump of open model `model`; "model M is not open" otherwise.
void write_dump(int model, std::ostream& out);
// Writes the picture of open model `model` (an empty picture when it is not
// open). The document is well-formed XML; texts are written as printable
// ASCII with other bytes as \xNN.
void write_svg(int model, std::ostream& out);

// A number as the dump and picture print it (at most ten significant
// digits, no "-0").
std::string plain(double v);

}  // namespace qz::host
