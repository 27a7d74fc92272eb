// The window side of the conventions: scaling a window to the screen, the
// resize handshake, select-all on focus and the length and number checks on
// leaving a box. Windows call these from their load, resize and set-up code.
#pragma once

#include "settings/conventions.h"

#include <QFont>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace bv::ui {

// A widget with this dynamic property set to true stands for a simple-style
// combo box (list always shown): scaling leaves it as designed.
inline constexpr const char* kSimpleComboProperty = "bvSimpleCombo";
void markSimpleCombo(QWidget* w);

// Scales the window and its controls from the design canvas to the screen the
// window is on (or, for tests, to a screen of `screenTwips`). Nothing changes
// on a 9600 x 7200-twip screen; otherwise SkipNextResize is set first.
// Controls inside frames (group boxes, plain frames and plain widgets used as
// containers) are scaled relative to their frame. Labels and text boxes get
// their font size multiplied by sx; other controls keep theirs.
void ScaleFormToScreen(QWidget* window, std::optional<QSizeF> screenTwips = std::nullopt);

// The first step of a window's resize handling: true when this resize is the
// effect of scaling and is to be ignored (the flag is then cleared).
bool resizeHandshake();

// Places a widget in design twips (15 twips a pixel of the 640 x 480 design).
void setTwipsGeometry(QWidget* w, int left, int top, int width, int height);
// The same for a control of a window, named by its design name.
void placeControl(QWidget* w, const char* designName, int left, int top, int width, int height);

// The windows' own font, MS Sans Serif at 8.25 points (bold when asked).
QFont designFont(bool bold = false);

// Select-all on focus for a QLineEdit or an editable QComboBox. While
// SkipSelectAll is set the box takes the focus without selecting anything.
void attachSelectAll(QWidget* box);

// On leaving the box (a QLineEdit or an editable QComboBox): SkipSelectAll
// := 0 (unless `clearSkipSelectAll` is false), then a text longer than
// `limit` gives the "Too Many Characters" warning, SkipSelectAll := 1 and the
// focus back on the box; the text is kept. A text that passes goes on to
// `then`, when given: the box's own rule, which may change the text; it
// refuses with false, and SkipSelectAll := 1 and the focus back follow.
// Focus taken by the message box itself, by another window, or by the box's
// window being hidden or destroyed does not run the check.
void attachLengthCheck(QWidget* box, int limit, bool clearSkipSelectAll = true,
                       std::function<bool()> then = {});

// On leaving the box: SkipSelectAll := 0; a text that is not strictly a
// number gives a beep, SkipSelectAll := 1, the fallback text and the focus
// back; a number past the bound of typed amounts gives the "Number Too
// Large" warning instead, and the box keeps what was typed. A money box that
// passes is rewritten in the form "0.00".
void attachNumberCheck(QLineEdit* box, const QString& fallback, bool money = false);

// A number check's refusal shown on its box, as the check on leaving shows
// it: the "Number Too Large" warning with the text kept, or the beep and the
// fallback.
void refuseNumber(QLineEdit* box, const settings::NumberCheck& refused);

// On leaving the box: SkipSelectAll := 0, then `check`, which shows its own
// message and sets the box's fallback text when the entry is refused; a
// refusal (false) sets SkipSelectAll := 1 and puts the focus back. The same
// leaves count as for the checks above. A QLineEdit or an editable QComboBox.
void attachLeaveCheck(QWidget* box, std::function<bool()> check);

// At save time: the same test as the box's attached length check (a focus
// change to another window can bypass the check on leaving). A text too long
// shows the same warning, puts the focus back and gives false. A box without
// a length check passes. `trigger` is the button that starts the save: when
// its press took the focus from the box and the check on leaving has just
// warned, the save is refused without a second warning.
bool recheckLength(QWidget* box, const QWidget* trigger = nullptr);
// Every box with a length check in the window, in its child order; stops at
// the first that fails.
bool recheckLengths(QWidget* window, const QWidget* trigger = nullptr);
// At save time: every box of the window with a number check, not read-only
// and enabled, in its child order, tested as on leaving (Enter saves
// without leaving the box). The first that fails is refused as on leaving,
// takes the focus back and gives false.
bool recheckNumbers(QWidget* window);

} // namespace bv::ui
