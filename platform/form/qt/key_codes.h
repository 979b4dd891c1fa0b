#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <cstdint>

// Keys as the form's KeyUp handlers and shortcuts know them.

// The Windows virtual-key code of a Qt key event (0 when it has none).
int16_t VirtualKeyCode(const QKeyEvent& event);
// The shift state of a key: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftState(Qt::KeyboardModifiers modifiers);
// The key of a Windows virtual-key code and shift state, for the letters,
// digits, arrows and function keys; an empty sequence for any other.
QKeySequence KeySequenceOf(int16_t keyCode, int16_t shift);
