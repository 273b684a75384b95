// The expression edit control: the evaluator's grammar, suffix and messages,
// its limits on exponents and nesting, and the control reading and rewriting
// an edit field of a dialog in the decimal mark of each language, refusing a
// text that is not a number with the framework's message.
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/NumberLanguages.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/EvalEdit.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct EvalCase {
    const char* text;
    double value;      // expected when error is null
    const char* error; // expected message of a failure
};

void ExpectEvaluates(CEvalExpression& eval, const EvalCase& c) {
    double value = -12345;
    const BOOL ok = eval.Evaluate(c.text, value);
    if (c.error == nullptr) {
        EXPECT_TRUE(ok) << c.text << ": " << eval.GetError().GetString();
        EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
    } else {
        EXPECT_FALSE(ok) << c.text;
        EXPECT_STREQ(eval.GetError(), c.error) << c.text;
        EXPECT_EQ(value, -12345) << c.text; // untouched on failure
    }
}

TEST(EvalExpression, GrammarPrecedenceAndInchSuffix) {
    CEvalExpression eval;
    const EvalCase cases[] = {
        {"2*(3+4)", 14, nullptr},
        {"=5", 5, nullptr},
        {"-(-3)", 3, nullptr},
        {"--3", 3, nullptr},
        {"---3", -3, nullptr},
        {"1 - -3", 4, nullptr},
        {".5", 0.5, nullptr},
        {"1e3", 1000, nullptr},
        {"2.5E-2", 0.025, nullptr},
        {" 8 / 2 / 2 ", 2, nullptr},
        {"7-2-1", 4, nullptr},
        {"1in", 25.4, nullptr},
        {"2*3in", 152.4, nullptr},
        {"1+2in", 51.8, nullptr},
        {"2in + 1", 51.8, nullptr},
        {"2i*3", 6, nullptr}, // an "i" without "n" is dropped
        {"12abc", 12, nullptr},
        {"12 34", 12, nullptr},
        {"12345678901", 12345678900, nullptr}, // the last digit is lost
        {"4/0", 0, "divide by 0"},
        {"(1+2", 0, ") expected"},
        {"", 0, ""},
        {"abc", 0, ""},
        {"2*", 0, ""},
    };
    for (const EvalCase& c : cases) {
        ExpectEvaluates(eval, c);
    }
}

TEST(EvalExpression, WithoutTheSuffixOrTheLeadingPoint) {
    CEvalExpression noSuffix(FALSE, TRUE);
    ExpectEvaluates(noSuffix, {"1in", 1, nullptr});
    ExpectEvaluates(noSuffix, {"2*3in+1", 7, nullptr});
    CEvalExpression program(FALSE, FALSE);
    ExpectEvaluates(program, {".5", 0, ""});
    ExpectEvaluates(program, {"0.5", 0.5, nullptr});
}

// Exponents of any length are read at once and results that are not finite
// fail; nesting is limited; runs of minus signs need no recursion.
TEST(EvalExpression, ExtremeTextsEndQuicklyWithAMessage) {
    CEvalExpression eval;
    ExpectEvaluates(eval, {"1e999999999", 0, "overflow"});
    ExpectEvaluates(eval, {"1e99999999999999999999999", 0, "overflow"});
    ExpectEvaluates(eval, {"1e308*10", 0, "overflow"});
    ExpectEvaluates(eval, {"1e-999999999", 0, nullptr});
    ExpectEvaluates(eval, {"0e999999999", 0, nullptr});
    ExpectEvaluates(eval, {"9999999999999999999999", 999999999e13, nullptr});
    ExpectEvaluates(eval, {(std::string(300000, '9')).c_str(), 0, "overflow"});
    ExpectEvaluates(eval, {std::string(100000, '(').c_str(), 0, "too deep"});
    const std::string nested = std::string(CEvalExpression::MAX_DEPTH, '(') + "7" +
                               std::string(CEvalExpression::MAX_DEPTH, ')');
    ExpectEvaluates(eval, {nested.c_str(), 7, nullptr});
    ExpectEvaluates(eval, {(std::string(100000, '-') + "3").c_str(), 3, nullptr});
    // An error earlier in the text is not cleared by later parts.
    ExpectEvaluates(eval, {"4/0+1", 0, "divide by 0"});
}

class EvalEditTest : public ::testing::Test {
protected:
    static constexpr int kEdit = 10;

    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        DialogTemplate t;
        std::string error;
        ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 100 40\n"
                                        "control edit 10 5 5 50 12 WS_CHILD|WS_VISIBLE\n",
                                        t, error))
            << error;
        m_dialog.SetTemplate(t);
        ASSERT_TRUE(m_dialog.Create(0));
        ASSERT_TRUE(m_edit.SubclassDlgItem(kEdit, &m_dialog));
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        SetResourceLanguage(nullptr);
    }

    CDialog m_dialog;
    CEvalEdit m_edit;
};

TEST_F(EvalEditTest, ValueIsReadAndTheTextRewritten) {
    m_edit.m_nDecimals = 1;
    m_edit.SetWindowText("2*3in");
    double value = 0;
    ASSERT_TRUE(m_edit.GetValue(value, nullptr));
    EXPECT_DOUBLE_EQ(value, 152.4);
    EXPECT_EQ(m_edit.GetWindowText(), "152.4");

    m_edit.SetWindowText("-0.04");
    ASSERT_TRUE(m_edit.GetValue(value, nullptr));
    EXPECT_DOUBLE_EQ(value, -0.04);
    EXPECT_EQ(m_edit.GetWindowText(), "0.0"); // never a negative zero

    m_edit.m_nDecimals = 3;
    m_edit.m_bInchSuffix = 0;
    m_edit.SetWindowText("=1in/8");
    ASSERT_TRUE(m_edit.GetValue(value, nullptr));
    EXPECT_EQ(m_edit.GetWindowText(), "0.125");
}

TEST_F(EvalEditTest, FailureKeepsTheTypedTextAndTheValue) {
    m_edit.SetWindowText("4/0");
    double value = 3.5;
    EXPECT_FALSE(m_edit.GetValue(value, nullptr));
    EXPECT_EQ(value, 3.5);
    EXPECT_EQ(m_edit.GetWindowText(), "4/0");
    EXPECT_STREQ(m_edit.GetError(), "divide by 0");

    m_edit.SetWindowText("7");
    EXPECT_TRUE(m_edit.GetValue(value, nullptr));
    EXPECT_STREQ(m_edit.GetError(), ""); // each evaluation starts afresh
}

TEST_F(EvalEditTest, LimitsRefuseOutsideValuesWithTheRangeMessage) {
    ScriptedMessageBox boxes;
    m_edit.m_nDecimals = 2;
    m_edit.SetWindowText("11");
    double value = 0;
    EXPECT_TRUE(m_edit.GetValue(value, nullptr)); // no limits: no range check
    m_edit.SetRange(0, 10);
    CDataExchange dx(&m_dialog, TRUE);
    m_edit.SetWindowText("5+6");
    EXPECT_FALSE(m_edit.GetValue(value, &dx));
    EXPECT_STREQ(boxes.LastText(), "Please enter a number between 0 and 10.");
    EXPECT_EQ(m_edit.GetWindowText(), "5+6");
    m_edit.SetWindowText("5*2");
    EXPECT_TRUE(m_edit.GetValue(value, &dx));
    EXPECT_EQ(m_edit.GetWindowText(), "10.00");
}

// A millimetre field whose "in" converts inches, with two decimals, in each
// language: the value read from what the user typed and the text then shown.
// In the comma languages the comma between digits is the decimal mark and a
// point still reads as one; in English and Japanese the comma ends the
// number, as any other character after it does. A text that is not a number
// is refused with the framework's message of the language and stays typed.
TEST_F(EvalEditTest, NumbersAreReadAndShownInTheDecimalMarkOfEachLanguage) {
    struct Typed {
        const char* text;
        double value;
        const char* shown; // null: refused
    };
    const Typed pointLanguage[] = {{"2,5", 2, "2.00"},
                                   {"2.5", 2.5, "2.50"},
                                   {"1,5in", 1, "1.00"},
                                   {"-0,001", -0.0, "0.00"},
                                   {"abc", 0, nullptr}};
    const Typed commaLanguage[] = {{"2,5", 2.5, "2,50"},
                                   {"2.5", 2.5, "2,50"},
                                   {"1,5in", 38.1, "38,10"},
                                   {"-0,001", -0.001, "0,00"},
                                   {"abc", 0, nullptr}};
    ScriptedMessageBox boxes;
    m_edit.m_nDecimals = 2;
    for (const NumberLanguage& language : kNumberLanguages) {
        ASSERT_TRUE(SetResourceLanguage(language.language));
        for (const Typed& typed : language.comma ? commaLanguage : pointLanguage) {
            SCOPED_TRACE(std::string(language.language) + " " + typed.text);
            boxes.Clear();
            m_edit.SetWindowText(typed.text);
            CDataExchange dx(&m_dialog, TRUE);
            double value = -12345;
            const BOOL read = m_edit.GetValue(value, &dx);
            if (typed.shown == nullptr) {
                EXPECT_FALSE(read);
                EXPECT_EQ(value, -12345);
                EXPECT_EQ(m_edit.GetWindowText(), typed.text);
                EXPECT_STREQ(boxes.LastText(), language.notANumber);
            } else {
                EXPECT_TRUE(read);
                EXPECT_NEAR(value, typed.value, 1e-9);
                EXPECT_EQ(m_edit.GetWindowText(), typed.shown);
                EXPECT_TRUE(boxes.Calls().empty());
            }
        }
        m_edit.SetNumberText("197.3");
        EXPECT_EQ(m_edit.GetWindowText(), language.comma ? "197,3" : "197.3") << language.language;
    }
}

// Without an exchange that saves, nothing is told: the caller only asks.
TEST_F(EvalEditTest, AFailureIsToldOnlyWhenAnExchangeSaves) {
    ScriptedMessageBox boxes;
    m_edit.SetWindowText("abc");
    double value = 0;
    EXPECT_FALSE(m_edit.GetValue(value, nullptr));
    CDataExchange loading(&m_dialog, FALSE);
    EXPECT_FALSE(m_edit.GetValue(value, &loading));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(EvalEditFormat, ValuesAreWrittenWithTheDecimals) {
    SetResourceLanguage("en");
    EXPECT_STREQ(CEvalEdit::FormatValue(-0.04, 1), "0.0");
    EXPECT_STREQ(CEvalEdit::FormatValue(-0.05, 1), "-0.1"); // rounded away from zero
    EXPECT_STREQ(CEvalEdit::FormatValue(-1e-8, 9), "0.000000000");
    EXPECT_STREQ(CEvalEdit::FormatValue(-1e-6, 9), "-0.000001000");
    EXPECT_STREQ(CEvalEdit::FormatValue(2.5, 0), "2");
    EXPECT_STREQ(CEvalEdit::FormatValue(1234.5678, 2), "1234.57");
    SetResourceLanguage("de");
    EXPECT_STREQ(CEvalEdit::FormatValue(-0.04, 1), "0,0");
    EXPECT_STREQ(CEvalEdit::FormatValue(1234.5678, 2), "1234,57");
    SetResourceLanguage(nullptr);
}

} // namespace
