#include "core/TypedCharacter.h"

#include <QKeyEvent>

namespace platform {

std::optional<QChar> typedCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    // AltGr arrives as Ctrl+Alt on Windows and as neither on X11.
    if ((modifiers & Qt::AltModifier) && !control)
        return std::nullopt;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return control ? QChar(u'\n') : QChar(u'\r');
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    return text.front();
}

} // namespace platform
