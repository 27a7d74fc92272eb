// A stock window's records on a fresh stock file of a temporary till
// folder, with the dialogs scripted: the fixture of the tests of the sorts,
// queries, search and report.
#pragma once

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"
#include "stock/stock_entry.h"
#include "support/till_folder.h"

#include "../sales/stock_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace bv::test {

class StockRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetState();
        core::resetTillInterlocks();
        settings::resetSettings();
        folder = std::make_unique<test::TillFolder>();
        ASSERT_TRUE(folder->ok()) << folder->error().toStdString();
        seams = std::make_unique<test::QuietSeams>();
        dialogs = std::make_unique<platform::DialogScript>();
        stockDb = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
    }
    void TearDown() override {
        entry.reset();
        EXPECT_EQ(dialogs->unexpected(), 0);
        EXPECT_EQ(dialogs->pending(), 0u);
        dialogs.reset();
        core::resetTillInterlocks();
        settings::resetSettings();
        stockDb.reset();
        prefs.reset();
        folder.reset();
    }

    stock::StockEntry& open() {
        entry = std::make_unique<stock::StockEntry>(stockDb, &core::tillInterlock(prefs));
        entry->settings = stock::readStockEntrySettings();
        entry->activate(false);
        return *entry;
    }
    void add(const test::StockFields& fields) { test::addStockItem(*stockDb, fields); }
    void item(const QString& name, const test::StockFields& more = {}) {
        test::StockFields f{{QStringLiteral("Item"), name}, {QStringLiteral("Group"), "G"}};
        f.insert(f.end(), more.begin(), more.end());
        add(f);
    }
    // The Item of every row of the selection, in its order; the current row
    // goes back to the first.
    QStringList items() {
        auto& s = entry->selection();
        QStringList out;
        for (s.moveFirst(); !s.eof(); s.moveNext())
            out << s.field(QStringLiteral("Item")).toString();
        s.moveFirst();
        return out;
    }
    QStringList titles() {
        QStringList t;
        for (const auto& s : dialogs->shown())
            t << s.msg.title;
        return t;
    }

    std::unique_ptr<test::TillFolder> folder;
    std::unique_ptr<test::QuietSeams> seams;
    std::unique_ptr<platform::DialogScript> dialogs;
    std::shared_ptr<platform::Database> stockDb;
    std::shared_ptr<platform::Database> prefs;
    std::unique_ptr<stock::StockEntry> entry;
};

} // namespace bv::test
