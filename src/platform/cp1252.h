// The Windows-1252 code page, our own table: texts that go to a barcode
// font are byte strings in it (the old system handed them to the font
// unchanged), and the font path turns them back into characters to draw.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace bv::platform {

// Every byte has a character: 0x80-0x9F by the code page's table (the five
// codes it leaves unassigned stand for the control characters of the same
// number, as Windows reads them), every other byte the Latin-1 character of
// that number.
QString fromCp1252(const QByteArray& bytes);
QChar cp1252Char(unsigned char byte);

// The bytes of a text; nothing when one of its characters has no code in the
// code page (an omega, a character outside the basic plane).
std::optional<QByteArray> toCp1252(const QString& text);

} // namespace bv::platform
