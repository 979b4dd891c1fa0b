#pragma once

class QWidget;

// The widget whose window the forms loaded from now on belong to: each is
// transient for that window, so that it stays above it and takes no taskbar
// entry of its own, and opens centred over it. Empty (the default) for none;
// an owner that is deleted meanwhile counts as none.
void SetFormOwner(QWidget* owner);
