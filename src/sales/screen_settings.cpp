#include "sales/screen_settings.h"

#include "platform/db.h"
#include "startup/settings_store.h"

namespace bv::sales {

bool screenFlag(const QString& field) {
    try {
        return startup::settings().flag(field);
    } catch (const platform::DbError&) {
        return false;
    }
}

QString screenText(const QString& field) {
    try {
        return startup::settings().text(field);
    } catch (const platform::DbError&) {
        return {};
    }
}

} // namespace bv::sales
