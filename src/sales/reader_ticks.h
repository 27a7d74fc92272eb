// The barcode reader's two ticks as this till's settings store them: "Combo"
// (ComboSelect: the reader works with the touch grid) and "Auto"
// (AutoBarCode: each scan is posted with quantity 1). The reader window
// keeps them and writes them back as they change; windows that read them
// while the reader is closed read the stored values.
#pragma once

namespace bv::sales {

enum class ReaderTick { Combo, Auto };

// The stored tick; unticked when the settings record cannot be read.
bool storedReaderTick(ReaderTick tick);

} // namespace bv::sales
