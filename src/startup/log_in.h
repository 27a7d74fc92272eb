// The rules of a log-in: who the OK identifies and why it refuses, and the
// state changes that start every operator's turn. The log-in window
// (log_in_ui.h) reads its controls, calls these and does the window steps.
#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace bv::core {
struct AppState;
}

namespace bv::settings {
class SettingsStore;
}

namespace bv::startup {

enum class LoginRefusal {
    None,
    NoName,        // user name access, no entry or a blank one chosen
    NoPassword,    // user password access, nothing typed
    WrongPassword, // user password access, no row has that password
};

struct Identification {
    LoginRefusal refusal = LoginRefusal::None;
    // A user was identified: CurrentUser becomes `user` (which may be empty:
    // a row with a password and no name).
    bool identified = false;
    QString user;
};

// The user whose password `typed` is (the name of the first matching row),
// or nullopt when no row has it.
using PasswordOwner = std::function<std::optional<QString>(const QString& typed)>;

// The identification of the OK, by security mode: 0 free access identifies
// nobody (CurrentUser keeps its value); 1 takes the chosen list entry
// (nullopt: none chosen), refusing none or a blank one; 2 takes the owner of
// the typed password, refusing an empty or unknown one.
Identification identifyOperator(int securityMode, const std::optional<QString>& chosenName,
                                const QString& typed, const PasswordOwner& ownerOf);

// The warning box of a refusal.
platform::MsgBoxRequest refusalMessage(LoginRefusal refusal);

// The first steps of every OK, before the identification: the serial number
// released for the next sale unless a sale is open (a sale that reached the
// log-in through the hub keeps its number), no customer carried over to the
// next operator (the choice, its details text and its print tick), temporary
// printing taken back (DefPrint unticked, which also disables the charge
// summary's "Print Customer details?"), a cash sale.
void startLogInOk(core::AppState& s, settings::SettingsStore& settings, bool saleOpen);

// The banner's clock text: the time in the system's long time format,
// without a time zone.
QString clockText(const QTime& time);

} // namespace bv::startup
