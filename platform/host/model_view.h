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
// (type 15, subtype 3) and texts; dimensions and leader notes are drawn
// through their members, each as one group. Hidden (status bit 30),
// erase-marked (bit 29) and not shown (bit 31 clear) elements are left out,
// and so are the members of such a dimension. Other curves are left out
// (their segment records have no reader here); the picture says so in a
// comment. The view box holds every element drawn and the extent of every
// text, with a margin of 20 pixels, scaled to fit 800 pixels, y upwards.
// - Arcs and circles: a type-3 element is a circle when its record sweeps a
//   whole turn (an end angle equal to the start angle or a turn away from
//   it), whatever its subtype; otherwise an arc counter-clockwise from its
//   start angle to its end angle. The dump tells them apart the same way.
// - Line styles (lines, arcs, circles, curves): 0 and 1 solid, 2 dashed,
//   3 chain (long dash, dot), 4 chain with two dots, 5 dotted; other styles
//   solid.
// - End marks of lines and arcs (the start mark at the start of the record,
//   the end mark at its end): the inward arrow kinds 1, 9, 11, 17 and 31 are
//   a filled arrowhead with its tip at the end and its head on the element,
//   pointing away from it; the outward kinds 2, 10, 12, 18 and 32 are the
//   arrowhead outside the end, pointing back at it, with a tail as long as
//   the head; every other mark but 0 is a dot on the end. Texts keep their
//   conversion language where lines keep the start mark: they get no mark.
//   A mark has the element's id with "_m1" (start) or "_m2" (end).
// - Texts, as a reader sees them: placed by position (the baseline of the
//   last line), height (of capitals and digits), angle and justification
//   (0 starts at the position, 1 and 2 are centred on it, 4 ends at it,
//   others start at it); a text of no height is drawn 12 pixels high.
//   Single-byte texts (subtypes below 10) are read byte by byte in the
//   native code of the installation's language (Shift-JIS, Big5, KS), or
//   else its ANSI code page; double-byte texts in two-byte cells, a cell
//   0x00 c being the single-byte character c and the others double-byte
//   characters: the Shift-JIS form (subtypes 10, 11, 20) as Shift-JIS, the
//   common code (12, 13, 22) through the language support's conversion
//   (NLS_code_cvtall) into the native code of the text's conversion
//   language (else the installation's), other subtypes in the installation's
//   native code. A character that cannot be read shows as U+FFFD, control
//   bytes as nothing, trailing blanks are dropped. Dimension texts (subtypes
//   3, 11, 13, 15 and the texts of dimension sets) are read with their
//   control bytes, in double-byte texts the cells 0x00 c: the value markers
//   0xFF and the pairs 0x14 b (the line prefix 0x14 0x13, the steps of a
//   stacked fraction) are left out; "$" ends the upper line (the lower line
//   stands on the position); a stacked block 0x15 b ... 0x16 is a stacked
//   pair in a smaller size, its upper line before its "$" (class "upper")
//   and its lower line after it (class "lower"); "!" is the degree mark.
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
// open). The document is well-formed XML in UTF-8.
void write_svg(int model, std::ostream& out);

// A number as the dump and picture print it (at most ten significant
// digits, no "-0").
std::string plain(double v);

}  // namespace qz::host
