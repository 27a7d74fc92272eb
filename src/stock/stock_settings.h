// The stock window's own view of the settings record (Table2 of
// Constant.mdb, always the working folder's): the five captions of the
// items' user-defined fields and "Count Records?", which the window keeps
// itself rather than through a preference page.
#pragma once

#include "platform/db.h"

#include <QString>

#include <array>
#include <memory>

namespace bv::stock {

class StockSettingsView {
public:
    // Reads the record. Throws DbError when it cannot be read.
    explicit StockSettingsView(std::shared_ptr<platform::Database> constant);

    // UserDef1 .. UserDef5 as last read or written.
    const std::array<QString, 5>& captions() const { return captions_; }
    bool countStock() const { return countStock_; }

    // Writes the captions that differ from the ones held, each field alone;
    // returns how many. Throws DbError (nothing written then).
    int storeCaptions(const std::array<QString, 5>& captions);
    // Writes "Count Records?". Throws DbError.
    void storeCountStock(bool on);

private:
    std::shared_ptr<platform::Database> db_;
    qint64 row_ = 0;
    std::array<QString, 5> captions_;
    bool countStock_ = false;
};

} // namespace bv::stock
