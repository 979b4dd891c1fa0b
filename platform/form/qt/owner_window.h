#pragma once

class QWidget;

// Makes window, a form's top-level window not yet shown, transient for the
// owner's window and moves it to the middle of it, kept on the owner's screen.
// Does nothing while there is no owner.
void ApplyFormOwner(QWidget& window);
