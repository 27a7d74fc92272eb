// The report print engine: runs a stored report template, which carries its
// own data source and layout, and produces the report as the template
// defines it. The reports window hands it a template's file name and reads
// nothing back.
//
// No engine exists on this system, so the engine in force reports itself
// unavailable and the reports window opens without its engine buttons. Tests
// install their own engine to drive the other path.
#pragma once

#include <QString>

namespace bv::platform {

struct ReportRun {
    bool ok = false;
    QString message; // why the engine could not run the template
};

class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    // Whether an engine is installed: without one the reports window is
    // made without the engine control.
    virtual bool available() const = 0;
    // Runs the template at `reportFileName` (the engine's ReportFileName,
    // then Action = 1).
    virtual ReportRun run(const QString& reportFileName) = 0;
};

// The engine in force.
ReportEngine& reportEngine();
// Installs an engine; nullptr puts back the system's (none). Returns the one
// that was in force.
ReportEngine* setReportEngine(ReportEngine* engine);

} // namespace bv::platform
