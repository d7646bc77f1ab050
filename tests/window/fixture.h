#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "banner/credit.h"
#include "platform/application.h"
#include "window/form1.h"

// A fresh window whose timer never fires by itself, so each test drives the ticks itself and moves
// the clock by which a sleeping timer counts the ticks it owes, and a recorder in place of the
// modal error box.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TApplication::setErrorReporter(
            [this](const QString&, const QString& text) { errors.push_back(text); });
        form = std::make_unique<TForm1>();
        form->Timer1->driveByHand([this] { return clockNs; });
        form->ShortDate = [this] { return date; };
    }
    void TearDown() override { TApplication::setErrorReporter({}); }

    void showWindow() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            form->Timer1->OnTimer();
    }
    void click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<TForm1> form;
    std::string date = "21.12.2009";
    std::int64_t clockNs = 0;
    std::vector<QString> errors;
};
