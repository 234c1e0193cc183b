/*
 * Drives RichEditEngine's stream-in, stream-out and find messages through two in-memory EDITSTREAM
 * adapters: Source hands out bytes in bounded blocks and can fail after a set number of calls, and
 * Sink collects bytes in bounded blocks and can fail once full. Each adapter's callback captures
 * it by pointer, so the adapter must stay alive and in place for as long as the stream it made is
 * in use. The tests check that loads are not undoable and leave the document unmodified, that a
 * selection stream-in is an undoable paste, and that a failed read changes neither text nor
 * notifications. On output they check CRLF line ends, objects left out, list labels and tables
 * flattened into tab-separated lines.
 */
#include "RecordingHost.h"
#include "engine/surface/RichEditEngine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace richedit;

namespace {

// Serves bytes in blocks of at most `chunk` bytes, then fails after `failAfter` blocks if set.
struct Source {
    QByteArray data;
    int chunk = 4096;
    // -1 never fails; otherwise the count of blocks served before every later call returns 7.
    int failAfter = -1;
    qsizetype pos = 0;
    // Incremented only while failAfter is set, because the && on the callback's first line
    // short-circuits.
    int calls = 0;

    // The lambda captures this, so a copy of the Source made after this call would not be the one
    // the callback reads.
    EDITSTREAM stream() {
        EDITSTREAM es;
        es.pfnCallback = [this](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
            // With failAfter 3, calls 0 to 2 serve data and the fourth returns 7; the 10000-byte
            // source below thus delivers 300 bytes and then fails.
            if (failAfter >= 0 && calls++ >= failAfter)
                return 7;
            // At most the engine's buffer, the chunk and what remains; once data is used up pcb is
            // 0, the usual end-of-stream signal for an EDITSTREAM callback.
            pcb =
                int32_t(std::min<qsizetype>({qsizetype(cb), qsizetype(chunk), data.size() - pos}));
            std::memcpy(buf, data.constData() + pos, size_t(pcb));
            pos += pcb;
            return 0;
        };
        return es;
    }
};

// Takes at most `chunk` bytes per call; fails with code 2 once `capacity` bytes are stored.
struct Sink {
    QByteArray data;
    int chunk = 1 << 30;
    // -1 means unlimited.
    qsizetype capacity = -1;

    EDITSTREAM stream() {
        EDITSTREAM es;
        es.pfnCallback = [this](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
            // Capacity is checked before appending, so data can exceed it by up to one block: with
            // capacity 50 and chunk 20, 60 bytes are stored before the fourth call returns 2.
            if (capacity >= 0 && data.size() >= capacity)
                return 2;
            // Taking fewer than cb bytes makes the engine offer the rest again; a chunk of 0 takes
            // nothing, which the last test treats as a failure.
            pcb = std::min(cb, chunk);
            data.append(reinterpret_cast<const char*>(buf), pcb);
            return 0;
        };
        return es;
    }
};

} // namespace

TEST(EngineStreams, TextInDecodesAcrossBlockBoundaries) {
    const QString text = u"Grüße aus Köln — ε ψ\r\nzweite Zeile\rdritte\n€"_qs;
    // Sizes 1 to 5 split the two- and three-byte UTF-8 sequences (ü, —, €) and the \r\n pair
    // across calls.
    for (int chunk : {1, 2, 3, 5, 4096}) {
        RichEditEngine e;
        Source src{text.toUtf8(), chunk};
        EDITSTREAM es = src.stream();
        // 42 counts characters after line ends are folded: 20 in the first line, a single \r for
        // \r\n, 12, \r, 6, \r for the bare \n, and €.
        EXPECT_EQ(e.EM_STREAMIN(SF_TEXT, es), 42) << "characters read, " << chunk;
        EXPECT_EQ(es.dwError, 0u);
        EXPECT_EQ(e.WM_GETTEXT(), u"Grüße aus Köln — ε ψ\rzweite Zeile\rdritte\r€"_qs) << chunk;
        EXPECT_FALSE(e.EM_CANUNDO()) << "a load is not undoable";
        EXPECT_FALSE(e.EM_GETMODIFY());
    }
}

TEST(EngineStreams, TextInReadsUnicodeAnd1252) {
    RichEditEngine e;
    // Little-endian UTF-16 code units for h and é, served one byte at a time so each unit is
    // split.
    Source utf16{QByteArray("h\0\xE9\0", 4), 1};
    EDITSTREAM es = utf16.stream();
    e.EM_STREAMIN(SF_TEXT | SF_UNICODE, es);
    EXPECT_EQ(e.WM_GETTEXT(), u"hé"_qs);
    // Bytes read as Windows-1252: \xEF is ï and \x93/\x94 are the curly quotes; this load replaces
    // the earlier text.
    Source latin{QByteArray("na\xEFve \x93quoted\x94"), 3};
    es = latin.stream();
    e.EM_STREAMIN(SF_TEXT, es);
    EXPECT_EQ(e.WM_GETTEXT(), u"naïve “quoted”"_qs);
}

TEST(EngineStreams, FailedReadChangesNothingAndRtfIsRefused) {
    RecordingHost host;
    RichEditEngine e(&host);
    e.EM_SETEVENTMASK(ENM_CHANGE);
    e.WM_SETTEXT(u"keep me"_qs);
    // Clears the EN_CHANGE raised by WM_SETTEXT so the count below covers only the failed load.
    host.reset();
    Source failing{QByteArray(10000, 'x'), 100, 3};
    EDITSTREAM es = failing.stream();
    EXPECT_EQ(e.EM_STREAMIN(SF_TEXT, es), 0);
    // dwError carries the callback's own return code.
    EXPECT_EQ(es.dwError, 7u);
    EXPECT_EQ(e.WM_GETTEXT(), u"keep me"_qs);
    EXPECT_EQ(host.count(EN_CHANGE), 0u);

    Source notRtf{"plain words"};
    es = notRtf.stream();
    e.EM_STREAMIN(SF_RTF, es);
    EXPECT_NE(es.dwError, 0u) << "a caller can retry in the other format";
    EXPECT_EQ(e.WM_GETTEXT(), u"keep me"_qs);
}

TEST(EngineStreams, SelectionStreamInReplacesTheSelectionAsAPaste) {
    RichEditEngine e;
    e.WM_SETTEXT(u"one two three"_qs);
    // Selects "two"; the streamed text replaces it and its \r\n becomes one \r.
    e.EM_EXSETSEL({4, 7});
    Source src{"2\r\n2b"};
    EDITSTREAM es = src.stream();
    e.EM_STREAMIN(SF_TEXT | SFF_SELECTION, es);
    EXPECT_EQ(e.WM_GETTEXT(), u"one 2\r2b three"_qs);
    EXPECT_EQ(e.EM_GETUNDONAME(), UID_PASTE);
    e.WM_UNDO();
    EXPECT_EQ(e.WM_GETTEXT(), u"one two three"_qs);
}

// Plain text has no pictures: an object inside a word leaves the word whole, and a soft line
// break ends the line as a paragraph does.
TEST(EngineStreams, TextOutLeavesObjectsOutAndEndsSoftLines) {
    RichEditEngine e;
    Source in;
    in.data = "{\\rtf1\\ansi wo{\\pict\\pngblip 89504e47}rd\\line next\\par last}";
    EDITSTREAM es = in.stream();
    e.EM_STREAMIN(SF_RTF, es);
    // SF_TEXT drops the picture entirely, while SF_TEXTIZED writes it as "[object]"; \line comes
    // out as \r\n in both.
    for (const auto& [format, expected] :
         {std::pair{SF_TEXT, "word\r\nnext\r\nlast"},
          std::pair{SF_TEXTIZED, "wo[object]rd\r\nnext\r\nlast"}}) {
        Sink out;
        EDITSTREAM os = out.stream();
        e.EM_STREAMOUT(format, os);
        EXPECT_EQ(out.data, QByteArray(expected)) << format;
    }
}

TEST(EngineStreams, TextOutWritesCrLfInBlocksAndReportsFailure) {
    RichEditEngine e;
    QString big;
    for (int i = 0; i < 3000; ++i)
        big += u"line é %1\r"_qs.arg(i);
    e.WM_SETTEXT(big);
    QString expected = big;
    expected.replace(u"\r"_qs, u"\r\n"_qs);

    // A 7-byte sink forces the engine to resend the untaken tail of every block; 1 << 30 takes
    // each block whole.
    for (int chunk : {1000, 7, 1 << 30}) {
        Sink sink;
        sink.chunk = chunk;
        EDITSTREAM es = sink.stream();
        e.EM_STREAMOUT(SF_TEXT, es);
        EXPECT_EQ(es.dwError, 0u);
        EXPECT_EQ(QString::fromUtf8(sink.data), expected) << chunk;
    }

    Sink unicode;
    EDITSTREAM es = unicode.stream();
    // Characters 0 to 4 are "line", written as 8 bytes of little-endian UTF-16.
    e.EM_EXSETSEL({0, 4});
    e.EM_STREAMOUT(SF_TEXT | SF_UNICODE | SFF_SELECTION, es);
    EXPECT_EQ(unicode.data, QByteArray("l\0i\0n\0e\0", 8));

    Sink full;
    full.capacity = 5000;
    es = full.stream();
    // The 5000-byte cap is reached long before the roughly 40000 bytes of text; the call then
    // answers 0.
    EXPECT_EQ(e.EM_STREAMOUT(SF_TEXT, es), 0);
    EXPECT_EQ(es.dwError, 2u) << "a failing receiver stops the transfer";

    Sink refusing;
    refusing.chunk = 0;
    es = refusing.stream();
    e.EM_STREAMOUT(SF_TEXT, es);
    EXPECT_NE(es.dwError, 0u) << "a receiver that takes nothing is a failure, not success";
}

TEST(EngineStreams, ALeadingZeroWidthNoBreakSpaceSurvivesARoundTrip) {
    // A leading U+FEFF looks like a byte-order mark; both the 8-bit and UTF-16 round trips must
    // keep it as text.
    for (uint32_t format : {SF_TEXT, SF_TEXT | SF_UNICODE}) {
        RichEditEngine e;
        e.WM_SETTEXT(QChar(0xFEFF) + u"text"_qs);
        Sink sink;
        EDITSTREAM es = sink.stream();
        e.EM_STREAMOUT(format, es);
        RichEditEngine back;
        Source src{sink.data};
        es = src.stream();
        back.EM_STREAMIN(format, es);
        EXPECT_EQ(back.WM_GETTEXT(), e.WM_GETTEXT()) << format;
    }
}

TEST(EngineStreams, FindTextAndFindTextEx) {
    RichEditEngine e;
    e.WM_SETTEXT(u"Find the word, then the Word again"_qs);
    // "word" first appears at 9; without FR_MATCHCASE this is the lower-case one.
    EXPECT_EQ(e.EM_FINDTEXT(FR_DOWN, {{0, -1}, u"word"_qs}), 9);
    EXPECT_EQ(e.EM_FINDTEXT(FR_DOWN | FR_MATCHCASE, {{0, -1}, u"Word"_qs}), 24);
    // Whole-word "the" matches at 5 and would skip the "the" inside "then" at 15.
    EXPECT_EQ(e.EM_FINDTEXT(FR_DOWN | FR_WHOLEWORD, {{0, -1}, u"the"_qs}), 5);
    // Without FR_DOWN the search runs from cpMin 24 back to 0, so the nearest "the" before 24 is
    // the one at 20.
    EXPECT_EQ(e.EM_FINDTEXT(0, {{24, 0}, u"the"_qs}), 20) << "upwards from the second Word";
    FINDTEXTEXW ex{{10, -1}, u"word"_qs, {}};
    // Starting at 10 skips the match at 9; the case-insensitive hit is "Word" at 24, and chrgText
    // spans 24 to 28.
    EXPECT_EQ(e.EM_FINDTEXTEX(FR_DOWN, ex), 24);
    EXPECT_EQ(ex.chrgText, (CHARRANGE{24, 28}));
    FINDTEXTEXW miss{{0, -1}, u"absent"_qs, {}};
    EXPECT_EQ(e.EM_FINDTEXTEX(FR_DOWN, miss), -1);
    EXPECT_EQ(miss.chrgText, (CHARRANGE{-1, -1}));
}

TEST(EngineStreams, RichTextInReplacesTheDocumentOrPastesIntoTheSelection) {
    RecordingHost host;
    RichEditEngine e(&host);
    e.EM_SETEVENTMASK(ENM_CHANGE);
    e.WM_SETTEXT(u"old text"_qs);
    // Blocks of 7 bytes split control words and the font table across calls.
    Source doc{"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par second}", 7};
    EDITSTREAM es = doc.stream();
    // 23 is the length of "Hello bold world\rsecond", with \par as one \r.
    EXPECT_EQ(e.EM_STREAMIN(SF_RTF, es), 23);
    EXPECT_EQ(es.dwError, 0u);
    EXPECT_EQ(e.WM_GETTEXT(), u"Hello bold world\rsecond"_qs);
    EXPECT_FALSE(e.EM_CANUNDO());
    EXPECT_FALSE(e.EM_GETMODIFY());
    // Characters 6 to 10 are "bold".
    e.EM_EXSETSEL({6, 10});
    CHARFORMAT2W cf;
    EXPECT_TRUE(e.EM_GETCHARFORMAT(SCF_SELECTION, cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_EQ(faceNameOf(cf.szFaceName), u"Arial"_qs);

    // Replaces "Hello" with the italic "Goodbye".
    e.EM_EXSETSEL({0, 5});
    Source paste{"{\\rtf1 {\\i Goodbye}}"};
    es = paste.stream();
    e.EM_STREAMIN(SF_RTF | SFF_SELECTION, es);
    EXPECT_EQ(e.WM_GETTEXT(), u"Goodbye bold world\rsecond"_qs);
    EXPECT_EQ(e.EM_GETUNDONAME(), UID_PASTE);
    e.EM_EXSETSEL({0, 1});
    e.EM_GETCHARFORMAT(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    e.WM_UNDO();
    EXPECT_EQ(e.WM_GETTEXT(), u"Hello bold world\rsecond"_qs);

    // Input that is not Rich Text Format, or a read that fails, changes nothing.
    host.reset();
    Source plain{"just words"};
    es = plain.stream();
    EXPECT_EQ(e.EM_STREAMIN(SF_RTF, es), 0);
    EXPECT_NE(es.dwError, 0u);
    // Five blocks of 1000 bytes arrive before the read fails with 7.
    Source broken{"{\\rtf1 " + QByteArray(20000, 'x') + "}", 1000, 5};
    es = broken.stream();
    EXPECT_EQ(e.EM_STREAMIN(SF_RTF, es), 0);
    EXPECT_EQ(es.dwError, 7u);
    EXPECT_EQ(e.WM_GETTEXT(), u"Hello bold world\rsecond"_qs);
    EXPECT_EQ(host.count(EN_CHANGE), 0u);
}

TEST(EngineStreams, RichTextOutRoundTripsAndStopsOnAFailingReceiver) {
    RichEditEngine e;
    Source doc{
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 "
        "caf\\'e9 {\\cf1 red} \\u8364?{\\pict\\pngblip\\picw1\\pich1 89504e47}\\par\\qc end}"};
    EDITSTREAM es = doc.stream();
    e.EM_STREAMIN(SF_RTF, es);
    const QString text = e.WM_GETTEXT();

    Sink sink;
    sink.chunk = 100;
    es = sink.stream();
    e.EM_STREAMOUT(SF_RTF, es);
    EXPECT_EQ(es.dwError, 0u);
    EXPECT_TRUE(sink.data.startsWith("{\\rtf1"));
    EXPECT_TRUE(sink.data.contains("\\pngblip"));
    RichEditEngine again;
    // Reading back in 13-byte blocks splits the RTF at odd places.
    Source back{sink.data, 13};
    es = back.stream();
    again.EM_STREAMIN(SF_RTF, es);
    EXPECT_EQ(again.WM_GETTEXT(), text);
    PARAFORMAT2 pf;
    // A caret at the end lies in the last paragraph, the one marked \qc.
    again.EM_EXSETSEL({again.WM_GETTEXTLENGTH(), again.WM_GETTEXTLENGTH()});
    again.EM_GETPARAFORMAT(pf);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);

    Sink noObjects;
    es = noObjects.stream();
    e.EM_STREAMOUT(SF_RTFNOOBJS, es);
    EXPECT_FALSE(noObjects.data.contains("\\pict")) << "objects are left out";

    // Characters 5 to 8 are "red" in "café red".
    e.EM_EXSETSEL({5, 8});
    Sink part;
    es = part.stream();
    e.EM_STREAMOUT(SF_RTF | SFF_SELECTION, es);
    RichEditEngine piece;
    Source pieceIn{part.data};
    es = pieceIn.stream();
    piece.EM_STREAMIN(SF_RTF, es);
    EXPECT_EQ(piece.WM_GETTEXT(), u"red"_qs);

    Sink full;
    full.capacity = 50;
    // As traced at the Sink's capacity check: 60 bytes are stored, then the receiver answers 2.
    full.chunk = 20;
    es = full.stream();
    EXPECT_EQ(e.EM_STREAMOUT(SF_RTF, es), 0);
    EXPECT_EQ(es.dwError, 2u);
}

TEST(EngineStreams, TablesGoOutAsLinesOfTabSeparatedCells) {
    RichEditEngine e;
    Source doc{"{\\rtf1 Before\\par\\trowd\\cellx1000\\cellx2000\\cellx3000"
               "\\pard\\intbl Name\\cell\\pard\\intbl first\\par second\\cell\\pard\\intbl"
               "\\itap2 in1\\nestcell\\itap2 in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500"
               "\\cellx900\\nestrow}\\pard\\intbl\\cell\\row"
               "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell b\\cell c\\cell\\row"
               "\\pard After}"};
    EDITSTREAM in = doc.stream();
    e.EM_STREAMIN(SF_RTF, in);
    Sink sink;
    EDITSTREAM out = sink.stream();
    // The nested row's empty cells add trailing spaces, and the second row's empty first cell
    // leaves a leading tab.
    e.EM_STREAMOUT(SF_TEXT, out);
    // A row is one line; a cell's paragraphs and a nested table's cells are parted by spaces.
    EXPECT_EQ(QString::fromUtf8(sink.data),
              u"Before\r\nName\tfirst second\tin1 in2  \r\n\tb\tc\r\nAfter"_qs);
    e.EM_EXSETSEL({0, -1});
    // SelectionAsText ends lines with \n where stream-out writes \r\n.
    EXPECT_EQ(e.SelectionAsText(), u"Before\nName\tfirst second\tin1 in2  \n\tb\tc\nAfter"_qs);
}

TEST(EngineStreams, TextOutStartsListItemsWithTheirLabels) {
    const QByteArray sample =
        "{\\rtf1\\ansi"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}"
        "{\\levelnumbers\\'01\\'03;}}\\listid7}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc30\\levelstartat1"
        "{\\leveltext\\'02\\'00\\u12289 ?;}{\\levelnumbers\\'01;}}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
        "\\pard\\ls1 apple\\par \\pard\\ls1\\ilvl1 green\\par \\pard\\ls1 pear\\par "
        "\\pard\\ls2 stem\\par"
        "\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart1{\\pntxtb Part }{\\pntxta )}}kiwi\\par"
        "\\pard\\ls1\\par\\pard plain}";
    RichEditEngine e;
    Source src{sample};
    EDITSTREAM es = src.stream();
    e.EM_STREAMIN(SF_RTF, es);
    const auto textOut = [&](uint32_t format) {
        Sink sink;
        EDITSTREAM out = sink.stream();
        e.EM_STREAMOUT(format, out);
        return QString::fromUtf8(sink.data);
    };
    // Level 1 of list 7 shows the level-0 number as well ("1.a)"), and the empty item after kiwi
    // continues the list as "3.".
    EXPECT_EQ(textOut(SF_TEXT), u"1.\tapple\r\n1.a)\tgreen\r\n2.\tpear\r\n甲、\tstem\r\n"
                                u"Part A)\tkiwi\r\n3.\t\r\nplain"_qs)
        << "an empty item has its label too";
    EXPECT_EQ(e.WM_GETTEXT().left(6), u"apple\r"_qs) << "labels are no document text";

    // The components still see the nearest simple numbering.
    PARAFORMAT2 pf;
    // "apple\r" and "green\r" take 0 to 11, so 13 lies inside "pear".
    e.EM_EXSETSEL({13, 13}); // "pear"
    e.EM_GETPARAFORMAT(pf);
    EXPECT_EQ(pf.wNumbering, PFN_ARABIC);
    EXPECT_EQ(pf.wNumberingStyle, PFNS_PERIOD);

    // Numbering set by the editor makes the item a simply numbered paragraph, and undo brings
    // its list back.
    e.EM_EXSETSEL({0, 0});
    PARAFORMAT2 bullet;
    bullet.dwMask = PFM_NUMBERING;
    bullet.wNumbering = PFN_BULLET;
    ASSERT_TRUE(e.EM_SETPARAFORMAT(bullet));
    // Once apple is bulleted, pear is shown as "1.", the first item counted after it.
    EXPECT_TRUE(textOut(SF_TEXT).startsWith(u"\u2022\tapple\r\n1.a)\tgreen\r\n1.\tpear"_qs))
        << textOut(SF_TEXT).toStdString();
    e.WM_UNDO();
    EXPECT_TRUE(textOut(SF_TEXT).startsWith(u"1.\tapple\r\n1.a)\tgreen\r\n2.\tpear"_qs));

    // A selection from the start of an item takes its label; one from inside it does not.
    e.EM_EXSETSEL({12, 16});
    EXPECT_EQ(textOut(SF_TEXT | SFF_SELECTION), u"2.\tpear"_qs);
    e.EM_EXSETSEL({13, 16});
    EXPECT_EQ(textOut(SF_TEXT | SFF_SELECTION), u"ear"_qs);
}
