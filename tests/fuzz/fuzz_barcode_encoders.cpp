// Every barcode encoder of the ticket writer, over any text: an encoding is
// total (a font text or an error word), and the bars drawn from its symbol
// lie within the symbol's width.
#include "fuzz_check.h"
#include "stock/barcode_bars.h"
#include "stock/barcode_encoders.h"

using namespace bv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const auto& types = stock::barcodeTypes();
    const stock::BarcodeType& type = types[in.take() % types.size()];
    const bool check = in.flag();
    const bool typed = in.flag(); // through the panel's text, else the bytes as stored
    const QByteArray bytes = in.restBytes();

    stock::BarcodeResult r;
    if (typed) {
        const std::optional<stock::BarcodeResult> made =
            stock::makeBarcode(QString::fromLatin1(type.name), QString::fromUtf8(bytes), check);
        FUZZ_CHECK(made.has_value());
        r = *made;
    } else {
        r = stock::encodeBarcode(type, bytes, check);
    }

    if (r.isError()) {
        FUZZ_CHECK(r.BarcodeText == stock::kErrorInCode ||
                   r.BarcodeText == stock::kIncorrectDigits);
        FUZZ_CHECK(r.symbol.kind == stock::Symbology::None);
        return 0;
    }

    const stock::BarPattern pattern = stock::barPattern(r.symbol);
    FUZZ_CHECK(pattern.empty() == (r.symbol.kind == stock::Symbology::None));
    for (const stock::Bar& bar : pattern.bars) {
        FUZZ_CHECK(bar.x >= 0 && bar.width >= 1);
        FUZZ_CHECK(bar.x + bar.width <= pattern.width);
    }
    (void)pattern.modules();
    return 0;
}
