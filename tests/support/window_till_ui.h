// What every window test needs around it: fresh run-time state (with the
// log-in's stock-control warning already given) and settings,
// a fresh till folder as the working folder, quiet sleep and beep, and a
// dialog script that fails the test on any box it was not told about.
#pragma once

#include "platform/dialogs.h"
#include "support/till_folder.h"

#include <QString>

#include <memory>

namespace bv::test {

class WindowTill {
public:
    // Resets the state and makes the folder; false (with `error`) when the
    // folder could not be made.
    bool start(QString* error = nullptr);
    // Unloads every window and drops the folder. Returns the number of boxes
    // shown with no answer queued (each is printed as a warning).
    int finish();

    TillFolder& folder() { return *folder_; }
    platform::DialogScript& dialogs() { return *dialogs_; }
    QuietSeams& seams() { return *seams_; }

private:
    std::unique_ptr<TillFolder> folder_;
    std::unique_ptr<QuietSeams> seams_;
    std::unique_ptr<platform::DialogScript> dialogs_;
};

} // namespace bv::test
