// What only Linux has: the temporary folder from $TMPDIR, and folders whose names differ only in
// case side by side.
#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Saves the variable's current value before changing it, so the destructor can put it back; a
    // null value unsets the variable instead of setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Restores the saved value, or unsets the variable if it had none, so each braced block
        // leaves the environment as it found it.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(TempFolder, ComesFromTmpdirElseTmpAndEndsWithASlash) {
    {
        ScopedEnv env("TMPDIR", nullptr);
        EXPECT_EQ(PlatformTempFolder(), "/tmp/");
    }
    {
        ScopedEnv env("TMPDIR", "");
        // An empty TMPDIR counts as unset and falls back to "/tmp/".
        EXPECT_EQ(PlatformTempFolder(), "/tmp/");
    }
    {
        ScopedEnv env("TMPDIR", "/run/user/1000");
        // A slash is added only when one is missing; the next case already ends in "/" and gets no
        // second one.
        EXPECT_EQ(PlatformTempFolder(), "/run/user/1000/");
    }
    {
        ScopedEnv env("TMPDIR", "/var/tmp/");
        EXPECT_EQ(PlatformTempFolder(), "/var/tmp/");
    }
}

TEST(ResolvePath, AnExactNameWinsAndAmongInexactOnesTheSmallest) {
    TempDir dir;
    const std::string root = dir.Path();
    fs::create_directories(root + "/Both");
    fs::create_directories(root + "/both");
    EXPECT_EQ(PlatformResolvePath(root + "/both"), root + "/both");
    // Both folders exist: "both" matches exactly in the line above, while "BOTH" matches neither
    // exactly and resolves to "Both", since 'B' sorts before 'b'.
    EXPECT_EQ(PlatformResolvePath(root + "/BOTH"), root + "/Both");
    // A lone backslash is taken as a separator and resolves to the filesystem root.
    EXPECT_EQ(PlatformResolvePath("\\"), "/");
}

}  // namespace
