#pragma once

#include "application/CenteredBox.h"

namespace platform {

// A Yes/No question titled "Uyarı", No the default and the answer to Escape.
// Its title is the word that screen readers say for its role anyway ("uyarı",
// an alert, in Turkish): they hear the question without it.
class QuestionBox : public CenteredBox
{
    Q_OBJECT

public:
    QuestionBox(const QString &question, QWidget *parent);
};

} // namespace platform
