#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An application the desktop knows from its entry (a .desktop file under an XDG data folder's
// "applications" folder).
struct TDesktopApplication {
    QString Id;       // the entry's desktop id, e.g. "org.gnome.TextEditor.desktop"
    QString FilePath; // where the entry was read from
    QString Name;     // in the person's language where the entry has it
    QString Icon;     // a theme icon name or an absolute path
    QString Exec;     // the command line with its field codes, unescaped
    QStringList Categories;
    QStringList MimeTypes;
    bool Terminal = false;
};

// The desktop's applications for kinds of files, read from the XDG application entries and the
// mimeapps.list associations (defaults, added and removed ones) under the XDG data and config
// folders, the way the desktop's own file managers choose them. Read anew on each call: an
// application installed while the program runs is found.
class DesktopApplications {
public:
    // The applications for a MIME type: the default first, then the added associations, then
    // those the data folders' mimeinfo.cache lists in its order, then any other entry that
    // declares the type, by name; then the same for the kinds it is a special case of
    // (text/plain for a C source). Removed associations and hidden entries are left out.
    static std::vector<TDesktopApplication> ForMimeType(const QString& mimeType);
    // The default application for a MIME type, or none.
    static std::optional<TDesktopApplication> DefaultFor(const QString& mimeType);
    // Among the applications for a picture's type, the one that edits pictures (a raster or
    // vector drawing program rather than a viewer): the default if it is one, else the first.
    static std::optional<TDesktopApplication> ImageEditorFor(const QString& mimeType);
    // Every application that opens at least one MIME type, by name.
    static std::vector<TDesktopApplication> All();

    // The program and arguments that open file with the application: its command line split
    // as the desktop entry format says, with %f/%F as the path, %u/%U as its file URL, %i, %c
    // and %k filled in and the rest dropped; the file appended when the line takes none.
    // Empty with error set when the line is malformed or its program is not installed.
    static QStringList CommandLine(const TDesktopApplication& application, const QString& file,
                                   QString* error = nullptr);
    // Starts the application on file, detached, in the file's folder; false with error set
    // when it cannot start.
    static bool Launch(const TDesktopApplication& application, const QString& file,
                       QString* error = nullptr);

    // The entry at path, or none when it is no application entry (Hidden, another Type, no
    // Exec, or a TryExec program that is not installed).
    static std::optional<TDesktopApplication> ReadEntry(const QString& path, const QString& id);
};
