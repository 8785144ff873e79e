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
}

namespace qz::parts {
struct State {
  int modelm = 0;  // answer of C_parts_gtmodelm
  int partsm = 0;  // answer of C_parts_gtpartsm
  int pckelm = 0;  // answer of C_parts_gtpckelm
  int contsh = 0;  // answer of C_parts_gtcontsh
  int contpk = 0;  // answer of C_parts_gtcontpk
};
State& state();
}  // namespace qz::parts
