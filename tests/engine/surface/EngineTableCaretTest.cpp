// The caret's vertical moves in a laid-out table follow the columns, not the text's order.

#include "engine/surface/RichEditEngine.h"

#include <gtest/gtest.h>

using namespace richedit;
using CaretMove = RichEditEngine::CaretMove;

TEST(EngineTableCaret, UpAndDownStayInTheColumn) {
    RichEditEngine e;
    ASSERT_TRUE(
        e.PasteRtf("{\\rtf1 Before\\par"
                   "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a1\\cell b1\\par more\\cell\\row"
                   "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a2\\cell b2\\cell\\row"
                   "\\pard After}"));
    e.EM_SETRECT({0, 0, 600, 400});
    const QString text = e.WM_GETTEXT();
    const auto at = [&](const char16_t* s) { return int32_t(text.indexOf(QString::fromUtf16(s))); };
    const auto caret = [&] {
        CHARRANGE r;
        e.EM_EXGETSEL(r);
        return r.cpMin;
    };
    struct Step {
        const char16_t* from;
        CaretMove move;
        const char16_t* to; // the caret lands at the start of this text (or in it)
    };
    const Step steps[] = {
        {u"b1", CaretMove::Down, u"more"},  {u"more", CaretMove::Down, u"b2"},
        {u"b2", CaretMove::Up, u"more"},    {u"a1", CaretMove::Down, u"a2"},
        {u"a2", CaretMove::Down, u"After"}, {u"a1", CaretMove::Up, u"Before"},
    };
    for (const Step& s : steps) {
        e.EM_EXSETSEL({at(s.from), at(s.from)});
        e.MoveCaret(s.move, false);
        const int32_t to = at(s.to);
        EXPECT_GE(caret(), to) << QString::fromUtf16(s.from).toStdString();
        EXPECT_LE(caret(), to + int32_t(QStringView(s.to).size()))
            << QString::fromUtf16(s.from).toStdString();
    }
}
