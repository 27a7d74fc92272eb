// The report-engine buttons of the frames' "All Items Options". With the
// engine each button hands its stored template (from the working folder) to
// the engine; without it each frame has one "Crystal" button, which says the
// engine is not installed. A template carries its own data source and
// layout: nothing of the window's dates, filter, sort or selection reaches
// the engine.
#pragma once

#include "reports/sales_query.h"

#include <QString>

#include <vector>

namespace bv::platform {
class ReportEngine;
}

namespace bv::reports {

struct EngineButton {
    QString caption;
    QString templateName; // empty: the "Crystal" button of a window without the engine
};

// A frame's buttons: with the engine "C&rystal Data" (Crystal1.rpt) for the
// sales lines, "Crystal &Data" (Crystal2.rpt) and "Crystal Grap&h"
// (Crystal2g.rpt) for the summaries; without it one "Crystal".
std::vector<EngineButton> engineButtons(Frame frame, bool enginePresent);

// A press of the button. Without the engine, or with a button that names no
// template, it shows "Crystal Not Available"; a template missing from the
// working folder, or one the engine cannot run, is reported and the window
// stays as it is. True when the engine ran the template.
bool pressEngineButton(const EngineButton& button, platform::ReportEngine& engine);

// The message of a window without the engine.
platform::MsgBoxRequest engineNotInstalledBox();

} // namespace bv::reports
