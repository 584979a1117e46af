#pragma once
// Moving a selection through rows with the keyboard, shared by the list box and the grid.

#include <optional>

namespace tv::form {

// The row that Up, Down, PageUp, PageDown, Home or End moves the selection to (bounded by 0 and count - 1;
// page rows per page); nullopt for any other key.
std::optional<int> RowAfterKey(int key, int current, int count, int page);

// The first row in view that brings row into a view of visible rows starting at top.
int TopRowShowing(int row, int top, int visible);

}  // namespace tv::form
