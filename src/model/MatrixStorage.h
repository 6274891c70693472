// How the analysis holds the stiffness matrix. The values are the ones the options menu and the
// model store, in the menu's order.
#pragma once

namespace talu {

enum MatrixStorageKind : int {
  MatrixStorageDense = 0,        // every row from column 0
  MatrixStorageProfile = 1,      // each row from its first stored term (a skyline)
  MatrixStorageSparse = 2,       // compressed whole rows
  MatrixStorageUnassembled = 3,  // no assembled matrix: products element by element
};

inline constexpr int MatrixStorageKindCount = 4;

}  // namespace talu
