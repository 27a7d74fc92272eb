#include "data/file_set.h"

#include <stdexcept>

namespace bv::data {

FileSet::FileSet(const std::vector<File>& files) {
    if (files.empty()) throw std::invalid_argument("FileSet needs at least one file");
    for (const File& f : files) {
        const QString resolved = platform::Database::resolvedPath(f.path);
        QString schema;
        for (const Entry& e : entries_)
            if (e.path == resolved) schema = e.schema;
        if (schema.isEmpty()) {
            if (!db_) {
                db_ = platform::Database::openPrivate(resolved);
                schema = QStringLiteral("main");
            } else {
                db_->attach(resolved, f.alias);
                schema = platform::quoteIdentifier(f.alias);
            }
        }
        entries_.push_back({f.alias, resolved, schema});
    }
}

const FileSet::Entry& FileSet::entry(const QString& alias) const {
    for (const Entry& e : entries_)
        if (e.alias == alias) return e;
    throw std::invalid_argument("FileSet has no file " + alias.toStdString());
}

QString FileSet::schema(const QString& alias) const {
    return entry(alias).schema;
}

QString FileSet::table(const QString& alias, const QString& table) const {
    return entry(alias).schema + QLatin1Char('.') + platform::quoteIdentifier(table);
}

QString FileSet::path(const QString& alias) const {
    return entry(alias).path;
}

} // namespace bv::data
