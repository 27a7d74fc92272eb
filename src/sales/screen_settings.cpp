#include "sales/screen_settings.h"

#include "platform/db.h"
#include "settings/settings_store.h"

namespace bv::sales {

bool screenFlag(const QString& field) {
    try {
        return settings::settings().flag(field);
    } catch (const platform::DbError&) {
        return false;
    }
}

QString screenText(const QString& field) {
    try {
        return settings::settings().text(field);
    } catch (const platform::DbError&) {
        return {};
    }
}

} // namespace bv::sales
