// Damaged drawing files for the reader's tests and the probe's: a sound
// drawing with an element of each kind the structure check looks at, and a
// table of damages made from it, each a change of the layout (its words or
// its framing) or of the built bytes; and the changes that must still load.
//
// Workload: one small model built per test; each case copies its layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/drawing_file.h"
#include "support/qz_model.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {

// A sound drawing and the header indices of its elements. Element 1 owns
// the record at data index 1; a view holds the point, second point, line,
// circle, sets and attribute element in its chains (chain 1 runs point,
// second point and 27 more points); the set holds the point and the line,
// the big set the 27 points; the attribute element belongs to the circle;
// the line has an additional-data item; the name table, the detail and the
// width table lie in no view (the header compaction keeps no chain
// pointers of their types); the name table lists the detail (its main
// element) and the big set; one header slot below most elements is free
// and the free record left behind is made of single zero words.
struct SoundDrawing {
  DrawingFileLayout layout;
  std::int32_t view = 0, point = 0, second_point = 0, line = 0, circle = 0, set = 0, big_set = 0, attribute = 0,
               detail = 0, width_table = 0, name_table = 0, freed = 0;

  std::int32_t& h(std::int32_t i) { return layout.header[static_cast<std::size_t>(i - 1)]; }
  std::int32_t& d(std::int32_t i) { return layout.data[static_cast<std::size_t>(i - 1)]; }
  // Data index of the record that word w of element e names.
  std::int32_t record(std::int32_t e, int w = 7) { return h(e + w); }
  // Payload word k of element e's data record.
  std::int32_t& payload(std::int32_t e, std::int32_t k) { return d(record(e) + 2 + k); }
  // The first, last and mark words of chain c (1 to 8) of the view.
  std::int32_t& chain(int c, int k) { return payload(view, 3 * (c - 1) + k); }
  std::int32_t data_end() const { return static_cast<std::int32_t>(layout.data.size()) + 1; }
  std::int32_t header_end() const { return static_cast<std::int32_t>(layout.header.size()) + 1; }
};

// Threads element e, which lies in no chain, between the two points of
// chain 1, every pointer right.
inline void between_points(SoundDrawing& s, std::int32_t e) {
  s.h(e + 5) = s.view;
  s.h(e + 10) = s.point;
  s.h(e + 11) = s.second_point;
  s.h(s.point + 11) = e;
  s.h(s.second_point + 10) = e;
}
// The width table so, as drawings of earlier releases hold it.
inline void width_table_between_points(SoundDrawing& s) { between_points(s, s.width_table); }

// Builds the sound drawing in a model of its own, which it closes again;
// the current and active models stay as they were.
inline SoundDrawing sound_drawing() {
  const int before = MD.current(), active = MD.active();
  const int m = C_mltmi_miopen(240, 1200);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  SoundDrawing s;
  {
    ModelBuilder b(m);
    b.model_header();
    const ElementPointer names = b.table(2002, 22, std::vector<std::int32_t>(6, 0));
    s.name_table = names.index;
    s.detail = b.detail().index;
    s.width_table = b.table(3120, 27, {0, 0, 0}).index;
    s.view = b.view().index;
    const ElementPointer p = b.point(1, 2), q = b.point(3, 4), l = b.line(0, 0, 5, 5), c = b.circle(2, 2, 1);
    std::vector<ElementPointer> many;
    for (int k = 0; k < 27; ++k) many.push_back(b.point(k, -1));
    s.big_set = b.set(3012, 0, many).index;
    const ElementPointer gone = b.point(9, 9);
    s.point = p.index;
    s.second_point = q.index;
    s.line = l.index;
    s.circle = c.index;
    s.set = b.set(3012, 0, {p, l}).index;
    s.attribute = b.attribute(c).index;
    const std::int32_t item[2] = {7, 8};
    EXPECT_EQ(C_mgrpl_repadta(&l, -1, 5001, 2, item), 0);
    RawModel raw{m};
    // Name table pairs: "MAIN" the detail, "SETS" the big set, "NONE" 0.
    const std::int32_t table = raw.h(names.index + 7);
    const char* pair_names[3] = {"MAIN", "SETS", "NONE"};
    const std::int32_t listed[3] = {s.detail, s.big_set, 0};
    for (int k = 0; k < 3; ++k) {
      std::int32_t word = 0;
      std::memcpy(&word, pair_names[k], 4);
      raw.set_d(table + 2 + 2 * k, word);
      raw.set_d(table + 3 + 2 * k, listed[k]);
    }
    const std::int32_t hole = raw.h(gone.index + 7), hole_length = raw.d(hole);
    EXPECT_TRUE(qz::vmi1::take_out(gone));
    for (std::int32_t i = 0; i < hole_length; ++i) raw.set_d(hole + i, 0);
    s.freed = gone.index;
    EXPECT_MODEL_SOUND(m);
  }
  take_model(s.layout, m);
  C_mltmi_miclos(m);
  if (qz::mlt::is_open(before)) C_mltmi_micrnt(before);
  if (qz::mlt::is_open(active)) C_mltmi_miactv(active);
  return s;
}

// One damage of the sound drawing.
struct Damage {
  const char* what;
  void (*change)(SoundDrawing&);                // on the layout
  void (*bytes)(DrawingFileImage&) = nullptr;  // then on the built file and records
  bool in_arrays = true;                        // the model's words are damaged (not only the framing)
};

inline DrawingFileImage damaged_image(SoundDrawing s, const Damage& damage) {
  damage.change(s);
  DrawingFileImage img = build_drawing_file(s.layout);
  if (damage.bytes != nullptr) damage.bytes(img);
  return img;
}

// Every damage the reader must refuse with 99.
inline const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      // Framing.
      {"total length 4 more", [](SoundDrawing& s) { s.layout.total = 424 + 4 * (s.header_end() - 1) + 4 * (s.data_end() - 1) + 4; }, nullptr, false},
      {"total length 4 fewer", [](SoundDrawing& s) { s.layout.total = 424 + 4 * (s.header_end() - 1) + 4 * (s.data_end() - 1) - 4; }, nullptr, false},
      {"total length 0", [](SoundDrawing& s) { s.layout.total = 0; }, nullptr, false},
      {"bytes after the arrays", [](SoundDrawing&) {}, [](DrawingFileImage& i) { i.file.insert(i.file.end(), 4, 0); }, false},
      {"compressed, data record 4 bytes short", [](SoundDrawing& s) { s.layout.compressed = true; },
       [](DrawingFileImage& i) { i.record5002.resize(i.record5002.size() - 4); }, false},
      {"compressed, data record shorter than the data end given",
       [](SoundDrawing& s) {
         s.layout.compressed = true;
         s.layout.data_end = s.data_end();
       },
       [](DrawingFileImage& i) { i.record5002.resize(i.record5002.size() - 4); }, false},
      {"compressed, data record longer than the data end given",
       [](SoundDrawing& s) {
         s.layout.compressed = true;
         s.layout.data_end = s.data_end();
       },
       [](DrawingFileImage& i) { i.record5002.insert(i.record5002.end(), 4, 0); }, false},
      {"compressed, bytes after the model word", [](SoundDrawing& s) { s.layout.compressed = true; },
       [](DrawingFileImage& i) { i.file.insert(i.file.end(), 4, 0); }, false},
      // The record walk.
      {"record of length 0", [](SoundDrawing& s) { s.d(s.record(s.circle)) = 0; }},
      {"record of length 1", [](SoundDrawing& s) { s.d(s.record(s.point)) = 1; }},
      {"record of negative length", [](SoundDrawing& s) { s.d(s.record(s.point)) = -6; }},
      {"record running past the data end", [](SoundDrawing& s) { s.d(s.record(s.line, 6)) += 1; }},
      {"walk not ending at the data end", [](SoundDrawing& s) { s.layout.data.pop_back(); }},
      // Owners.
      {"owner beyond the header end", [](SoundDrawing& s) { s.d(s.record(s.point) + 1) = s.header_end() + 12; }},
      {"negative owner", [](SoundDrawing& s) { s.d(s.record(s.point) + 1) = -6; }},
      {"owner no header index", [](SoundDrawing& s) { s.d(s.record(s.point) + 1) = 41; }},
      {"owner 1024", [](SoundDrawing& s) { s.d(s.record(s.point) + 1) = 1024; }},
      {"owner that does not name its record", [](SoundDrawing& s) { s.d(s.record(s.point) + 1) = s.second_point; }},
      // Header pointers.
      {"data pointer past the data end", [](SoundDrawing& s) { s.h(s.point + 7) = s.data_end() + 100; }},
      {"data pointer into the middle of a record", [](SoundDrawing& s) { s.h(s.point + 7) += 2; }},
      {"record shared by two elements", [](SoundDrawing& s) { s.h(s.second_point + 7) = s.record(s.point); }},
      {"set list shared with the data record", [](SoundDrawing& s) { s.h(s.circle + 8) = s.record(s.circle); }},
      {"view pointer far outside the header array", [](SoundDrawing& s) { s.h(s.line + 5) = 0x7FFFFFF1; }},
      {"down pointer far outside the header array", [](SoundDrawing& s) { s.h(s.point + 11) = 120001; }},
      {"up pointer naming no element", [](SoundDrawing& s) { s.h(s.line + 10) = s.freed; }},
      {"view chain that loops",
       [](SoundDrawing& s) {
         s.h(s.second_point + 11) = s.point;  // chain 1 runs point, second point, point, ...
         s.chain(1, 1) = s.point;
       }},
      {"chain of a dead element", [](SoundDrawing& s) { s.chain(1, 0) = s.freed; }},
      {"chain whose last word is wrong", [](SoundDrawing& s) { s.chain(1, 1) = s.point; }},
      {"chain mark outside its chain", [](SoundDrawing& s) { s.chain(1, 2) = s.line; }},
      {"element naming the view outside its chains",
       [](SoundDrawing& s) {
         s.chain(1, 0) = s.second_point;  // the point leaves chain 1 but still names the view
         s.h(s.second_point + 10) = s.view;
       }},
      {"holder without its chain words", [](SoundDrawing& s) { s.d(s.record(s.detail)) = 20; s.d(s.record(s.detail) + 20) = 12; }},
      // The free-slot chain and the slots.
      {"model word naming a live element", [](SoundDrawing& s) { s.layout.model_word = s.line; }},
      {"free-slot chain that loops", [](SoundDrawing& s) { s.h(s.freed) = s.freed; }},
      {"dead slot off the free-slot chain", [](SoundDrawing& s) { s.layout.model_word = s.header_end(); }},
      {"free slot holding words", [](SoundDrawing& s) { s.h(s.freed + 4) = 1; }},
      // Sets and lists.
      {"set with a negative member count", [](SoundDrawing& s) { s.payload(s.set, 0) = -1; }},
      {"set member out of range", [](SoundDrawing& s) { s.payload(s.set, 1) = 0x40000001; }},
      {"set member that is dead", [](SoundDrawing& s) { s.payload(s.set, 1) = s.freed; }},
      {"set member without its back link", [](SoundDrawing& s) { s.payload(s.set, 1) = s.circle; }},
      {"set list naming a set that does not hold the element", [](SoundDrawing& s) { s.payload(s.set, 0) = 1; }},
      {"set list naming no set", [](SoundDrawing& s) { s.d(s.record(s.line, 8) + 3) = s.circle; }},
      {"set list with a negative count", [](SoundDrawing& s) { s.d(s.record(s.line, 8) + 2) = -1; }},
      {"attribute link one way", [](SoundDrawing& s) { s.d(s.record(s.attribute, 9) + 2) = 0; }},
      {"attribute list naming an element of its own kind", [](SoundDrawing& s) { s.d(s.record(s.circle, 9) + 3) = s.line; }},
      {"additional-data item of length 0", [](SoundDrawing& s) { s.d(s.record(s.line, 6) + 2) = 5001 << 16; }},
      {"additional-data item running past its record", [](SoundDrawing& s) { s.d(s.record(s.line, 6) + 2) = (5001 << 16) | 4; }},
      // Element 1.
      {"model-header element not live", [](SoundDrawing& s) { s.h(1 + 7) = 0; }},
      {"model-header record not at data index 1",
       [](SoundDrawing& s) {
         std::swap(s.h(1 + 7), s.h(s.point + 7));  // both records keep their owners
       }},
      // What the load repair would break.
      {"width table first in a chain its repair would leave",
       [](SoundDrawing& s) {
         // Chain 6 runs width table, name table, and the view's own down
         // pointer names the width table, as the repair's unlinking asks;
         // the view and the name table are of one traversal class.
         s.chain(6, 0) = s.width_table;
         s.chain(6, 1) = s.name_table;
         s.h(s.width_table + 5) = s.view;
         s.h(s.width_table + 10) = s.view;
         s.h(s.width_table + 11) = s.name_table;
         s.h(s.name_table + 5) = s.view;
         s.h(s.name_table + 10) = s.width_table;
         s.h(s.name_table + 11) = s.view;
         s.h(s.view + 11) = s.width_table;
       }},
      {"width table in a chain its repair leaves it in",
       [](SoundDrawing& s) {
         // Alone in chain 6: the view's down pointer does not name it.
         s.chain(6, 0) = s.chain(6, 1) = s.width_table;
         s.h(s.width_table + 5) = s.h(s.width_table + 10) = s.h(s.width_table + 11) = s.view;
       }},
      {"detail inside a view chain", [](SoundDrawing& s) { between_points(s, s.detail); }},
      {"width table marking the chain its repair leaves",
       [](SoundDrawing& s) {
         width_table_between_points(s);
         s.chain(1, 2) = s.width_table;
       }},
      {"name table that is a holder", [](SoundDrawing& s) { s.payload(1, 22) = s.view; }},
      {"name table references written over set members",
       [](SoundDrawing& s) { s.payload(s.name_table, 5) = s.view; }},  // the view lacks its main element
  };
  return table;
}

// Drawings that must load with 0: the sound one, and changes that the
// model layer's rules allow or the load repair puts right.
inline const std::vector<Damage>& loadable() {
  static const std::vector<Damage> table = {
      {"the sound drawing", [](SoundDrawing&) {}},
      {"compressed", [](SoundDrawing& s) { s.layout.compressed = true; }},
      {"little-endian", [](SoundDrawing& s) { s.layout.little_endian = true; }},
      {"a free record",
       [](SoundDrawing& s) {
         s.d(s.record(s.line, 6) + 1) = 0;  // the line gives up its additional data
         s.h(s.line + 6) = 0;
       }},
      {"a set counting more members than its record holds", [](SoundDrawing& s) { s.payload(s.set, 0) = 40; }},
      {"model-header record owned by none", [](SoundDrawing& s) { s.d(2) = 0; }},
      {"model-header record with a foreign owner word", [](SoundDrawing& s) { s.d(2) = 41; }},
      {"view number 3", [](SoundDrawing& s) { s.d(3) |= 3 << 8; }},
      {"detail count that no element gives", [](SoundDrawing& s) { s.payload(s.detail, 26) = 5; }},
      {"width table inside a view chain", width_table_between_points},
      {"name table references to write", [](SoundDrawing& s) { s.payload(s.name_table, 3) = s.view; }},
      {"words of a detail and a view that are no pointers",
       [](SoundDrawing& s) {
         s.h(s.detail + 5) = s.view;  // names the view, lies in none of its chains
         s.h(s.detail + 10) = 0x7FFFFFF1;
         s.h(s.view + 11) = s.freed;
       }},
  };
  return table;
}

}  // namespace qz::test
