/*
 * Translates between Qt keys and Windows virtual-key codes, in both directions. For an event, the
 * keypad table is asked first, then the letter, digit and function-key ranges, then the named keys
 * and last the punctuation. Each table answers 0 for a key it lacks, which sends the search on to
 * the next one. The way back from a code to a key sequence is narrower and covers fewer keys.
 * Nothing here keeps state.
 */
#include "platform/form/qt/key_codes.h"

namespace {

// Punctuation keys of a US keyboard and their Windows codes, shifted or not.
int16_t PunctuationKeyCode(int key) {
  // Qt reports the shifted character as the key, so both characters of one physical key share a
  // case. The shifted digits lead back to their digit: Shift+1 arrives as Key_Exclam and gives
  // '1', which is 49.
  switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      return 0;
  }
}

// Keypad digits run from 96, so Key_5 gives 101. A key not listed, such as an arrow typed on the
// keypad, gives 0 and is then looked up like any other key.
int16_t KeypadKeyCode(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 110;
    case Qt::Key_Slash:
      return 111;
    case Qt::Key_Enter:
      return 13;
    default:
      return 0;
  }
}

// Shift+Tab reaches Qt as Key_Backtab, so it shares code 9 with Tab; the shift itself shows only
// in ShiftState.
int16_t NamedKeyCode(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 91;
    case Qt::Key_Super_R:
      return 92;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    default:
      return 0;
  }
}

}  // namespace

int16_t VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // Must come before the ranges below: Qt uses the same key value for both kinds of digit and
  // tells them apart by this modifier alone. Without it keypad 5 would give 53, not 101, and
  // keypad * would give '8', not 106.
  if (event.modifiers() & Qt::KeypadModifier) {
    if (const int16_t code = KeypadKeyCode(key)) return code;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>('0' + (key - Qt::Key_0));
  // F1 to F24 become 112 to 135, so F5 gives 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<int16_t>(112 + (key - Qt::Key_F1));
  if (const int16_t code = NamedKeyCode(key)) return code;
  return PunctuationKeyCode(key);
}

// The bits add up, so Ctrl+Shift gives 3; other modifiers, such as Meta or the keypad's, leave no
// trace.
int16_t ShiftState(Qt::KeyboardModifiers modifiers) {
  int16_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

QKeySequence KeySequenceOf(int16_t keyCode, int16_t shift) {
  int key = 0;
  // Qt's values for these keys equal their character codes, so the code serves as the key
  // unchanged. The ranges tested here and below don't overlap, so at most one of them sets the
  // key. Lower-case letters are not accepted as letters: 'p' is 112, which means F1 here.
  if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) key = keyCode;
  if (keyCode >= 37 && keyCode <= 40) {
    // In the order of the codes 37 to 40.
    constexpr int Arrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    key = Arrows[keyCode - 37];
  }
  // Stops at F12, although VirtualKeyCode goes up to F24. Code 116 with shift 3 gives
  // Ctrl+Shift+F5.
  if (keyCode >= 112 && keyCode <= 123) key = Qt::Key_F1 + (keyCode - 112);
  if (key == 0) return {};
  int modifiers = 0;
  if ((shift & 1) != 0) modifiers |= Qt::SHIFT;
  if ((shift & 2) != 0) modifiers |= Qt::CTRL;
  if ((shift & 4) != 0) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}
