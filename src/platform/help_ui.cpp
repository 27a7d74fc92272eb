/*
 * F1 is caught by an event filter installed on the whole application, which calls openHelp.
 * openHelp looks for the help file in the current working folder and hands its path to a
 * replaceable opener, which defaults to the desktop's viewer. When the file is absent or the
 * opener returns false, an information box tells the operator.
 */
#include "platform/help_ui.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

namespace bv::platform {

namespace {

bool desktopOpen(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

HelpOpener& opener() {
    // A function-local static, so setHelpOpener can swap the opener in place.
    static HelpOpener fn = desktopOpen;
    return fn;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the key press that reaches a window's widget, not its echoes
        // through the parents.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            watched == QApplication::focusWidget()) {
            openHelp();
            // Returning true consumes the F1, so the focused widget does not also handle it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool openHelp() {
    const QString path = QDir::current().filePath(QString::fromLatin1(kHelpFile));
    // An absent file never reaches the opener; either failure falls through to the same message.
    if (QFileInfo::exists(path) && opener()(path)) return true;
    MsgBox(QStringLiteral("The help file %1 cannot be opened on this computer.")
               .arg(QString::fromLatin1(kHelpFile)),
           MsgIcon::Information, QStringLiteral("Brevant Help"));
    return false;
}

void installHelpKey() {
    static HelpKeyFilter* filter = nullptr;
    // The static pointer keeps repeated calls to one filter; with no QApplication nothing is
    // installed. Parenting to qApp gives the application ownership of the filter.
    if (filter || !qApp) return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

HelpOpener setHelpOpener(HelpOpener fn) {
    HelpOpener old = opener();
    // An empty std::function would throw when openHelp calls it, so an empty one is replaced by
    // desktopOpen.
    opener() = fn ? std::move(fn) : HelpOpener(desktopOpen);
    return old;
}

} // namespace bv::platform
