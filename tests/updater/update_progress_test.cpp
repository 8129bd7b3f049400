/*
 * Compares progress phases with their exact JSON text, and diagnostic text with what remains once
 * control characters are removed.
 */
#include "updater/update_progress.h"

#include <gtest/gtest.h>

#include "updater/diagnostics.h"

namespace vorlin::updater {
namespace {

TEST(UpdateProgress, SerializedWithThePhaseFirst) {
  // An unknown total is written as null, not left out.
  EXPECT_EQ(serialize_update_progress(DownloadingPhase{"0.2.0", 5, std::nullopt}).dump(),
            R"({"phase":"downloading","version":"0.2.0","downloaded":5,"total":null})");
  EXPECT_EQ(serialize_update_progress(DownloadingPhase{"0.2.0", 5, 9}).dump(),
            R"({"phase":"downloading","version":"0.2.0","downloaded":5,"total":9})");
  EXPECT_EQ(serialize_update_progress(InstallingPhase{"0.2.0"}).dump(),
            R"({"phase":"installing","version":"0.2.0"})");
  EXPECT_EQ(serialize_update_progress(FinishedPhase{"0.2.0", true}).dump(),
            R"({"phase":"finished","version":"0.2.0","ok":true})");
}

TEST(Diagnostics, ControlCharactersAreRemoved) {
  // Only the escape byte goes; the printable "[2J" stays. The literal is split because "e" would
  // otherwise be read as part of the hex escape.
  EXPECT_EQ(strip_control_characters("a\x1b[2Jb\rc\n[updater] d\x7f\xc2\x9b"
                                     "e"),
            "a[2Jbc[updater] de");
  // With true, line breaks survive but the tab does not.
  EXPECT_EQ(strip_control_characters("one\n\ntwo\t", true), "one\n\ntwo");
  EXPECT_EQ(strip_control_characters("caf\xc3\xa9 \xc2\xa0"), "caf\xc3\xa9 \xc2\xa0");
}

}  // namespace
}  // namespace vorlin::updater
