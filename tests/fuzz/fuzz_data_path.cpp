// The data-path mapping: whatever the `Local` record holds, a path the rule
// accepts lies inside the working folder or the mount root, never above or
// beside it.
#include "data/data_path.h"
#include "fuzz_check.h"

#include <QDir>

using namespace bv;

namespace {

bool inside(const QString& path, const QString& root) {
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

void checkResolved(const QString& pathText) {
    static const QString work = QStringLiteral("/srv/till/work");
    static const QString mount = QStringLiteral("/srv/till/mnt");
    const data::ResolvedPath r = data::resolvePath(pathText, work, mount);
    if (!r.ok) {
        FUZZ_CHECK(!r.error.isEmpty());
        return;
    }
    FUZZ_CHECK(!r.path.contains(QChar(0)));
    if (pathText.startsWith(QLatin1Char('\\'))) {
        FUZZ_CHECK(inside(r.path, mount));
        // The host, the share and a file: three parts below the root.
        FUZZ_CHECK(QDir::cleanPath(r.path).mid(mount.size() + 1).count(QLatin1Char('/')) >= 2);
    } else {
        FUZZ_CHECK(inside(r.path, work));
        FUZZ_CHECK(QDir::cleanPath(r.path).mid(work.size() + 1).count(QLatin1Char('/')) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const uint8_t switches = in.take();
    data::LocalPaths local;
    local.LocalNetwork = switches & 1;
    local.InventoryNetwork = switches & 2;
    local.CustomerNetwork = switches & 4;
    local.GlobalNetwork = switches & 8;
    local.YN6 = switches & 16;
    local.CompName = in.text();
    local.ShareName = in.text();
    local.InventoryLocation = in.text();
    local.InventoryName = in.text();
    local.CustomerLocation = in.text();
    local.CustomerName = in.text();
    local.GlobalLocation = in.text();
    local.SalesRecordsLocation = in.text();

    for (data::MovableFile f :
         {data::MovableFile::Stock, data::MovableFile::Customer, data::MovableFile::Prefs,
          data::MovableFile::Sales, data::MovableFile::SalesTmp}) {
        const QString text = data::RemoteDataPath(f, local);
        FUZZ_CHECK(data::isRemote(f, local) || text == data::localFileName(f));
        checkResolved(text);
    }
    // A path text as it stands, as a setting or a hand-edited record holds it.
    checkResolved(in.rest(in.flag()));
    return 0;
}
