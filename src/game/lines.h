// The eight lines of the board: rows from the top, columns from the left,
// then the diagonal from the top left and the one from the top right.
#pragma once

#include <array>

using LineCells = std::array<int, 3>;

// Indexed 1..8; entry 0 is unused.
inline constexpr LineCells kLines[9] = {
    {0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7},
    {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7},
};
