/*
 * Tests CGuiMessageBox, which is installed as the message box service for each test, with the
 * previous service restored afterwards. AnswerNextMessageBox gives a callback that inspects the
 * next QMessageBox and returns the button to press. The tests then check that Win32-style flags
 * turn into the expected buttons, icon and caption, and that the pressed button comes back as the
 * matching ID. This holds when the call comes from a worker thread and when the resource language
 * changes.
 */
#include "UiTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/dialogs/GuiMessageBox.h"
#include "platform/ui/windows/GuiThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

class GuiMessageBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Install returns the service it replaces. TearDown reinstalls that one so the next test
        // sees the earlier service.
        m_previous = IMessageBoxService::Install(&m_service);
    }
    void TearDown() override { IMessageBoxService::Install(m_previous); }

    // Presses the button of the next message box once it shows; records what it showed.
    void AnswerNextBox(QMessageBox::StandardButton button) {
        AnswerNextMessageBox([this, button](QMessageBox& box) {
            shownText = box.text().toStdString();
            shownCaption = box.windowTitle().toStdString();
            shownButtons = box.buttons().size();
            shownIcon = box.icon();
            // The callback's return is the standard button to press, which the service turns into
            // the result; QMessageBox::No becomes IDNO.
            return static_cast<int>(button);
        });
    }

    CGuiMessageBox m_service;
    IMessageBoxService* m_previous = nullptr;
    std::string shownText;
    std::string shownCaption;
    qsizetype shownButtons = 0;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
};

TEST_F(GuiMessageBoxTest, BoxFromWorkerThreadIsShownOnGuiThreadAndAnswers) {
    AfxSetAppName("UiTest");
    AnswerNextBox(QMessageBox::No);
    std::atomic<bool> done{false};
    int result = 0;
    // `result` is written on the worker and read only after join, so the read sees the worker's
    // write.
    std::thread worker([&] {
        result = AfxMessageBox("Stop the scan?", MB_YESNO | MB_ICONQUESTION);
        done = true;
    });
    // The box is shown on this thread while the worker waits for its answer. Joining before
    // pumping would leave the box never shown and the worker never finished.
    EXPECT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 20000));
    worker.join();
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(shownText, "Stop the scan?");
    // With no caption given, AfxMessageBox uses the name set by AfxSetAppName.
    EXPECT_EQ(shownCaption, "UiTest");
    EXPECT_EQ(shownButtons, 2);
    EXPECT_EQ(shownIcon, QMessageBox::Question);
}

TEST_F(GuiMessageBoxTest, MessageBoxWithoutCaptionSaysError) {
    AnswerNextBox(QMessageBox::Cancel);
    EXPECT_EQ(MessageBox(nullptr, "Port not ready", nullptr, MB_OKCANCEL | MB_ICONSTOP), IDCANCEL);
    // A null caption to MessageBox gives the caption "Error".
    EXPECT_EQ(shownCaption, "Error");
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
}

TEST_F(GuiMessageBoxTest, ButtonsSpeakTheLanguageOfTheText) {
    const struct {
        const char* language;
        QStringList buttons; // Yes, No, Cancel
    } cases[] = {
        {"en", {"&Yes", "&No", "Cancel"}},
        {"de", {"&Ja", "&Nein", "Abbrechen"}},
        {"ja", {"はい(&Y)", "いいえ(&N)", "キャンセル"}},
        {"es", {"&Sí", "&No", "Cancelar"}},
    };
    for (const auto& c : cases) {
        // Switching language first loads the question and the expected button texts in the same
        // language.
        ASSERT_TRUE(SetResourceLanguage(c.language));
        CString question;
        question.LoadString(AFX_IDP_ASK_TO_SAVE);
        QStringList shown;
        AnswerNextMessageBox([&](QMessageBox& box) {
            for (QMessageBox::StandardButton b :
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
                // A missing button is recorded as an empty string, so the list comparison shows
                // which one was absent.
                shown << (box.button(b) != nullptr ? box.button(b)->text() : QString());
            }
            return static_cast<int>(QMessageBox::No);
        });
        EXPECT_EQ(AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDNO);
        EXPECT_EQ(shown, c.buttons) << c.language;
    }
    // Resets the resource language so later tests do not inherit the last case's language.
    SetResourceLanguage(nullptr);
}

} // namespace
