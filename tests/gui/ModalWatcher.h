#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

// Answers the modal windows that a test's action brings up. Each showing of a
// modal window is recorded and handed to the next queued answer; with none
// queued the window is closed, so that a test never hangs on an unexpected one.
class ModalWatcher : public QObject {
public:
    struct Box {
        QString caption, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    using Answer = std::function<void(QWidget*)>;

    ModalWatcher();
    ~ModalWatcher();

    void answer(Answer answer) { answers_.push_back(std::move(answer)); }
    // Presses one button of the next message box.
    void press(QMessageBox::StandardButton button);

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<QString>& captions() const { return captions_; }
    int unexpected() const { return unexpected_; }
    bool allAnswered() const { return answers_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    QTimer timer_;
    std::deque<QPointer<QWidget>> shown_;
    std::deque<Answer> answers_;
    std::vector<Box> boxes_;
    std::vector<QString> captions_;
    int unexpected_ = 0;
};
