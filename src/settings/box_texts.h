// The texts of a window's boxes, held by its model. Windows compute dependent
// boxes in change handlers: a handler runs as soon as a box's text changes,
// and setting a box to the text it already holds runs nothing, which is what
// ends each chain. A model keeps the texts here and
// runs its own handler whenever assign() reports a change.
#pragma once

#include "data/number_text.h"

#include <QString>

#include <array>
#include <cstddef>

namespace bv::settings {

template <class Box, std::size_t N> class BoxTexts {
public:
    const QString& text(Box b) const { return texts_[index(b)]; }
    // The lenient number in the box: empty or non-numeric text reads as 0.
    double number(Box b) const { return data::parseNumber(text(b)); }
    // Stores the text; true when it differs from what the box held.
    bool assign(Box b, const QString& t) {
        QString& held = texts_[index(b)];
        if (held == t) return false;
        held = t;
        return true;
    }

private:
    static std::size_t index(Box b) { return static_cast<std::size_t>(b); }
    std::array<QString, N> texts_;
};

} // namespace bv::settings
