// A window for trying the link and bookmark dialogs by hand (the word processor's own menus do
// not offer them): an editor with buttons for the two dialogs and for saving the document and
// opening it again. Links that are clicked are not handed to the desktop: the shell opener's
// request is shown in the status line and printed on standard output.
//
//   hypertext_demo FILE.rtf

#include "editor/TTovraRichEdit.h"
#include "framework/ShellOpener.h"
#include "hypertext/TTovraRichHyperText.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo.rtf");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Links and bookmarks"));
    auto* layout = new QVBoxLayout(&window);
    auto* buttons = new QHBoxLayout;
    auto* link = new QPushButton(QStringLiteral("Link..."), &window);
    auto* marks = new QPushButton(QStringLiteral("BookMarks..."), &window);
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    auto* reopen = new QPushButton(QStringLiteral("Reopen"), &window);
    for (QPushButton* b : {link, marks, save, reopen}) {
        b->setFocusPolicy(Qt::NoFocus); // the editor keeps its selection and caret
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* edit = new TTovraRichEdit(&window);
    auto* status = new QLabel(QStringLiteral("Ready"), &window);
    layout->addLayout(buttons);
    layout->addWidget(edit, 1);
    layout->addWidget(status);

    TTovraRichHyperText hyper(edit);
    ScopedShellOpenHook hook([status](const QString& target) {
        status->setText(QStringLiteral("Opened: ") + target);
        std::printf("opened %s\n", qPrintable(target));
        std::fflush(stdout);
        return true;
    });
    QObject::connect(link, &QPushButton::clicked, [&] { hyper.ShowLinkDialog(); });
    QObject::connect(marks, &QPushButton::clicked, [&] { hyper.ShowBookMarksDialog(); });
    QObject::connect(save, &QPushButton::clicked, [&] {
        edit->Lines()->SaveToFile(path);
        status->setText(QStringLiteral("Saved ") + path);
    });
    QObject::connect(reopen, &QPushButton::clicked, [&] {
        edit->Clear();
        edit->Lines()->LoadFromFile(path);
        status->setText(QStringLiteral("Opened ") + path);
    });
    edit->SetOnSelectionChange([edit, status](QObject*) {
        status->setText(QStringLiteral("Caret at %1").arg(edit->SelStart()));
    });
    if (QFile::exists(path))
        edit->Lines()->LoadFromFile(path);
    window.resize(700, 420);
    window.show();
    return app.exec();
}
