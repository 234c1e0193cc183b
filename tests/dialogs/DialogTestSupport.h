#pragma once

#include "editor/TTovraRichEdit.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Acts on the next modal dialog of type D as soon as it shows: a timer looks for it while the
// event loop runs. A dialog that act leaves open is closed with Cancel, so a test never hangs.
template <class D> void whenModal(const std::function<void(D&)>& act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// An editor in a shown window.
class DialogTestWindow {
public:
    DialogTestWindow() {
        auto* layout = new QVBoxLayout(&window);
        edit = new TTovraRichEdit(&window);
        layout->addWidget(edit);
        window.show();
    }
    // Runs act on the dialog of type D that call opens; answers what call answered.
    template <class D>
    bool withDialog(const std::function<bool()>& call, const std::function<void(D&)>& act) {
        auto seen = std::make_shared<bool>(false);
        whenModal<D>([seen, act](D& d) {
            *seen = true;
            act(d);
        });
        const bool result = call();
        EXPECT_TRUE(*seen) << "the dialog opened";
        return result;
    }
    QWidget window;
    TTovraRichEdit* edit = nullptr;
};
