#pragma once
// The pattern formats that give cells anywhere in the plane, read from a
// stream that stands at the format's first line (PatternFile.h chooses the
// reader). Each gives the box of its live cells, too large for the frame
// with its size; the cells have no colour of their own.
//
// Life 1.05 (".lif"): "#Life 1.05", then # lines: #D and #C comments, #N
// for the rule 23/3, "#R 23/3" for a rule (survival/birth, kept as written
// as the pattern's rule), "#P x y" to start a block of rows whose top-left
// cell is (x, y); every other line is a row of the current block, . dead
// and * live. Rows before the first #P start at (0, 0).
//
// Life 1.06 (".lif"): "#Life 1.06", then a line "x y" for each live cell;
// # lines are comments.
//
// Macrocell (".mc"): "[M2] ...", then # lines (#R gives the rule), then the
// nodes of a quadtree, numbered from 1 in the order given, the last the
// whole pattern: a leaf of 8 x 8 cells as rows of . and * ended by $, or
// "level nw ne sw se" naming nodes of one level lower, 0 for an empty one.
// A node of level 1 names the states of its four cells: a state above 1
// belongs to a multi-state rule, and the file is refused naming that rule.

#include "Pattern.h"
#include "PatternStream.h"

Pattern ReadLife105(PatternStream& stream, const PatternArea& frame);
Pattern ReadLife106(PatternStream& stream, const PatternArea& frame);
Pattern ReadMacrocell(PatternStream& stream, const PatternArea& frame);
