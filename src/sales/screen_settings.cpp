#include "sales/screen_settings.h"

#include "platform/db.h"
#include "startup/settings_store.h"

namespace bv::sales {

bool screenFlag(const QString& field) {
    try {
        return startup::settings().flag(field);
    } catch (const db::DbError&) {
        return false;
    }
}

QString screenText(const QString& field) {
    try {
        return startup::settings().text(field);
    } catch (const db::DbError&) {
        return {};
    }
}

int previewPageHeight() {
    if (screenFlag(QStringLiteral("LoRes"))) return 420;
    if (screenFlag(QStringLiteral("MedRes"))) return 550;
    return 720;
}

QString gridSortColumn() {
    try {
        return startup::settings().tsSortColumn();
    } catch (const db::DbError&) {
        return {};
    }
}

bool gridSortDescending() {
    try {
        return startup::settings().tsSortDescending();
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace bv::sales
