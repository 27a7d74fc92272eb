// The old engine's Like patterns: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" / "[!abc]" one character of (or
// not of) a set. Everything else, "%" and "_" included, stands for itself.
// Letters compare ignoring case, as the old engine's text compares did.
#pragma once

#include <QString>

namespace bv::platform {

bool likeMatch(const QString& pattern, const QString& text);

} // namespace bv::platform
