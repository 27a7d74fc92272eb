// F1 in any window opens the help file; without one the operator is told.
#include "platform/dialogs.h"
#include "platform/help_ui.h"
#include "support/gui_main_ui.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace bv;

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void f1InAnyWindowOpensTheHelpFile() {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QStringList opened;
        const auto old = platform::setHelpOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        platform::installHelpKey();

        QLineEdit box;
        box.show();
        box.activateWindow();
        box.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QApplication::setActiveWindow(&box);

        {
            platform::DialogScript script;
            script.answer(platform::MsgResult::Ok);
            QTest::keyClick(&box, Qt::Key_F1);
            QCOMPARE(script.texts().size(), size_t(1));
            QCOMPARE(script.shown()[0].msg.title, QStringLiteral("Brevant Help"));
            QVERIFY(opened.isEmpty());
        }
        QFile help(QDir(dir.path()).filePath(QStringLiteral("Bvhelp.hlp")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        platform::DialogScript script;
        QTest::keyClick(&box, Qt::Key_F1);
        QCOMPARE(opened, QStringList{help.fileName()});
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(box.text().isEmpty());

        platform::setHelpOpener(old);
        QDir::setCurrent(previous);
    }
};

BV_GUI_TEST_MAIN(HelpTest)
#include "help_guitest.moc"
