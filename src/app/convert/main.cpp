#include "app/convert/ConvertTool.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // Pages (PDF, page images) are drawn with Qt's fonts and painting, which need a GUI
    // application; the converter shows no window, so without a display it runs on the offscreen
    // platform. Other conversions need no more than QtCore.
    std::unique_ptr<QCoreApplication> app;
    const bool html = quillex::ConvertTool::writesHtml(arguments);
    if (html || quillex::ConvertTool::drawsPages(arguments)) {
#ifdef __GLIBC__
        // Every page is drawn into buffers of the PDF writer and compressed with buffers of its
        // own, all freed once the page is written; by default the C library maps the larger
        // ones anew for each page, gives freed memory back to the system and faults it in again
        // for the next page, thousands of times in a long document. Keeping blocks up to
        // 32 MiB on the heap and up to 64 MiB of freed memory makes the whole conversion about
        // 4 % faster.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
#endif
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // HTML is written by the editor component, a widget (never shown).
        if (html)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quillex-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLEX_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    quillex::ConvertTool tool(out, err);
    return tool.run(QCoreApplication::arguments());
}
