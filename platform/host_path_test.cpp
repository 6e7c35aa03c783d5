/*
 * Checks the mapping of paths with one drive set and one unset, and the naming of drive variables,
 * which needs no environment.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lantern::platform {
namespace {

class HostPathTest : public ::testing::Test {
  protected:
    // Clears both variables so that values from the surrounding environment cannot decide a
    // result; TearDown() repeats it so that no later test sees /srv/c.
    void SetUp() override {
        unsetenv("LANTERN_DRIVE_C");
        unsetenv("LANTERN_DRIVE_D");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(HostPathTest, MapsDrivesAndBackslashes) {
    setenv("LANTERN_DRIVE_C", "/srv/c", 1);
    struct Case {
        const char* path;
        const char* host;
    };
    // D has no variable here, so its path just loses the drive; "1:" stays, as a digit names no
    // drive.
    const Case cases[] = {
        {"c:\\fido\\config", "/srv/c/fido/config"},
        {"C:\\fido\\config", "/srv/c/fido/config"},
        {"d:\\net\\config", "/net/config"},
        {"in\\", "in/"},
        {"/already/host", "/already/host"},
        {"1:\\x", "1:/x"},
        {"c:", "/srv/c"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostPath(c.path), c.host) << c.path;
    }
}

TEST(DriveVariableTest, NamesTheVariableOfTheDrive) {
    EXPECT_EQ(driveVariable("c:\\in\\"), "LANTERN_DRIVE_C");
    EXPECT_EQ(driveVariable("D:"), "LANTERN_DRIVE_D");
    EXPECT_EQ(driveVariable("in\\"), std::nullopt);
    EXPECT_EQ(driveVariable("1:\\x"), std::nullopt);
    EXPECT_EQ(driveVariable("/srv/in/"), std::nullopt);
}

}  // namespace
}  // namespace lantern::platform
