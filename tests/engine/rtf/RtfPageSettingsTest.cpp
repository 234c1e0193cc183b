// The page a document asks for, read back from what the reader keeps of its formatting.

#include "engine/rtf/RtfPageSettings.h"
#include "engine/model/Document.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"

#include <gtest/gtest.h>

#include <optional>

using namespace richedit;

namespace {

// Reads the RTF into a fresh Document and derives the page settings from `doc.kept().format`, the
// formatting the reader keeps beside the text, rather than from the paragraphs. The status check
// is an EXPECT, so a failed read is reported but the settings are still returned and compared.
rtf::PageSettings settingsOf(const QByteArray& rtf) {
    model::Document doc;
    rtf::BufferSource source(rtf);
    EXPECT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
    return rtf::pageSettings(doc.kept().format);
}

// A short name for an absent value, so each row of the case table below reads as one column per
// setting.
constexpr std::nullopt_t no = std::nullopt;

} // namespace

// Each row is placed between the font table and the body text of the same small document. The
// row's expectations cover the raw optional values, the landscape flag, `hasPaper()` and the paper
// size after defaults.
TEST(RtfPageSettings, ReadsPaperMarginsAndOrientationOfTheDocumentAndItsFirstSection) {
    // An optional holds a value only when its control word is present and accepted. A zero or
    // negative size, or a negative margin, leaves it empty, so absent and rejected look the same.
    struct Case {
        const char* name;
        const char* words; // between the font table and the text
        std::optional<int32_t> width, height, left, right, top, bottom;
        bool landscape;
        // Landscape makes the width the longer side whichever way the sizes were given: 11906 by
        // 16838 and 16838 by 11906 both give {16838, 11906}. A missing side takes the Letter
        // default, as in {11906, 15840}.
        std::pair<int32_t, int32_t> paper; // with Letter for what is missing
    } cases[] = {
        {"none", "", no, no, no, no, no, no, false, {12240, 15840}},
        {"A4 with margins",
         "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1134\\margb1134",
         11906,
         16838,
         1440,
         1440,
         1134,
         1134,
         false,
         {11906, 16838}},
        {"landscape with the sizes upright",
         "\\paperw11906\\paperh16838\\landscape",
         11906,
         16838,
         no,
         no,
         no,
         no,
         true,
         {16838, 11906}},
        {"landscape with the sizes turned",
         "\\paperw16838\\paperh11906\\landscape",
         16838,
         11906,
         no,
         no,
         no,
         no,
         true,
         {16838, 11906}},
        {"landscape alone turns the default",
         "\\landscape",
         no,
         no,
         no,
         no,
         no,
         no,
         true,
         {15840, 12240}},
        {"landscape switched off",
         "\\landscape\\landscape0",
         no,
         no,
         no,
         no,
         no,
         no,
         false,
         {12240, 15840}},
        {"some margins", "\\margl0\\margb720", no, no, 0, no, no, 720, false, {12240, 15840}},
        {"the first section overrides",
         "\\paperw12240\\paperh15840\\margl1800\\margt1440\\sectd\\lndscpsxn\\pgwsxn11906"
         "\\pghsxn16838\\marglsxn1134",
         11906,
         16838,
         1134,
         no,
         1440,
         no,
         true,
         {16838, 11906}},
        {"a section reset forgets what the section said before",
         "\\paperw11906\\sectd\\pgwsxn5000\\lndscpsxn\\sectd\\margrsxn900",
         11906,
         no,
         no,
         900,
         no,
         no,
         false,
         {11906, 15840}},
        {"words in a header are not the page's",
         "\\margl1000{\\header\\pard\\margl3000\\landscape Head\\par}",
         no,
         no,
         1000,
         no,
         no,
         no,
         false,
         {12240, 15840}},
        {"sizes that are not positive and negative margins are ignored",
         "\\paperw0\\paperh-5\\margl-1\\margt100",
         no,
         no,
         no,
         no,
         100,
         no,
         false,
         {12240, 15840}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The space before "Text" ends the last control word of the row, so its number is not run
        // into the body text.
        const rtf::PageSettings s = settingsOf(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 "
                                                          "Arial;}}") +
                                               c.words + " Text\\par}");
        EXPECT_EQ(s.paperWidth, c.width);
        EXPECT_EQ(s.paperHeight, c.height);
        EXPECT_EQ(s.marginLeft, c.left);
        EXPECT_EQ(s.marginRight, c.right);
        EXPECT_EQ(s.marginTop, c.top);
        EXPECT_EQ(s.marginBottom, c.bottom);
        EXPECT_EQ(s.landscape, c.landscape);
        // Only paper sizes or landscape count as paper: "some margins" sets two margins yet
        // expects `hasPaper()` to be false.
        EXPECT_EQ(s.hasPaper(), c.width || c.height || c.landscape);
        // `paper(12240, 15840)` fills each missing side from these defaults, then swaps them when
        // landscape. With "landscape alone", 12240 by 15840 turns into {15840, 12240}.
        EXPECT_EQ(s.paper(12240, 15840), c.paper);
    }
}

// The second section's landscape, sizes and left margin must not reach the document's page. Only
// the document-level `\paperw` and `\paperh` show through the first section, which starts with
// `\sectd` and sets nothing of its own.
TEST(RtfPageSettings, ASecondSectionDoesNotChangeThePage) {
    // Only the first section's page is the document's: what follows \sect is the next section's.
    const rtf::PageSettings s =
        settingsOf("{\\rtf1\\ansi\\paperw11906\\paperh16838\\sectd One\\par\\sect\\sectd"
                   "\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn500 Two\\par}");
    EXPECT_EQ(s.paperWidth, 11906);
    EXPECT_EQ(s.paperHeight, 16838);
    EXPECT_FALSE(s.landscape);
    EXPECT_EQ(s.marginLeft, std::nullopt);
}
