// Writing a folder for people: "~" for the home folder on this computer only.
#include <gtest/gtest.h>

#include <QByteArray>

#include "Views/Components/AbbreviatedPath.hpp"

namespace {

// Sets HOME for the test's lifetime and puts the old value back.
class HomeFolder {
  public:
    // Copies the current HOME before replacing it, so that the destructor can put it back.
    explicit HomeFolder(const QByteArray& path) : m_old(qgetenv("HOME")) { qputenv("HOME", path); }
    ~HomeFolder() { qputenv("HOME", m_old); }

  private:
    QByteArray m_old;
};

}  // namespace

TEST(AbbreviatedPathTest, OnlyTheHomeFolderAndWhatLiesBelowItOnThisComputerStartWithATilde) {
    // The cases pin where the home folder ends. A path matches only as the home itself or followed
    // by '/', so /home/anna and /home/ann2/x stay in full. A home given as /home/ann/ still turns
    // /home/ann/x into ~/x.
    const struct {
        const char* name;
        const char* home;
        const char* path;
        bool isLocal;
        const char* expected;
    } cases[] = {
        {"the home folder itself", "/home/ann", "/home/ann", true, "~"},
        {"below the home folder", "/home/ann", "/home/ann/src/app", true, "~/src/app"},
        {"a name that merely starts like it", "/home/ann", "/home/anna", true, "/home/anna"},
        {"a sibling with a longer name", "/home/ann", "/home/ann2/x", true, "/home/ann2/x"},
        {"elsewhere", "/home/ann", "/srv/repo", true, "/srv/repo"},
        {"a home written with a trailing slash", "/home/ann/", "/home/ann/x", true, "~/x"},
        {"a remote path is never shortened", "/home/ann", "/home/ann/src", false, "/home/ann/src"},
        {"a remote home folder", "/home/ann", "/home/ann", false, "/home/ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HOME is set inside the loop, so each case gets its own home and restores the old one
        // before the next.
        HomeFolder home(c.home);
        EXPECT_EQ(abbreviatedPath(c.path, c.isLocal).toStdString(), c.expected);
    }
}
