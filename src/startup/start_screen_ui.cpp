#include "startup/start_screen_ui.h"

#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/start_up.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QTimer>

namespace bv::startup {

using ui::Forms;

namespace {

Form3::ExitFn& exitHook() {
    static Form3::ExitFn fn;
    return fn;
}

void exitProgram(int code) {
    if (exitHook())
        exitHook()(code);
    else
        QCoreApplication::exit(code);
}

QColor paletteColour(int n) {
    return QColor::fromRgb(static_cast<QRgb>(classicPaletteRgb(n)));
}

// The title: any colour of the palette must read on the dark background, so
// the text is drawn with a thin outline in whichever of black or white stands
// out from it.
class TitleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF fm(font());
        const QString t = text();
        const double x = (width() - fm.horizontalAdvance(t)) / 2.0;
        const double y = (height() + fm.ascent() - fm.descent()) / 2.0;
        QPainterPath path;
        path.addText(QPointF(x, y), font(), t);
        const QColor fill = palette().color(QPalette::WindowText);
        const QColor edge = fill.lightnessF() > 0.45 ? QColor(10, 20, 40) : QColor(235, 240, 248);
        p.setPen(QPen(edge, std::max(1.5, fm.height() / 28.0), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPath(path);
    }
};

// --- the pictures, drawn at a size of their own and scaled with the label ---

QPixmap logoPicture() {
    QPixmap pm(240, 240);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gold(0, 0, 0, 240);
    gold.setColorAt(0, QColor(255, 214, 102));
    gold.setColorAt(1, QColor(214, 142, 20));
    p.setPen(QPen(QColor(255, 240, 200), 6));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(8, 8, 224, 224), 40, 40);
    // A till: display on a stand, the body with its keys, the drawer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 44, 84));
    p.drawRoundedRect(QRectF(62, 40, 116, 52), 8, 8);
    p.drawRect(QRectF(112, 92, 16, 22));
    p.drawRoundedRect(QRectF(44, 114, 152, 66), 10, 10);
    p.drawRoundedRect(QRectF(36, 184, 168, 24), 6, 6);
    p.setBrush(QColor(120, 220, 160));
    p.drawRoundedRect(QRectF(72, 50, 96, 32), 4, 4);
    p.setBrush(QColor(255, 226, 140));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRoundedRect(QRectF(58 + col * 27, 122 + row * 19, 18, 12), 2, 2);
    p.setBrush(QColor(255, 214, 102));
    p.drawRect(QRectF(100, 193, 40, 6));
    return pm;
}

QPixmap cornerPicture() {
    // A barcode on a ticket.
    QPixmap pm(160, 160);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 210, 225), 3));
    p.setBrush(QColor(245, 248, 252));
    p.drawRoundedRect(QRectF(14, 30, 132, 100), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 50));
    static constexpr int widths[] = {3, 1, 2, 1, 3, 2, 1, 1, 3, 1, 2, 3, 1, 2, 1, 3};
    double x = 32;
    bool bar = true;
    for (int w : widths) {
        if (bar) p.drawRect(QRectF(x, 46, w * 3.0, 62));
        x += w * 3.0 + 1.5;
        bar = !bar;
    }
    p.setBrush(QColor(214, 142, 20));
    p.drawEllipse(QPointF(124, 48), 8, 8);
    return pm;
}

QPixmap windowButtonPicture(bool exitButton) {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 236, 245), 2.5));
    p.setBrush(exitButton ? QColor(178, 34, 34) : QColor(40, 70, 120));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    if (exitButton) {
        p.drawLine(QPointF(21, 21), QPointF(43, 43));
        p.drawLine(QPointF(43, 21), QPointF(21, 43));
    } else {
        p.drawLine(QPointF(19, 44), QPointF(45, 44));
    }
    return pm;
}

QLabel* pictureLabel(QWidget* parent, const QString& name, const QPixmap& pm) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pm);
    l->setScaledContents(true);
    return l;
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QFont fontOf(const QString& family, double points, bool bold, bool italic = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    setTextColour(l, colour);
    return l;
}

const QColor kPale(200, 214, 234);
const QColor kYellow(255, 255, 0);

} // namespace

Form3::ExitFn Form3::setExitProgram(ExitFn fn) {
    ExitFn old = std::move(exitHook());
    exitHook() = std::move(fn);
    return old;
}

Form3::Form3() {
    setWindowTitle(QStringLiteral("Brevant POS"));
    // No border, no control box, not movable: the whole screen is the window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    buildControls();
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
}

Form3::~Form3() = default;

void Form3::buildControls() {
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);
    const QString sans = QStringLiteral("Arial");

    Image1 = pictureLabel(this, QStringLiteral("Image1"), logoPicture());
    ui::setTwipsGeometry(Image1, 720, 720, 1800, 1800);
    Image1->hide();

    Label6 = new TitleLabel(QStringLiteral("Brevant 98"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont title = fontOf(QStringLiteral("Times New Roman"), 48, true);
    title.setStyleHint(QFont::Serif);
    Label6->setFont(title);
    ui::setTwipsGeometry(Label6, 2760, 600, 6120, 1260);

    Label4 = textLabel(this, QStringLiteral("Label4"), QStringLiteral("Version 7.1.1"),
                       fontOf(sans, 11, false), kPale);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui::setTwipsGeometry(Label4, 2760, 1860, 6120, 360);

    Label13 = textLabel(this, QStringLiteral("Label13"), QStringLiteral("Point of Sale System"),
                        fontOf(sans, 22, true), Qt::white);
    Label13->setAlignment(Qt::AlignCenter);
    ui::setTwipsGeometry(Label13, 2760, 2280, 6120, 600);

    Label5 = textLabel(this, QStringLiteral("Label5"), QStringLiteral("32-bit Multi-User"),
                       fontOf(sans, 14, false, true), kPale);
    Label5->setAlignment(Qt::AlignCenter);
    ui::setTwipsGeometry(Label5, 2760, 2880, 6120, 420);

    // The shadow first, so that the yellow label lies over it.
    Label8 = textLabel(this, QStringLiteral("Label8"), QStringLiteral("TouchScreen"),
                       fontOf(sans, 26, true, true), QColor(128, 128, 128));
    Label8->setAlignment(Qt::AlignCenter);
    ui::setTwipsGeometry(Label8, 3405, 3465, 4320, 720);
    Label7 = new ui::ToolIcon(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setText(QStringLiteral("TouchScreen"));
    Label7->setFont(fontOf(sans, 26, true, true));
    setTextColour(Label7, kYellow);
    ui::setTwipsGeometry(Label7, 3360, 3420, 4320, 720);
    connect(Label7, &ui::ToolIcon::clicked, this, &Form3::Label7_Click);

    Label14 = new QLabel(this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setAutoFillBackground(true);
    {
        QPalette pal = Label14->palette();
        pal.setColor(QPalette::Window, QColor(8, 18, 34));
        Label14->setPalette(pal);
    }
    ui::setTwipsGeometry(Label14, 2880, 4320, 3840, 1560);
    Label14->hide();

    Frame1 = new QGroupBox(QStringLiteral("Multi-User"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAlignment(Qt::AlignHCenter);
    Frame1->setFont(fontOf(sans, 11, true));
    Frame1->setStyleSheet(QStringLiteral(
        "QGroupBox { color: white; border: 1px solid #6f8fb8;"
        " border-radius: 6px; margin-top: 10px; }"
        " QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center;"
        " padding: 0 6px; }"));
    ui::setTwipsGeometry(Frame1, 3000, 4380, 3600, 1380);
    // Buttons keep their font when the window is scaled: sized for a touch.
    const QFont buttonFont = fontOf(sans, 11, true);
    Command5 = new QPushButton(QStringLiteral("&Remote"), Frame1);
    Command5->setFont(buttonFont);
    Command5->setObjectName(QStringLiteral("Command5"));
    ui::setTwipsGeometry(Command5, 240, 540, 1440, 540);
    connect(Command5, &QPushButton::clicked, this, &Form3::Command5_Click);
    Command4 = new QPushButton(QStringLiteral("&Local"), Frame1);
    Command4->setFont(buttonFont);
    Command4->setObjectName(QStringLiteral("Command4"));
    ui::setTwipsGeometry(Command4, 1920, 540, 1440, 540);
    connect(Command4, &QPushButton::clicked, this, &Form3::Command4_Click);
    Frame1->hide();

    Label16 = textLabel(this, QStringLiteral("Label16"), QStringLiteral("Loading ..."),
                        fontOf(sans, 18, true, true), kYellow);
    Label16->setAlignment(Qt::AlignCenter);
    ui::setTwipsGeometry(Label16, 3000, 4740, 3600, 600);
    Label16->hide();

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setFont(buttonFont);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 4080, 6180, 1440, 540);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    Command1->hide();

    Image2 = new ui::ToolIcon(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(windowButtonPicture(false));
    Image2->setScaledContents(true);
    Image2->setToolTip(QStringLiteral("Minimize"));
    ui::setTwipsGeometry(Image2, 8520, 180, 420, 420);
    connect(Image2, &ui::ToolIcon::clicked, this, &Form3::Image2_Click);
    Image2->hide();

    Image4 = new ui::ToolIcon(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPixmap(windowButtonPicture(true));
    Image4->setScaledContents(true);
    ui::setTwipsGeometry(Image4, 9030, 180, 420, 420);
    connect(Image4, &ui::ToolIcon::clicked, this, &Form3::Image4_Click);
    Image4->hide();

    Image3 = pictureLabel(this, QStringLiteral("Image3"), cornerPicture());
    ui::setTwipsGeometry(Image3, 8340, 5940, 1080, 1080);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Form3::Timer1_Timer);
}

// ------------------------------------------------------------------ load

void Form3::Form_Load() {
    ui::ScaleFormToScreen(this);
    setWindowState(Qt::WindowFullScreen);
    keys_->setDefaultButton(Command1);

    QRandomGenerator rng(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    setTextColour(Label6, paletteColour(titleColourNumber(rng.generateDouble())));

    try {
        Data1 = data::openLocalFile(QStringLiteral("Constant.mdb"));
    } catch (const platform::DbError&) {
        // Reported at the activation, which cannot read the delay without it.
        Data1.reset();
    }

    NetworkTest test;
    try {
        test = runNetworkTest(settings::settings().localPaths());
    } catch (const platform::DbError& e) {
        // No record to build the server path from: the test fails like any
        // unreachable server.
        test = localStockOnly(e.message());
    }
    Data2 = std::move(test.stock);
    core::state().NetworkFailed = test.failed;
}

// ------------------------------------------------------------ activation

void Form3::Form_Activate() {
    try {
        if (!Data1) Data1 = data::openLocalFile(QStringLiteral("Constant.mdb"));
        core::state().settings.PriceDisplayDelay = readPriceDisplayDelay(*Data1).value;
    } catch (const platform::DbError& e) {
        stopStart(settingsRecordUnreadable(e.message()));
        return;
    }

    Image1->show();
    repaint();
    // The window is to be on the screen while the sound plays, which holds
    // the one event thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Command1->setFocus();

    platform::playSound(QString::fromLatin1(platform::kSoundStart));

    Command1->show();
    Image2->show();
    Image4->show();
    Command1->setFocus();
}

// --------------------------------------------------------- the sequence

void Form3::Command1_Click() {
    try {
        beginHandOver();
    } catch (const platform::DbError& e) {
        stopStart(settingsRecordUnreadable(e.message()));
        return;
    }
    Label14->show();
    Frame1->show();
    Frame1->raise();
    keys_->setDefaultButton(Command5);
    keys_->setCancelButton(Command4);
    Command5->setFocus();
    // The wait for the answer is the event loop itself: the two buttons go
    // on with the sequence.
}

void Form3::Command5_Click() {
    if (answered_) return;
    RemoteClicked = 1;
    AnswerOutcome outcome = AnswerOutcome::Refused;
    try {
        outcome = answerMultiUser(true);
    } catch (const platform::DbError& e) {
        stopStart(dataPathsUnreadable(e.message()));
        return;
    }
    if (outcome == AnswerOutcome::Refused) {
        platform::MsgBox(networkFailureBox());
        RemoteClicked = 0;
        CancelClicked = 0;
        Command5->setFocus();
        return;
    }
    finishStart();
}

void Form3::Command4_Click() {
    if (answered_) return;
    CancelClicked = 1;
    try {
        answerMultiUser(false);
    } catch (const platform::DbError& e) {
        stopStart(dataPathsUnreadable(e.message()));
        return;
    }
    CancelClicked = 0;
    finishStart();
}

void Form3::finishStart() {
    answered_ = true;
    Frame1->hide();
    Label14->hide();
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(nullptr);
    Label16->show();
    repaint();

    // The hub is loaded hidden for its connection to the shared record; its
    // paths follow the answer just given.
    auto& hub = Forms::get<Form14>();
    const InterlockState lock =
        readInterlockState([&hub]() -> data::MultiUserInterlock& { return hub.interlock(); });
    if (lock != InterlockState::Free) {
        // A record that cannot be read may hide locks of tills that are
        // running now: never taken for a free one.
        platform::MsgBox(lock == InterlockState::Active ? interlockActiveBox()
                                                        : interlockUnreadableBox());
        Forms::unload(hub);
    }

    finishHandOver(Forms::get<sales::Form2>().title(1));

    auto& sales = Forms::show<sales::Form1>();
    core::state().RefreshSalesScreen = true;
    sales.repaint();

    Timer1->stop();
    Forms::unload(*this);
}

void Form3::stopStart(const QString& message) {
    platform::MsgBox(startStoppedBox(message));
    exitProgram(1);
}

// ------------------------------------------------------------- the rest

void Form3::Image2_Click() {
    showMinimized();
}

void Form3::Image4_Click() {
    platform::playSound(QString::fromLatin1(platform::kSoundTada));
    // At once: no question, no backup, nothing saved.
    exitProgram(0);
}

void Form3::Label7_Click() {
    labelPos_ = Label7->pos();
    SplashLabelSpeedX = 50;
    SplashLabelSpeedY = 25;
    Timer1->start(1);
}

void Form3::Timer1_Timer() {
    // Speeds are in design twips; the window is the scaled design canvas.
    const double perTwipX = width() / 9600.0;
    const double perTwipY = height() / 7200.0;
    labelPos_ += QPointF(SplashLabelSpeedX * perTwipX, SplashLabelSpeedY * perTwipY);
    Label7->move(labelPos_.toPoint());
    const QRect g = Label7->geometry();
    if (g.left() < 0) SplashLabelSpeedX = 0;
    if (g.left() + g.width() > width()) SplashLabelSpeedX = 0;
    if (g.top() < 0) SplashLabelSpeedY = 10;
    if (g.top() + g.height() > height()) SplashLabelSpeedY = -10;
}

void Form3::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(10, 30, 62));
    sky.setColorAt(0.55, QColor(20, 62, 112));
    sky.setColorAt(1.0, QColor(8, 24, 50));
    p.fillRect(rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(width() * 0.6, height() * 0.28), width() * 0.45);
    glow.setColorAt(0, QColor(90, 150, 220, 70));
    glow.setColorAt(1, QColor(90, 150, 220, 0));
    p.fillRect(rect(), glow);
    // A thin gold rule under the titles.
    const double y = height() * (3360.0 / 7200.0);
    QLinearGradient rule(width() * 0.29, 0, width() * 0.92, 0);
    rule.setColorAt(0, QColor(214, 142, 20, 0));
    rule.setColorAt(0.5, QColor(255, 214, 102, 220));
    rule.setColorAt(1, QColor(214, 142, 20, 0));
    p.fillRect(QRectF(width() * 0.29, y, width() * 0.63, std::max(1.0, height() / 360.0)), rule);
}

void Form3::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

} // namespace bv::startup
