/*
 * Declares the move that changes board and turn, and the drawing that changes neither.
 */
#pragma once

#include <string>

void PlayCell(int cell);
void DrawMark(int cell, const std::string& mark);
