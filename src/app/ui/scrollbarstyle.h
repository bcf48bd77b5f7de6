#pragma once
// Tall scroll bars painted on the window's own thread.

class QScrollBar;

namespace ui {

// Paints the scroll bar through a style that draws it in bands of fewer than 96 rows, with
// the same pixels. Qt hands any shaded fill of 96 rows or more (the groove and handle of a
// vertical scroll bar) to its global thread pool in pieces and waits for them: the first such
// paint starts a thread for each core, and each later one passes a 16-pixel-wide strip
// between threads, which costs more than drawing it.
void paintOnWindowThread(QScrollBar *bar);

} // namespace ui
