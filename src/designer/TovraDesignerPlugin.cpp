/*
 * Registers four Tovra Quillex components with Qt Designer. The plugin's constructor first
 * registers the compiled-in pictures. It then builds one TovraDesignerWidget per component, each
 * holding the class name, header, tooltip, picture name and a factory lambda, and each parented to
 * the plugin so it is deleted with it. Designer reads that list through customWidgets and asks
 * each entry for its icon, its drop-in XML and new instances, which createWidget gets from the
 * stored factory.
 */
#include "designer/TovraDesignerPlugin.h"

#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TTovraRichFontSizeComboBox.h"
#include "editor/RichEditModule.h"
#include "editor/TTovraRichEdit.h"
#include "ruler/TTovraRTFRuler.h"

#include <QIcon>

// The library's pictures are compiled into it; a plugin loaded into Designer registers them
// itself, as no program start-up of ours does it there.
static void initialiseLibraryPictures() {
    Q_INIT_RESOURCE(quillex_icons);
}

TovraDesignerWidget::TovraDesignerWidget(QString className, QString header, QString toolTip,
                                         QString icon, std::function<QWidget*(QWidget*)> create,
                                         QObject* parent)
    : QObject(parent), FClassName(std::move(className)), FHeader(std::move(header)),
      FToolTip(std::move(toolTip)), FCreate(std::move(create)), FIcon(std::move(icon)) {}

QIcon TovraDesignerWidget::icon() const {
    // The picture name becomes a resource path, e.g. "quillex" gives ":/icons/quillex.svg", which
    // resolves only once the library's pictures are registered.
    return QIcon(u":/icons/"_qs + FIcon + u".svg"_qs);
}

QString TovraDesignerWidget::domXml() const {
    // The size a widget takes when it is dropped on a form: the editor a text area, the ruler a
    // strip; the boxes their own size.
    const QString name = FClassName.mid(1, 1).toLower() + FClassName.mid(2);
    QString geometry;
    // Only the editor and the ruler get a geometry, 320×200 and 320×26; for the other classes %3
    // is filled with an empty string, so their widget element stays empty.
    if (FClassName == u"TTovraRichEdit" || FClassName == u"TTovraRTFRuler")
        geometry = QStringLiteral("<property name=\"geometry\"><rect><x>0</x><y>0</y>"
                                  "<width>320</width><height>%1</height></rect></property>")
                       .arg(FClassName == u"TTovraRichEdit" ? 200 : 26);
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">%3</widget></ui>")
        .arg(FClassName, name, geometry);
}

TovraDesignerPlugin::TovraDesignerPlugin(QObject* parent) : QObject(parent) {
    // Runs before any entry is built, so icon() finds its pictures the first time Designer asks.
    initialiseLibraryPictures();
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichEdit"), QStringLiteral("editor/TTovraRichEdit.h"),
        QStringLiteral("Rich Text Format editor"), QStringLiteral("quillex"),
        [](QWidget* parent) {
            RichEditModule::Init(); // the engine, once, before the first editor
            return new TTovraRichEdit(parent);
        },
        this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRTFRuler"), QStringLiteral("ruler/TTovraRTFRuler.h"),
        QStringLiteral("Ruler with margins, indents and tab stops"),
        QStringLiteral("quillex-ruler"), [](QWidget* parent) { return new TTovraRTFRuler(parent); },
        this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichFontComboBox"),
        QStringLiteral("dialogs/TTovraRichFontComboBox.h"),
        QStringLiteral("Font name box bound to an editor"), QStringLiteral("TOVRARTFTTF_FONT"),
        [](QWidget* parent) { return new TTovraRichFontComboBox(parent); }, this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichFontSizeComboBox"),
        QStringLiteral("dialogs/TTovraRichFontSizeComboBox.h"),
        QStringLiteral("Font size box bound to an editor"),
        QStringLiteral("preferences-desktop-font"),
        [](QWidget* parent) { return new TTovraRichFontSizeComboBox(parent); }, this);
}
