// Qt Designer finds the components through the plugin: it loads, names the widgets with their
// headers, and makes each one as a form would.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

TEST(DesignerPlugin, OffersTheEditorTheRulerAndTheFontBoxes) {
    QPluginLoader loader(QStringLiteral(QUILLEX_DESIGNER_PLUGIN));
    QObject* plugin = loader.instance();
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin);
    ASSERT_NE(collection, nullptr);
    QStringList names;
    QList<QImage> icons;
    for (QDesignerCustomWidgetInterface* w : collection->customWidgets()) {
        names << w->name();
        // Each widget shows a picture of its own in Designer's box.
        const QImage icon = w->icon().pixmap(22, 22).toImage();
        EXPECT_FALSE(icon.isNull()) << w->name().toStdString();
        EXPECT_FALSE(icons.contains(icon)) << w->name().toStdString();
        icons << icon;
        EXPECT_EQ(w->group(), u"Tovra Quillex"_qs);
        EXPECT_TRUE(w->includeFile().endsWith(w->name() + u".h"_qs)) << w->name().toStdString();
        EXPECT_TRUE(w->domXml().contains(u"class=\""_qs + w->name() + u"\""_qs));
        QWidget form;
        QWidget* made = w->createWidget(&form);
        ASSERT_NE(made, nullptr) << w->name().toStdString();
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), w->name());
    }
    EXPECT_EQ(names, (QStringList{u"TTovraRichEdit"_qs, u"TTovraRTFRuler"_qs,
                                  u"TTovraRichFontComboBox"_qs, u"TTovraRichFontSizeComboBox"_qs}));
}
