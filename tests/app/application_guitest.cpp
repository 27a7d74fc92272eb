// An error escaping a window's handler is shown, and the program goes on.
#include "app/application_ui.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "support/gui_main_ui.h"

#include <QPushButton>
#include <QtTest>

using namespace bv;

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // The click handler throws a database error; the test checks that the box shows it and that a
    // second click still reaches the handler.
    void anEscapedDatabaseErrorIsShownAndTheProgramGoesOn() {
        platform::DialogScript script;
        // One Ok is queued, enough for the single error box the first click should raise.
        script.answer(platform::MsgResult::Ok);
        QPushButton button(QStringLiteral("Save"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            throw platform::DbError(QStringLiteral("database is locked"));
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        // Exactly one box was shown, and its text is the error's message.
        QCOMPARE(script.texts(), std::vector<QString>{QStringLiteral("database is locked")});
        QCOMPARE(script.shown()[0].msg.title, QStringLiteral("Database Error"));
        // Still working: the next press is handled too.
        script.answer(platform::MsgResult::Ok);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }
};

int main(int argc, char** argv) {
    test::useOffscreenWithoutDisplay();
    // The clicks run under the program's own application object, the part expected to catch and
    // show the escaped error.
    app::BrevantApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_guitest.moc"
