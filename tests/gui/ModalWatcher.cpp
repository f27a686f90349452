#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

ModalWatcher::ModalWatcher() {
    qApp->installEventFilter(this);
    QObject::connect(&timer_, &QTimer::timeout, [this]() { poll(); });
    timer_.start(5);
}

ModalWatcher::~ModalWatcher() {
    timer_.stop();
    qApp->removeEventFilter(this);
}

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal())
            shown_.push_back(w);
    }
    return false;
}

void ModalWatcher::press(QMessageBox::StandardButton button) {
    answer([button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->button(button))
            box->button(button)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    });
}

void ModalWatcher::poll() {
    // Handled from the timer, inside the window's own modal loop, once it is up.
    while (!shown_.empty()) {
        QPointer<QWidget> modal = shown_.front();
        shown_.pop_front();
        if (!modal || !modal->isVisible())
            continue;
        captions_.push_back(modal->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(modal.data()))
            boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        if (answers_.empty()) {
            ++unexpected_;
            modal->close();
            continue;
        }
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        next(modal);
    }
}
