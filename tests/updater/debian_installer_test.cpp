/*
 * Runs the Debian package installation against shell scripts that stand in for the real installer
 * and for the elevation step. A script leaves its evidence as files in the test's folder, and the
 * test reads them back to see which path, bytes and folder mode the installer was given. The cases
 * cover exit statuses, commands that cannot start, bytes altered on the way, and file names taken
 * from an address.
 */
#include "updater/debian_installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace vorlin::updater {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// An installer that records its package path, the package and its folder's mode, then exits
// with the given status.
std::filesystem::path fake_installer(const TempDir& dir, int status) {
  // The script takes the package path as its first argument. printf writes it without a newline,
  // so the recorded text can be used as a path directly. The record is made before the exit, so it
  // exists for failing statuses too.
  const auto path = dir.write_file("installer-" + std::to_string(status),
                                   "#!/bin/sh\n"
                                   "printf '%s' \"$1\" > '" +
                                       (dir / "path").string() +
                                       "'\n"
                                       "cp \"$1\" '" +
                                       (dir / "package").string() +
                                       "'\n"
                                       "stat -c %a \"$(dirname \"$1\")\" > '" +
                                       (dir / "mode").string() +
                                       "'\n"
                                       "exit " +
                                       std::to_string(status) + "\n");
  // The script is started as a program of its own, so it needs the execute permission.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(DebianInstaller, ExitStatusDecidesTheErrorKind) {
  struct Case {
    int status;
    std::optional<UpdaterErrorKind> kind;
  };
  // Statuses 126 and 127 are the ones pkexec uses for a dismissed or refused authentication. Other
  // failures, here 100 and 1, count as the package's fault. The elevation command is empty here,
  // so the status alone decides the kind.
  const std::vector<Case> cases{{0, std::nullopt},
                                {126, UpdaterErrorKind::installer_authentication},
                                {127, UpdaterErrorKind::installer_authentication},
                                {100, UpdaterErrorKind::installer_debian_package},
                                {1, UpdaterErrorKind::installer_debian_package}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    TempDir dir;
    const auto result =
        install_debian_package({{}, {fake_installer(dir, c.status).string()}},
                               "https://h/releases/vorlin_0.2.0_amd64.deb?sig=../../x", "DEB!");
    // Success is expected exactly when the case names no error kind.
    EXPECT_EQ(result.has_value(), !c.kind);
    if (c.kind) {
      EXPECT_EQ(result.error().kind, *c.kind);
    }
    // The address ends in "?sig=../../x", yet the recorded name stops at ".deb": neither the query
    // nor its dots reach the file system.
    const std::filesystem::path written = read_file(dir / "path");
    EXPECT_EQ(written.filename(), "vorlin_0.2.0_amd64.deb");
    EXPECT_EQ(read_file(dir / "package"), "DEB!");
    // Only the owner may enter the folder that holds the package. The newline comes from stat,
    // unlike the path above.
    EXPECT_EQ(read_file(dir / "mode"), "700\n");
    // The private folder goes once the installer has run.
    EXPECT_FALSE(std::filesystem::exists(written.parent_path()));
  }
}

TEST(DebianInstaller, AnInstallerThatCannotStart) {
  struct Case {
    const char* what;
    InstallerCommand command;
  };
  // The second case names an installer that exists, so the failure there comes from the missing
  // elevation command alone.
  const std::vector<Case> cases{{"no installer", {{}, {"/nonexistent/installer"}}},
                                {"no elevation", {{"/nonexistent/pkexec"}, {"true"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = install_debian_package(c.command, "https://h/a.deb", "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, UpdaterErrorKind::installer_package);
  }
}

// What another process of the user could do: put other bytes in front of the installer. Here
// the elevation step itself changes the stream it passes on; the installer must never run.
TEST(DebianInstaller, APackageChangedOnTheWayIsNotInstalled) {
  // In sh -c the word after the script becomes $0, and the installer command added behind it
  // becomes "$@". The script copies its standard input and appends an X, so "DEB!" arrives as
  // "DEB!X".
  TempDir dir;
  const InstallerCommand tampering{{"/bin/sh", "-c", "{ cat; printf X; } | \"$@\"", "tamper"},
                                   {fake_installer(dir, 0).string()}};
  const auto result = install_debian_package(tampering, "https://h/vorlin.deb", "DEB!");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdaterErrorKind::installer_package);
  EXPECT_EQ(result.error().text,
            "The update changed on its way to the installer; nothing was installed.");
  // Writing this file is the first thing the fake installer does, so its absence shows that it
  // never ran.
  EXPECT_FALSE(std::filesystem::exists(dir / "path"));

  // The same elevation without the change installs.
  const InstallerCommand passing{{"/bin/sh", "-c", "\"$@\"", "pass"},
                                 {fake_installer(dir, 0).string()}};
  // Shows that the refusal above came from the extra byte and not from running through a shell.
  EXPECT_TRUE(install_debian_package(passing, "https://h/vorlin.deb", "DEB!"));
  EXPECT_EQ(read_file(dir / "package"), "DEB!");
}

TEST(DebianInstaller, PackageNamesStayInsideTheFolder) {
  EXPECT_EQ(safe_package_name("https://h/vorlin_0.2.0_amd64.deb"), "vorlin_0.2.0_amd64.deb");
  EXPECT_EQ(safe_package_name("https://h/a.deb?name=../../etc/x.deb"), "a.deb");
  // These names fall back to the fixed one: an empty name, a parent folder, a hidden file, an
  // escaped slash, another file type, and a leading dash that a command could read as an option.
  for (const char* url : {"https://h/", "https://h/..", "https://h/.hidden.deb",
                          "https://h/a%2F.deb", "https://h/setup.exe", "https://h/-rf.deb"}) {
    EXPECT_EQ(safe_package_name(url), "vorlin-update.deb") << url;
  }
}

}  // namespace
}  // namespace vorlin::updater
