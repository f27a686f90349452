// The windows at the display scale this test runs at (CTest runs it at 100 %,
// 150 % and 200 % through QT_SCALE_FACTOR): every text fits the control it
// was designed for, as it does at 100 %.
#include "WindowSetFixture.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "platform/ui/Fonts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

class DisplayScale : public WindowSetTest {
protected:
    // Each text of the window as shown against the width its control has in
    // the form description.
    template <class Ui, class Host> void textsFitAsDesigned(QWidget* window) {
        Host designed;
        Ui ui;
        ui.setupUi(&designed);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const auto* as = designed.template findChild<QLabel*>(label->objectName());
            if (!as || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            const int frame = 2 * (label->margin() + label->frameWidth());
            const int needed = label->fontMetrics().horizontalAdvance(label->text()) + frame;
            // What it needs at 100 %, in the designed face (a label that needs
            // more than designed there grows there too).
            const int at100 = as->fontMetrics().horizontalAdvance(label->text()) + frame;
            EXPECT_LE(needed, std::max(as->width(), at100))
                << window->objectName().toStdString() << "." << label->objectName().toStdString()
                << ": " << label->text().toStdString();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const auto* as = designed.template findChild<QAbstractButton*>(button->objectName());
            if (!as || button->text().isEmpty())
                continue;
            // A push button's text keeps clear of its frame; a check box's
            // text stands beside its box.
            const int beside = qobject_cast<QCheckBox*>(button) ? 16 : 6;
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + beside;
            const int at100 = as->fontMetrics().horizontalAdvance(button->text()) + beside;
            EXPECT_LE(needed, std::max(as->width(), at100))
                << window->objectName().toStdString() << "." << button->objectName().toStdString()
                << ": " << button->text().toStdString();
        }
        if (window != Form1)
            window->hide();
    }
};

TEST_F(DisplayScale, EveryTextFitsItsControlAsDesigned) {
    textsFitAsDesigned<Ui::TForm1, QWidget>(Form1);
    textsFitAsDesigned<Ui::TForm2, QDialog>(Form2);
    textsFitAsDesigned<Ui::TForm3, QDialog>(Form3);
    textsFitAsDesigned<Ui::TForm4, QDialog>(Form4);
    textsFitAsDesigned<Ui::TForm5, QDialog>(Form5);
}

// The larger texts of the notices, in a size the designed face has no strike
// of, are as wide as designed: neither the smaller strike in their place, nor
// wider than their labels.
TEST_F(DisplayScale, TheNoticesLargerTextsAreAsWideAsDesigned) {
    Ui::TForm3 notice;
    Ui::TForm4 power;
    QDialog designed3, designed4;
    notice.setupUi(&designed3);
    power.setupUi(&designed4);
    for (QWidget* window : {static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form4)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->hide();
    }
    const std::pair<QLabel*, QLabel*> labels[] = {
        {Form3->findChild<QLabel*>("Label1"), notice.Label1},
        {Form3->findChild<QLabel*>("Label2"), notice.Label2},
        {Form4->findChild<QLabel*>("Label1"), power.Label1},
    };
    for (const auto& [shown, as] : labels) {
        ASSERT_NE(shown, nullptr);
        const qreal width = QFontMetricsF(shown->font()).horizontalAdvance(shown->text());
        EXPECT_LE(width, as->width()) << as->text().toStdString();
        EXPECT_GE(width, 0.9 * as->width()) << as->text().toStdString();
    }
}

// At 100 % the designed face itself; at any other scale the stand-in, with
// capitals as high as the designed face's at that scale.
TEST_F(DisplayScale, TheFaceFollowsTheScale) {
    const qreal scale = talvern::displayScale();
    const QFont font = Form1->Label1->font();
    if (qFuzzyCompare(scale, 1.0)) {
        EXPECT_EQ(QFontInfo(font).family(), talvern::kDesignedFamily);
        return;
    }
    EXPECT_EQ(QFontInfo(font).family(), talvern::standInFamily());
    EXPECT_NEAR(QFontMetricsF(font).capHeight() * scale, 9 * scale, 1.0);
}

} // namespace
