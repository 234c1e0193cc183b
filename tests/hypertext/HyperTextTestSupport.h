#pragma once

#include "editor/TTovraRichEdit.h"
#include "hypertext/TTovraRichHyperText.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// A shown editor in a window, with a hypertext engine on it.
class HyperTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new TTovraRichEdit(&window);
        layout->addWidget(edit);
        window.resize(500, 300);
        window.show();
        QApplication::processEvents();
        hyper.SetEditor(edit);
    }
    // The text with the control characters shown as ^A and ^B.
    QString shown() {
        QString text = edit->Text();
        text.replace(QChar(1), QStringLiteral("^A")).replace(QChar(2), QStringLiteral("^B"));
        return text;
    }
    // Puts plain text in the editor, with ^A and ^B standing for U+0001 and U+0002; the marker
    // pieces given are made hidden.
    void setText(QString text) {
        text.replace(QStringLiteral("^A"), QString(QChar(1)))
            .replace(QStringLiteral("^B"), QString(QChar(2)));
        edit->Clear();
        edit->SetSelText(text);
    }
    bool hiddenAt(int32_t pos) {
        edit->SetSelRange(pos, 1);
        return edit->SelAttributes().Hidden();
    }
    bool linkAt(int32_t pos) {
        edit->SetSelRange(pos, 1);
        return edit->SelAttributes().Link();
    }

    QWidget window;
    TTovraRichEdit* edit = nullptr;
    TTovraRichHyperText hyper;
};
