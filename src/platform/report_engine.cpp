#include "platform/report_engine.h"

namespace bv::platform {

namespace {

// What this system has: no engine.
class NoEngine : public ReportEngine {
public:
    bool available() const override { return false; }
    ReportRun run(const QString&) override {
        return {false, QStringLiteral("No report engine is installed on this system.")};
    }
};

ReportEngine& systemEngine() {
    static NoEngine none;
    return none;
}

ReportEngine*& current() {
    static ReportEngine* engine = &systemEngine();
    return engine;
}

} // namespace

ReportEngine& reportEngine() {
    return *current();
}

ReportEngine* setReportEngine(ReportEngine* engine) {
    ReportEngine* previous = current();
    current() = engine ? engine : &systemEngine();
    return previous;
}

} // namespace bv::platform
