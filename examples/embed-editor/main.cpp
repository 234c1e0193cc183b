// Embeds the Tovra Quillex editor in a window of its own, opens an RTF file in it and saves the
// document again.
//
//   embed-editor IN.rtf            shows IN.rtf in the editor, with a ruler, until the window
//   closes embed-editor IN.rtf OUT.rtf    opens IN.rtf, adds a line and saves the document as
//   OUT.rtf

#include "editor/RichEditModule.h"
#include "editor/TRichEditStrings.h"
#include "editor/TTovraRichEdit.h"
#include "editor/TTovraTextAttributes.h"
#include "library/TovraQuillexLibrary.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: embed-editor IN.rtf [OUT.rtf]\n");
        return 2;
    }
    RichEditModule::Init(); // once, before the first editor

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tovra Quillex %1 in a Qt program")
                              .arg(QString::fromLatin1(TovraQuillexVersion())));
    auto* editor = new TTovraRichEdit(&window); // the window owns the editor
    window.setCentralWidget(editor);
    window.resize(800, 600);
    editor->SetShowRuler(true);
    window.show();

    try {
        editor->Lines()->LoadFromFile(QString::fromLocal8Bit(argv[1]));
        if (argc < 3)
            return QApplication::exec();
        // A line at the end, in bold, then the whole document saved as Rich Text Format.
        editor->SetSelStart(editor->GetTextLen());
        TFontStyles style = editor->SelAttributes().Style();
        style += fsBold;
        editor->SelAttributes().SetStyle(style);
        editor->SetSelText(QStringLiteral("\rSaved by a Qt program."));
        editor->Lines()->SaveToFile(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed-editor: %s\n", e.what());
        return 1;
    }
    return 0;
}
