// A German locale (',' decimals, German day and month names) made the
// process locale, as the GUI toolkit may make the user's; the C locale comes
// back afterwards. The locale is built once per test program from the
// sources of the locales package (scripts/install-deps) into a private
// folder, so that no locale needs to be generated on the machine. A machine
// that cannot build it fails the test, saying why: a test of locale
// independence that quietly ran in the C locale would prove nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The German locale for a scope. Problem() is empty when it is in effect,
// else it says what went wrong (the test should then fail with it).
class ScopedCommaDecimalLocale {
public:
    ScopedCommaDecimalLocale() {
        const std::string& folder = BuiltLocaleFolder();
        if (folder.empty()) {
            m_problem = "localedef could not build de_DE.UTF-8 from /usr/share/i18n (install "
                        "the locales package: scripts/install-deps)";
            return;
        }
        setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            m_problem = "the de_DE.UTF-8 built in " + folder + " does not load";
            return;
        }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        if (std::string(probe) != "0,5")
            m_problem = "the German locale is not in effect: 0.5 reads " + std::string(probe);
    }
    ~ScopedCommaDecimalLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    ScopedCommaDecimalLocale(const ScopedCommaDecimalLocale&) = delete;
    ScopedCommaDecimalLocale& operator=(const ScopedCommaDecimalLocale&) = delete;

    const std::string& Problem() const { return m_problem; }

private:
    // The folder of the built locale, empty when it could not be built;
    // removed when the test program ends.
    static const std::string& BuiltLocaleFolder() {
        struct Built {
            std::string folder;
            Built() {
                std::string pattern =
                    (std::filesystem::temp_directory_path() / "skavo-locale-XXXXXX").string();
                if (mkdtemp(pattern.data()) == nullptr)
                    return;
                const std::string command =
                    "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' >/dev/null 2>&1";
                if (std::system(command.c_str()) == 0)
                    folder = pattern;
                else
                    Remove(pattern);
            }
            ~Built() { Remove(folder); }
            static void Remove(const std::string& path) {
                std::error_code ignored;
                if (!path.empty())
                    std::filesystem::remove_all(path, ignored);
            }
        };
        static const Built built;
        return built.folder;
    }

    std::string m_problem;
};

// The fixture of tests that run wholly under the German locale.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_locale.Problem(), ""); }

private:
    ScopedCommaDecimalLocale m_locale;
};
