#include "WindowSetFixture.h"

#include <QDir>

namespace {

// Draws every window into snapshots/ beside the test program, so that anyone
// can look at what the user sees; each at its designed size.
class Snapshots : public WindowSetTest {
protected:
    void prepareFolder() override {
        folder.write("LKM7400V_App_2_14.dat", "image");
        folder.write("LKM7400V_Loader_1_03.dat", "image");
    }
};

TEST_F(Snapshots, EveryWindowAtItsDesignedSize) {
    clickEntry("LKM7400V_App_2_14.dat");
    Form1->setStatusText("LKM7400V_App_2_14.dat 2 7 0");
    const QString target = QCoreApplication::applicationDirPath() + "/snapshots";
    QDir().mkpath(target);
    const struct {
        QWidget* window;
        const char* file;
        QSize size;
    } windows[] = {
        {Form1, "main-window.png", {479, 310}},
        {Form2, "parameter-dialog.png", {174, 232}},
        {Form3, "end-of-download-notice.png", {314, 141}},
        {Form4, "power-notice.png", {319, 140}},
        {Form5, "info-dialog.png", {421, 248}},
    };
    for (const auto& w : windows) {
        const QImage image = w.window->grab().toImage();
        EXPECT_EQ(image.size(), w.size) << w.file;
        EXPECT_TRUE(image.save(target + "/" + w.file)) << w.file;
    }
}

} // namespace
