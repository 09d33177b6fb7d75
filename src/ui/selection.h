/*
 * Applies a picked role, mark or level to settings and screen.
 */
#pragma once

#include <cstdint>
#include <string>

void SelectRole(int player, const std::string& role);
void SelectMarks(const std::string& mark);
void SelectLevel(int32_t level);
