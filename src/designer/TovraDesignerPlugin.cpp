#include "designer/TovraDesignerPlugin.h"

#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TTovraRichFontSizeComboBox.h"
#include "editor/RichEditModule.h"
#include "editor/TTovraRichEdit.h"
#include "ruler/TTovraRTFRuler.h"

#include <QIcon>

TovraDesignerWidget::TovraDesignerWidget(QString className, QString header, QString toolTip,
                                         std::function<QWidget*(QWidget*)> create, QObject* parent)
    : QObject(parent), FClassName(std::move(className)), FHeader(std::move(header)),
      FToolTip(std::move(toolTip)), FCreate(std::move(create)) {}

QIcon TovraDesignerWidget::icon() const {
    return QIcon::fromTheme(QStringLiteral("org.tovra.Quillex"),
                            QIcon(QStringLiteral(":/icons/quillex.svg")));
}

QString TovraDesignerWidget::domXml() const {
    // The size a widget takes when it is dropped on a form: the editor a text area, the ruler a
    // strip; the boxes their own size.
    const QString name = FClassName.mid(1, 1).toLower() + FClassName.mid(2);
    QString geometry;
    if (FClassName == u"TTovraRichEdit" || FClassName == u"TTovraRTFRuler")
        geometry = QStringLiteral("<property name=\"geometry\"><rect><x>0</x><y>0</y>"
                                  "<width>320</width><height>%1</height></rect></property>")
                       .arg(FClassName == u"TTovraRichEdit" ? 200 : 26);
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">%3</widget></ui>")
        .arg(FClassName, name, geometry);
}

TovraDesignerPlugin::TovraDesignerPlugin(QObject* parent) : QObject(parent) {
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichEdit"), QStringLiteral("editor/TTovraRichEdit.h"),
        QStringLiteral("Rich Text Format editor"),
        [](QWidget* parent) {
            RichEditModule::Init(); // the engine, once, before the first editor
            return new TTovraRichEdit(parent);
        },
        this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRTFRuler"), QStringLiteral("ruler/TTovraRTFRuler.h"),
        QStringLiteral("Ruler with margins, indents and tab stops"),
        [](QWidget* parent) { return new TTovraRTFRuler(parent); }, this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichFontComboBox"),
        QStringLiteral("dialogs/TTovraRichFontComboBox.h"),
        QStringLiteral("Font name box bound to an editor"),
        [](QWidget* parent) { return new TTovraRichFontComboBox(parent); }, this);
    FWidgets << new TovraDesignerWidget(
        QStringLiteral("TTovraRichFontSizeComboBox"),
        QStringLiteral("dialogs/TTovraRichFontSizeComboBox.h"),
        QStringLiteral("Font size box bound to an editor"),
        [](QWidget* parent) { return new TTovraRichFontSizeComboBox(parent); }, this);
}
