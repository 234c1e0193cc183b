// Draws arbitrary bytes as a Windows metafile and as an enhanced metafile, as the document's
// pictures are drawn. Corrupt metafiles must be refused by the checks before the converters or
// drawn without a crash, a hang or unbounded memory.

#include "engine/layout/MetafilePicture.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_metafile_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage wmf = richedit::layout::renderWmf(bytes, {64, 64});
    const QImage emf = richedit::layout::renderEmf(bytes, {64, 64});
    if (wmf.width() > 64 || wmf.height() > 64 || emf.width() > 64 || emf.height() > 64)
        std::abort(); // never larger than asked
    return 0;
}
