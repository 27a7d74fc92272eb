// The captions the charge summary's details label takes: a cash sale's, a
// charge's, a refund's and a job's. The model picks one; the window makes
// room for the longest.
#pragma once

#include <QString>
#include <QStringList>

namespace bv::checkout {

inline const QStringList& detailsCaptions() {
    static const QStringList captions = {QStringLiteral("Details:"),
                                         QStringLiteral("Charge details:"),
                                         QStringLiteral("Refund details"),
                                         QStringLiteral("Job details")};
    return captions;
}

} // namespace bv::checkout
