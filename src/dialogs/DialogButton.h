#pragma once

#include <QPushButton>
#include <QString>

// A push button of one of our dialog forms, named for the tests and the tab order. The default
// button takes Enter; the others never take it for themselves when they have the focus.
inline QPushButton* DialogButton(QWidget* owner, const char* name, const QString& text,
                                 bool isDefault = false) {
    auto* button = new QPushButton(text, owner);
    button->setObjectName(QString::fromLatin1(name));
    if (isDefault)
        button->setDefault(true);
    else
        button->setAutoDefault(false);
    return button;
}
