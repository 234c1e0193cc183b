#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

// One widget of the Tovra Quillex components in Qt Designer's widget box.
class TovraDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    TovraDesignerWidget(QString className, QString header, QString toolTip, QString icon,
                        std::function<QWidget*(QWidget*)> create, QObject* parent);

    QString name() const override { return FClassName; }
    QString group() const override { return QStringLiteral("Tovra Quillex"); }
    QString toolTip() const override { return FToolTip; }
    QString whatsThis() const override { return FToolTip; }
    QString includeFile() const override { return FHeader; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override { return FCreate(parent); }
    QString domXml() const override;

private:
    QString FClassName;
    QString FHeader;
    QString FToolTip;
    std::function<QWidget*(QWidget*)> FCreate;
    QString FIcon; // a picture of the program's resources, by name
};

// The collection Designer loads: the editor control, the ruler and the font name and size boxes.
class TovraDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit TovraDesignerPlugin(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};
