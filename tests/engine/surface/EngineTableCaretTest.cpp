// The caret's vertical moves in a laid-out table follow the columns, not the text's order; a
// column added to a laid-out table keeps it within the width the text wraps at.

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

// In a right-to-left paragraph with an English word, the arrows move the caret as the line is
// seen: Left goes on through the Hebrew (which reads leftwards) and then through the English
// word in its own order, never jumping across the line.
TEST(EngineBidiCaret, ArrowsMoveAsTheLineIsSeen) {
    RichEditEngine e;
    // The middle paragraph: the pasted first and last paragraphs join the one pasted into.
    ASSERT_TRUE(
        e.PasteRtf("{\\rtf1\\ansi x\\par\\pard\\rtlpar\\qr \\u1488?\\u1489? ab\\par\\pard y}"));
    e.EM_SETRECT({0, 0, 600, 400});
    const auto caret = [&] {
        CHARRANGE r;
        e.EM_EXGETSEL(r);
        return r.cpMin;
    };
    // Text: alef(2) bet(3) space(4) a(5) b(6); seen from the right: alef bet space, then "ab"
    // to the left of them, in its own order.
    e.EM_EXSETSEL({2, 2});
    std::vector<int32_t> places{caret()};
    std::vector<int> xs{e.CaretRect().x()};
    for (int i = 0; i < 4; ++i) {
        e.MoveCaret(CaretMove::Left, false);
        places.push_back(caret());
        xs.push_back(e.CaretRect().x());
    }
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_LT(xs[i], xs[i - 1]) << "step " << i << " to " << places[i];
    EXPECT_EQ(places[1], 3) << "the first step goes over alef";
    EXPECT_EQ(places[2], 4) << "then over bet";
    for (int i = 0; i < 4; ++i) {
        e.MoveCaret(CaretMove::Right, false);
        EXPECT_EQ(e.CaretRect().x(), xs[size_t(3 - i)]) << "back to the right, step " << i;
    }
}

TEST(EngineTableCaret, AColumnThatWouldPassTheWrapWidthNarrowsTheOthers) {
    RichEditEngine e;
    ASSERT_TRUE(e.PasteRtf("{\\rtf1 \\trowd\\cellx2000\\cellx4000\\pard\\intbl a1\\cell "
                           "b1\\cell\\row\\pard After}"));
    const auto edges = [&] {
        const model::Document& d = e.document();
        QStringList out;
        for (int p = 0; p < d.paragraphCount(); ++p) {
            const model::ParaFormat& f = d.paraFormats()[d.paraFormatId(model::ParaIndex(p))];
            if (f.row)
                for (const model::TableCell& c : f.row->cells)
                    out += QString::number(c.right);
        }
        return out.join(u',');
    };
    e.EM_SETTARGETDEVICE(nullptr, 5000);
    e.EM_EXSETSEL({3, 3});
    ASSERT_TRUE(e.InsertTableColumn(true));
    EXPECT_EQ(edges(), u"1333,2666,4000"_qs);
    ASSERT_TRUE(e.WM_UNDO());
    e.EM_SETTARGETDEVICE(nullptr, 7000);
    ASSERT_TRUE(e.InsertTableColumn(true));
    EXPECT_EQ(edges(), u"2000,4000,6000"_qs) << "room enough: the table grows";
}
