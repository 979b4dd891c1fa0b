#pragma once

#include <string>

#include "bench/fixtures.h"

// The dialogue's form loaded through the real form runtime, as OpenSeekpane
// loads it, in the Open kind with the demonstration's patterns.
void OpenBenchForm();
void CloseBenchForm();
// Milliseconds from calling ListFolder until the list has been painted once;
// the clearing of what the list held before is part of it.
double ListAndPaint(const Fixture& fixture, int filterKind);
// Milliseconds for one change of the name box text, its handler included.
double ChangeNameBox(const std::string& text);
// Milliseconds from pressing the up button in the fixture's first sub-folder
// until the fixture's folder is listed, its item re-selected and painted.
double GoUpAndReselect(const Fixture& fixture, int filterKind);
// The number of items the list holds now.
int ListedItems();
