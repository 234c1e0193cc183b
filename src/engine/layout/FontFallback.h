#pragma once

#include <QString>

#include <cstdint>

namespace richedit::layout {

// The family to draw a document's font with on this machine. A font that is installed, or that
// fontconfig knows a stand-in for (Calibri: Carlito), is drawn as named. Otherwise the name
// without the character-set suffix older programs add ("Times New Roman CYR", "Arial CE",
// "Courier New Greek", "... (Hebrew)") is tried, then the alternative the document names for
// it, and then a face of the font's family (roman: serif, swiss: sans serif, modern:
// monospace) rather than the desktop's default face.
QString drawnFamily(const QString& face, uint8_t pitchAndFamily,
                    const QString& alternative = QString());

} // namespace richedit::layout
