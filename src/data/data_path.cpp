#include "data/data_path.h"

#include <QDir>
#include <QStringList>

namespace bv::data {

using namespace Qt::StringLiterals;

namespace {

QString& mountRootValue() {
    static QString root = QStringLiteral("/mnt");
    return root;
}

} // namespace

QVariant LocalField::initial() const {
    static const LocalPaths initialPaths;
    if (flag) return 0;
    if (text) return initialPaths.*text;
    return shownOnlyInitial;
}

const std::vector<LocalField>& localRecordFields() {
    using P = LocalPaths;
    static const std::vector<LocalField> fields = {
        {u"LocalNetwork"_s, &P::LocalNetwork, nullptr, {}},
        {u"CompName"_s, nullptr, &P::CompName, {}},
        {u"ShareName"_s, nullptr, &P::ShareName, {}},
        {u"InventoryNetwork"_s, &P::InventoryNetwork, nullptr, {}},
        {u"InventoryLocation"_s, nullptr, &P::InventoryLocation, {}},
        {u"InventoryName"_s, nullptr, &P::InventoryName, {}},
        // Shown and stored only: no path or open depends on them.
        {u"InventoryConnect"_s, nullptr, nullptr, u"Access"_s},
        {u"InventoryTable"_s, nullptr, nullptr, u"Table1"_s},
        {u"CustomerNetwork"_s, &P::CustomerNetwork, nullptr, {}},
        {u"CustomerLocation"_s, nullptr, &P::CustomerLocation, {}},
        {u"CustomerName"_s, nullptr, &P::CustomerName, {}},
        {u"CustomerConnect"_s, nullptr, nullptr, u"Access"_s},
        {u"CustomerTable"_s, nullptr, nullptr, u"Table1"_s},
        {u"GlobalNetwork"_s, &P::GlobalNetwork, nullptr, {}},
        {u"GlobalLocation"_s, nullptr, &P::GlobalLocation, {}},
        {u"YN6"_s, &P::YN6, nullptr, {}},
        {u"SalesRecordsLocation"_s, nullptr, &P::SalesRecordsLocation, {}},
    };
    return fields;
}

LocalPaths localPathsFrom(const std::function<QVariant(const QString& field)>& value) {
    LocalPaths p;
    for (const LocalField& f : localRecordFields()) {
        if (f.flag) p.*f.flag = value(f.name).toBool();
        if (f.text) p.*f.text = value(f.name).toString();
    }
    return p;
}

QString localFileName(MovableFile file) {
    switch (file) {
    case MovableFile::Stock:
        return QStringLiteral("Stock.mdb");
    case MovableFile::Customer:
        return QStringLiteral("Customer.mdb");
    case MovableFile::Prefs:
        return QStringLiteral("Prefs.mdb");
    case MovableFile::Sales:
        return QStringLiteral("Sales.mdb");
    case MovableFile::SalesTmp:
        return QStringLiteral("SalesTmp.mdb");
    }
    return {};
}

bool isRemote(MovableFile file, const LocalPaths& local) {
    if (!local.LocalNetwork) return false;
    switch (file) {
    case MovableFile::Stock:
        return local.InventoryNetwork;
    case MovableFile::Customer:
        return local.CustomerNetwork;
    case MovableFile::Prefs:
        return local.GlobalNetwork;
    case MovableFile::Sales:
    case MovableFile::SalesTmp:
        return local.YN6;
    }
    return false;
}

QString RemoteDataPath(MovableFile file, const LocalPaths& local) {
    if (!isRemote(file, local)) return localFileName(file);
    QString folder;
    QString name;
    switch (file) {
    case MovableFile::Stock:
        folder = local.InventoryLocation;
        name = local.InventoryName;
        break;
    case MovableFile::Customer:
        folder = local.CustomerLocation;
        name = local.CustomerName;
        break;
    case MovableFile::Prefs:
        folder = local.GlobalLocation;
        name = QStringLiteral("Prefs");
        break;
    case MovableFile::Sales:
        folder = local.SalesRecordsLocation;
        name = QStringLiteral("Sales");
        break;
    case MovableFile::SalesTmp:
        folder = local.SalesRecordsLocation;
        name = QStringLiteral("SalesTmp");
        break;
    }
    const QString sep = QStringLiteral("\\");
    return sep + sep + local.CompName + sep + local.ShareName + sep + folder + sep + name;
}

ResolvedPath resolvePath(const QString& pathText, const QString& workFolder,
                         const QString& mountRoot) {
    ResolvedPath r;
    if (pathText.isEmpty() || pathText.contains(QChar(0))) {
        r.error =
            QStringLiteral("The data path is empty or holds a character that is not allowed.");
        return r;
    }
    if (!pathText.startsWith(QLatin1Char('\\')) && !pathText.startsWith(QLatin1Char('/'))) {
        // A bare file name: the working folder. Only a plain name qualifies.
        if (pathText.contains(QLatin1Char('\\')) || pathText.contains(QLatin1Char('/')) ||
            pathText == QStringLiteral(".") || pathText == QStringLiteral("..")) {
            r.error = QStringLiteral("The data path '%1' is not a file name.").arg(pathText);
            return r;
        }
        // Joined by hand: QDir::filePath takes a name that starts with ":"
        // for a Qt resource and gives it back alone, which SQLite would open
        // in the program's current folder, or (":memory:") nowhere at all.
        QString folder = QDir(workFolder).path();
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        r.ok = true;
        r.path = folder + pathText;
        return r;
    }
    if (!pathText.startsWith(QStringLiteral("\\\\")) ||
        pathText.startsWith(QStringLiteral("\\\\\\"))) {
        r.error = QStringLiteral("The network path '%1' must begin with exactly two backslashes, "
                                 "then the computer name and the share name.")
                      .arg(pathText);
        return r;
    }
    const QStringList parts = pathText.mid(2).split(QLatin1Char('\\'));
    if (parts.size() < 3 || parts[0].isEmpty() || parts[1].isEmpty()) {
        r.error = QStringLiteral("The network path '%1' needs a computer name, a share name and "
                                 "a file.")
                      .arg(pathText);
        return r;
    }
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() && i >= 2) continue; // doubled separators in the rest
        const QString trimmed = p.trimmed();
        if (p.contains(QLatin1Char('/')) || trimmed == QStringLiteral(".") ||
            trimmed == QStringLiteral("..")) {
            r.error = QStringLiteral("The network path '%1' holds a part that is not allowed.")
                          .arg(pathText);
            return r;
        }
        out << p;
    }
    if (out.size() < 3) {
        r.error = QStringLiteral("The network path '%1' names no file.").arg(pathText);
        return r;
    }
    r.ok = true;
    r.path = QDir::cleanPath(mountRoot) + QLatin1Char('/') + out.join(QLatin1Char('/'));
    return r;
}

QString mountRoot() {
    return mountRootValue();
}

void setMountRoot(const QString& root) {
    mountRootValue() = root;
}

} // namespace bv::data
