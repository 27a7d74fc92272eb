#include "reports/report_engine_buttons.h"

#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/report_engine.h"

#include <QFileInfo>

namespace bv::reports {

using namespace Qt::StringLiterals;

std::vector<EngineButton> engineButtons(Frame frame, bool enginePresent) {
    if (!enginePresent) return {{u"Crystal"_s, {}}};
    if (frame == Frame::SalesLines) return {{u"C&rystal Data"_s, u"Crystal1.rpt"_s}};
    return {{u"Crystal &Data"_s, u"Crystal2.rpt"_s}, {u"Crystal Grap&h"_s, u"Crystal2g.rpt"_s}};
}

platform::MsgBoxRequest engineNotInstalledBox() {
    return {u"Crystal Reports module not installed. Please contact your Brevant distributor or "
            "download from the Quillstone Software Web site."_s,
            u"Crystal Not Available"_s, platform::MsgIcon::Information};
}

bool pressEngineButton(const EngineButton& button, platform::ReportEngine& engine) {
    if (button.templateName.isEmpty() || !engine.available()) {
        platform::MsgBox(engineNotInstalledBox());
        return false;
    }
    // A bare file name: the template lies in the working folder.
    const QString path = data::localFilePath(button.templateName);
    if (!QFileInfo(path).isFile()) {
        platform::MsgBox(
            u"The report template '%1' is not in the Brevant folder (%2). Put the "
            "template there and try again."_s.arg(button.templateName, data::workFolder()),
            platform::MsgIcon::Warning, u"Report Template Missing"_s);
        return false;
    }
    const platform::ReportRun run = engine.run(path);
    if (!run.ok) {
        platform::MsgBox(u"The report engine could not run the template '%1'.\n\n%2"_s.arg(
                             button.templateName, run.message),
                         platform::MsgIcon::Warning, u"Report Engine Error"_s);
        return false;
    }
    return true;
}

} // namespace bv::reports
