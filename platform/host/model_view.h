// What the host program shows of a drawing model after its runs: a dump of
// every live element in plain numbers and an SVG picture of the model as a
// display would draw it.
//
// Dump: one fact a line, in this form (the form is stable: tests and
// readers compare it line by line).
//
//   model M: N elements, header end H, data end D
// then for every live element, in header order:
//   M:I type T subtype S view M:I status NAMES (word XXXXXXXX)
//                              NAMES: every bit set, lowest first, by
//                              name: shown hidden
//                              erased display bright delete no-box
//                              partly-shown part-delete group-1 to group-4
//                              hidden-data work-mark in-reference symbol,
//                              any other bit by its value (0x40); none when
//                              the word is 0; the whole word in hexadecimal
//   header style S width W colour C ends START END
//                              the element header values as the model
//                              interface reads them (a dimension set's two
//                              end-mark bytes hold its recorded code, a
//                              text's start mark its conversion language)
// then by type:
//   point X Y                                        (type 1)
//   line from X1 Y1 to X2 Y2                         (type 2: its ends)
//   line normal NX NY distance C parameters T1 T2    (type 2: the record)
//   circle centre X Y radius R                       (type 3)
//   arc centre X Y radius R from A0 to A1 degrees    (type 3)
//   closed curve of N points: X Y ...                (type 15, subtype 3)
//   multi-line of N points: X Y ...                  (type 21)
//   grid origin X Y snap S x pitches P... y pitches P...
//                              (the grid element, type 3050)
//   width table of N entries, then per entry
//     width entry K uses U width W, or width entry K free
//                              (the width table, type 3120)
//   text at X Y                                      (type 1000)
//   text height H angle A justification J            (A in degrees; J the
//                              justification code: 0 starts, 1 centred, 4
//                              ends at the position)
//   text size width W spacing S
//                              (reals 1 and 2: a text of n cells measures
//                              (W + S) n)
//   text parameters reals R3 R4 integers I1 ... I8 [padding P]
//                              (the other parameters: reals 3 and 4,
//                              integers 1 to 8, integer 5 being J again;
//                              a vertical text's padding count)
//   text bytes "BYTES"         printable ASCII as it stands (with \" for a
//                              quote and \\ for a backslash), every other
//                              byte as \xNN
//   values V...                (type 3009, the sub-data element)
//   window N centre X Y rotation A scale S, or window N undefined
//   screens none, or per screen N: screen N undefined (layout code 0), or
//     screen N layout L split A B
//     screen N viewport K page P centre X Y rotation A scale S
//                              (type 3017, the work-station element: its
//                              seven saved windows and four saved screens;
//                              rotations in degrees)
//   data N words               (types 3000, 3005, 3007)
//   data N words: W...         (any other type that is no set, and a record
//                              too short for its type; at most 32 words)
//   recorded code C            (a dimension set: halfword 2h + 2, the code
//                              the side table records)
//   special data V..., or special data none
//                              (a dimension set: its first member's values
//                              when that is a sub-data element)
// and for every element that has them:
//   members M:I..., or members none   (a set)
//   in sets M:I...                    (the sets that hold it)
//   attributes M:I...                 (its attribute elements)
//   additional CODE ...               one line per additional-data item:
//     additional 5001 user style data W1 W2
//     additional 5002 width entry E attribute A
//     additional 5003 sub-overlay list of N sets: set 1 member M priority P
//       flags F, member ...; set 2 empty; ...      (or: of 0 sets: none)
//     additional CODE N words: W...   (any other item, or one too short)
//   additional data damaged           (an item runs past the record)
// With DumpOptions::records, the header words no line above shows and the
// raw records follow:
//   header work W up M:I down M:I     header words 3, 10 and 11 (the work
//                                     word, the view chain's pointers, 0
//                                     for none)
//   data record N words: W...         every payload word as a whole number
//   data record reals: V...           and the doubles they make
//   additional data N words: W...     the additional-data record, when there
//   additional data reals: V...       is one
// Numbers are printed with at most ten significant digits, so that a dump
// reads the same whatever rounding the last bits of a computed position
// carry (a value near 0 shows as itself: 1e-12, not 0); angles in degrees.
//
// Picture: points (a small cross), lines, circles, arcs, closed point curves
// (type 15, subtype 3), multi-lines (type 21, a polyline) and texts;
// dimensions and leader notes are drawn through their members, each as one
// group, a composite held by another (a note inside a note) as a group
// inside that one's; every element is drawn once, by the first composite
// in header order that holds it. Hidden (status bit 30), erase-marked (bit
// 29) and not shown (bit 31 clear) elements are left out, and so are the
// members of such a composite. Other curves are left out (their segment
// records have no reader here); the picture says so in a comment. Left out
// as well: grids, colours, highlighting (the bright bit) and line widths:
// every line is drawn one pixel wide (the dump gives the width codes, the
// user widths' table entries and the width table). The view box holds every element drawn and the extent of every
// text, with a margin of 20 pixels, scaled to fit 800 pixels, y upwards.
// - Arcs and circles: a type-3 element is a circle when its record sweeps a
//   whole turn (an end angle equal to the start angle or a turn away from
//   it), whatever its subtype; otherwise an arc counter-clockwise from its
//   start angle to its end angle. The dump tells them apart the same way.
// - Line styles (lines, arcs, circles, curves): 0 and 1 solid, 2 dashed,
//   3 chain (long dash, dot), 4 chain with two dots, 5 dotted; other styles
//   solid.
// - End marks of lines, arcs and multi-lines (the start mark at the start
//   of the record or the first point, the end mark at its end or the last
//   point): the inward arrow kinds 1, 9, 11, 17 and 31 are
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
//   Justification 2 (dimension texts) is centred along the line only: the
//   baseline stands on the position, the middle of the dimension line,
//   where the functions reckon the text's clearance box centred on that
//   point both ways; the text is drawn about half a box higher than they
//   reckon it.
//   A text of n cells is (real 1 + real 2) n long when that pitch is above
//   0 (a stacked pair's cells count at its smaller size): each line is
//   fitted to that length, scaled across about the position from the
//   font's advance (a transform every renderer draws). Every piece of a
//   line (its plain characters, each line of a stacked pair) is a tspan
//   with its own x and y, worked out from the justification and the cells
//   before it, and with its length in the font's units as textLength
//   (lengthAdjust="spacingAndGlyphs"): no piece is placed by a renderer's
//   own advance, so each stands where the record puts it, whatever the
//   justification and the pitch. A vertical text (subtype 4) is drawn
//   top to bottom, one cell under the other at the cell pitch (the
//   record's, else 1.2 times the font size), the first cell's baseline on
//   the position, each cell placed across by the justification and the
//   column turned by the angle about the position.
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
//   and its lower line after it (class "lower"), and so is a pair between
//   two "[" (a tolerance pair in height mode 2); "!" is the degree mark.
//
// Workload: models of up to some thousands of elements; both walks are
// linear in the header array (set membership is looked up per element).
// Damaged records are read within their length and shown as raw words.
#pragma once

#include <ostream>
#include <string>

namespace qz::host {

struct DumpOptions {
  bool records = false;  // add the raw words and reals of each record
};

// Writes the dump of open model `model`; "model M is not open" otherwise.
void write_dump(int model, std::ostream& out, const DumpOptions& options = {});
// Writes the saved windows and screens of the model's work-station element
// (the one the model-header record names) in the dump's form, indented,
// after a line "  work-station element M:I"; "  no work-station element"
// when it has none.
void write_windows(int model, std::ostream& out);
// Writes the picture of open model `model` (an empty picture when it is not
// open). The document is well-formed XML in UTF-8.
void write_svg(int model, std::ostream& out);

// A number as the dump and picture print it (at most ten significant
// digits, no "-0").
std::string plain(double v);

}  // namespace qz::host
