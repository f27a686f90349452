#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <algorithm>
#include <memory>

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
    // Answers the window on top, as a user would: one that another modal
    // window covers waits until it is on top again.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); }),
                 shown_.end());
    QWidget* top = QApplication::activeModalWidget();
    const auto it = std::find(shown_.begin(), shown_.end(), top);
    if (!top || it == shown_.end())
        return;
    shown_.erase(it);
    QPointer<QWidget> modal = top;
    captions_.push_back(modal->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(modal.data()))
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    if (answers_.empty()) {
        ++unexpected_;
        modal->close();
        return;
    }
    // Answered from an event of its own, not from the timer: Qt never runs
    // a timer inside itself, so a window that the answer brings up would
    // go unanswered otherwise.
    auto next = std::make_shared<Answer>(std::move(answers_.front()));
    answers_.pop_front();
    QMetaObject::invokeMethod(
        modal, [modal, next]() { (*next)(modal); }, Qt::QueuedConnection);
}
