/*
 * Covers the judging of moves and new games; DetectOutcome needs current codes from
 * UpdateCellCodes.
 */
#pragma once

void CheckAfterMove();
void UpdateCellCodes();
void DetectOutcome();
void ShowTurnStatus();
void NewGame();
