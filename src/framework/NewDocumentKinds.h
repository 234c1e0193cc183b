#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A kind of document this program can make empty for Insert Object > Create New: a MIME type,
// the file name suffix it is saved under, and the name a person knows it by.
struct TNewDocumentKind {
    QString MimeType;
    QString Suffix;
    QString Name; // the shared MIME database's description ("ODF spreadsheet")
};

class NewDocumentKinds {
public:
    // Every kind this program can make an empty file of: OpenDocument text, spreadsheet,
    // drawing and presentation, an SVG drawing, a PNG picture, plain text, CSV and Markdown.
    static std::vector<TNewDocumentKind> All();
    // Those the desktop has an application for, by name.
    static std::vector<TNewDocumentKind> Creatable();
    // The bytes of an empty document of the kind, or empty for a kind not made here. Plain
    // text kinds are empty files; OpenDocument kinds are stored (uncompressed) ZIP packages with
    // the mimetype entry first, a manifest and an empty body, as the format requires.
    static QByteArray EmptyDocument(const QString& mimeType);
};
