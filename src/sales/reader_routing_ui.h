// The reader window as the sale's other windows send the operator back to
// it or read its "Combo" tick.
#pragma once

namespace bv::sales {

// The reader's "Combo" tick: the reader window's own tick while it is
// loaded, else the stored setting it is loaded from.
bool readerComboTicked();

// Shows the reader window (emptying its barcode box first when asked) and
// repaints it.
void showReaderWindow(bool emptyEntry);

// Hides the reader window when it is loaded; it keeps its box and ticks for
// its next showing.
void hideReaderWindow();

// Closes the reader window when it is loaded.
void closeReaderWindow();

} // namespace bv::sales
