/*
 * Builds a Yes/No message box and decides which of its texts screen readers get in which role. The
 * constructor registers a factory that wraps QuestionBox objects alone and returns null for
 * others, which leaves them to Qt's other factories. QuestionAccessible reads the texts from the
 * box at each query, so a later setText() needs no extra step here.
 */
#include "application/QuestionBox.h"

#include "core/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The question as the value, its details as the help, and no name: the
// title would be said twice.
class QuestionAccessible final : public QAccessibleWidget
{
public:
    explicit QuestionAccessible(QMessageBox *box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    {}

    QString text(QAccessible::Text t) const override
    {
        // The constructor takes nothing but a QMessageBox, so the cast holds.
        const auto *box = static_cast<const QMessageBox *>(widget());
        switch (t) {
        case QAccessible::Value:
            return box->text();
        case QAccessible::Help:
            return box->informativeText();
        case QAccessible::Name:
            return QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *questionAccessible(const QString &, QObject *object)
{
    auto *box = qobject_cast<QuestionBox *>(object);
    return box ? new QuestionAccessible(box) : nullptr;
}

} // namespace

QuestionBox::QuestionBox(const QString &question, QWidget *parent) : CenteredBox(parent)
{
    installAccessibleFactory(questionAccessible);
    setIcon(QMessageBox::Question);
    setWindowTitle(u"Uyarı"_s);
    setText(question);
    setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    setWindowModality(Qt::ApplicationModal);
    // This call and the next look their button up among those present, so setStandardButtons() has
    // to come first.
    setDefaultButton(QMessageBox::No);
    setEscapeButton(QMessageBox::No);
}

} // namespace platform
