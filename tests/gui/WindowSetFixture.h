#pragma once

#include "ModalWatcher.h"
#include "RegistrySandbox.h"
#include "TempFolder.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/WindowSet.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The whole window set, created in a fresh current folder, with the main
// window shown as at start-up. Files the test needs in the folder are written
// in prepareFolder(), before the file list reads it.
class WindowSetTest : public ::testing::Test {
protected:
    virtual void prepareFolder() {}
    // Whether the main window's first activation is still to come, with its power notice.
    virtual bool powerNoticeToCome() const { return false; }

    void SetUp() override {
        prepareFolder();
        FirstActivation = powerNoticeToCome();
        talvern::CreateWindowSet();
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != Form1)
                ADD_FAILURE() << "left open: " << window->windowTitle().toStdString();
        talvern::DestroyWindowSet();
        EXPECT_EQ(watcher.unexpected(), 0) << "a window appeared that the test did not expect";
    }

    // Selects an entry the way a user does, by clicking it.
    void clickEntry(const QString& name) {
        const int row = Form1->FileListBox1->rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QRect r =
            Form1->FileListBox1->visualRect(Form1->FileListBox1->model()->index(row, 0));
        QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {}, r.center());
    }

    RegistrySandbox registry;
    TempFolder folder;
    ModalWatcher watcher;
};
