#include "reports/report_engine_buttons.h"

#include "platform/dialogs.h"
#include "platform/report_engine.h"
#include "support/till_folder.h"

#include <QFile>

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using bv::platform::DialogScript;
using bv::platform::MsgResult;

namespace {

// An installed engine that records what it was asked to run.
class FakeEngine : public platform::ReportEngine {
public:
    bool available() const override { return true; }
    platform::ReportRun run(const QString& file) override {
        runs << file;
        return result;
    }
    QStringList runs;
    platform::ReportRun result{true, {}};
};

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    void TearDown() override {
        platform::setReportEngine(previous);
        EXPECT_EQ(dialogs.unexpected(), 0);
    }
    void putTemplate(const char* name) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template");
    }

    test::TillFolder folder;
    DialogScript dialogs;
    FakeEngine engine;
    platform::ReportEngine* previous = platform::setReportEngine(&engine);
};

TEST_F(ReportEngineTest, EachButtonRunsItsTemplateFromTheWorkingFolder) {
    struct Case {
        Frame frame;
        std::vector<std::pair<QString, QString>> buttons;
    };
    const Case cases[] = {
        {Frame::SalesLines, {{"C&rystal Data", "Crystal1.rpt"}}},
        {Frame::Summaries,
         {{"Crystal &Data", "Crystal2.rpt"}, {"Crystal Grap&h", "Crystal2g.rpt"}}},
    };
    for (const char* t : {"Crystal1.rpt", "Crystal2.rpt", "Crystal2g.rpt"})
        putTemplate(t);
    for (const Case& c : cases) {
        const auto buttons = engineButtons(c.frame, platform::reportEngine().available());
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].caption, c.buttons[i].first);
            EXPECT_EQ(buttons[i].templateName, c.buttons[i].second);
            engine.runs.clear();
            EXPECT_TRUE(pressEngineButton(buttons[i], platform::reportEngine()));
            EXPECT_EQ(engine.runs, QStringList{folder.file(c.buttons[i].second)});
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ReportEngineTest, AMissingTemplateOrAFailedRunIsReported) {
    const EngineButton graph = engineButtons(Frame::Summaries, true).at(1);
    dialogs.answer(MsgResult::Ok);
    EXPECT_FALSE(pressEngineButton(graph, engine));
    EXPECT_TRUE(engine.runs.isEmpty());
    EXPECT_EQ(dialogs.shown().back().msg.title, "Report Template Missing");
    EXPECT_TRUE(dialogs.shown().back().msg.text.contains("Crystal2g.rpt"));

    putTemplate("Crystal2g.rpt");
    engine.result = {false, "The printer is not ready."};
    dialogs.answer(MsgResult::Ok);
    EXPECT_FALSE(pressEngineButton(graph, engine));
    EXPECT_EQ(engine.runs.size(), 1);
    EXPECT_EQ(dialogs.shown().back().msg.title, "Report Engine Error");
    EXPECT_TRUE(dialogs.shown().back().msg.text.contains("The printer is not ready."));
}

TEST_F(ReportEngineTest, WithoutAnEngineEachFrameHasOneButtonThatSaysSo) {
    platform::setReportEngine(nullptr);
    EXPECT_FALSE(platform::reportEngine().available());
    for (Frame f : {Frame::SalesLines, Frame::Summaries}) {
        const auto buttons = engineButtons(f, platform::reportEngine().available());
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].caption, "Crystal");
        dialogs.answer(MsgResult::Ok);
        EXPECT_FALSE(pressEngineButton(buttons[0], platform::reportEngine()));
        const auto& box = dialogs.shown().back().msg;
        EXPECT_EQ(box.text, "Crystal Reports module not installed. Please contact your Brevant "
                            "distributor or download from the Quillstone Software Web site.");
        EXPECT_EQ(box.title, "Crystal Not Available");
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
    }
    EXPECT_TRUE(engine.runs.isEmpty());
}

} // namespace
