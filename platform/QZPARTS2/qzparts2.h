// Stand-in for the part-model state of the host's parts libraries: whether
// parts-model mode is on and which pick and contents switches are set.
// Tests set the state; the part checks read it.
#pragma once

extern "C" {
int C_parts_gtmodelm(void);  // non-zero: parts-model mode (every element editable)
int C_parts_gtpartsm(void);  // non-zero: parts mode
int C_parts_gtpckelm(void);  // non-zero: picks are not restricted
int C_parts_gtcontsh(void);  // non-zero: contents shown
int C_parts_gtcontpk(void);  // non-zero: contents pickable
// Non-zero while a top-level part is being edited (erase then asks the part
// library to erase a part element's part first).
int C_parts_gttoppar(void);
// Sets parts-model mode (the answer of C_parts_gtmodelm).
void C_parts_stmodelm(int mode);
}

namespace qz::parts {
struct State {
  int modelm = 0;  // answer of C_parts_gtmodelm
  int partsm = 0;  // answer of C_parts_gtpartsm
  int pckelm = 0;  // answer of C_parts_gtpckelm
  int contsh = 0;  // answer of C_parts_gtcontsh
  int contpk = 0;  // answer of C_parts_gtcontpk
  int toppar = 0;  // answer of C_parts_gttoppar
};
State& state();
}  // namespace qz::parts
