#pragma once

#include "engine/layout/PageFormatter.h"
#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace richedit::pages {

// A footnote or endnote of a document: the group kept after (or at) its reference mark.
struct Note {
    model::CharPos mark{0}; // the mark's last character: the page that holds it shows the note
    bool endnote = false;
    QString number; // the automatic mark as the text shows it, empty for a mark of the writer's
    QByteArray group;
};

// The notes of a document in the order of their marks.
std::vector<Note> documentNotes(const model::Document& doc);

// A note's text (or the part of it that a page shows) laid out on a page.
struct NotePiece {
    int32_t note = 0;
    model::CharPos from{0}; // in the note's own text
    int32_t room = 0;       // the height it was fitted in: drawing in it shows the same lines
    int32_t height = 0;     // the height its lines take
};

// Notes shown together on a page under a separator: the footnotes at the foot of the page, or
// the endnotes after the end of the text.
struct NoteArea {
    bool endnotes = false;
    bool continued = false; // goes on with a note begun on a page before: the long separator
    int32_t top = 0;        // twips from the page's top to the separator's top
    int32_t height = 0;     // the separator's and the notes'
    std::vector<NotePiece> pieces;
};

// Lays a document's footnotes and endnotes out on its pages. Each note's text is read as a
// small document of its own and laid out at the body's width. A page's footnotes sit at its
// foot under a separator and take their room from the body, so the body is formatted again
// with less room until its notes fit (a mark whose note no longer fits moves with its line to
// the next page). A note too long for the rest of its page goes on at the foot of the next
// page under the continuation separator. Endnotes follow the end of the text (or of each
// section, when the document asks so), going on over pages of their own as far as they need.
// A document may ask for its footnotes just under each page's text, or (as older writers did)
// for all of them at the end with the endnotes.
class Footnotes {
public:
    Footnotes(const model::Document& doc, layout::TextMeasurer& measurer);
    ~Footnotes();

    bool empty() const { return notes_.empty(); }
    const std::vector<Note>& notes() const { return notes_; }
    // A note's text as a document of its own, its reference marks showing the note's number.
    const model::Document& noteDocument(int32_t note) { return noteText(note).doc; }

    // Whether the document numbers its footnotes again from 1 on each page.
    bool restartsEachPage() const { return restartsEachPage_; }
    // The number of each automatic footnote mark within its page (0 for a page's first), the
    // pages starting at `pageStarts` (in order).
    std::vector<int32_t> numbersByPage(const std::vector<model::CharPos>& pageStarts) const;

    // Starts laying out pages from the document's start.
    void restart();

    // The body's page from `at` between `top` and `bottom` (twips from the page's top) with the
    // footnotes its marks call for: `bottom` becomes the body's bottom and the page's note areas
    // are added to `areas`. From past the text's end the page holds only notes still to place.
    // `body` formats the body's page from `at` in a room of so many twips.
    using BodyPage = std::function<layout::PageRange(int32_t room)>;
    layout::PageRange fitPage(const BodyPage& body, model::CharPos at, int32_t top, int32_t& bottom,
                              int32_t width, std::vector<NoteArea>& areas);

    // Whether notes are left to place on the pages after the last one fitted.
    bool pending() const { return !carried_.empty() || !ends_.empty(); }
    // Whether endnotes of a section wait for pages before the next section starts.
    bool endnotesWaiting() const { return !ends_.empty(); }

    // Draws an area at the page's `left` margin and width, the page's top left at `origin`
    // (device units), `scale` device units per twip.
    void draw(QPainter& painter, const NoteArea& area, int32_t left, int32_t width, QPointF origin,
              qreal scale);

private:
    struct Text {
        model::Document doc;
        std::map<int32_t, std::unique_ptr<layout::PageFormatter>> formatters; // by width
    };
    // What is left of a note to lay out.
    struct Rest {
        int32_t note = 0;
        model::CharPos from{0};
    };
    enum SeparatorKind { FootRule, FootContinued, EndRule, EndContinued, SeparatorKinds };

    layout::PageFormatter& formatter(Text& text, int32_t width);
    Text& noteText(int32_t note);
    Text* separator(SeparatorKind kind);
    int32_t separatorHeight(SeparatorKind kind, int32_t width);
    int32_t restHeight(const Rest& rest, int32_t width);
    int32_t firstLineHeight(int32_t note, int32_t width);
    // Lays the queue's notes out one after another in `room`: what fits whole goes in `area`,
    // then as much of the next note as fits (at least its first line when `force`); what does
    // not fit stays in the queue.
    void fill(std::deque<Rest>& queue, int32_t room, int32_t width, bool force, NoteArea& area);
    // Lets the endnotes whose marks are before `before` be placed.
    void release(model::CharPos before);
    // The endnotes on the page after its body, which ends at `bodyEnd`, above `limit`.
    void placeEndnotes(int32_t bodyEnd, int32_t limit, int32_t width, bool force,
                       std::vector<NoteArea>& areas);

    const model::Document& doc_;
    layout::TextMeasurer& measurer_;
    std::vector<Note> notes_;
    std::vector<int32_t> footnotes_; // the notes that are footnotes, in order of their marks
    std::vector<int32_t> endnotes_;  // and those that are endnotes
    // The starts of the sections whose endnotes come before them, when the document asks so.
    std::vector<model::CharPos> sectionStarts_;
    std::vector<std::unique_ptr<Text>> texts_;
    std::array<std::unique_ptr<Text>, SeparatorKinds> separators_;
    std::array<QByteArray, SeparatorKinds> separatorGroups_;
    std::shared_ptr<const model::KeptSource> source_;
    // Heights at a width: of a note's whole text, of its first line.
    QHash<qint64, int32_t> heights_, firstLines_;
    // Footnote text carried over to the next page, and the endnotes not yet placed.
    std::deque<Rest> carried_;
    std::deque<Rest> ends_; // endnotes whose place has come
    size_t nextEnd_ = 0;    // the first of endnotes_ not yet in ends_
    bool endsStarted_ = false;
    bool beneathText_ = false; // footnotes just under the page's text, not at its foot
    bool restartsEachPage_ = false;
};

} // namespace richedit::pages
