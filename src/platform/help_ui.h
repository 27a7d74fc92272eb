// Help: the help file Bvhelp.hlp in the working folder, opened with the
// desktop's viewer for it. Where none can open it, the operator is told so.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace bv::platform {

constexpr const char* kHelpFile = "Bvhelp.hlp";

// Opens the help file; false (after saying so) when it cannot be opened.
bool openHelp();

// F1 in any window of the program opens the help, as the old help key did.
void installHelpKey();

// Replaces how the file is handed to the desktop (tests); an empty function
// restores the real one. Returns the one in place.
using HelpOpener = std::function<bool(const QString& path)>;
HelpOpener setHelpOpener(HelpOpener opener);

} // namespace bv::platform
