#pragma once

#include <cstdint>
#include <string>

// The desktop look's details: the list's columns Name, Size, Modified and
// Type (hidden at first), sorted as the user asks, folders first, names in
// their natural order ("take2" before "take10").

enum DetailsColumn : int32_t { ColumnName = 0, ColumnSize = 1, ColumnModified = 2, ColumnType = 3 };

// The sort a caller asks for this dialogue, in place of the one kept.
extern bool SortAsked;
extern int32_t SortAskedColumn;
extern bool SortAskedDescending;

// Gives the list its header and columns, sorted as kept or asked.
void PresentListDetails();

// A listing of about expected entries starts: the figures of the one before
// are gone.
void ForgetListedFigures(int32_t expected);
// Adds the item of the entry at this dialogue path, its figures asked for.
void AddItemWithDetails(const std::string& item, const std::string& entry);
