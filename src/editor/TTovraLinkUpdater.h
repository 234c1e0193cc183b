#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

class TTovraCustomRichEdit;

// Keeps the document's automatic links up to date while it is open: it watches the linked
// files (and their folders, for programs that save by renaming a new file into place) and, once
// a changed file has been quiet for a moment, reads it into its links, each as one undoable
// change. A link whose file is missing or unreadable keeps what it shows. Manual links are left
// alone. Owned by its editor.
class TTovraLinkUpdater : public QObject {
    Q_OBJECT
public:
    explicit TTovraLinkUpdater(TTovraCustomRichEdit* editor);

    // The document changed: the set of watched files is brought up to date soon.
    void DocumentChanged();
    // Reads every automatic link's file now; the number of links that changed.
    int UpdateAll();
    // How long a changed file must be quiet before it is read (a program writes in steps).
    static constexpr int kSettleMs = 300;

private:
    struct Stamp {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);
    // The automatic links of the document: their positions and files.
    QList<QPair<int32_t, QString>> AutomaticLinks() const;
    void Rescan();
    void UpdateChanged();

    TTovraCustomRichEdit* FEditor;
    QFileSystemWatcher FWatcher;
    QTimer FRescan;
    QTimer FSettle;
    QHash<QString, Stamp> FStamps; // each watched file as it was last read
};
