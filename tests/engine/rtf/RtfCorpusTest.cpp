// Reads the real documents of the shared corpus (written by other programs) and compares their
// text with what a peer word processor extracted from them. The corpus is not part of the
// project; the test skips when it is absent.

#include "engine/model/ListLabels.h"
#include "engine/model/PictureObject.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace richedit;

namespace {

QString corpusDir() {
    const QByteArray env = qgetenv("QUILLEX_RTF_CORPUS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(QUILLEX_SOURCE_DIR) + u"/../shared/rtf-corpus"_qs;
}

// Text compared without its white space and without the characters a peer adds for list
// numbers and bullets, which the engine keeps as paragraph formatting instead.
QString comparable(const QString& s) {
    static const QString dropped =
        u"\uFEFF\uFFFC\u00A0\u200B\u00AD\u2022\uF0B7\u25CF\u25AA\u25E6\u2013\u2012"_qs;
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace() && c.unicode() >= 0x20 && !dropped.contains(c))
            out.append(c);
    return out;
}

// The document's text as plain-text output writes it, list numbers included: the peer's text
// has them too. Bullets are left out, as comparable() leaves out the peer's (which draws the
// bullets of symbol fonts with glyphs of its own choice).
QString labelledText(const model::Document& doc) {
    const model::ListLabels labels(doc);
    QString text;
    for (model::ParaIndex p(0); p.v < doc.paragraphCount(); ++p) {
        const model::ParaFormat& f = doc.paraFormats()[doc.paraFormatId(p)];
        if (f.numbering != PFN_BULLET)
            text += labels.prefixOf(p);
        text += doc.paragraph(p).text;
    }
    return text;
}

struct Entry {
    QString file;
    QString reference;
    bool malformed = false;
};

// References that do not show what the document holds, so that no reader could agree with
// them; they are read (and must load) but not compared.
const std::pair<const char*, const char*> kUnusableReferences[] = {
    {"7e2caee2b3207785.rtf", "the peer's own page number for a PAGE field stored without result"},
    {"60e2ecb57de4246a.rtf", "the peer drops the cells beyond the row's one defined cell"},
    {"dcaa18e63a94d3b1.rtf",
     "the peer drops the paragraphs' numbering because their \\ls names no list it has"},
};

bool usableReference(const QString& file) {
    for (const auto& [name, reason] : kUnusableReferences)
        if (file == QLatin1String(name))
            return false;
    return true;
}

} // namespace

TEST(RtfCorpus, EveryDocumentLoadsAndWellFormedOnesMatchTheirText) {
    const QDir dir(corpusDir());
    QFile index(dir.filePath(u"INDEX.tsv"_qs));
    if (!index.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no corpus at " << dir.absolutePath().toStdString();
    std::vector<Entry> entries;
    QTextStream in(&index);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u'\t');
        if (f.size() >= 6)
            entries.push_back({f[0], f[4], f[5] != u"-"});
    }
    int compared = 0, agreed = 0, agreedWithoutLabels = 0;
    QStringList differing;
    for (const Entry& e : entries) {
        QFile file(dir.filePath(e.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << e.file.toStdString();
        rtf::BufferSource src(file.readAll());
        model::Document doc;
        const rtf::ReadResult r = rtf::readRtf(src, doc);
        EXPECT_NE(r.status, rtf::ReadResult::SourceFailed) << e.file.toStdString();
        if (e.malformed || e.reference != u"ok" || !usableReference(e.file))
            continue;
        EXPECT_EQ(r.status, rtf::ReadResult::Ok) << e.file.toStdString();
        QString refName = e.file;
        refName.replace(u".rtf"_qs, u".ref.txt"_qs);
        QFile ref(dir.filePath(refName));
        if (!ref.open(QIODevice::ReadOnly))
            continue;
        ++compared;
        const QString expected = comparable(QString::fromUtf8(ref.readAll()));
        const QString actual = comparable(labelledText(doc));
        if (comparable(doc.text(model::CharPos(0), doc.end())) == expected)
            ++agreedWithoutLabels;
        if (expected == actual)
            ++agreed;
        else
            differing
                << u"%1 (%2 vs %3 chars)"_qs.arg(e.file).arg(actual.size()).arg(expected.size());
    }
    std::cout << "[ corpus ] " << agreed << " of " << compared
              << " well-formed documents agree with the reference text (" << agreedWithoutLabels
              << " without list labels)\n";
    for (const QString& d : differing)
        std::cout << "[ differs ] " << d.toStdString() << "\n";
    for (const auto& [name, reason] : kUnusableReferences)
        std::cout << "[ not compared ] " << name << ": " << reason << "\n";
    // The few documents that differ do so in text boxes of old drawing objects, undecodable
    // bytes and broken surrogate pairs; a drop below 97 in 100 means the reader lost text it
    // used to read.
    EXPECT_GE(agreed * 100, compared * 97);
    RecordProperty("agreed", agreed);
    RecordProperty("compared", compared);
}

// Objects that other word processors embedded (a Word picture, equations, Visio drawings, each
// with its OLE storage) keep their class, data and picture byte for
// byte when we write the document and read it again.
TEST(RtfCorpus, ObjectsOfOtherWordProcessorsKeepTheirData) {
    const QDir dir(corpusDir());
    if (!dir.exists(u"INDEX.tsv"_qs))
        GTEST_SKIP() << "no corpus at " << dir.absolutePath().toStdString();
    const auto objectsOf = [](const model::Document& doc) {
        std::vector<std::tuple<QByteArray, QByteArray, QByteArray>> out;
        for (model::ParaIndex p(0); p.v < doc.paragraphCount(); ++p)
            for (const model::ObjectAt& at : doc.paragraph(p).objects)
                if (const auto* o = dynamic_cast<const model::OleObjectData*>(at.object.get()))
                    out.emplace_back(o->className, o->data,
                                     o->result ? o->result->data : QByteArray());
        return out;
    };
    int objects = 0;
    for (const QString& name : {u"8dc86e172f277069.rtf"_qs, u"9d6d48dee66a9705.rtf"_qs}) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        model::Document first;
        rtf::BufferSource src(file.readAll());
        ASSERT_EQ(rtf::readRtf(src, first).status, rtf::ReadResult::Ok) << name.toStdString();
        rtf::BufferSink sink;
        ASSERT_TRUE(rtf::writeRtf(first, model::CharPos(0), first.end(), sink));
        model::Document second;
        rtf::BufferSource again(sink.bytes);
        ASSERT_EQ(rtf::readRtf(again, second).status, rtf::ReadResult::Ok);
        const auto before = objectsOf(first);
        EXPECT_FALSE(before.empty()) << name.toStdString();
        EXPECT_TRUE(before == objectsOf(second)) << name.toStdString();
        for (const auto& [cls, data, picture] : before)
            EXPECT_FALSE(cls.isEmpty() || data.isEmpty() || picture.isEmpty())
                << name.toStdString() << " " << cls.toStdString();
        objects += int(before.size());
    }
    std::cout << "[ corpus ] " << objects << " objects of other word processors kept\n";
}
