#pragma once

#include <QChar>

#include <optional>

class QKeyEvent;

namespace platform {

// The character that a key press types where the forms come from, which is
// what a form's key-press handler sees: Enter and Shift+Enter type a carriage
// return (13), Ctrl+Enter a line feed (10), and a key held with Alt (not
// AltGr) types nothing at all. Keys that type nothing give no character.
std::optional<QChar> typedCharacter(const QKeyEvent &event);

} // namespace platform
